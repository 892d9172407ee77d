// SPDX-License-Identifier: MIT
// The fonts a count is shown in.
#include "platform/countfonts.h"

#include "platform/fontfit.h"

CountFonts::CountFonts(const QFont &font, QSize room)
    : m_font(font)
    , m_room(room)
{}

QFont CountFonts::forDigits(int digits)
{
    digits = qMax(digits, 1);
    const auto found = m_fitted.constFind(digits);
    if (found != m_fitted.constEnd())
        return *found;
    // A font's digits may differ in width, and which is widest can change with the size its
    // advances are rounded at; so each digit, repeated, is fitted in turn from the size the
    // digits before it left. A count must show whole, so no floor of legibility holds here: ten
    // digits in a small box are better small than cut.
    QFont fitted = m_font;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        fitted = FontFit::largestFitting(fitted, QString(digits, QChar(digit)), m_room, 1).font;
    m_fitted.insert(digits, fitted);
    return fitted;
}

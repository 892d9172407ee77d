// SPDX-License-Identifier: MIT
// The fonts a count is shown in.
#include "platform/countfonts.h"

#include "platform/fontfit.h"

#include <QFontMetrics>

CountFonts::CountFonts(const QFont &font, QSize room)
    : m_font(font)
    , m_room(room)
{
    // Most fonts give every digit one width; where they do not, the widest stands for them all.
    const QFontMetrics metrics(font);
    m_widestDigit = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(m_widestDigit))
            m_widestDigit = QChar(digit);
    }
}

QFont CountFonts::forDigits(int digits)
{
    digits = qMax(digits, 1);
    const auto found = m_fitted.constFind(digits);
    if (found != m_fitted.constEnd())
        return *found;
    // A count must show whole, so no floor of legibility holds here: ten digits in a small box
    // are better small than cut.
    const QFont fitted =
        FontFit::largestFitting(m_font, QString(digits, m_widestDigit), m_room, 1).font;
    m_fitted.insert(digits, fitted);
    return fitted;
}

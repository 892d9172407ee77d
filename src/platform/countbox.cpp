// SPDX-License-Identifier: MIT
// A one-line box that shows a count.
#include "platform/countbox.h"

#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit keeps a fixed margin between its contents rectangle and the text, and scrolls the
// text once it leaves no pixel for the cursor behind it.
constexpr int lineEditTextMargin = 2;
constexpr int cursorRoom = 1;

} // namespace

CountBox::CountBox(const QString &count, QWidget *parent)
    : QLineEdit(count, parent)
    , m_font(font())
{
    // Whoever writes the count, the font follows its number of digits.
    connect(this, &QLineEdit::textChanged, this, &CountBox::fitCount);
}

void CountBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    m_fonts.emplace(m_font, textRoom());
    fitCount();
}

void CountBox::fitCount()
{
    // Until the box has its size there is no room to fit to; the first resize fits it.
    if (!m_fonts)
        return;
    const QFont fitted = m_fonts->forDigits(int(text().size()));
    if (font() != fitted)
        setFont(fitted);
}

QSize CountBox::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return {contents.width() - 2 * lineEditTextMargin - cursorRoom, contents.height()};
}

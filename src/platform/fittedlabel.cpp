// SPDX-License-Identifier: MIT
// A one-line label whose text is drawn whole in a fixed room.
#include "platform/fittedlabel.h"

#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>

FittedLabel::FittedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QFont FittedLabel::drawnFont() const
{
    return fitted().fitted.font;
}

QRect FittedLabel::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

const FittedLabel::Fitted &FittedLabel::fitted() const
{
    const QSize room = textRect().size();
    if (!m_fitted || m_fitted->text != text() || m_fitted->font != font() || m_fitted->room != room)
        m_fitted = {text(), font(), room, FontFit::largestFitting(font(), text(), room)};
    return *m_fitted;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    const Fitted &current = fitted();
    const std::optional<QGlyphRun> &run = current.fitted.run;
    const QRect room = textRect();
    // Laid out as a label lays out plain text with no buddy: in the text's own direction, and
    // aligned by it.
    const bool rightToLeft = current.text.isRightToLeft();
    const Qt::Alignment aligned =
        QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    if (!run || rightToLeft || !(aligned & Qt::AlignLeft)) {
        painter.setFont(current.fitted.font);
        const int direction = rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
        style()->drawItemText(&painter, room, int(aligned) | direction, option.palette, isEnabled(),
                              current.text, foregroundRole());
        return;
    }

    // Placed as QPainter::drawText places one line: its height is the font's ascent and descent,
    // and its top is not rounded to a pixel.
    const QRawFont rawFont = run->rawFont();
    const qreal height = rawFont.ascent() + rawFont.descent();
    qreal top = room.top();
    if (aligned & Qt::AlignBottom)
        top += room.height() - height;
    else if (aligned & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    painter.drawGlyphRun(QPointF(room.left(), top + rawFont.ascent()), *run);
}

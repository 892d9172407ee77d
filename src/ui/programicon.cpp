// The program's icon, drawn in code.
#include "ui/programicon.h"

#include <QPainter>
#include <QPixmap>

namespace ProgramIcon {

QImage picture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the drawing leaves a margin round the frame, which
    // must stay see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);

    // The drawing lies on a grid of sixteen units. At side 32 a unit is 2 pixels, so the frame
    // starts at (2, 4) and measures 28 by 24.
    const qreal unit = side / 16.0;
    const QRectF frame(unit, 2 * unit, 14 * unit, 12 * unit);
    const QRectF titleBar(frame.left(), frame.top(), frame.width(), 3 * unit);
    painter.fillRect(frame, QColor(0xFF, 0xFF, 0xFF));
    painter.fillRect(titleBar, QColor(0x00, 0x00, 0x80));
    // The close box in the title bar's right end.
    const qreal box = 2 * unit;
    painter.fillRect(QRectF(titleBar.right() - box - unit / 2, titleBar.top() + unit / 2, box, box),
                     QColor(0xC0, 0xC0, 0xC0));
    // Half a unit is only 0.5 at side 16, so the outline is held to at least one pixel.
    painter.setPen(QPen(QColor(0x00, 0x00, 0x00), qMax<qreal>(1, unit / 2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return image;
}

QIcon icon()
{
    QIcon icon;
    for (int side : sides)
        icon.addPixmap(QPixmap::fromImage(picture(side)));
    return icon;
}

} // namespace ProgramIcon

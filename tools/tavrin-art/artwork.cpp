// The project's own pictures.
#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace Artwork {

namespace {

QImage blank(int side, QColor fill)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

} // namespace

QImage tile(int number)
{
    Q_ASSERT(number >= 1 && number <= 15);
    // JPEG has no transparency: the corners take the button's own grey.
    QImage image = blank(tileSide, QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF face(0.5, 0.5, tileSide - 1, tileSide - 1);
    QLinearGradient wood(face.topLeft(), face.bottomRight());
    wood.setColorAt(0, QColor(0xF6, 0xDD, 0xAE));
    wood.setColorAt(1, QColor(0xD7, 0xA0, 0x55));
    painter.setPen(QPen(QColor(0x8A, 0x5A, 0x22), 1));
    painter.setBrush(wood);
    painter.drawRoundedRect(face, 4, 4);

    QFont font;
    font.setBold(true);
    font.setPixelSize(number < 10 ? 24 : 20);
    painter.setFont(font);
    painter.setPen(QColor(0x4A, 0x2A, 0x0C));
    painter.drawText(QRectF(0, 0, tileSide, tileSide), Qt::AlignCenter, QString::number(number));
    return image;
}

QImage gap()
{
    QImage image = blank(tileSide, QColor(0x4C, 0x52, 0x5A));
    QPainter painter(&image);
    // A sunken edge: dark above and left, light below and right.
    painter.setPen(QColor(0x2E, 0x32, 0x38));
    painter.drawLine(0, 0, tileSide - 1, 0);
    painter.drawLine(0, 0, 0, tileSide - 1);
    painter.setPen(QColor(0x6E, 0x75, 0x7E));
    painter.drawLine(1, tileSide - 1, tileSide - 1, tileSide - 1);
    painter.drawLine(tileSide - 1, 1, tileSide - 1, tileSide - 1);
    return image;
}

QImage icon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);

    const qreal unit = side / 16.0;
    const QRectF frame(unit, 2 * unit, 14 * unit, 12 * unit);
    const QRectF titleBar(frame.left(), frame.top(), frame.width(), 3 * unit);
    painter.fillRect(frame, QColor(0xFF, 0xFF, 0xFF));
    painter.fillRect(titleBar, QColor(0x00, 0x00, 0x80));
    // The close box in the title bar's right end.
    const qreal box = 2 * unit;
    painter.fillRect(QRectF(titleBar.right() - box - unit / 2, titleBar.top() + unit / 2, box, box),
                     QColor(0xC0, 0xC0, 0xC0));
    painter.setPen(QPen(QColor(0x00, 0x00, 0x00), qMax<qreal>(1, unit / 2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return image;
}

} // namespace Artwork

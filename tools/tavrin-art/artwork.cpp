// SPDX-License-Identifier: MIT
// The project's own pictures.
#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>

namespace Artwork {

namespace {

// The grey of the game's window and of its buttons.
const QColor windowGrey(0xC0, 0xC0, 0xC0);

QImage blank(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage blank(int side, QColor fill)
{
    return blank(side, side, fill);
}

// On the game's board a tile picture sits inside a button this much wider.
constexpr int cellPitch = 41;
constexpr int cellInset = (cellPitch - tileSide) / 2;

// Draws a few cells of a board, row by row from its top-left corner; the label 0 is the gap.
void drawCells(QPainter &painter, QPoint corner, const QList<QList<int>> &rows)
{
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            const int label = rows[row][column];
            const QPoint at = corner + QPoint(int(column) * cellPitch + cellInset,
                                              int(row) * cellPitch + cellInset);
            painter.drawImage(at, label == 0 ? gap() : tile(label));
        }
    }
}

} // namespace

QImage tile(int number)
{
    Q_ASSERT(number >= 1 && number <= 15);
    // JPEG has no transparency: the corners take the button's own grey.
    QImage image = blank(tileSide, windowGrey);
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
    QSvgRenderer drawing(QStringLiteral(":/art/tavrin.svg"));
    if (!drawing.isValid())
        return {};
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter, QRectF(0, 0, side, side));
    return image;
}

QImage installerSide()
{
    QImage image = blank(installerSideSize.width(), installerSideSize.height(), windowGrey);
    QPainter painter(&image);
    // A multiple of 16 keeps the icon's lines sharp.
    const int iconSide = 64;
    painter.drawImage((image.width() - iconSide) / 2, 32, icon(iconSide));
    // One move from solved, as the player will soon see it.
    const int boardSide = 3 * cellPitch;
    drawCells(painter, QPoint((image.width() - boardSide) / 2, 128),
              {{1, 2, 3}, {4, 5, 6}, {7, 0, 8}});

    QFont font;
    font.setBold(true);
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(QColor(0x1B, 0x2F, 0x4D));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.drawText(QRect(0, 128 + boardSide + 16, image.width(), 40), Qt::AlignCenter,
                     QStringLiteral("Tavrin"));
    return image;
}

QImage installerHeader()
{
    QImage image = blank(installerHeaderSize.width(), installerHeaderSize.height(), windowGrey);
    QPainter painter(&image);
    const int iconSide = 48;
    const int margin = (image.height() - iconSide) / 2;
    painter.drawImage(margin, margin, icon(iconSide));
    const int top = (image.height() - cellPitch) / 2;
    drawCells(painter, QPoint(image.width() - 2 * cellPitch - margin, top), {{15, 0}});
    return image;
}

} // namespace Artwork

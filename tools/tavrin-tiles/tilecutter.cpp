// SPDX-License-Identifier: MIT
// Cuts a picture into the sixteen tile pictures of a board.
#include "tilecutter.h"

#include "tilegeometry.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace TileCutter {

namespace {

// The last index, 15 on a board four squares wide, is the gap, so the numbered tiles end at 15.
constexpr int pieces = TileGeometry::perRow * TileGeometry::perRow;

// Pieces of sky or wall look alike, so each tile says its number, light on a dark edge.
void drawNumber(QImage &piece, int number)
{
    QPainter painter(&piece);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setBold(true);
    font.setPixelSize(10);
    QPainterPath path;
    path.addText(2, 10, font, QString::number(number));
    // The outline goes first, since the white fill then covers its inner half and leaves about
    // 1.25 pixels of dark edge outside the digits.
    painter.strokePath(path, QPen(QColor(0, 0, 0, 200), 2.5));
    painter.fillPath(path, Qt::white);
}

// A JPEG holds no transparency. The game draws a picture's transparent parts over the face of
// its button, in the desktop's colours, so the set shows that face there.
QImage overButtonFace(const QImage &board)
{
    QImage flat(board.size(), QImage::Format_RGB32);
    flat.fill(QGuiApplication::palette().color(QPalette::Button));
    QPainter(&flat).drawImage(0, 0, board);
    return flat;
}

void dim(QImage &piece)
{
    QPainter painter(&piece);
    // Black at alpha 150 keeps 105/255 of each channel, so a value of 200 drops to about 82.
    painter.fillRect(piece.rect(), QColor(0, 0, 0, 150));
}

} // namespace

bool isLargeEnough(const QImage &picture)
{
    return qMin(picture.width(), picture.height()) >= TileGeometry::boardSide;
}

QList<QImage> cut(QImage picture, bool numbered)
{
    Q_ASSERT(isLargeEnough(picture));
    const int square = qMin(picture.width(), picture.height());
    // Premultiplied, so that scaling weighs each pixel's colour by its opacity.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    picture.convertTo(format);
    const int left = (picture.width() - square) / 2;
    const int top = (picture.height() - square) / 2;
    const QImage centre(picture.constScanLine(top) + left * 4, square, square,
                        picture.bytesPerLine(), format);
    QImage board = centre.scaled(TileGeometry::boardSide, TileGeometry::boardSide,
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (board.hasAlphaChannel())
        board = overButtonFace(board);

    QList<QImage> cutPieces;
    for (int i = 0; i < pieces; ++i) {
        const int row = i / TileGeometry::perRow;
        const int column = i % TileGeometry::perRow;
        QImage piece = board.copy(column * TileGeometry::side, row * TileGeometry::side,
                                  TileGeometry::side, TileGeometry::side);
        if (i == pieces - 1)
            dim(piece);
        else if (numbered)
            drawNumber(piece, i + 1);
        cutPieces.append(piece);
    }
    return cutPieces;
}

} // namespace TileCutter

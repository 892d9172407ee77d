// SPDX-License-Identifier: MIT
// Cuts a picture into the sixteen tile pictures of a board.
#pragma once

#include <QImage>
#include <QList>

namespace TileCutter {

// True when the picture's centred square covers the whole board at the tiles' size.
bool isLargeEnough(const QImage &picture);

// The sixteen pieces of the picture's centred square, row by row: pieces 0 to 14 are the tiles
// 1 to 15, numbered in a corner when numbered is true; piece 15 is the bottom-right piece
// dimmed, the gap's picture. Where the picture is transparent, the pieces show the colour of a
// button's face in the application's palette, as the game's buttons show it. A picture moved in is
// cut without a copy of it: it is turned into the cutter's own pixel format in place where it can
// be, and its square is read where it lies.
QList<QImage> cut(QImage picture, bool numbered);

} // namespace TileCutter

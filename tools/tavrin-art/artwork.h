// SPDX-License-Identifier: MIT
// The project's own pictures: the default tile set, the program's icon and the installer's.
#pragma once

#include "tilegeometry.h"

#include <QImage>
#include <QSize>

namespace Artwork {

inline constexpr int tileSide = TileGeometry::side;

// The picture of the tile labelled number (1 to 15): the number, large and clear.
QImage tile(int number);
// The gap's picture: plain and dark, unlike every tile.
QImage gap();
// The program's icon, side pixels square, drawn from its scalable picture tavrin.svg; a null
// image when that picture cannot be read.
QImage icon(int side);

// The Windows installer's pictures, at the sizes its pages lay them out: the side of its first
// and last pages, and the corner of the others' header.
inline constexpr QSize installerSideSize(164, 314);
inline constexpr QSize installerHeaderSize(150, 57);
QImage installerSide();
QImage installerHeader();

} // namespace Artwork

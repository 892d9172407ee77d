// The project's own pictures: the default tile set and the program's icon.
#pragma once

#include "tilegeometry.h"

#include <QImage>

namespace Artwork {

inline constexpr int tileSide = TileGeometry::side;

// The picture of the tile labelled number (1 to 15): the number, large and clear.
QImage tile(int number);
// The gap's picture: plain and dark, unlike every tile.
QImage gap();
// The program's icon, a plain window, side pixels square.
QImage icon(int side);

} // namespace Artwork

// The project's own pictures: the default tile set.
#pragma once

#include "tilegeometry.h"

#include <QImage>

namespace Artwork {

inline constexpr int tileSide = TileGeometry::side;

// The picture of the tile labelled number (1 to 15): the number, large and clear.
QImage tile(int number);
// The gap's picture: plain and dark, unlike every tile.
QImage gap();

} // namespace Artwork

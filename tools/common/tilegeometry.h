// SPDX-License-Identifier: MIT
// The size of a tile picture: square, and small enough to sit inside a 41-pixel button face
// with its frame. Shared by the default set and by the sets cut from the player's pictures.
#pragma once

namespace TileGeometry {

inline constexpr int side = 35;
inline constexpr int perRow = 4;
inline constexpr int boardSide = side * perRow;

} // namespace TileGeometry

// The program's icon, a plain window, drawn in code: the window gets it without a file to read
// or a picture to decode, and tavrin-art writes the same drawing for the desktop and for Windows.
#pragma once

#include <QIcon>
#include <QImage>

#include <array>

namespace ProgramIcon {

// The sides it is made at, in pixels.
inline constexpr std::array<int, 3> sides{16, 32, 48};

// The icon, side pixels square.
QImage picture(int side);

// The icon at every one of the sides.
QIcon icon();

} // namespace ProgramIcon

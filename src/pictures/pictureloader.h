// Reads a tile picture from a file, refusing anything that is not a whole, sensibly sized picture.
#pragma once

#include <QPixmap>
#include <QString>

namespace PictureLoader {

// How much of a large picture's centre is kept. A tile button shows its picture centred on a
// face of 41 pixels at the picture's own size, so it never shows more than this.
inline constexpr int keptSide = 64;

// The picture in the file, named relative to the current folder, or as much of its centre as a
// tile button can show; a RuntimeError that names the file, the folder and the reason when the
// file is missing, unreadable or no whole picture.
QPixmap load(const QString &fileName);

} // namespace PictureLoader

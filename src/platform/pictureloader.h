// Reads a tile picture from a file, refusing anything that is not a whole, sensibly sized picture.
#pragma once

#include <QPixmap>
#include <QString>

namespace PictureLoader {

// The largest width or height accepted, so that a file claiming a huge size is never decoded.
inline constexpr int maximumSide = 4096;
// The largest file accepted: many times what a tile picture needs.
inline constexpr qint64 maximumFileSize = 32 * 1024 * 1024;

// The picture in the file, named relative to the current folder; a RuntimeError that names the
// file and the folder when the file is missing, unreadable or no whole picture.
QPixmap load(const QString &fileName);

} // namespace PictureLoader

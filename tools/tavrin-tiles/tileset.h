// Writes a set of tile pictures, "0.jpg" to "15.jpg", into a folder.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace TileSet {

// Makes the folder and every folder above it that is missing; the reason when it cannot, in the
// program's own words, or the empty text.
QString makeFolder(const QString &folder);

// Writes the pieces into the folder, creating it when missing. Refuses, before writing anything,
// when pictures of a set are there already and overwrite is false. Each file is written under
// a temporary name and renamed when whole, so an interrupted run leaves no half-written picture.
// Returns what went wrong, or the empty text.
QString write(const QList<QImage> &pieces, const QString &folder, bool overwrite);

} // namespace TileSet

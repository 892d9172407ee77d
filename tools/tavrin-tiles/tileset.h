// SPDX-License-Identifier: MIT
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
// when pictures of a set are there already and overwrite is false. The folder gets the whole set
// or none of it, as writePieces() writes it. Returns what went wrong, or the empty text.
QString write(const QList<QImage> &pieces, const QString &folder, bool overwrite);

// Writes the pieces into the folder, which is there: each picture whole under a hidden name
// first, and only once all are on the disk under their own names, in place of any there. What
// it could not write is removed again. Returns what went wrong, naming the picture and, as the
// player knows it, the folder, or the empty text.
QString writePieces(const QList<QImage> &pieces, const QString &folder, const QString &shownFolder);

} // namespace TileSet

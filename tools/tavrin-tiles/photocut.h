// SPDX-License-Identifier: MIT
// Reads a photo as the game reads pictures and cuts it into the sixteen pieces of a set.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace PhotoCut {

struct Result
{
    QList<QImage> pieces;
    QString error; // what kept the photo from becoming a set, or the empty text
};

// The pieces of the photo, as TileCutter cuts them, or why the game's reader refuses the file or
// the picture is too small for the board.
Result cut(const QString &pictureFile, bool numbered);

} // namespace PhotoCut

// SPDX-License-Identifier: MIT
// Reads a picture file whole, in a way that nothing swapped in under its name can make wait.
#pragma once

#include "pictures/pictureproblem.h"

#include <QByteArray>
#include <QString>

namespace PictureFile {

struct Contents
{
    QByteArray bytes;
    // None when the bytes are the whole file.
    PictureProblem problem;
};

// The file's bytes, or why there are none. The file is opened without waiting and checked
// after opening, on the opened file itself: a named pipe or a device put in the file's place
// between any earlier check and the open is refused, not waited on. A file larger than the
// limit is refused before it is read.
Contents read(const QString &path);

// The folder the path names its file in, absolute, as the player would write it; the empty
// text when not even the current folder can be named.
QString folderOf(const QString &path);

} // namespace PictureFile

// What both systems' picture file readers share once a file is open: the checks on the opened
// file itself, and the read that a growing file cannot take past the size limit.
#pragma once

#include "platform/picturefile.h"

#include <functional>

namespace PictureFile {

// What the system says of the opened file, not of whatever its name points at now.
struct OpenedFile
{
    bool isFolder;
    bool isRegular;
    qint64 size;
};

Contents refused(PictureProblem::Kind kind, qint64 number = 0);

// Refuses a folder, anything but a regular file and a file over the limit, then reads the file
// to its end through readSome, which fills at most the given count of bytes and returns how many
// it filled, 0 at the end, or -1 with errno set.
Contents readOpened(const OpenedFile &file, const std::function<qint64(char *, qint64)> &readSome);

} // namespace PictureFile

// SPDX-License-Identifier: MIT
// What both systems' picture file readers share once a file is open.
#include "pictures/openedfile.h"

#include "pictures/picturelimits.h"

#include <cerrno>

namespace PictureFile {

using Kind = PictureProblem::Kind;

Contents readOpened(const OpenedFile &file, const std::function<qint64(char *, qint64)> &readSome)
{
    if (file.isFolder)
        return Contents{{}, Kind::IsFolder};
    if (!file.isRegular)
        return Contents{{}, Kind::NotRegular};
    if (file.size > PictureLimits::maximumFileSize)
        return Contents{{}, {Kind::FileTooLarge, {}, file.size}};

    // The size is read again as the bytes come: a file that grows meanwhile is still capped.
    QByteArray bytes(qsizetype(file.size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > PictureLimits::maximumFileSize)
                return Contents{{}, {Kind::FileTooLarge, {}, filled}};
            bytes.resize(qMin<qsizetype>(bytes.size() * 2, PictureLimits::maximumFileSize + 1));
        }
        const qint64 count = readSome(bytes.data() + filled, bytes.size() - filled);
        if (count < 0)
            return Contents{{}, {Kind::ReadFailed, {}, errno}};
        if (count == 0)
            break;
        filled += count;
    }
    if (filled == 0)
        return Contents{{}, Kind::Empty};
    bytes.truncate(filled);
    return {bytes, {}};
}

} // namespace PictureFile

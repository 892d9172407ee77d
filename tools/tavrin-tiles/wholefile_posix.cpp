// SPDX-License-Identifier: MIT
// Writing a file whole, through POSIX's own calls, whose every error says why.
#include "wholefile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace WholeFile {

namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

bool writeAll(int file, QByteArrayView bytes)
{
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

} // namespace

std::error_code write(const QString &fileName, QByteArrayView bytes)
{
    const QByteArray name = QFile::encodeName(fileName);
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        return lastError();
    std::error_code error;
    if (!writeAll(file, bytes) || ::fsync(file) != 0)
        error = lastError();
    // Some file systems, such as NFS, tell a write that failed only when the file is closed.
    if (::close(file) != 0 && !error)
        error = lastError();
    if (error)
        ::unlink(name.constData());
    return error;
}

} // namespace WholeFile

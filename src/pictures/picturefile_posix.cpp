// SPDX-License-Identifier: MIT
// Reads a picture file whole, on POSIX systems.
#include "pictures/picturefile.h"

#include "pictures/openedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PictureFile {

namespace {

using Kind = PictureProblem::Kind;

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// Why the open failed, told apart where one error number stands for several causes.
Contents refusedOpen(int error, const QByteArray &path)
{
    switch (error) {
    case ENOENT: {
        struct stat folder
        {};
        if (::stat(parentOf(path).constData(), &folder) != 0)
            return Contents{{}, Kind::FolderMissing};
        // A folder still open as the current one, but deleted, has no link left.
        return Contents{{}, folder.st_nlink == 0 ? Kind::FolderGone : Kind::Missing};
    }
    case EACCES:
        return Contents{{},
                        ::access(parentOf(path).constData(), X_OK) != 0 ? Kind::FolderDenied
                                                                        : Kind::FileDenied};
    case ELOOP:
        return Contents{{}, Kind::LinkLoop};
    case ENOTDIR:
        return Contents{{}, Kind::NotAFolderOnTheWay};
    case ENAMETOOLONG:
        return Contents{{}, Kind::NameTooLong};
    case ENXIO:
        return Contents{{}, Kind::NotRegular};
    default:
        return Contents{{}, {Kind::OpenFailed, {}, error}};
    }
}

using FileDescriptor = Descriptor<::close>;

} // namespace

Contents read(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return Contents{{}, Kind::Missing};
    // O_NONBLOCK: opening a named pipe with no writer returns at once instead of waiting.
    const FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return refusedOpen(errno, name);

    struct stat status
    {};
    if (::fstat(file.get(), &status) != 0)
        return Contents{{}, {Kind::ReadFailed, {}, errno}};
    const OpenedFile opened{S_ISDIR(status.st_mode), S_ISREG(status.st_mode), status.st_size};
    return readOpened(opened, [&file](char *into, qint64 room) -> qint64 {
        for (;;) {
            const ssize_t count = ::read(file.get(), into, size_t(room));
            if (count >= 0 || errno != EINTR)
                return count;
        }
    });
}

QString folderOf(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    QString current = QDir::currentPath();
    if (current.isEmpty()) {
        // getcwd() fails once the current folder is deleted; Linux still knows its old name.
        char link[PATH_MAX];
        const ssize_t length = ::readlink("/proc/self/cwd", link, sizeof link);
        if (length <= 0)
            return {};
        current = QFile::decodeName(QByteArray(link, length));
        const QString deleted = QStringLiteral(" (deleted)");
        if (current.endsWith(deleted))
            current.chop(deleted.size());
    }
    return QDir::cleanPath(current + u'/' + folder);
}

} // namespace PictureFile

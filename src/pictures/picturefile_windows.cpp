// SPDX-License-Identifier: MIT
// Reads a picture file whole, on Windows, where no named pipe can stand in a folder.
#include "pictures/picturefile.h"

#include "pictures/openedfile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace PictureFile {

namespace {

using Kind = PictureProblem::Kind;

// Turns the errno of a failed _wopen into a refusal without bytes. One error can stand for two
// cases, so the path is looked up again to tell them apart.
Contents refusedOpen(int error, const QString &path)
{
    const QFileInfo info(path);
    switch (error) {
    case ENOENT:
        // For "a\b.png" this gives FolderMissing when there is no folder a, and Missing when only
        // b.png is absent.
        return Contents{{}, info.dir().exists() ? Kind::Missing : Kind::FolderMissing};
    case EACCES:
        // Windows answers a folder opened as a file with "access denied".
        return Contents{{}, info.isDir() ? Kind::IsFolder : Kind::FileDenied};
    case ENAMETOOLONG:
        return Contents{{}, Kind::NameTooLong};
    default:
        return Contents{{}, {Kind::OpenFailed, {}, error}};
    }
}

using FileDescriptor = Descriptor<::_close>;

} // namespace

Contents read(const QString &path)
{
    if (path.isEmpty())
        return Contents{{}, Kind::Missing};
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Without _O_BINARY the C library would turn CR LF into LF and take a byte 0x1A, which the PNG
    // signature holds, for the end of the file.
    const FileDescriptor file(::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (file.get() < 0)
        return refusedOpen(errno, path);

    struct _stat64 status
    {};
    if (::_fstat64(file.get(), &status) != 0)
        return Contents{{}, {Kind::ReadFailed, {}, errno}};
    const OpenedFile opened{(status.st_mode & _S_IFMT) == _S_IFDIR,
                            (status.st_mode & _S_IFMT) == _S_IFREG, status.st_size};
    // _read returns an int, so one call asks for at most INT_MAX bytes and may give fewer than
    // room.
    return readOpened(opened, [&file](char *into, qint64 room) -> qint64 {
        return ::_read(file.get(), into, unsigned(qMin<qint64>(room, INT_MAX)));
    });
}

QString folderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

} // namespace PictureFile

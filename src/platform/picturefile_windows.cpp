// Reads a picture file whole, on Windows, where no named pipe can stand in a folder.
#include "platform/picturefile.h"

#include "platform/picturelimits.h"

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

Contents refused(Kind kind, qint64 number = 0)
{
    return {{}, PictureProblem(kind, PictureProblem::Format::Unknown, number)};
}

// The error comes in as a value because the QFileInfo queries below may change errno. They look at
// the path again after the failed open, only to choose the reason.
Contents refusedOpen(int error, const QString &path)
{
    const QFileInfo info(path);
    switch (error) {
    case ENOENT:
        return refused(info.dir().exists() ? Kind::Missing : Kind::FolderMissing);
    case EACCES:
        // Windows answers a folder opened as a file with "access denied".
        return refused(info.isDir() ? Kind::IsFolder : Kind::FileDenied);
    case ENAMETOOLONG:
        return refused(Kind::NameTooLong);
    default:
        return refused(Kind::OpenFailed, error);
    }
}

// Owns the descriptor, so every return in read() closes it. Copying is deleted because two owners
// would close it twice; a negative value from a failed open is left alone.
class Descriptor
{
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::_close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

Contents read(const QString &path)
{
    if (path.isEmpty())
        return refused(Kind::Missing);
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // Without _O_BINARY the runtime would turn CR LF into LF and take a Ctrl-Z byte as the end,
    // spoiling picture data.
    const Descriptor file(::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (file.get() < 0)
        return refusedOpen(errno, path);

    struct _stat64 status
    {};
    if (::_fstat64(file.get(), &status) != 0)
        return refused(Kind::ReadFailed, errno);
    if ((status.st_mode & _S_IFMT) == _S_IFDIR)
        return refused(Kind::IsFolder);
    if ((status.st_mode & _S_IFMT) != _S_IFREG)
        return refused(Kind::NotRegular);
    // Checked before the buffer is allocated, so the reported size cannot ask for more than the
    // limit plus one byte.
    if (status.st_size > PictureLimits::maximumFileSize)
        return refused(Kind::FileTooLarge, status.st_size);

    // The spare byte lets an unchanged file reach its end without growing the buffer: 10 bytes get
    // room for 11, and the next read returns 0.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // A full buffer means the file outgrew its reported size. The buffer doubles, up to one
        // byte past the limit; filling that byte proves the file too large.
        if (filled == bytes.size()) {
            if (filled > PictureLimits::maximumFileSize)
                return refused(Kind::FileTooLarge, filled);
            bytes.resize(qMin<qsizetype>(bytes.size() * 2, PictureLimits::maximumFileSize + 1));
        }
        const int count = ::_read(file.get(), bytes.data() + filled,
                                  unsigned(qMin<qsizetype>(bytes.size() - filled, INT_MAX)));
        if (count < 0)
            return refused(Kind::ReadFailed, errno);
        if (count == 0)
            break;
        filled += count;
    }
    if (filled == 0)
        return refused(Kind::Empty);
    // Cuts off the uninitialized tail that was never filled.
    bytes.truncate(filled);
    return {bytes, {}};
}

QString folderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

} // namespace PictureFile

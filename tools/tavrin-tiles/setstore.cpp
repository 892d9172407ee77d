// SPDX-License-Identifier: MIT
// The sets that tavrin-tiles --play makes from the player's photos.
#include "setstore.h"

#include "folderuse.h"
#include "pictures/picturereader.h"
#include "platform/text.h"
#include "tileset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

// Made under this prefix and renamed when whole; renamed under the other before being deleted.
const QString madePrefix = QStringLiteral(".new-");
const QString deletedPrefix = QStringLiteral(".old-");

std::filesystem::path pathOf(const QString &name)
{
    return QFile(name).filesystemFileName();
}

bool isSetName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{16}$"));
    return pattern.match(name).hasMatch();
}

} // namespace

SetStore::SetStore(const QString &root)
    : m_root(root)
{}

SetStore::~SetStore() = default;

QString SetStore::nameOf(const QList<QImage> &pieces)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QImage &piece : pieces) {
        const QImage pixels = piece.convertToFormat(QImage::Format_RGB32);
        const qint32 size[] = {pixels.width(), pixels.height()};
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(size), sizeof size));
        for (int y = 0; y < pixels.height(); ++y)
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(pixels.constScanLine(y)),
                                        qsizetype(pixels.width()) * 4));
    }
    // 64 bits tell a player's photos apart with room to spare and keep the name short.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

SetStore::Placed SetStore::place(const QList<QImage> &pieces)
{
    const QString locked = lock();
    if (!locked.isEmpty())
        return {{}, locked};
    clearLeftovers();

    const QString name = nameOf(pieces);
    const QDir root(m_root);
    const QString folder = root.filePath(name);
    if (QFileInfo(folder).isDir()) {
        if (isWhole(folder)) {
            // Played again, so it is the newest; a set whose time cannot be set only goes sooner.
            FolderUse::setTime(folder, QDateTime::currentDateTimeUtc());
            return {folder, {}};
        }
        // A set that lost a picture, or one an older tavrin-tiles left broken on a full disk,
        // is made again rather than played.
        if (!remove(name))
            return {{},
                    tr("le tessere della cartella %1 sono rovinate e non si possono togliere")
                        .arg(Text::quotedPath(folder))};
    }

    const QString made = root.filePath(madePrefix + name);
    // The folder being made is hidden; the player is told of the store's.
    QString error = TileSet::makeFolder(made);
    if (error.isEmpty())
        error = TileSet::writePieces(pieces, made, m_root);
    if (error.isEmpty()) {
        std::error_code renamed;
        std::filesystem::rename(pathOf(made), pathOf(folder), renamed);
        if (renamed)
            error = tr("impossibile mettere le tessere nella cartella %1")
                        .arg(Text::quotedPath(folder));
    }
    if (!error.isEmpty()) {
        QDir(made).removeRecursively();
        return {{}, error};
    }
    prune(name);
    return {folder, {}};
}

bool SetStore::isWhole(const QString &folder)
{
    const QDir set(folder);
    for (int i = 0; i < 16; ++i) {
        const QString piece = set.filePath(QStringLiteral("%1.jpg").arg(i));
        // The game's own reading, which refuses an empty file as any other broken one.
        const DecodedPicture read =
            PictureReader::decodeFile(piece, PictureRequest::centre(PictureReader::keptSide));
        if (!read.problem.isNone())
            return false;
    }
    return true;
}

QString SetStore::lock()
{
    const QString made = TileSet::makeFolder(m_root);
    if (!made.isEmpty())
        return made;
    m_lock = std::make_unique<QLockFile>(QDir(m_root).filePath(QStringLiteral(".lock")));
    // Another run holds the lock for the fraction of a second it takes to make a set.
    if (m_lock->tryLock(std::chrono::seconds(20)))
        return {};
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error == QLockFile::PermissionError)
        return tr("impossibile usare la cartella %1: manca il permesso di scrivere lì")
            .arg(Text::quotedPath(m_root));
    if (error == QLockFile::LockFailedError)
        return tr("la cartella %1 è occupata da un altro tavrin-tiles da troppo tempo")
            .arg(Text::quotedPath(m_root));
    return tr("impossibile usare la cartella %1").arg(Text::quotedPath(m_root));
}

// Under the lock, a folder being made or deleted is one that a run ended before finishing.
void SetStore::clearLeftovers() const
{
    const QFileInfoList entries =
        QDir(m_root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(madePrefix) || entry.fileName().startsWith(deletedPrefix))
            QDir(entry.filePath()).removeRecursively();
    }
}

void SetStore::prune(const QString &made) const
{
    const QFileInfoList newestFirst =
        QDir(m_root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    QStringList sets;
    for (const QFileInfo &entry : newestFirst) {
        if (isSetName(entry.fileName()))
            sets.append(entry.fileName());
    }
    // The oldest go first; one a game plays in stays, and the next oldest goes in its stead.
    qsizetype over = sets.size() - kept;
    for (auto set = sets.crbegin(); over > 0 && set != sets.crend(); ++set) {
        if (*set != made && remove(*set))
            --over;
    }
}

bool SetStore::remove(const QString &name) const
{
    const QDir root(m_root);
    const QString folder = root.filePath(name);
    if (FolderUse::isCurrentFolderOfAProcess(folder))
        return false;
    // Out of the game's sight first, in one step: Windows refuses it for a folder some process
    // is started in, which is how a set a game plays in stays there.
    const QString deleted = root.filePath(deletedPrefix + name);
    std::error_code renamed;
    std::filesystem::rename(pathOf(folder), pathOf(deleted), renamed);
    if (renamed)
        return false;
    QDir(deleted).removeRecursively();
    return true;
}

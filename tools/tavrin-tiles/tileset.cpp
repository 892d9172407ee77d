// SPDX-License-Identifier: MIT
// Writes a set of tile pictures into a folder.
#include "tileset.h"

#include "platform/text.h"
#include "platform/translation.h"
#include "wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace TileSet {

namespace {

// Encodes the pieces as JPEG and puts them in a folder in two passes: each picture is first
// written under a hidden name, and renaming to the final names begins once the last is written.
// write() makes the folder and looks for pictures already there, then hands over to writePieces(),
// which expects the folder to exist. Results travel as text, empty on success, and reasonOf()
// turns system errors into words.
constexpr auto tr = Translation::tr<"TileSet">;

QString nameOf(int index)
{
    return QStringLiteral("%1.jpg").arg(index);
}

// The system's reason, in the program's own words rather than the system's English.
QString reasonOf(const std::error_code &error)
{
    // Comparing with std::errc tests a portable condition, so codes of the generic and of the
    // system category both match when they mean the same.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return tr("manca il permesso di scrivere lì");
    if (error == std::errc::read_only_file_system)
        return tr("il disco è di sola lettura");
    if (error == std::errc::no_space_on_device)
        return tr("il disco è pieno");
    if (error == std::errc::not_a_directory || error == std::errc::file_exists)
        return tr("una parte del percorso è un file, non una cartella");
    if (error == std::errc::no_such_file_or_directory)
        return tr("una parte del percorso non esiste");
    if (error == std::errc::filename_too_long)
        return tr("il nome è troppo lungo");
    return tr("errore %1 del sistema").arg(error.value());
}

} // namespace

QString makeFolder(const QString &folder)
{
    if (folder.isEmpty())
        return tr("il nome della cartella è vuoto");
    std::error_code error;
    const std::filesystem::path path = QFile(folder).filesystemFileName();
    std::filesystem::create_directories(path, error);
    // create_directories() gives no error for a folder that is already there; this second look
    // turns anything else found at the path into not_a_directory.
    if (!error && !std::filesystem::is_directory(path, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        return tr("impossibile creare la cartella %1: %2")
            .arg(Text::quotedPath(folder), reasonOf(error));
    return {};
}

QString write(const QList<QImage> &pieces, const QString &folder, bool overwrite)
{
    const QString made = makeFolder(folder);
    if (!made.isEmpty())
        return made;
    const QDir dir(folder);

    if (!overwrite) {
        QStringList existing;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (QFileInfo::exists(dir.filePath(nameOf(int(i)))))
                existing.append(nameOf(int(i)));
        }
        if (!existing.isEmpty())
            return tr("nella cartella %1 ci sono già %2; per sostituirle usa --force")
                .arg(Text::quotedPath(folder), existing.join(QStringLiteral(", ")));
    }

    return writePieces(pieces, folder, folder);
}

QString writePieces(const QList<QImage> &pieces, const QString &folder, const QString &shownFolder)
{
    const QDir dir(folder);
    QStringList hidden;
    // Captures hidden by reference, so it deletes whatever the list holds when the failure comes;
    // the loops below keep the list to files still under their hidden names.
    const auto failed = [&](int index, const QString &reason) {
        for (const QString &name : hidden)
            QFile::remove(name);
        return tr("impossibile scrivere %1 nella cartella %2: %3")
            .arg(Text::quotedName(nameOf(index)), Text::quotedPath(shownFolder), reason);
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !pieces[i].save(&buffer, "JPG", 92))
            return failed(int(i), tr("la codifica in JPEG non è riuscita"));
        // Picture 0 becomes .0.jpg.new beside its final place, so the later rename stays inside
        // one folder.
        hidden.append(dir.filePath(u'.' + nameOf(int(i)) + QStringLiteral(".new")));
        const std::error_code error = WholeFile::write(hidden.last(), bytes);
        if (error) {
            // WholeFile::write has already removed its unfinished file.
            hidden.removeLast();
            return failed(int(i), reasonOf(error));
        }
    }
    for (qsizetype i = 0; i < hidden.size(); ++i) {
        std::error_code error;
        // Unlike QFile::rename, this replaces a file that already has the target name, which
        // overwriting needs.
        std::filesystem::rename(QFile(hidden[i]).filesystemFileName(),
                                QFile(dir.filePath(nameOf(int(i)))).filesystemFileName(), error);
        if (error) {
            // Entries before i no longer exist under their hidden names: with 16 pieces and a
            // failure at 5, entries 5 to 15 remain for failed() to delete.
            hidden = hidden.mid(i);
            return failed(int(i), reasonOf(error));
        }
    }
    return {};
}

} // namespace TileSet

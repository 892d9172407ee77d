// Writes a set of tile pictures into a folder.
#include "tileset.h"

#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace TileSet {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TileSet", text);
}

QString nameOf(int index)
{
    return QStringLiteral("%1.jpg").arg(index);
}

QString shown(const QString &path)
{
    return Text::quotedName(QDir::toNativeSeparators(path));
}

// The system's reason, in the program's own words rather than the system's English.
QString reasonOf(const std::error_code &error)
{
    // Comparing with std::errc matches by meaning, so the platform's own error numbers need no
    // listing here.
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

// Serves the file writes, while the overload above serves folder creation. The default also
// answers when the JPEG encoder fails without the file recording an error.
QString reasonOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return tr("manca il permesso di scrivere lì");
    case QFileDevice::ResourceError:
        return tr("il disco è pieno o non risponde");
    default:
        return tr("la scrittura non è riuscita");
    }
}

} // namespace

// Both steps report through the one error variable, so a single branch builds the message. A
// folder that already exists counts as success.
QString makeFolder(const QString &folder)
{
    if (folder.isEmpty())
        return tr("il nome della cartella è vuoto");
    std::error_code error;
    const std::filesystem::path path = QFile(folder).filesystemFileName();
    std::filesystem::create_directories(path, error);
    // The check runs only after creation reported no error; a path that turns out not to be a
    // folder gets the code that reasonOf words as a file in the way.
    if (!error && !std::filesystem::is_directory(path, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        return tr("impossibile creare la cartella %1: %2").arg(shown(folder), reasonOf(error));
    return {};
}

QString write(const QList<QImage> &pieces, const QString &folder, bool overwrite)
{
    const QString made = makeFolder(folder);
    if (!made.isEmpty())
        return made;
    const QDir dir(folder);

    // All names are checked before the first write, so a refusal changes no picture and lists
    // every clash, such as "0.jpg, 3.jpg". Only names that these pieces would take count.
    if (!overwrite) {
        QStringList existing;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (QFileInfo::exists(dir.filePath(nameOf(int(i)))))
                existing.append(nameOf(int(i)));
        }
        if (!existing.isEmpty())
            return tr("nella cartella %1 ci sono già %2; per sostituirle usa --force")
                .arg(shown(folder), existing.join(QStringLiteral(", ")));
    }

    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString path = dir.filePath(nameOf(int(i)));
        // A fresh QSaveFile for each piece drops its temporary file if the loop returns before
        // commit. Pieces committed earlier stay: a failure at index 5 leaves the new 0.jpg to
        // 4.jpg in the folder.
        QSaveFile file(path);
        // The order matters: commit does the renaming, so it is reached only once the picture is
        // fully encoded, and a failed save leaves an existing file of that name as it was.
        if (!file.open(QIODevice::WriteOnly) || !pieces[i].save(&file, "JPG", 92) || !file.commit())
            return tr("impossibile scrivere %1: %2").arg(shown(path), reasonOf(file.error()));
    }
    return {};
}

} // namespace TileSet

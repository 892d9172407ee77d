// Writes a set of tile pictures into a folder.
#include "tileset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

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

} // namespace

QString write(const QList<QImage> &pieces, const QString &folder, bool overwrite)
{
    const QDir dir(folder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return tr("impossibile creare la cartella \"%1\"").arg(QDir::toNativeSeparators(folder));

    if (!overwrite) {
        QStringList existing;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (QFileInfo::exists(dir.filePath(nameOf(int(i)))))
                existing.append(nameOf(int(i)));
        }
        if (!existing.isEmpty())
            return tr("nella cartella \"%1\" ci sono già %2; per sostituirle usa --force")
                .arg(QDir::toNativeSeparators(folder), existing.join(QStringLiteral(", ")));
    }

    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString path = dir.filePath(nameOf(int(i)));
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !pieces[i].save(&file, "JPG", 92) || !file.commit())
            return tr("impossibile scrivere \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return {};
}

} // namespace TileSet

// SPDX-License-Identifier: MIT
// Finds the game that tavrin-tiles belongs to and starts it.
#include "gamelauncher.h"

#include "platform/text.h"
#include "platform/translation.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace GameLauncher {

namespace {

constexpr auto tr = Translation::tr<"GameLauncher">;

} // namespace

QString locate(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString beside = folder.filePath(QStringLiteral(TAVRIN_GAME_NAME));
    if (QFileInfo::exists(beside))
        return beside;
    // Only a build tree holds CMake's cache, where it stands from the program as it was built.
    const QString built = folder.filePath(QStringLiteral(TAVRIN_GAME_IN_BUILD_TREE));
    if (QFileInfo::exists(folder.filePath(QStringLiteral(TAVRIN_CACHE_IN_BUILD_TREE))) &&
        QFileInfo::exists(built))
        return QDir::cleanPath(built);
    return beside;
}

QString start(const QString &game, const QString &folder)
{
    const QFileInfo program(game);
    if (!program.isFile() || !program.isExecutable())
        return tr("il gioco %1 non c'è").arg(Text::quotedPath(game));
    QProcess process;
    process.setProgram(game);
    process.setWorkingDirectory(folder);
    if (!process.startDetached())
        return tr("impossibile avviare il gioco %1").arg(Text::quotedPath(game));
    return {};
}

} // namespace GameLauncher

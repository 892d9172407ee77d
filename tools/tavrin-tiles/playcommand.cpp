// tavrin-tiles --play: a photo becomes a set of its own, and the game starts on it.
#include "playcommand.h"

#include "gamelauncher.h"
#include "photochooser.h"
#include "photocut.h"
#include "platform/modalmessage.h"
#include "platform/text.h"
#include "setstore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdio>

namespace {

// The reasons come as parts of a line after the program's name; the box shows each as a sentence.
QString sentence(const QString &reason)
{
    QString text = reason;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace

PlayCommand::PlayCommand(const QString &game, const QString &setsFolder)
    : m_game(game)
    , m_setsFolder(setsFolder)
{}

int PlayCommand::run(const QString &photo) const
{
    const QString chosen = photo.isEmpty() ? PhotoChooser::choose() : photo;
    if (chosen.isEmpty())
        return 0;
    const QString problem = play(chosen);
    if (problem.isEmpty())
        return 0;
    std::fprintf(stderr, "tavrin-tiles: %s\n", qUtf8Printable(Text::terminalLine(problem)));
    ModalMessage::show(nullptr,
                       tr("Tavrin non può giocare con la foto %1.")
                               .arg(Text::quotedName(QFileInfo(chosen).fileName())) +
                           QStringLiteral("\n\n") + sentence(problem),
                       QMessageBox::Warning);
    return 1;
}

PlayCommand PlayCommand::forPlayer()
{
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrin-photo"));
    const QString sets =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
            .filePath(QStringLiteral("sets"));
    return PlayCommand(GameLauncher::locate(QCoreApplication::applicationDirPath()), sets);
}

QString PlayCommand::play(const QString &photo) const
{
    const PhotoCut::Result cut = PhotoCut::cut(photo, true);
    if (!cut.error.isEmpty())
        return cut.error;
    SetStore store(m_setsFolder);
    const SetStore::Placed set = store.place(cut.pieces);
    if (!set.error.isEmpty())
        return set.error;
    // The store stays locked until the game has started, so no other run deletes the set first.
    return GameLauncher::start(m_game, set.folder);
}

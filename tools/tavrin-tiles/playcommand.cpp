// SPDX-License-Identifier: MIT
// tavrin-tiles --play: a photo becomes a set of its own, and the game starts on it.
#include "playcommand.h"

#include "argumentnames.h"
#include "consoletext.h"
#include "gamelauncher.h"
#include "photochooser.h"
#include "photocut.h"
#include "platform/application.h"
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
    return refuse(chosen, problem);
}

int PlayCommand::refuse(const QString &photo, const QString &problem)
{
    std::fprintf(stderr, "tavrin-tiles: %s\n", qUtf8Printable(Text::terminalLine(problem)));
    ModalMessage::show(nullptr,
                       tr("Tavrin non può giocare con la foto %1.")
                               .arg(Text::quotedName(QFileInfo(photo).fileName())) +
                           QStringLiteral("\n\n") + sentence(problem),
                       QMessageBox::Warning);
    return 1;
}

PlayCommand PlayCommand::forPlayer()
{
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrin-photo"));
    QString sets = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                       .filePath(QStringLiteral("sets"));
#ifndef Q_OS_WIN
    // The data folder lies in the home folder unless XDG_DATA_HOME names one; without HOME, Qt
    // would take one at the root of the file system, which only root may write.
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        sets.clear();
#endif
    return PlayCommand(GameLauncher::locate(QCoreApplication::applicationDirPath()), sets);
}

int PlayCommand::runCommandLine(int argc, char *argv[])
{
    Application application(argc, argv);
    const auto usageError = [](const QString &message) {
        ConsoleText::write(stderr, QStringLiteral("tavrin-tiles: ") + Text::terminalLine(message) +
                                       u'\n' + tr("Per l'aiuto: tavrin-tiles --help") + u'\n');
        return 2;
    };
    QStringList photos;
    const QStringList arguments = application.arguments().mid(1);
    for (const QString &argument : arguments) {
        if (argument == QStringLiteral("--play"))
            continue;
        if (argument.startsWith(u'-') && argument.size() > 1)
            return usageError(tr("con --play non serve altra opzione: %1").arg(argument));
        photos.append(argument);
    }
    if (photos.size() > 1)
        return usageError(tr("con --play si gioca un'immagine alla volta"));
    const QString notUtf8 = ArgumentNames::notUtf8(argc, argv);
    if (!notUtf8.isEmpty()) {
        QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
        return refuse(photos.value(0), notUtf8);
    }
    return forPlayer().run(photos.value(0));
}

QString PlayCommand::play(const QString &photo) const
{
    if (m_setsFolder.isEmpty())
        return tr("non c'è una cartella per i dati di Tavrin: manca la variabile d'ambiente HOME, "
                  "che dice qual è la cartella di casa");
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

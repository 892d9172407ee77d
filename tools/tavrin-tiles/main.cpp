// SPDX-License-Identifier: MIT
// tavrin-tiles: cuts the player's own picture into a set of tiles that Tavrin plays with.
#include "argumentnames.h"
#include "consoletext.h"
#include "photocut.h"
#include "platform/application.h"
#include "platform/text.h"
#include "platform/translation.h"
#include "playcommand.h"
#include "setstore.h"
#include "tileset.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char *const help = R"(Uso: tavrin-tiles [--no-numbers] [--force] IMMAGINE CARTELLA
     tavrin-tiles --play [IMMAGINE]

Taglia IMMAGINE (JPEG fino a 65500 pixel per lato e 256 milioni di pixel, PNG,
GIF o BMP fino a 4096 pixel per lato; al massimo 32 MB) nelle sedici tessere di
Tavrin e le scrive in CARTELLA come 0.jpg ... 15.jpg.
L'immagine viene ritagliata al suo quadrato centrale; 15.jpg, il pezzo in
basso a destra scurito, è la casella vuota. Da un'immagine incompleta o
danneggiata non scrive nulla.

  --no-numbers  non scrive il numero nell'angolo di ogni tessera
  --force       sostituisce le immagini già presenti in CARTELLA
  --play        taglia IMMAGINE in tessere tutte sue tra i dati di Tavrin
                e avvia il gioco con quelle; senza IMMAGINE la fa scegliere.
                Restano le tessere delle %1 foto giocate più di recente.
  --help        mostra questo aiuto
)";

constexpr auto tr = Translation::tr<"tavrin-tiles">;

#ifndef Q_OS_WIN
// The folder as one word of a POSIX shell: a name of letters, digits and the signs no shell reads
// stays as it is, to be read easily; any other goes between single quotes, inside which a shell
// takes all as it is but a quote, which is closed, escaped and opened again. cd takes a name
// that starts with '-' for an option.
QString shellWord(const QString &folder)
{
    const QString safe = QStringLiteral("/._-+,:@%=");
    const bool plain =
        !folder.isEmpty() && std::all_of(folder.cbegin(), folder.cend(), [&](QChar c) {
            return c.isLetterOrNumber() || safe.contains(c);
        });
    const QString word =
        plain ? folder : u'\'' + QString(folder).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    return folder.startsWith(u'-') ? QStringLiteral("./") + word : word;
}
#endif

// How to play with the tiles of the folder given, in the shells of the system it runs on: the
// game reads its pictures from the folder it starts in.
QString playAdvice(const QString &folder)
{
#ifdef Q_OS_WIN
    // The game is not on the PATH but beside tavrin-tiles. PowerShell expands $ and ` between
    // double quotes; between single ones it takes all as it is, a quote written twice.
    const QString game = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/tavrin.exe"));
    const auto single = [](QString text) {
        return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    return tr("Per giocare con le nuove tessere, nel Prompt dei comandi:\n\n"
              "  cd /d \"%1\" && \"%2\"\n\n"
              "o in PowerShell:\n\n"
              "  Start-Process %3 -WorkingDirectory %4\n")
        .arg(folder, game, single(game), single(folder));
#else
    return tr("Per giocare con le nuove tessere:\n\n  cd %1 && tavrin\n").arg(shellWord(folder));
#endif
}

int fail(const QString &message)
{
    ConsoleText::write(stderr,
                       QStringLiteral("tavrin-tiles: ") + Text::terminalLine(message) + u'\n');
    return 1;
}

int usageError(const QString &message)
{
    ConsoleText::write(stderr, QStringLiteral("tavrin-tiles: ") + Text::terminalLine(message) +
                                   u'\n' + tr("Per l'aiuto: tavrin-tiles --help") + u'\n');
    return 2;
}

int showHelp()
{
    return ConsoleText::write(stdout,
                              tr(help).arg(SetStore::kept) + u'\n' + playAdvice(tr("CARTELLA")))
               ? 0
               : 1;
}

bool isHelp(const QString &argument)
{
    return argument == QStringLiteral("--help") || argument == QStringLiteral("-h");
}

bool asksToPlay(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--play") == 0)
            return true;
    }
    return false;
}

// Started from a launcher or a file manager's "Open with": it shows its dialog and its boxes on
// the player's desktop, and starts the game there.
int play(int argc, char *argv[])
{
    // The help needs no desktop, nor the arguments as Qt decodes them.
    for (int i = 1; i < argc; ++i) {
        if (isHelp(QString::fromLocal8Bit(argv[i])))
            return showHelp();
    }
    return PlayCommand::runCommandLine(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    // tavrin-tiles speaks for itself; only what ends it, such as --play finding no desktop, is
    // said in Qt's words.
    Application::keepQtQuiet("tavrin-tiles");
    if (asksToPlay(argc, argv))
        return play(argc, argv);

        // It draws into pictures and opens no window, so it must run without a display too. Not on
        // Windows: there the offscreen platform finds no fonts for the numbers, and the native one
        // needs no display.
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication application(argc, argv);

    const QString notUtf8 = ArgumentNames::notUtf8(argc, argv);
    if (!notUtf8.isEmpty())
        return usageError(notUtf8);

    bool numbered = true;
    bool overwrite = false;
    QStringList operands;
    const QStringList arguments = application.arguments().mid(1);
    for (const QString &argument : arguments) {
        if (isHelp(argument))
            return showHelp();
        if (argument == QStringLiteral("--no-numbers"))
            numbered = false;
        else if (argument == QStringLiteral("--force"))
            overwrite = true;
        else if (argument.startsWith(u'-') && argument.size() > 1)
            return usageError(tr("opzione sconosciuta: %1").arg(argument));
        else
            operands.append(argument);
    }
    if (operands.size() != 2)
        return usageError(tr("servono un'immagine e una cartella"));
    const QString &pictureFile = operands[0];
    const QString &folder = operands[1];

    const PhotoCut::Result cut = PhotoCut::cut(pictureFile, numbered);
    if (!cut.error.isEmpty())
        return fail(cut.error);
    const QString error = TileSet::write(cut.pieces, folder, overwrite);
    if (!error.isEmpty())
        return fail(error);

    const QString shown = QDir::toNativeSeparators(folder);
    return ConsoleText::write(stdout,
                              tr("Tessere scritte in %1.\n\n").arg(shown) + playAdvice(shown))
               ? 0
               : 1;
}

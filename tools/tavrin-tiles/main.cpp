// tavrin-tiles: cuts the player's own picture into a set of tiles that Tavrin plays with.
#include "pictures/picturereader.h"
#include "platform/text.h"
#include "tilecutter.h"
#include "tilegeometry.h"
#include "tileset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

const char *const help = R"(Uso: tavrin-tiles [--no-numbers] [--force] IMMAGINE CARTELLA

Taglia IMMAGINE (JPEG, PNG, GIF o BMP, al massimo 4096 pixel per lato e 32 MB)
nelle sedici tessere di Tavrin e le scrive in CARTELLA come 0.jpg ... 15.jpg.
L'immagine viene ritagliata al suo quadrato centrale; 15.jpg, il pezzo in
basso a destra scurito, è la casella vuota. Da un'immagine incompleta o
danneggiata non scrive nulla.

  --no-numbers  non scrive il numero nell'angolo di ogni tessera
  --force       sostituisce le immagini già presenti in CARTELLA
  --help        mostra questo aiuto

Per giocare con le nuove tessere:

  cd CARTELLA && tavrin
)";

QString tr(const char *text)
{
    return QCoreApplication::translate("tavrin-tiles", text);
}

// tavrin-tiles speaks for itself; Qt's own notes about its surroundings would only muddle
// what the player reads.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

int fail(const QString &message)
{
    std::fprintf(stderr, "tavrin-tiles: %s\n", qUtf8Printable(message));
    return 1;
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "tavrin-tiles: %s\n%s\n", qUtf8Printable(message),
                 qUtf8Printable(tr("Per l'aiuto: tavrin-tiles --help")));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // It draws into pictures and opens no window, so it must run without a display too. Not on
    // Windows: there the offscreen platform finds no fonts for the numbers, and the native one
    // needs no display.
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(dropMessage);
    QGuiApplication application(argc, argv);

    // Qt takes every name as UTF-8 text: a name of other bytes would come back as another name,
    // and the set would be written to a folder that the player never named. Windows gives the
    // names as UTF-16, which Qt takes whole.
#ifndef Q_OS_WIN
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            return usageError(tr("il nome %1 non è scritto in UTF-8: tavrin-tiles legge solo "
                                 "nomi di file e cartelle in UTF-8")
                                  .arg(Text::quotedName(QFile::decodeName(bytes))));
    }
#endif

    bool numbered = true;
    bool overwrite = false;
    QStringList operands;
    const QStringList arguments = application.arguments().mid(1);
    for (const QString &argument : arguments) {
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            std::fputs(qUtf8Printable(tr(help)), stdout);
            return 0;
        }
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

    // The game's own reader, so that a picture refused here is refused in the game alike; the
    // board takes a 140-pixel square, so a large JPEG may come scaled down to twice that.
    DecodedPicture decoded =
        PictureReader::decodeFile(pictureFile, PictureRequest::whole(2 * TileGeometry::boardSide));
    if (!decoded.problem.isNone())
        return fail(PictureReader::refusal(pictureFile, decoded.problem));
    QImage picture = std::move(decoded.image);
    if (!TileCutter::isLargeEnough(picture))
        return fail(tr("l'immagine %1 (%2 × %3 pixel) è più piccola del tabellone: il lato "
                       "più corto deve avere almeno %4 pixel")
                        .arg(Text::quotedName(QDir::toNativeSeparators(pictureFile)))
                        .arg(picture.width())
                        .arg(picture.height())
                        .arg(TileGeometry::boardSide));

    const QString error =
        TileSet::write(TileCutter::cut(std::move(picture), numbered), folder, overwrite);
    if (!error.isEmpty())
        return fail(error);

    const QString shown = QDir::toNativeSeparators(folder);
    std::printf("%s\n", qUtf8Printable(
                            tr("Tessere scritte in %1. Per giocare: cd %1 && tavrin").arg(shown)));
    return 0;
}

// Makes the project's own pictures at build time: the default tile set, the program's icon and
// the Windows installer's pictures.
#include "artwork.h"
#include "icofile.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QStringList>

#include <cstdio>

namespace {

// quality is the JPEG quality; a PNG is lossless at any setting and takes the default compression.
bool save(const QImage &image, const QString &fileName, int quality = -1)
{
    QImageWriter writer(fileName);
    writer.setQuality(quality);
    // Huffman tables made for the picture: the same pixels in fewer bits, which the game decodes
    // sixteen times at every start.
    writer.setOptimizedWrite(true);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "tavrin-art: cannot write %s\n", qUtf8Printable(fileName));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tavrin-art TILES_FOLDER ICONS_FOLDER INSTALLER_FOLDER\n");
        return 2;
    }
    const QDir tiles(arguments[1]);
    const QDir icons(arguments[2]);
    const QDir installer(arguments[3]);
    if (!QDir().mkpath(tiles.path()) || !QDir().mkpath(icons.path()) ||
        !QDir().mkpath(installer.path())) {
        std::fprintf(stderr, "tavrin-art: cannot create the output folders\n");
        return 1;
    }

    // File i is the picture of the tile labelled i + 1; the last is the gap's.
    bool ok = true;
    for (int i = 0; i < 15; ++i)
        ok = save(Artwork::tile(i + 1), tiles.filePath(QStringLiteral("%1.jpg").arg(i)), 95) && ok;
    ok = save(Artwork::gap(), tiles.filePath(QStringLiteral("15.jpg")), 95) && ok;

    // Desktop icon themes and the Windows icon take every size, up to the 256 pixels that
    // Explorer's largest view and a scaled display want.
    QList<QImage> allSizes;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        const QImage image = Artwork::icon(side);
        if (image.isNull()) {
            std::fprintf(stderr, "tavrin-art: cannot read the icon's drawing\n");
            return 1;
        }
        allSizes.append(image);
        ok = save(image, icons.filePath(QStringLiteral("tavrin-%1.png").arg(side))) && ok;
    }
    if (!IcoFile::write(icons.filePath(QStringLiteral("tavrin.ico")), allSizes)) {
        std::fprintf(stderr, "tavrin-art: cannot write tavrin.ico\n");
        ok = false;
    }

    // NSIS shows only BMP, and older Windows only 24-bit ones.
    ok = save(Artwork::installerSide().convertToFormat(QImage::Format_RGB888),
              installer.filePath(QStringLiteral("side.bmp"))) &&
         ok;
    ok = save(Artwork::installerHeader().convertToFormat(QImage::Format_RGB888),
              installer.filePath(QStringLiteral("header.bmp"))) &&
         ok;
    return ok ? 0 : 1;
}

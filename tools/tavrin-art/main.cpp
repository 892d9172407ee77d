// Makes the project's own pictures at build time: the default tile set and the program's icon.
#include "artwork.h"
#include "icofile.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

bool save(const QImage &image, const QString &fileName)
{
    if (image.save(fileName, nullptr, 95))
        return true;
    std::fprintf(stderr, "tavrin-art: cannot write %s\n", qUtf8Printable(fileName));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: tavrin-art TILES_FOLDER ICONS_FOLDER\n");
        return 2;
    }
    const QDir tiles(arguments[1]);
    const QDir icons(arguments[2]);
    if (!QDir().mkpath(tiles.path()) || !QDir().mkpath(icons.path())) {
        std::fprintf(stderr, "tavrin-art: cannot create the output folders\n");
        return 1;
    }

    // File i is the picture of the tile labelled i + 1; the last is the gap's.
    bool ok = true;
    for (int i = 0; i < 15; ++i)
        ok = save(Artwork::tile(i + 1), tiles.filePath(QStringLiteral("%1.jpg").arg(i))) && ok;
    ok = save(Artwork::gap(), tiles.filePath(QStringLiteral("15.jpg"))) && ok;

    QList<QImage> sizes;
    for (int side : {16, 32, 48}) {
        sizes.append(Artwork::icon(side));
        ok = save(sizes.last(), icons.filePath(QStringLiteral("tavrin-%1.png").arg(side))) && ok;
    }
    if (!IcoFile::write(icons.filePath(QStringLiteral("tavrin.ico")), sizes)) {
        std::fprintf(stderr, "tavrin-art: cannot write tavrin.ico\n");
        ok = false;
    }
    return ok ? 0 : 1;
}

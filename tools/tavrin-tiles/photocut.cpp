// SPDX-License-Identifier: MIT
// Reads a photo as the game reads pictures and cuts it into a set's pieces.
#include "photocut.h"

#include "pictures/picturereader.h"
#include "platform/text.h"
#include "tilecutter.h"
#include "tilegeometry.h"

#include <QCoreApplication>

#include <utility>

namespace PhotoCut {

Result cut(const QString &pictureFile, bool numbered)
{
    // The game's own reader, so that a picture refused here is refused in the game alike. The
    // board takes a 140-pixel square, so only the photo's centred square is read, and a large
    // JPEG comes scaled down to twice the board at least: a camera's photo costs what its rows
    // at an eighth cost.
    DecodedPicture decoded =
        PictureReader::decodeFile(pictureFile, PictureRequest::square(2 * TileGeometry::boardSide));
    if (!decoded.problem.isNone())
        return {{}, PictureReader::refusal(pictureFile, decoded.problem)};
    QImage picture = std::move(decoded.image);
    if (!TileCutter::isLargeEnough(picture))
        return {{},
                QCoreApplication::translate("tavrin-tiles",
                                            "l'immagine %1 (%2 × %3 pixel) è più piccola del "
                                            "tabellone: il lato più corto deve avere almeno %4 "
                                            "pixel")
                    .arg(Text::quotedPath(pictureFile))
                    .arg(decoded.size.width())
                    .arg(decoded.size.height())
                    .arg(TileGeometry::boardSide)};
    return {TileCutter::cut(std::move(picture), numbered), {}};
}

} // namespace PhotoCut

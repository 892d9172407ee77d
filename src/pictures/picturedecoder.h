// Decodes the bytes of a picture file, whichever of the four formats it holds.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace PictureDecoder {

// The format the bytes begin like, found by content alone: a player's PNG, GIF or BMP may well
// be named .jpg. Unknown for anything else, SVG included, whatever image plugins are installed.
PictureProblem::Format formatOf(QByteArrayView bytes);

// The part asked for of the picture in the bytes, or why the bytes hold no whole picture.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

} // namespace PictureDecoder

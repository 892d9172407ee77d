// Decodes a PNG with libpng, refusing any file that is not whole to its IEND chunk.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace PngDecoder {

// The picture, or for a centre asked of a picture that is not interlaced, only the centre:
// the other rows pass through one row of scratch. Every error and every benign error of
// libpng is a refusal, and nothing of libpng's is printed. Only the chunks that make the
// pixels are read: text, profiles and the like are skipped unread, never inflated.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

} // namespace PngDecoder

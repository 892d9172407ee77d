// SPDX-License-Identifier: MIT
// Decodes a PNG with libpng, refusing any file that is not whole to its IEND chunk.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace PngDecoder {

// The picture, whole, or only the centre asked for, or reduced where the request allows; a
// part or a reduction is drawn from the rows as they come, interlaced or not, so the whole
// picture is never held. Every error of libpng is a refusal, and so is every warning or benign
// error that leaves pixels missing or wrong; data left over after the last row in a stream
// whose checksum held is not. Nothing of libpng's is printed. Only the chunks that make the
// pixels are read: text, profiles and the like are skipped unread, never inflated.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

// The most memory, in bytes, that decode() takes beside the bytes, told from the IHDR chunk
// alone.
qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request);

} // namespace PngDecoder

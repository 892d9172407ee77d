// SPDX-License-Identifier: MIT
// Decodes a JPEG with libjpeg, refusing any file whose data does not run whole to its end.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace JpegDecoder {

// The part of the picture asked for, turned as its Exif orientation says. Any warning of
// libjpeg about the image data is a refusal, stray bytes after a scan's data among them:
// libjpeg fills what it lacks and goes on. Stray bytes between the header's segments, and
// warnings about metadata, lose no pixel and are let be.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

// The most memory, in bytes, that decoding the part asked for takes beside the bytes, from the
// header alone: the coefficients libjpeg holds for a progressive picture, its rows and the
// rows decoded. A header it cannot read costs the decoder's limit.
qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request);

} // namespace JpegDecoder

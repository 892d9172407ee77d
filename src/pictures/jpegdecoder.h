// Decodes a JPEG with libjpeg, refusing any file whose data does not run whole to its end.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace JpegDecoder {

// The part of the picture asked for, turned as its Exif orientation says. Any warning of
// libjpeg about the image data is a refusal: libjpeg fills what it lacks and goes on.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

} // namespace JpegDecoder

// Decodes the first frame of a GIF, refusing any file whose frame is not whole.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace GifDecoder {

// The first frame, drawn on a canvas of the logical screen's size: transparent where the
// frame does not reach or its transparent colour stands. Whole only when the frame's data
// yields every one of its pixels and its chain of data blocks ends in the file; the frame
// is held to the limits as the screen is. Later frames are never looked at. The picture comes
// reduced where the request allows.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

} // namespace GifDecoder

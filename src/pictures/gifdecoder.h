// SPDX-License-Identifier: MIT
// Decodes the first frame of a GIF, refusing any file whose frame is not whole.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace GifDecoder {

// The work a decoding did that makes no pixel, in steps of about the same cost: a byte of the
// frame's data, a data block anywhere in the file, an LZW code, an entry of the code table
// written. A file of n bytes costs at most 10 n + 4096 steps, beside the work of the pixels,
// which the frame's area bounds.
struct Work
{
    qint64 steps = 0;
};

// The first frame, drawn on a canvas of the logical screen's size: transparent where the
// frame does not reach or its transparent colour stands. Whole once the frame's data has
// yielded every one of its pixels, whatever follows; refused when an index has no colour in
// the frame's palette (the transparent index excepted) and, as a kind not read, when the file
// has no palette at all. The frame is held to the limits as the screen is. Later frames are
// never looked at. The picture comes reduced where the request allows.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request, Work *work = nullptr);

} // namespace GifDecoder

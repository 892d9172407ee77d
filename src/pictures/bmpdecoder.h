// SPDX-License-Identifier: MIT
// Decodes a BMP, refusing any file that does not hold every row its header announces.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>

namespace BmpDecoder {

// The work of following a run-length picture's codes, in steps of about the same cost: a code
// read, a pixel put. A file of n bytes holding a picture of a pixels costs at most n / 2 + a
// steps: every code takes 2 bytes at least, no code goes back over a pixel already put, and the
// pixels a delta jumps over are never visited. Plain rows, each read once, are not counted.
struct Work
{
    qint64 steps = 0;
};

// The picture, from the Windows and OS/2 1.x headers of 12, 40, 52, 56, 108 and 124 bytes,
// stored bottom-up or top-down, in 1, 2, 4, 8, 16, 24 or 32 bits a pixel, plain, with bit fields
// or run-length coded. The fields that say how to read the pixels must agree: one plane, no more
// colours than the indices can name, masks of one run of bits each that share none, pixel data
// after the colour table; an index past the table is damage. The file's and the image's size
// fields are not read. Run-length codes must fill every row exactly: a row ended early or
// overfilled is damage; the pixels a delta jumps over are left transparent. The picture comes
// reduced where the request allows.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request, Work *work = nullptr);

// The picture's width and height as the header says them, a top-down picture's height positive;
// empty when the header is cut short.
QSize claimedSize(QByteArrayView bytes);

} // namespace BmpDecoder

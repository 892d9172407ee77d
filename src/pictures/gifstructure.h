// Walks a GIF file up to the end of its first frame before Qt decodes it.
#pragma once

#include "pictures/structurecheck.h"

#include <QByteArrayView>

namespace GifStructure {

// Whole when the first frame's compressed data yields every one of its pixels. Qt fills a
// frame that ends early with black and calls it read, and it draws the frame on a canvas of
// the logical screen's size, so the screen is the size that counts against the limits.
StructureCheck check(QByteArrayView bytes);

} // namespace GifStructure

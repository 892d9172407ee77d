// Walks a PNG file's chunks and inflates its image data once, counting, before Qt decodes it.
#pragma once

#include "pictures/structurecheck.h"

#include <QByteArrayView>

namespace PngStructure {

// Whole when every chunk fits in the file up to IEND and the image data inflates to exactly
// the rows the header announces. Inflating stops as soon as the rows are done, however much
// more the data holds. Only the chunks that make the pixels are passed on to the decoder:
// libpng would inflate every compressed text or profile chunk, gigabytes of them if a file so
// wished, for nothing a button shows.
StructureCheck check(QByteArrayView bytes);

} // namespace PngStructure

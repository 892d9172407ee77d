// Walks a PNG file's chunks and inflates its image data once, counting, before Qt decodes it.
#pragma once

#include "platform/structurecheck.h"

#include <QByteArrayView>

namespace PngStructure {

// Whole when every chunk fits in the file up to IEND and the image data inflates to exactly
// the rows the header announces. Inflating stops as soon as the rows are done, however much
// more the data holds.
StructureCheck check(QByteArrayView bytes);

} // namespace PngStructure

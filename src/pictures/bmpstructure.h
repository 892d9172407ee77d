// Checks a BMP file's header and the extent of its pixel data before Qt decodes it.
#pragma once

#include "pictures/structurecheck.h"

#include <QByteArrayView>

namespace BmpStructure {

// Whole when the file holds every row its header announces, or for a run-length coded BMP,
// when its codes reach the end-of-bitmap mark. Qt reads a cut-off BMP as if it were whole.
StructureCheck check(QByteArrayView bytes);

} // namespace BmpStructure

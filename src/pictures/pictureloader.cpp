// Reads a tile picture from a file.
#include "pictures/pictureloader.h"

#include "pictures/picturereader.h"

namespace PictureLoader {

QPixmap load(const QString &fileName)
{
    return QPixmap::fromImage(PictureReader::read(fileName, PictureRequest::centre(keptSide)));
}

} // namespace PictureLoader

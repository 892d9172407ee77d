// Reads a tile picture from a file.
#include "platform/pictureloader.h"

#include "platform/picturereader.h"

namespace PictureLoader {

QPixmap load(const QString &fileName)
{
    return QPixmap::fromImage(PictureReader::read(fileName, PictureRequest::centre(keptSide)));
}

} // namespace PictureLoader

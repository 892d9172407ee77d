// Reads a picture file for the game and for tavrin-tiles alike.
#include "pictures/picturereader.h"

#include "pictures/picturedecoder.h"
#include "pictures/picturefile.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace PictureReader {

DecodedPicture decodeFile(const QString &fileName, const PictureRequest &request)
{
    const PictureFile::Contents contents = PictureFile::read(fileName);
    if (!contents.problem.isNone()) {
        DecodedPicture refused;
        refused.problem = contents.problem;
        return refused;
    }
    return PictureDecoder::decode(contents.bytes, request);
}

QString refusal(const QString &fileName, const PictureProblem &problem)
{
    const QString folder = PictureFile::folderOf(fileName);
    const QString where =
        folder.isEmpty() ? QCoreApplication::translate("PictureReader", "dalla cartella corrente")
                         : QCoreApplication::translate("PictureReader", "dalla cartella %1")
                               .arg(Text::quotedName(QDir::toNativeSeparators(folder)));
    return QCoreApplication::translate("PictureReader",
                                       "Impossibile caricare l'immagine %1 %2: %3.")
        .arg(Text::quotedName(QFileInfo(fileName).fileName()), where, problem.reason());
}

QImage read(const QString &fileName, const PictureRequest &request)
{
    DecodedPicture picture = decodeFile(fileName, request);
    if (!picture.problem.isNone())
        throw RuntimeError(refusal(fileName, picture.problem));
    return picture.image;
}

} // namespace PictureReader

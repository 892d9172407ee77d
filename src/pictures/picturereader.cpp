// Reads a picture file for the game and for tavrin-tiles alike, in four stages: open the file,
// identify its format by content, decode it with that format's one decoder, keep the part
// asked for.
#include "pictures/picturereader.h"

#include "pictures/bmpdecoder.h"
#include "pictures/gifdecoder.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturefile.h"
#include "pictures/picturelimits.h"
#include "pictures/pngdecoder.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace PictureReader {

namespace {

using Format = PictureProblem::Format;
using Kind = PictureProblem::Kind;

// The format found is final: when its decoder refuses the bytes, no other decoder is tried.
DecodedPicture decodeAs(Format format, QByteArrayView bytes, const PictureRequest &request)
{
    switch (format) {
    case Format::Jpeg:
        return JpegDecoder::decode(bytes, request);
    case Format::Png:
        return PngDecoder::decode(bytes, request);
    case Format::Gif:
        return GifDecoder::decode(bytes, request);
    case Format::Bmp:
        return BmpDecoder::decode(bytes, request);
    case Format::Unknown:
        break;
    }
    return refused(Kind::UnknownFormat);
}

// A decoder gives the whole picture or, where it can spare the work, the part asked for
// already; the rest is cut here.
void keep(DecodedPicture &picture, const PictureRequest &request)
{
    // An image whose size differs from picture.size was already cut by its decoder; cutting again
    // would take the centre of the wrong picture. PngDecoder, asked for a centre of 64 from 1000 ×
    // 800 pixels, gives a 64 × 64 image with the size 1000 × 800.
    if (!picture.problem.isNone() || picture.image.size() != picture.size)
        return;
    const QRect part = request.keptPart(picture.image.size());
    // With a centre of 64, a picture of 201 × 100 pixels keeps 65 × 64 from (68, 18), while one of
    // 65 × 65 stays as it is. copy() makes an image of its own, which does not hold on to the
    // whole picture's pixels.
    if (part.size() != picture.image.size())
        picture.image = picture.image.copy(part);
}

} // namespace

// Looks at the first bytes only; bytes too short for a signature, or none at all, come out as
// Unknown.
Format formatOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Format::Png;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return Format::Gif;
    if (bytes.startsWith("BM"))
        return Format::Bmp;
    return Format::Unknown;
}

DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request)
{
    DecodedPicture picture = decodeAs(formatOf(bytes), bytes, request);
    keep(picture, request);
    return picture;
}

// PictureSet charges this against its budget before it calls decode(), so a figure below the real
// need would let too many files decode at once.
qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request)
{
    if (formatOf(bytes) == Format::Jpeg)
        return JpegDecoder::memoryCost(bytes, request);
    return PictureLimits::maximumDecodeMegabytes * 1024 * 1024;
}

DecodedPicture decodeFile(const QString &fileName, const PictureRequest &request)
{
    const PictureFile::Contents contents = PictureFile::read(fileName);
    // The problem is passed on as it is, so an error number from the system still reaches the
    // message.
    if (!contents.problem.isNone())
        return refused(contents.problem);
    return decode(contents.bytes, request);
}

QString refusal(const QString &fileName, const PictureProblem &problem)
{
    const QString folder = PictureFile::folderOf(fileName);
    const QString where =
        folder.isEmpty() ? QCoreApplication::translate("PictureReader", "dalla cartella corrente")
                         : QCoreApplication::translate("PictureReader", "dalla cartella %1")
                               .arg(Text::quotedName(QDir::toNativeSeparators(folder)));
    // The three texts go into one arg() call, which replaces them in a single pass: a file name
    // that itself holds "%2" is not filled in by the next text.
    return QCoreApplication::translate("PictureReader",
                                       "Impossibile caricare l'immagine %1 %2: %3.")
        .arg(Text::quotedName(QFileInfo(fileName).fileName()), where, problem.reason());
}

// Here a refusal becomes an exception; decodeFile() and decode() hand it back as a value.
QImage read(const QString &fileName, const PictureRequest &request)
{
    DecodedPicture picture = decodeFile(fileName, request);
    if (!picture.problem.isNone())
        throw RuntimeError(refusal(fileName, picture.problem));
    return picture.image;
}

// A QPixmap needs a running QGuiApplication, whereas read() gives a plain QImage.
QPixmap load(const QString &fileName)
{
    return QPixmap::fromImage(read(fileName, PictureRequest::centre(keptSide)));
}

} // namespace PictureReader

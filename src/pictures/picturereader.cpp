// SPDX-License-Identifier: MIT
// Reads a picture file for the game and for tavrin-tiles alike, in four stages: open the file,
// identify its format by content, decode it with that format's one decoder, keep the part
// asked for.
#include "pictures/picturereader.h"

#include "pictures/bmpdecoder.h"
#include "pictures/bytereader.h"
#include "pictures/canvas.h"
#include "pictures/gifdecoder.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturefile.h"
#include "pictures/picturelimits.h"
#include "pictures/pngdecoder.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QCoreApplication>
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

// The logical screen's size, which the GIF decoder draws the first frame on; empty when the
// header is cut short.
QSize gifScreen(QByteArrayView bytes)
{
    ByteReader header(bytes);
    header.seek(6);
    const int width = int(header.u16());
    const int height = int(header.u16());
    return header.ranOut() ? QSize() : QSize(width, height);
}

// What a decoder that draws the whole picture on a canvas takes, the GIF's and the BMP's: the
// canvas, a row of pixels, the copy of the part kept, and its own tables and the allocator's
// rounding. A picture over the limits is refused before its canvas is made.
qint64 canvasCost(QSize size, const PictureRequest &request)
{
    constexpr qint64 workingBytes = 2 * 1024 * 1024;
    if (size.isEmpty() || size.width() > PictureLimits::maximumSide ||
        size.height() > PictureLimits::maximumSide)
        return workingBytes;
    const int factor = request.reductionFor(size);
    const QSize drawn((size.width() + factor - 1) / factor, (size.height() + factor - 1) / factor);
    const QRect part = request.keptPart(drawn);
    const qint64 copy = part.size() == drawn ? 0 : qint64(part.width()) * part.height() * 4;
    return Canvas::peakBytes(size, factor) + qint64(size.width()) * 4 + copy + workingBytes;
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

qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request)
{
    switch (formatOf(bytes)) {
    case Format::Jpeg:
        return JpegDecoder::memoryCost(bytes, request);
    case Format::Png:
        return PngDecoder::memoryCost(bytes, request);
    case Format::Gif:
        return canvasCost(gifScreen(bytes), request);
    case Format::Bmp:
        return canvasCost(BmpDecoder::claimedSize(bytes), request);
    case Format::Unknown:
        break;
    }
    return 0;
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
                               .arg(Text::quotedPath(folder));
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

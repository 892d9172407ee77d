// Decodes the bytes of a picture file.
#include "platform/picturedecoder.h"

#include "platform/bmpstructure.h"
#include "platform/gifstructure.h"
#include "platform/jpegdecoder.h"
#include "platform/picturelimits.h"
#include "platform/pngstructure.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureDecoder {

namespace {

using Format = PictureProblem::Format;
using Kind = PictureProblem::Kind;

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// Qt's image readers speak their doubts as warnings on the terminal; the verdict is the
// reader's to give, in its own words, so nothing of theirs is printed while one runs.
class QuietMessages
{
public:
    QuietMessages()
        : m_previous(qInstallMessageHandler(dropMessage))
    {}
    ~QuietMessages() { qInstallMessageHandler(m_previous); }
    QuietMessages(const QuietMessages &) = delete;
    QuietMessages &operator=(const QuietMessages &) = delete;

private:
    QtMessageHandler m_previous;
};

QByteArray qtFormatName(Format format)
{
    switch (format) {
    case Format::Png:
        return "png";
    case Format::Gif:
        return "gif";
    case Format::Bmp:
        return "bmp";
    case Format::Jpeg:
    case Format::Unknown:
        break;
    }
    return {};
}

StructureCheck checkStructure(QByteArrayView bytes, Format format)
{
    switch (format) {
    case Format::Png:
        return PngStructure::check(bytes);
    case Format::Gif:
        return GifStructure::check(bytes);
    case Format::Bmp:
        return BmpStructure::check(bytes);
    case Format::Jpeg:
    case Format::Unknown:
        break;
    }
    return {};
}

// PNG, GIF and BMP go to Qt's own reader for the format, named, never found by content, and
// only once their structure has shown that the reader's work is bounded.
DecodedPicture decodeWithQt(QByteArrayView bytes, Format format, const PictureRequest &request)
{
    const StructureCheck structure = checkStructure(bytes, format);
    DecodedPicture result;
    result.size = structure.size;
    if (!structure.problem.isNone()) {
        result.problem = structure.problem;
        return result;
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormatName(format));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(PictureLimits::maximumDecodeMemory / (1024 * 1024)));
    QImage image;
    {
        const QuietMessages quiet;
        image = reader.read();
    }
    if (image.isNull() || image.size() != structure.size) {
        // Where Qt was built without the format's reader, the file is not to blame.
        const bool unsupported = reader.error() == QImageReader::UnsupportedFormatError;
        result.problem = PictureProblem(unsupported ? Kind::Unsupported : Kind::Damaged, format);
        return result;
    }
    const QRect part = request.keptPart(image.size());
    result.image = part.size() == image.size() ? image : image.copy(part);
    return result;
}

} // namespace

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
    const Format format = formatOf(bytes);
    if (format == Format::Jpeg)
        return JpegDecoder::decode(bytes, request);
    if (format == Format::Unknown) {
        DecodedPicture result;
        result.problem = PictureProblem(Kind::UnknownFormat);
        return result;
    }
    return decodeWithQt(bytes, format, request);
}

} // namespace PictureDecoder

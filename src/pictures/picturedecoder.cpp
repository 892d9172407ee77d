// Decodes the bytes of a picture file.
#include "pictures/picturedecoder.h"

#include "pictures/bmpstructure.h"
#include "pictures/gifstructure.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturelimits.h"
#include "pictures/pngstructure.h"

#include <QImageReader>
#include <QIODevice>

#include <cstring>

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

// Reads the parts of a file one after the other, as if they were the whole file, without
// copying them.
class PartsDevice : public QIODevice
{
public:
    explicit PartsDevice(const QList<QByteArrayView> &parts)
        : m_parts(parts)
    {
        for (const QByteArrayView part : parts)
            m_size += part.size();
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 length) override
    {
        qint64 at = pos();
        qint64 copied = 0;
        qint64 partStart = 0;
        for (const QByteArrayView part : m_parts) {
            const qint64 partEnd = partStart + part.size();
            if (at < partEnd && copied < length) {
                const qint64 count = qMin(partEnd - at, length - copied);
                std::memcpy(data + copied, part.data() + (at - partStart), size_t(count));
                copied += count;
                at += count;
            }
            partStart = partEnd;
        }
        return copied;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QList<QByteArrayView> m_parts;
    qint64 m_size = 0;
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
    PartsDevice device(structure.parts.isEmpty() ? QList<QByteArrayView>{bytes} : structure.parts);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&device, qtFormatName(format));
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

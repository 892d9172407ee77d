// Which way up a photo is meant to be seen.
#include "pictures/exiforientation.h"

#include <QTransform>

namespace {

constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;

// Reads the TIFF numbers of an Exif block in the byte order its header names.
class TiffBytes
{
public:
    TiffBytes(QByteArrayView bytes, bool bigEndian)
        : m_bytes(bytes)
        , m_bigEndian(bigEndian)
    {}

    bool holds(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() - length;
    }
    quint16 u16(qint64 offset) const
    {
        const auto a = quint8(m_bytes[offset]);
        const auto b = quint8(m_bytes[offset + 1]);
        return m_bigEndian ? quint16(a << 8 | b) : quint16(b << 8 | a);
    }
    quint32 u32(qint64 offset) const
    {
        const quint32 high = u16(offset);
        const quint32 low = u16(offset + 2);
        return m_bigEndian ? high << 16 | low : low << 16 | high;
    }

private:
    QByteArrayView m_bytes;
    bool m_bigEndian;
};

} // namespace

ExifOrientation ExifOrientation::fromValue(int value)
{
    return ExifOrientation(value >= 1 && value <= 8 ? value : 1);
}

ExifOrientation ExifOrientation::fromApp1(QByteArrayView contents)
{
    const QByteArrayView signature("Exif\0\0", 6);
    if (!contents.startsWith(signature))
        return {};
    const QByteArrayView tiff = contents.sliced(signature.size());
    if (tiff.size() < 8 || (!tiff.startsWith("II") && !tiff.startsWith("MM")))
        return {};
    const TiffBytes bytes(tiff, tiff.startsWith("MM"));
    if (bytes.u16(2) != 42)
        return {};
    const qint64 directory = bytes.u32(4);
    if (!bytes.holds(directory, 2))
        return {};
    // The entry count is a claim: only the entries the block holds are looked at.
    const int entries = bytes.u16(directory);
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + qint64(i) * 12;
        if (!bytes.holds(entry, 12))
            break;
        if (bytes.u16(entry) == orientationTag && bytes.u16(entry + 2) == shortType &&
            bytes.u32(entry + 4) == 1)
            return fromValue(bytes.u16(entry + 8));
    }
    return {};
}

QSize ExifOrientation::shownSize(QSize stored) const
{
    return m_value >= 5 ? stored.transposed() : stored;
}

QRect ExifOrientation::storedPart(QRect shownPart, QSize stored) const
{
    const int x = shownPart.x();
    const int y = shownPart.y();
    const int w = shownPart.width();
    const int h = shownPart.height();
    const int width = stored.width();
    const int height = stored.height();
    switch (m_value) {
    case 2:
        return QRect(width - x - w, y, w, h);
    case 3:
        return QRect(width - x - w, height - y - h, w, h);
    case 4:
        return QRect(x, height - y - h, w, h);
    case 5:
        return QRect(y, x, h, w);
    case 6:
        return QRect(y, height - x - w, h, w);
    case 7:
        return QRect(width - y - h, height - x - w, h, w);
    case 8:
        return QRect(width - y - h, x, h, w);
    default:
        return shownPart;
    }
}

QImage ExifOrientation::shown(const QImage &stored) const
{
    // Turning by a quarter is exact in QImage: it moves pixels and blends none.
    const auto turned = [&stored](int degrees) {
        return stored.transformed(QTransform().rotate(degrees));
    };
    switch (m_value) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return turned(90).mirrored(true, false);
    case 6:
        return turned(90);
    case 7:
        return turned(90).mirrored(false, true);
    case 8:
        return turned(270);
    default:
        return stored;
    }
}

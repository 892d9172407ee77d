// SPDX-License-Identifier: MIT
// Which way up a photo is meant to be seen.
#include "pictures/exiforientation.h"

#include "pictures/bytereader.h"

#include <QTransform>

namespace {

// Finds the orientation value in a photo's Exif block and applies it. fromApp1 yields one of eight
// values, falling back to 1, the unturned picture, when the block is unusable. shownSize,
// storedPart and shown then translate between the stored and the shown picture, and their cases
// must agree with each other.
constexpr quint16 orientationTag = 0x0112;
constexpr quint16 shortType = 3;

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
    ByteReader bytes(tiff, tiff.startsWith("MM") ? ByteReader::Order::BigEndian
                                                 : ByteReader::Order::LittleEndian);
    bytes.seek(2);
    if (bytes.u16() != 42)
        return {};
    // Offsets count from the start of the TIFF part, not of the whole block, which is why the
    // reader was given that slice.
    bytes.seek(bytes.u32());
    // The entry count is a claim: only the entries the block holds are looked at.
    const quint32 entries = bytes.u16();
    for (quint32 i = 0; i < entries && !bytes.ranOut(); ++i) {
        const quint32 tag = bytes.u16();
        const quint32 type = bytes.u16();
        const quint32 count = bytes.u32();
        // A single short fills the first two bytes of the four-byte value field in either byte
        // order; skipping the other two completes the 12-byte entry.
        const quint32 value = bytes.u16();
        bytes.skip(2);
        if (!bytes.ranOut() && tag == orientationTag && type == shortType && count == 1)
            return fromValue(int(value));
    }
    return {};
}

QSize ExifOrientation::shownSize(QSize stored) const
{
    // Values 5 to 8 involve a quarter turn, so width and height change places.
    return m_value >= 5 ? stored.transposed() : stored;
}

// Maps a rectangle of the shown picture back to the stored pixels it comes from; it is expected to
// lie within shownSize. For value 6 and a stored size of 100 x 60, the shown part at 10, 20 of
// size 5 x 8 comes from 20, 60 - 10 - 5 = 45, of size 8 x 5.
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
        // The turn comes first and the mirroring works on the turned picture; together they swap x
        // and y, as storedPart does for 5.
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

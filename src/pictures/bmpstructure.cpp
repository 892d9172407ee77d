// Checks a BMP file's header and the extent of its pixel data.
#include "pictures/bmpstructure.h"

#include "pictures/picturelimits.h"

#include <cstdlib>

namespace BmpStructure {

namespace {

using Kind = PictureProblem::Kind;
// Judges from a BMP's bytes whether its pixel data is all there, without making any pixels.
// check() reads the header fields with littleEndian(), tests the sides, the bit depth and the data
// offset in that order, then either compares the data's length with what the rows need or hands
// run-length data to followRuns(). The first failed test ends the work through refused(), which
// carries the size once it is known; a whole file comes back with an empty problem.
constexpr auto bmp = PictureProblem::Format::Bmp;

constexpr quint32 plainRgb = 0;
constexpr quint32 runLength8 = 1;
constexpr quint32 runLength4 = 2;
constexpr quint32 bitFields = 3;

StructureCheck refused(Kind kind, QSize size = {}, qint64 first = 0, qint64 second = 0)
{
    return {size, PictureProblem(kind, bmp, first, second), {}};
}

// Does no bounds check: the caller must know that at + length lies within bytes. The highest byte
// goes in first, so the bytes 36 00 give 0x36, which is 54.
quint32 littleEndian(QByteArrayView bytes, qsizetype at, int length)
{
    quint32 value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

enum class Runs { Whole, Incomplete, Damaged };

// Follows run-length codes to the end-of-bitmap mark. Qt leaves any pixel the codes skip as
// the memory it found, so a bitmap is whole only when its runs fill every row exactly: a jump
// ahead, a row ended early or overfilled, is damage.
Runs followRuns(QByteArrayView data, QSize size, bool fourBits)
{
    qint64 x = 0;
    qint64 y = 0;
    qsizetype at = 0;
    while (data.size() - at >= 2) {
        const int count = quint8(data[at]);
        const int code = quint8(data[at + 1]);
        at += 2;
        if (count > 0) {
            x += count;
        } else if (code == 0) {
            // A row may end only when it is exactly full: at width 5, an end-of-row code after 4
            // pixels is damage.
            if (x != size.width())
                return Runs::Damaged;
            x = 0;
            ++y;
        } else if (code == 1) {
            // The end mark may follow the last row's own end-of-row code, where y has reached the
            // height and x is 0, or come straight after that row's last pixel.
            const bool filled =
                (y == size.height() && x == 0) || (y == size.height() - 1 && x == size.width());
            return filled ? Runs::Whole : Runs::Damaged;
        } else if (code == 2) {
            return Runs::Damaged;
        } else {
            // An absolute run: its pixels, padded to a whole number of 16-bit words.
            const qsizetype bytes = fourBits ? (code + 1) / 2 : code;
            // Five pixels take 3 bytes at 4 bits and 5 bytes at 8 bits, so at moves on by 4 or 6.
            // It may pass the end of the data; the signed subtraction in the loop condition then
            // turns negative and ends the loop.
            x += code;
            at += bytes + bytes % 2;
        }
        // Once the last row has ended, y equals the height. That is allowed only while x is 0,
        // waiting for the end mark.
        if (x > size.width() || y >= size.height() + (x == 0 ? 1 : 0))
            return Runs::Damaged;
    }
    return Runs::Incomplete;
}

} // namespace

StructureCheck check(QByteArrayView bytes)
{
    constexpr qsizetype fileHeader = 14;
    // The data offset and the header's own size, both read next, end at byte 18.
    if (bytes.size() < fileHeader + 4)
        return refused(Kind::Incomplete);
    const quint32 dataOffset = littleEndian(bytes, 10, 4);
    const quint32 headerSize = littleEndian(bytes, fileHeader, 4);
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return refused(Kind::Unsupported);
    // Past this test the fields read below lie inside the file: the 12-byte header ends at byte
    // 26, the others at byte 54 or later.
    if (quint32(bytes.size() - fileHeader) < headerSize)
        return refused(Kind::Incomplete);

    const qsizetype at = fileHeader + 4;
    const qint64 width = core ? littleEndian(bytes, at, 2) : qint32(littleEndian(bytes, at, 4));
    const qint64 signedHeight =
        core ? littleEndian(bytes, at + 2, 2) : qint32(littleEndian(bytes, at + 4, 4));
    const qint64 height = std::llabs(signedHeight);
    const int bitsPerPixel = int(littleEndian(bytes, core ? at + 6 : at + 10, 2));
    // The 12-byte header has no compression field; byte 30 already lies beyond it.
    const quint32 compression = core ? plainRgb : littleEndian(bytes, at + 12, 4);
    if (width <= 0 || height == 0)
        return refused(Kind::Damaged);
    if (width > PictureLimits::maximumSide || height > PictureLimits::maximumSide)
        return refused(Kind::TooLarge, {}, width, height);
    const QSize size{int(width), int(height)};

    const bool bitsFit = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                         bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (!bitsFit)
        return refused(Kind::Damaged, size);
    // With a 40-byte header the pixels can start at byte 54 at the earliest. An offset inside the
    // headers contradicts itself, while one past the end means the file was cut short.
    if (dataOffset < fileHeader + headerSize || dataOffset > quint32(bytes.size()))
        return refused(dataOffset > quint32(bytes.size()) ? Kind::Incomplete : Kind::Damaged, size);
    const QByteArrayView data = bytes.sliced(dataOffset);

    switch (compression) {
    case plainRgb:
    case bitFields: {
        // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up
        // to 4 words, or 16 bytes.
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        if (data.size() < rowBytes * height)
            return refused(Kind::Incomplete, size);
        return {size, {}, {}};
    }
    case runLength8:
    case runLength4:
        if (signedHeight < 0 || bitsPerPixel != (compression == runLength8 ? 8 : 4))
            return refused(Kind::Damaged, size);
        switch (followRuns(data, size, compression == runLength4)) {
        case Runs::Whole:
            return {size, {}, {}};
        case Runs::Incomplete:
            return refused(Kind::Incomplete, size);
        case Runs::Damaged:
            return refused(Kind::Damaged, size);
        }
        break;
    default:
        break;
    }
    return refused(Kind::Unsupported, size);
}

} // namespace BmpStructure

// SPDX-License-Identifier: MIT
// Decodes a BMP.
#include "pictures/bmpdecoder.h"

#include "pictures/bytereader.h"
#include "pictures/canvas.h"
#include "pictures/picturelimits.h"

#include <array>
#include <bit>
#include <vector>

namespace BmpDecoder {

namespace {

using Kind = PictureProblem::Kind;
// Turns the bytes of a BMP into a picture, or into a refusal that names the problem. decode reads
// the header into one Header record and refuses fields that contradict each other before it takes
// memory for pixels. It then fills a Canvas through followRuns for run-length codes, or through
// readPlainRows for the other layouts. Both helpers index memory on the strength of those checks,
// so a check moved or dropped in decode changes what they may read. claimedSize reads just the
// size fields.
constexpr auto bmp = PictureProblem::Format::Bmp;

constexpr qsizetype fileHeader = 14;

enum Compression : quint32 {
    plainRgb = 0,
    runLength8 = 1,
    runLength4 = 2,
    bitFields = 3,
    embeddedJpeg = 4,
    embeddedPng = 5,
};

// One colour channel of a pixel read through a bit mask, scaled to 8 bits.
class Channel
{
public:
    Channel() = default;
    // A zero mask gets shift 0 because countr_zero would give 32, and shifting a 32-bit value that
    // far is undefined. The top value is built in 64 bits so that a mask of all 32 bits works too.
    explicit Channel(quint32 mask)
        : m_mask(mask)
        , m_shift(mask ? std::countr_zero(mask) : 0)
        , m_top(mask ? (quint64(1) << std::popcount(mask)) - 1 : 0)
    {}

    bool isPresent() const { return m_mask != 0; }
    quint32 mask() const { return m_mask; }
    // One run of set bits, or none.
    bool isContiguous() const { return ((m_mask >> m_shift) & ((m_mask >> m_shift) + 1)) == 0; }
    // Scales the field linearly so that its highest value becomes 255, rounding down. With mask
    // 0x7C00 the shift is 10 and the top 31, so a field of 16 gives 16 * 255 / 31 = 131. The
    // product needs 64 bits for wide masks.
    int of(quint32 pixel) const
    {
        return m_top == 0 ? 0 : int(quint64((pixel & m_mask) >> m_shift) * 255 / m_top);
    }

private:
    quint32 m_mask = 0;
    int m_shift = 0;
    quint64 m_top = 0;
};

// What decode has learnt from the header. The height is kept without its sign, which goes into
// topDown, and channels stay absent for pictures that are not read through masks.
struct Header
{
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int planes = 0;
    int bitsPerPixel = 0;
    quint32 compression = plainRgb;
    quint32 coloursUsed = 0;
    std::array<Channel, 4> channels;
    // The colours a palette picture's indices may name.
    quint32 paletteSize = 0;
};

// Red, green and blue each one run of bits inside the pixel, alpha one run or none, no two
// sharing a bit: any other masks are not colours.
bool masksAgree(const std::array<Channel, 4> &channels, int bits)
{
    // Shifting 1U by 32 is undefined, so the 32-bit pixel has its own case.
    const quint32 pixel = bits == 32 ? 0xFFFFFFFFU : (1U << bits) - 1;
    quint32 used = 0;
    for (size_t i = 0; i < channels.size(); ++i) {
        const quint32 mask = channels[i].mask();
        // Only the fourth channel, alpha, may have no mask. 0xF800, 0x07E0 and 0x001F pass for 16
        // bits; widening the last to 0x003F would share bit 0x0020 with green and fail.
        if ((mask == 0 && i < 3) || !channels[i].isContiguous() || (mask & ~pixel) || (mask & used))
            return false;
        used |= mask;
    }
    return true;
}

// Follows run-length codes to the end-of-bitmap mark, counting a step for every code and for
// every pixel put.
PictureProblem::Kind followRuns(ByteReader &reader, const Header &header,
                                const std::array<QRgb, 256> &palette, Canvas &canvas, qint64 &steps)
{
    const bool fourBits = header.compression == runLength4;
    const qint64 width = header.width;
    const qint64 height = header.height;
    const quint32 colours = header.paletteSize;
    qint64 x = 0;
    qint64 y = 0;
    const auto put = [&](quint32 index) {
        ++steps;
        // Run-length rows come bottom-up, since decode refuses top-down ones, so y = 0 lands on
        // the last canvas row. The lambda checks nothing: position and index must have been tested
        // before each call.
        canvas.put(int(x++), int(height - 1 - y), palette[index]);
    };
    while (reader.left() >= 2) {
        ++steps;
        const int count = int(reader.u8());
        const int code = int(reader.u8());
        if (count > 0) {
            // A four-bit run alternates the two indices of its byte.
            const quint32 first = fourBits ? quint32(code) >> 4 : quint32(code);
            // The byte 0x37 with a count of 5 puts the indices 3, 7, 3, 7, 3.
            const quint32 second = fourBits ? quint32(code) & 0x0F : first;
            // The whole run is tested before its first pixel is put. The second index matters only
            // from two pixels on, so a run of one may carry any low half. The test on y catches
            // pixels that follow the end of the last row.
            if (y >= height || x + count > width || first >= colours ||
                (count > 1 && second >= colours))
                return Kind::Damaged;
            for (int i = 0; i < count; ++i)
                put(i % 2 ? second : first);
        } else if (code == 0) {
            if (x != width)
                return Kind::Damaged;
            x = 0;
            ++y;
        } else if (code == 1) {
            // The last row may be closed by its own end-of-line code or directly by the end mark;
            // both count as filled.
            const bool filled = (y == height && x == 0) || (y == height - 1 && x == width);
            return filled ? Kind::None : Kind::Damaged;
        } else if (code == 2) {
            // A delta moves right and up the picture without drawing. From x = 3, y = 0, a delta
            // of 2 and 1 leads to x = 5, y = 1, and the pixels passed over keep the canvas's
            // transparency.
            x += reader.u8();
            y += reader.u8();
            if (reader.ranOut())
                return Kind::Incomplete;
            // x may equal the width here, because an end-of-line code can still follow and needs
            // exactly that position.
            if (x > width || y >= height)
                return Kind::Damaged;
        } else {
            // An absolute run: its pixels, padded to a whole number of 16-bit words.
            const qsizetype length = fourBits ? (code + 1) / 2 : code;
            // Five four-bit pixels take 3 bytes and one of padding, so 4 are consumed. Without the
            // padding the next code would be read from the wrong byte.
            const QByteArrayView run = reader.take(length + length % 2);
            if (reader.ranOut())
                return Kind::Incomplete;
            if (y >= height || x + code > width)
                return Kind::Damaged;
            for (int i = 0; i < code; ++i) {
                const quint32 byte = quint8(run[fourBits ? i / 2 : i]);
                const quint32 index = fourBits ? (i % 2 ? byte & 0x0F : byte >> 4) : byte;
                if (index >= colours)
                    return Kind::Damaged;
                put(index);
            }
        }
    }
    // The codes ran out before an end-of-bitmap mark.
    return Kind::Incomplete;
}

// False when an index names a colour past the palette.
bool readPlainRows(QByteArrayView data, const Header &header, const std::array<QRgb, 256> &palette,
                   Canvas &canvas)
{
    std::vector<QRgb> out(size_t(header.width));
    const int bits = header.bitsPerPixel;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which become 16
    // bytes. decode has already made sure that the data holds this many bytes for every row.
    const qsizetype rowBytes = qsizetype((header.width * bits + 31) / 32 * 4);
    const std::array<Channel, 4> &channels = header.channels;
    for (qint64 row = 0; row < header.height; ++row) {
        const auto *in = reinterpret_cast<const uchar *>(data.data()) + row * rowBytes;
        for (qint64 x = 0; x < header.width; ++x) {
            if (bits <= 8) {
                const qint64 bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 1 bit a pixel, x = 10 is found
                // in byte 1, shifted down by 8 - 1 - 2 = 5.
                const quint32 index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1U << bits) - 1);
                if (index >= header.paletteSize)
                    return false;
                out[x] = palette[index];
                continue;
            }
            if (bits == 24) {
                // The file stores blue first, then green and red.
                out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                continue;
            }
            const quint32 pixel = bits == 16 ? quint32(in[2 * x] | in[2 * x + 1] << 8)
                                             : quint32(in[4 * x]) | quint32(in[4 * x + 1]) << 8 |
                                                   quint32(in[4 * x + 2]) << 16 |
                                                   quint32(in[4 * x + 3]) << 24;
            out[x] = qRgba(channels[0].of(pixel), channels[1].of(pixel), channels[2].of(pixel),
                           channels[3].isPresent() ? channels[3].of(pixel) : 255);
        }
        canvas.putRow(int(header.topDown ? row : header.height - 1 - row), out.data(),
                      int(header.width));
    }
    return true;
}

// Whether every pixel's alpha is the value: many programs write a mask for alpha and leave
// every alpha at 0, and such a picture is meant opaque.
bool allAlphaAre(const QImage &image, int value)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != value)
                return false;
        }
    }
    return true;
}

} // namespace

// Negative heights lose their sign, and a side beyond the limit comes out as the limit plus one,
// so it still shows as too large while fitting an int.
QSize claimedSize(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    reader.seek(fileHeader);
    // The 12-byte header has unsigned 16-bit sides; the others have signed 32-bit ones.
    const bool core = reader.u32() == 12;
    const qint64 width = core ? reader.u16() : qint32(reader.u32());
    const qint64 height = core ? reader.u16() : qint32(reader.u32());
    if (reader.ranOut())
        return {};
    const auto side = [](qint64 length) {
        return int(qBound(qint64(0), qAbs(length), qint64(PictureLimits::maximumSide) + 1));
    };
    return {side(width), side(height)};
}

// The order of the steps matters: sizes are bounded before they are narrowed to int, the colour
// count before the palette is filled, and the data offset before the bytes are sliced. Refusals
// made once the size is known carry it along.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request, Work *work)
{
    ByteReader reader(bytes);
    reader.skip(10);
    const quint32 dataOffset = reader.u32();
    const quint32 headerSize = reader.u32();
    if (reader.ranOut())
        return refused({Kind::Incomplete, bmp});
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return refused({Kind::Unsupported, bmp});
    // From here on the header's own fields can be read without running out.
    if (quint32(bytes.size() - fileHeader) < headerSize)
        return refused({Kind::Incomplete, bmp});

    Header header;
    qint64 signedHeight = 0;
    if (core) {
        header.width = reader.u16();
        signedHeight = reader.u16();
        header.planes = int(reader.u16());
        header.bitsPerPixel = int(reader.u16());
    } else {
        header.width = qint32(reader.u32());
        signedHeight = qint32(reader.u32());
        header.planes = int(reader.u16());
        header.bitsPerPixel = int(reader.u16());
        header.compression = reader.u32();
        reader.skip(12);
        header.coloursUsed = reader.u32();
        reader.skip(4);
    }
    if (header.compression == embeddedJpeg || header.compression == embeddedPng)
        return refused({Kind::Unsupported, bmp});
    // The signed height is held in 64 bits, so negating even the lowest 32-bit value does not
    // overflow.
    header.topDown = signedHeight < 0;
    header.height = header.topDown ? -signedHeight : signedHeight;
    if (header.width <= 0 || header.height == 0)
        return refused({Kind::Damaged, bmp});
    if (header.width > PictureLimits::maximumSide || header.height > PictureLimits::maximumSide)
        return refused({Kind::TooLarge, bmp, header.width, header.height});
    const QSize size{int(header.width), int(header.height)};

    const int bits = header.bitsPerPixel;
    const bool bitsFit =
        bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool runLength = header.compression == runLength8 || header.compression == runLength4;
    if (header.compression > bitFields)
        return refused({Kind::Unsupported, bmp}, size);
    if (header.planes != 1 || !bitsFit ||
        (header.compression == bitFields && bits != 16 && bits != 32) ||
        (runLength && (header.topDown || bits != (header.compression == runLength8 ? 8 : 4))))
        return refused({Kind::Damaged, bmp}, size);

    // The masks are part of the larger headers; the 40-byte one has them follow it.
    qsizetype paletteStart = fileHeader + headerSize;
    if (header.compression == bitFields) {
        const bool following = headerSize == 40;
        // One offset serves both cases: the masks lie 40 bytes into a larger header, which is also
        // where a 40-byte header ends. In the latter case they push the palette back by 12 bytes.
        reader.seek(fileHeader + 40);
        const int masks = headerSize == 52 || following ? 3 : 4;
        for (int i = 0; i < masks; ++i)
            header.channels[size_t(i)] = Channel(reader.u32());
        if (following)
            paletteStart += 12;
        if (!masksAgree(header.channels, bits))
            return refused({Kind::Damaged, bmp}, size);
    } else if (bits == 16) {
        header.channels = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel()};
    } else if (bits == 32) {
        header.channels = {Channel(0xFF0000), Channel(0xFF00), Channel(0xFF), Channel()};
    }

    // A palette picture's table holds the colours the header counts, or as many as its indices
    // can name; any other picture may carry a table too, which is not needed. Either way the
    // pixels follow the table.
    const int entrySize = core ? 3 : 4;
    const quint32 most = bits <= 8 ? 1U << bits : 0;
    // This bound keeps the table within the 256 entries of the palette array.
    if (bits <= 8 && header.coloursUsed > most)
        return refused({Kind::Damaged, bmp}, size);
    const quint32 tableEntries = bits <= 8 && header.coloursUsed == 0 ? most : header.coloursUsed;
    // An 8-bit picture with a 40-byte header and a colour count of 0 has 256 entries of 4 bytes,
    // so its pixels may start no earlier than 14 + 40 + 1024 = 1078.
    if (dataOffset < paletteStart + qint64(tableEntries) * entrySize)
        return refused({Kind::Damaged, bmp}, size);
    if (dataOffset > quint32(bytes.size()))
        return refused({Kind::Incomplete, bmp}, size);

    // Left unfilled past paletteSize, which is why every index is compared with that before use.
    std::array<QRgb, 256> palette;
    if (bits <= 8) {
        header.paletteSize = tableEntries;
        reader.seek(paletteStart);
        for (quint32 i = 0; i < tableEntries; ++i) {
            const QByteArrayView entry = reader.take(entrySize);
            palette[i] = qRgb(quint8(entry[2]), quint8(entry[1]), quint8(entry[0]));
        }
    }
    const QByteArrayView data = bytes.sliced(dataOffset);

    // Run-length pictures need an alpha channel because a delta may leave pixels undrawn.
    const bool alpha = header.channels[3].isPresent() || runLength;
    Canvas canvas(size, request.reductionFor(size),
                  alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (canvas.isNull())
        return refused({Kind::TooMuchMemory, bmp, PictureLimits::megabytes(canvas.bytes())}, size);
    if (runLength) {
        ByteReader runs(data);
        qint64 steps = 0;
        const Kind kind = followRuns(runs, header, palette, canvas, steps);
        // The steps are handed over before the result is judged, so a refused picture reports its
        // work too.
        if (work)
            work->steps = steps;
        if (kind != Kind::None)
            return refused({kind, bmp}, size);
    } else {
        const qint64 rowBytes = (header.width * bits + 31) / 32 * 4;
        if (data.size() < rowBytes * header.height)
            return refused({Kind::Incomplete, bmp}, size);
        if (!readPlainRows(data, header, palette, canvas))
            return refused({Kind::Damaged, bmp}, size);
    }
    QImage image = canvas.picture();
    // The two cases look for opposite values. A run-length picture with every pixel at 255 had no
    // gaps and needs no alpha; a masked one with every alpha at 0 would be invisible, so its alpha
    // is dropped.
    if (alpha && allAlphaAre(image, runLength ? 255 : 0))
        image.convertTo(QImage::Format_RGB32);
    return {image, canvas.size(), {}};
}

} // namespace BmpDecoder

// Walks a GIF file up to the end of its first frame.
#include "pictures/gifstructure.h"

#include "pictures/picturelimits.h"

#include <array>

namespace GifStructure {

namespace {

using Kind = PictureProblem::Kind;
// Finds out whether a GIF's first frame has data for all its pixels, without decoding colours.
// check() walks the header, palettes and extensions with Reader, then cuts the frame's data into
// codes for PixelCount, which adds up the pixels they stand for. The file passes as soon as the
// count reaches width times height; a bad code, an end code or the end of the data before that is
// a refusal.
constexpr auto gif = PictureProblem::Format::Gif;

StructureCheck refused(Kind kind, QSize size = {}, qint64 first = 0, qint64 second = 0)
{
    return {size, PictureProblem(kind, gif, first, second), {}};
}

// Reads the file a byte at a time; running past its end is remembered, not undefined.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {}

    bool atEnd() const { return m_at >= m_bytes.size(); }
    bool ranOut() const { return m_ranOut; }
    int byte()
    {
        // Running out gives 0, which also reads as an empty sub-block and so ends the loops over
        // lengths.
        if (atEnd()) {
            m_ranOut = true;
            return 0;
        }
        return quint8(m_bytes[m_at++]);
    }
    int u16()
    {
        const int low = byte();
        // The low byte is read in its own statement, as the two operands of | have no fixed order.
        // The bytes 2C 01 give 300.
        return low | byte() << 8;
    }
    void skip(qsizetype count)
    {
        // Compares with what is left instead of adding first, so the position cannot pass the end.
        if (count > m_bytes.size() - m_at) {
            m_ranOut = true;
            m_at = m_bytes.size();
            return;
        }
        m_at += count;
    }
    // Skips a chain of sub-blocks up to its empty terminator.
    void skipSubBlocks()
    {
        for (int length = byte(); length != 0 && !m_ranOut; length = byte())
            skip(length);
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ranOut = false;
};

// Follows the LZW codes of a frame, keeping only the length of each table entry: enough to
// count the pixels the data yields without making them.
class PixelCount
{
public:
    explicit PixelCount(int minimumCodeSize)
        : m_minimumCodeSize(minimumCodeSize)
        , m_clear(1 << minimumCodeSize)
    {
        // Single colours have length 1. Reset need not restore them, because new entries start at
        // m_clear + 2 and never overwrite them.
        m_lengths.fill(1);
        reset();
    }

    // Takes one code; false when the code cannot stand where it stands.
    bool take(int code)
    {
        if (code == m_clear) {
            reset();
            return true;
        }
        if (code == m_clear + 1) {
            // An end code is valid where it stands; whether it came too early is for the caller to
            // judge from the pixel count.
            m_ended = true;
            return true;
        }
        if (m_previous < 0) {
            // Clear and end codes are already dealt with, so this refuses table entries used
            // before any exist.
            if (code > m_clear)
                return false;
            m_pixels += 1;
            m_previous = code;
            return true;
        }
        qint64 length;
        if (code < m_next)
            length = m_lengths[size_t(code)];
        else if (code == m_next)
            length = m_lengths[size_t(m_previous)] + 1;
        else
            return false;
        m_pixels += length;
        // 4096 is as many entries as 12-bit codes can name, so a full table keeps its entries
        // until a clear code.
        if (m_next < 4096) {
            m_lengths[size_t(m_next)] = m_lengths[size_t(m_previous)] + 1;
            ++m_next;
            // The width has to grow at this exact point, or the codes after it would be cut at the
            // wrong bits. Starting from a minimum size of 2, it goes from 3 to 4 bits when m_next
            // reaches 8.
            if (m_next == 1 << m_codeSize && m_codeSize < 12)
                ++m_codeSize;
        }
        m_previous = code;
        return true;
    }

    int codeSize() const { return m_codeSize; }
    bool ended() const { return m_ended; }
    qint64 pixels() const { return m_pixels; }

private:
    // Leaves m_pixels alone: a clear code empties the table, but the pixels already yielded still
    // count.
    void reset()
    {
        m_codeSize = m_minimumCodeSize + 1;
        m_next = m_clear + 2;
        m_previous = -1;
    }

    std::array<qint64, 4096> m_lengths{};
    int m_minimumCodeSize;
    int m_clear;
    int m_codeSize = 0;
    int m_next = 0;
    int m_previous = -1;
    qint64 m_pixels = 0;
    bool m_ended = false;
};

} // namespace

StructureCheck check(QByteArrayView bytes)
{
    Reader reader(bytes);
    reader.skip(6);
    const int screenWidth = reader.u16();
    const int screenHeight = reader.u16();
    const int flags = reader.byte();
    reader.skip(2);
    if (reader.ranOut())
        return refused(Kind::Incomplete);
    if (screenWidth == 0 || screenHeight == 0)
        return refused(Kind::Damaged);
    if (screenWidth > PictureLimits::maximumSide || screenHeight > PictureLimits::maximumSide)
        return refused(Kind::TooLarge, {}, screenWidth, screenHeight);
    const QSize screen(screenWidth, screenHeight);
    // A palette has 2 to the power of n + 1 colours of 3 bytes, n being the low three bits: 7
    // gives 256 colours, or 768 bytes.
    if (flags & 0x80)
        reader.skip(3 << ((flags & 7) + 1));

    for (;;) {
        const int introducer = reader.byte();
        // Asked before the introducer is judged, so that a cut-off file counts as incomplete and
        // not as damaged.
        if (reader.ranOut())
            return refused(Kind::Incomplete, screen);
        if (introducer == 0x21) {
            // The extension's label is passed over, as no extension changes how many pixels the
            // frame needs.
            reader.byte();
            reader.skipSubBlocks();
            continue;
        }
        if (introducer != 0x2C)
            return refused(Kind::Damaged, screen);
        break;
    }

    // The frame's position on the screen has no bearing on the count.
    reader.skip(4);
    const int width = reader.u16();
    const int height = reader.u16();
    const int frameFlags = reader.byte();
    if (frameFlags & 0x80)
        reader.skip(3 << ((frameFlags & 7) + 1));
    const int minimumCodeSize = reader.byte();
    if (reader.ranOut())
        return refused(Kind::Incomplete, screen);
    if (width == 0 || height == 0 || minimumCodeSize < 1 || minimumCodeSize > 11)
        return refused(Kind::Damaged, screen);

    // Multiplied in 64 bits, as two 16-bit sides can exceed what an int holds.
    const qint64 wanted = qint64(width) * height;
    PixelCount count(minimumCodeSize);
    quint32 bits = 0;
    int bitCount = 0;
    for (int length = reader.byte(); length != 0 && !reader.ranOut(); length = reader.byte()) {
        for (int i = 0; i < length; ++i) {
            const int byte = reader.byte();
            if (reader.ranOut())
                return refused(Kind::Incomplete, screen);
            bits |= quint32(byte) << bitCount;
            bitCount += 8;
            while (bitCount >= count.codeSize()) {
                const int code = int(bits & ((1U << count.codeSize()) - 1));
                // Done before take(), which may widen the codes or reset their width; the loop
                // then asks for the size afresh.
                bits >>= count.codeSize();
                bitCount -= count.codeSize();
                if (!count.take(code))
                    return refused(Kind::Damaged, screen);
                // The rest of the file, later frames included, is never decoded.
                if (count.pixels() >= wanted)
                    return {screen, {}, {}};
                if (count.ended())
                    return refused(Kind::Incomplete, screen);
            }
        }
    }
    // Reached when the chain of blocks ends, or the file does, with pixels still missing.
    return refused(Kind::Incomplete, screen);
}

} // namespace GifStructure

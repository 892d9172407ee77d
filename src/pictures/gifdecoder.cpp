// SPDX-License-Identifier: MIT
// Decodes the first frame of a GIF.
#include "pictures/gifdecoder.h"

#include "pictures/bytereader.h"
#include "pictures/canvas.h"
#include "pictures/picturelimits.h"

#include <array>
#include <vector>

namespace GifDecoder {

namespace {

using Kind = PictureProblem::Kind;
// Turns the first frame's compressed data into pixels on a canvas the size of the screen. decode()
// reads the header, palettes and extensions in file order, then cuts the data blocks into codes.
// Lzw expands each code into palette colours and hands them to Placement, which works out where
// each one lands. Lzw tells decode() when the frame is full, and that alone leads to a picture;
// the other ways out are refusals.
constexpr auto gif = PictureProblem::Format::Gif;

constexpr int maximumCodes = 4096;

// Where each of the frame's pixels goes on the canvas, in the order the data gives them.
class Placement
{
public:
    Placement(QRect frame, bool interlaced, QSize screen, Canvas &canvas)
        : m_frame(frame)
        , m_screen(screen)
        , m_canvas(canvas)
        , m_rows(size_t(frame.height()))
    {
        // Fills the table from data row to frame row. For 10 interlaced rows it becomes 0, 8, 4,
        // 2, 6, 1, 3, 5, 7, 9: each row exactly once, so next ends at the frame's height.
        size_t next = 0;
        const auto pass = [&](int first, int step) {
            for (int row = first; row < frame.height(); row += step)
                m_rows[next++] = row;
        };
        if (interlaced) {
            pass(0, 8);
            pass(4, 8);
            pass(2, 4);
            pass(1, 2);
        } else {
            pass(0, 1);
        }
    }

    bool isFull() const { return m_row == size_t(m_frame.height()); }

    // Must not be called once isFull(), as m_rows has no entry for the row after the last.
    void put(QRgb colour)
    {
        const int x = m_frame.left() + m_column;
        const int y = m_frame.top() + m_rows[m_row];
        // Pixels beyond the screen are dropped but still counted, or those after them would land
        // in the wrong place.
        if (x < m_screen.width() && y < m_screen.height())
            m_canvas.put(x, y, colour);
        if (++m_column == m_frame.width()) {
            m_column = 0;
            ++m_row;
        }
    }

private:
    QRect m_frame;
    QSize m_screen;
    Canvas &m_canvas;
    std::vector<int> m_rows;
    size_t m_row = 0;
    int m_column = 0;
};

// Full means the frame has all its pixels, Ended that the end code came before that, and Broken
// that a code refers to an entry not yet made.
enum class Codes { Going, Full, Ended, Broken };

// The colours a frame's indices stand for. An index the file gave no colour is damage; the
// transparent one needs none.
struct Palette
{
    std::array<QRgb, 256> colours{};
    int size = 0;
    int transparent = -1;

    bool has(int index) const { return index < size || index == transparent; }
};

// Turns LZW codes into colours, one string of them per code.
class Lzw
{
public:
    Lzw(int minimumCodeSize, const Palette &palette, Placement &placement)
        : m_minimumCodeSize(minimumCodeSize)
        , m_clear(1 << minimumCodeSize)
        , m_palette(palette)
        , m_placement(placement)
    {
        // The literal entries never change: a clear code leaves them as they are.
        for (int code = 0; code < m_clear; ++code)
            setEntry(code, -1, quint8(code), quint8(code));
        reset();
    }

    int codeSize() const { return m_codeSize; }
    qint64 steps() const { return m_steps; }

    Codes take(int code)
    {
        ++m_steps;
        if (code == m_clear) {
            reset();
            return Codes::Going;
        }
        if (code == m_clear + 1)
            return Codes::Ended;
        if (m_previous < 0) {
            if (code > m_clear || !m_palette.has(code))
                return Codes::Broken;
            putString(code);
            m_previous = code;
            return m_placement.isFull() ? Codes::Full : Codes::Going;
        }
        if (code > m_next || (code < m_clear && !m_palette.has(code)))
            return Codes::Broken;
        const quint8 first = code == m_next ? m_first[size_t(m_previous)] : m_first[size_t(code)];
        if (m_next < maximumCodes) {
            setEntry(m_next, m_previous, first, m_first[size_t(m_previous)]);
            ++m_next;
            if (m_next == 1 << m_codeSize && m_codeSize < 12)
                ++m_codeSize;
        }
        putString(code);
        m_previous = code;
        return m_placement.isFull() ? Codes::Full : Codes::Going;
    }

private:
    void reset()
    {
        m_codeSize = m_minimumCodeSize + 1;
        m_next = m_clear + 2;
        m_previous = -1;
    }

    void setEntry(int code, int prefix, quint8 suffix, quint8 first)
    {
        ++m_steps;
        m_prefix[size_t(code)] = qint16(prefix);
        m_suffix[size_t(code)] = suffix;
        m_first[size_t(code)] = first;
    }

    // Puts the code's string, at most what the frame still takes.
    void putString(int code)
    {
        size_t length = 0;
        for (int at = code; at >= 0; at = m_prefix[size_t(at)])
            m_stack[length++] = m_suffix[size_t(at)];
        while (length > 0 && !m_placement.isFull())
            m_placement.put(m_palette.colours[m_stack[--length]]);
    }

    int m_minimumCodeSize;
    int m_clear;
    const Palette &m_palette;
    Placement &m_placement;
    qint64 m_steps = 0;
    int m_codeSize = 0;
    int m_next = 0;
    int m_previous = -1;
    std::array<qint16, maximumCodes> m_prefix{};
    std::array<quint8, maximumCodes> m_suffix{};
    std::array<quint8, maximumCodes> m_first{};
    std::array<quint8, maximumCodes> m_stack{};
};

// A palette of 2 << (flags & 7) entries, read from the file.
void readPalette(ByteReader &reader, int flags, Palette &palette)
{
    palette.size = 2 << (flags & 7);
    for (int i = 0; i < palette.size; ++i) {
        const int red = int(reader.u8());
        const int green = int(reader.u8());
        palette.colours[size_t(i)] = qRgb(red, green, int(reader.u8()));
    }
}

void skipSubBlocks(ByteReader &reader, qint64 &steps)
{
    for (quint32 length = reader.u8(); length != 0 && !reader.ranOut(); length = reader.u8()) {
        ++steps;
        reader.skip(length);
    }
}

// Feeds the frame's data blocks to the LZW decoder until the frame is full, a code is broken,
// or the data ends (Ended, whether by its end code, its blocks' end or the file's: a block cut
// short gives what it holds, and the length read after it 0).
Codes readCodes(ByteReader &reader, Lzw &lzw, qint64 &steps)
{
    quint32 bits = 0;
    int bitCount = 0;
    for (quint32 length = reader.u8(); length != 0; length = reader.u8()) {
        ++steps;
        // A block cut short may still hold the last pixel.
        const QByteArrayView block = reader.take(length);
        for (const char byte : block) {
            ++steps;
            bits |= quint32(quint8(byte)) << bitCount;
            bitCount += 8;
            for (int size = lzw.codeSize(); bitCount >= size; size = lzw.codeSize()) {
                const int code = int(bits & ((1U << size) - 1));
                bits >>= size;
                bitCount -= size;
                const Codes taken = lzw.take(code);
                // The picture ends with its last pixel; what follows is not its own, as the
                // bytes after a JPEG's end are not.
                if (taken != Codes::Going)
                    return taken;
            }
        }
    }
    return Codes::Ended;
}

DecodedPicture decodeCounting(QByteArrayView bytes, const PictureRequest &request, qint64 &steps)
{
    ByteReader reader(bytes);
    reader.skip(6);
    const int screenWidth = int(reader.u16());
    const int screenHeight = int(reader.u16());
    const int flags = int(reader.u8());
    reader.skip(2);
    if (reader.ranOut())
        return refused({Kind::Incomplete, gif});
    if (screenWidth == 0 || screenHeight == 0)
        return refused({Kind::Damaged, gif});
    if (screenWidth > PictureLimits::maximumSide || screenHeight > PictureLimits::maximumSide)
        return refused({Kind::TooLarge, gif, screenWidth, screenHeight});
    const QSize screen(screenWidth, screenHeight);

    Palette palette;
    if (flags & 0x80)
        readPalette(reader, flags, palette);

    int transparent = -1;
    for (;;) {
        const quint32 introducer = reader.u8();
        if (reader.ranOut())
            return refused({Kind::Incomplete, gif}, screen);
        if (introducer == 0x2C)
            break;
        if (introducer != 0x21)
            return refused({Kind::Damaged, gif}, screen);
        const quint32 label = reader.u8();
        if (label == 0xF9) {
            const qsizetype start = reader.position();
            const quint32 size = reader.u8();
            const quint32 packed = reader.u8();
            reader.skip(2);
            const quint32 index = reader.u8();
            if (size >= 4)
                transparent = packed & 1 ? int(index) : -1;
            reader.seek(start);
        }
        skipSubBlocks(reader, steps);
    }

    const int left = int(reader.u16());
    const int top = int(reader.u16());
    const int width = int(reader.u16());
    const int height = int(reader.u16());
    const int frameFlags = int(reader.u8());
    // A local palette stands in for the global one whole: the global's colours past its end
    // are not the frame's.
    if (frameFlags & 0x80)
        readPalette(reader, frameFlags, palette);
    const int minimumCodeSize = int(reader.u8());
    if (reader.ranOut())
        return refused({Kind::Incomplete, gif}, screen);
    if (width == 0 || height == 0 || minimumCodeSize < 1 || minimumCodeSize > 11)
        return refused({Kind::Damaged, gif}, screen);
    // The format leaves the colours of a file without a palette to the reader; no choice of
    // them would show the picture its maker saw.
    if (palette.size == 0)
        return refused({Kind::Unsupported, gif}, screen);
    // The work is the frame's, whatever the screen it is drawn on.
    if (width > PictureLimits::maximumSide || height > PictureLimits::maximumSide)
        return refused({Kind::TooLarge, gif, width, height}, screen);

    const QRect frame(left, top, width, height);
    const bool covered = frame.contains(QRect(QPoint(0, 0), screen));
    if (transparent >= 0) {
        palette.transparent = transparent;
        palette.colours[size_t(transparent)] = qRgba(0, 0, 0, 0);
    }
    Canvas canvas(screen, request.reductionFor(screen),
                  covered && transparent < 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (canvas.isNull())
        return refused({Kind::TooMuchMemory, gif, PictureLimits::megabytes(canvas.bytes())},
                       screen);

    Placement placement(frame, frameFlags & 0x40, screen, canvas);
    Lzw lzw(minimumCodeSize, palette, placement);
    const Codes end = readCodes(reader, lzw, steps);
    steps += lzw.steps();
    if (end == Codes::Broken)
        return refused({Kind::Damaged, gif}, screen);
    if (end == Codes::Full)
        return {canvas.picture(), canvas.size(), {}};
    return refused({Kind::Incomplete, gif}, screen);
}

} // namespace

DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request, Work *work)
{
    qint64 steps = 0;
    DecodedPicture picture = decodeCounting(bytes, request, steps);
    if (work)
        work->steps = steps;
    return picture;
}

} // namespace GifDecoder

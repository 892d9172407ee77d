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

// Turns LZW codes into colours, one string of them per code.
class Lzw
{
public:
    Lzw(int minimumCodeSize, const std::array<QRgb, 256> &colours, Placement &placement)
        : m_minimumCodeSize(minimumCodeSize)
        , m_clear(1 << minimumCodeSize)
        , m_colours(colours)
        , m_placement(placement)
    {
        reset();
    }

    int codeSize() const { return m_codeSize; }

    // Each code after the first adds one table entry: the previous string plus the first value of
    // the current one.
    Codes take(int code)
    {
        if (code == m_clear) {
            reset();
            return Codes::Going;
        }
        if (code == m_clear + 1)
            return Codes::Ended;
        if (m_previous < 0) {
            // With no previous string, only a single colour can follow a clear code, as the table
            // holds nothing else yet.
            if (code > m_clear)
                return Codes::Broken;
            m_prefix[size_t(code)] = -1;
            m_suffix[size_t(code)] = quint8(code);
            m_first[size_t(code)] = quint8(code);
            putString(code);
            m_previous = code;
            return m_placement.isFull() ? Codes::Full : Codes::Going;
        }
        if (code > m_next)
            return Codes::Broken;
        // A code equal to m_next names the entry about to be made. Its string is the previous one
        // plus that string's own first value, so the first value is known before the entry exists.
        const quint8 first = code == m_next ? m_first[size_t(m_previous)] : m_first[size_t(code)];
        // A full table stops growing, but its codes stay usable until the next clear code.
        if (m_next < maximumCodes) {
            m_prefix[size_t(m_next)] = qint16(m_previous);
            m_suffix[size_t(m_next)] = first;
            m_first[size_t(m_next)] = m_first[size_t(m_previous)];
            ++m_next;
            // With a minimum size of 2, codes start at 3 bits and entries at 6. Making entries 6
            // and 7 brings m_next to 8, so the next code is read with 4 bits.
            if (m_next == 1 << m_codeSize && m_codeSize < 12)
                ++m_codeSize;
        }
        // Comes after the entry is stored, since code may be that very entry.
        putString(code);
        m_previous = code;
        return m_placement.isFull() ? Codes::Full : Codes::Going;
    }

private:
    void reset()
    {
        m_codeSize = m_minimumCodeSize + 1;
        // The two codes after the single colours are taken by clear and end, so new entries start
        // behind them.
        m_next = m_clear + 2;
        m_previous = -1;
        for (int code = 0; code < m_clear; ++code) {
            m_prefix[size_t(code)] = -1;
            m_suffix[size_t(code)] = quint8(code);
            m_first[size_t(code)] = quint8(code);
        }
    }

    // Puts the code's string, at most what the frame still takes.
    void putString(int code)
    {
        size_t length = 0;
        // The chain gives the string backwards, so it is stacked and then unwound. Each prefix is
        // a lower code than its entry, which ends the walk at -1 and keeps it within the stack.
        for (int at = code; at >= 0; at = m_prefix[size_t(at)])
            m_stack[length++] = m_suffix[size_t(at)];
        while (length > 0 && !m_placement.isFull())
            m_placement.put(m_colours[m_stack[--length]]);
    }

    int m_minimumCodeSize;
    int m_clear;
    // Held by reference, as is the placement: both must outlive this object.
    const std::array<QRgb, 256> &m_colours;
    Placement &m_placement;
    int m_codeSize = 0;
    int m_next = 0;
    int m_previous = -1;
    std::array<qint16, maximumCodes> m_prefix{};
    std::array<quint8, maximumCodes> m_suffix{};
    std::array<quint8, maximumCodes> m_first{};
    std::array<quint8, maximumCodes> m_stack{};
};

// The colours of a palette of 2 << (flags & 7) entries, read from the file.
void readPalette(ByteReader &reader, int flags, std::array<QRgb, 256> &colours)
{
    const int entries = 2 << (flags & 7);
    for (int i = 0; i < entries; ++i) {
        // Red and green are read in statements of their own because C++ does not fix the order in
        // which arguments are evaluated.
        const int red = int(reader.u8());
        const int green = int(reader.u8());
        colours[size_t(i)] = qRgb(red, green, int(reader.u8()));
    }
}

void skipSubBlocks(ByteReader &reader)
{
    // Past the end u8() gives 0, so a cut-off chain stops too; callers tell the two apart with
    // ranOut().
    for (quint32 length = reader.u8(); length != 0 && !reader.ranOut(); length = reader.u8())
        reader.skip(length);
}

} // namespace

DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request)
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

    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    bool hasPalette = flags & 0x80;
    if (hasPalette)
        readPalette(reader, flags, colours);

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
            // Peeks at the fields, then goes back to the block's length byte so that
            // skipSubBlocks() walks the chain as for any other extension. If several such blocks
            // come before the frame, the last one of sufficient size decides.
            const qsizetype start = reader.position();
            const quint32 size = reader.u8();
            const quint32 packed = reader.u8();
            reader.skip(2);
            const quint32 index = reader.u8();
            if (size >= 4)
                transparent = packed & 1 ? int(index) : -1;
            reader.seek(start);
        }
        skipSubBlocks(reader);
    }

    const int left = int(reader.u16());
    const int top = int(reader.u16());
    const int width = int(reader.u16());
    const int height = int(reader.u16());
    const int frameFlags = int(reader.u8());
    if (frameFlags & 0x80) {
        // Overwrites the screen's colours in the shared array, so the frame's own palette takes
        // precedence.
        readPalette(reader, frameFlags, colours);
        hasPalette = true;
    }
    const int minimumCodeSize = int(reader.u8());
    if (reader.ranOut())
        return refused({Kind::Incomplete, gif}, screen);
    if (width == 0 || height == 0 || !hasPalette || minimumCodeSize < 1 || minimumCodeSize > 11)
        return refused({Kind::Damaged, gif}, screen);
    // The work is the frame's, whatever the screen it is drawn on.
    if (width > PictureLimits::maximumSide || height > PictureLimits::maximumSide)
        return refused({Kind::TooLarge, gif, width, height}, screen);

    const QRect frame(left, top, width, height);
    // Only a frame that covers the screen and has no transparent colour can do without an alpha
    // channel.
    const bool covered = frame.contains(QRect(QPoint(0, 0), screen));
    // Has to wait until both palettes are read, as either would overwrite the entry.
    if (transparent >= 0)
        colours[size_t(transparent)] = qRgba(0, 0, 0, 0);
    Canvas canvas(screen, request.reductionFor(screen),
                  covered && transparent < 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (canvas.isNull())
        return refused({Kind::TooMuchMemory, gif, PictureLimits::megabytes(canvas.bytes())},
                       screen);

    Placement placement(frame, frameFlags & 0x40, screen, canvas);
    Lzw lzw(minimumCodeSize, colours, placement);
    // Codes are packed from the lowest bit up and may straddle bytes and blocks, so leftover bits
    // are carried over. At most 11 remain before a byte is added, so 32 bits suffice.
    quint32 bits = 0;
    int bitCount = 0;
    for (quint32 length = reader.u8(); length != 0; length = reader.u8()) {
        const QByteArrayView block = reader.take(length);
        if (reader.ranOut())
            return refused({Kind::Incomplete, gif}, screen);
        for (const char byte : block) {
            bits |= quint32(quint8(byte)) << bitCount;
            bitCount += 8;
            while (bitCount >= lzw.codeSize()) {
                // At 3 bits, the byte 0x8C gives code 4, then code 1, and leaves 2 bits waiting.
                const int code = int(bits & ((1U << lzw.codeSize()) - 1));
                // The code's bits are removed before take(), which may change the code size.
                bits >>= lzw.codeSize();
                bitCount -= lzw.codeSize();
                switch (lzw.take(code)) {
                case Codes::Going:
                    continue;
                case Codes::Broken:
                    return refused({Kind::Damaged, gif}, screen);
                // A complete frame returns at its last pixel, so an end code seen here means
                // pixels are missing.
                case Codes::Ended:
                    return refused({Kind::Incomplete, gif}, screen);
                case Codes::Full:
                    // The frame is done; its blocks must still end where they say.
                    skipSubBlocks(reader);
                    if (reader.ranOut())
                        return refused({Kind::Incomplete, gif}, screen);
                    // size() does not depend on the pixels, so it still holds after picture() has
                    // emptied the canvas.
                    return {canvas.picture(), canvas.size(), {}};
                }
            }
        }
    }
    return refused({Kind::Incomplete, gif}, screen);
}

} // namespace GifDecoder

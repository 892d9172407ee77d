// Walks a PNG file's chunks.
#include "pictures/pngstructure.h"

#include "pictures/picturelimits.h"

#include <zlib.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace PngStructure {

namespace {

using Kind = PictureProblem::Kind;
constexpr auto png = PictureProblem::Format::Png;

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

StructureCheck refused(Kind kind, QSize size = {}, qint64 first = 0, qint64 second = 0)
{
    return {size, PictureProblem(kind, png, first, second), {}};
}

struct Header
{
    QSize size;
    int colourType = 0;
    int depth = 0;
    int bitsPerPixel = 0;
    bool interlaced = false;
};

// The bits a pixel takes for a colour type and depth; 0 for a pair that PNG does not allow.
int bitsPerPixel(int colourType, int depth)
{
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? depth : 0;
    case 2:
        return depth == 8 || depth == 16 ? 3 * depth : 0;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? depth : 0;
    case 4:
        return depth == 8 || depth == 16 ? 2 * depth : 0;
    case 6:
        return depth == 8 || depth == 16 ? 4 * depth : 0;
    default:
        return 0;
    }
}

// A run of rows of one length, each led by its filter byte.
struct Rows
{
    qint64 count;
    qint64 length;
};

// Every row of every pass the image data must inflate to.
std::vector<Rows> rowsOf(const Header &header)
{
    const auto rows = [&header](qint64 width, qint64 height) {
        return Rows{height, 1 + (width * header.bitsPerPixel + 7) / 8};
    };
    const qint64 width = header.size.width();
    const qint64 height = header.size.height();
    if (!header.interlaced)
        return {rows(width, height)};
    struct Pass
    {
        int x, y, dx, dy;
    };
    constexpr std::array<Pass, 7> passes{{{0, 0, 8, 8},
                                          {4, 0, 8, 8},
                                          {0, 4, 4, 8},
                                          {2, 0, 4, 4},
                                          {0, 2, 2, 4},
                                          {1, 0, 2, 2},
                                          {0, 1, 1, 2}}};
    std::vector<Rows> all;
    for (const Pass &pass : passes) {
        const qint64 passWidth = (width - pass.x + pass.dx - 1) / pass.dx;
        const qint64 passHeight = (height - pass.y + pass.dy - 1) / pass.dy;
        if (passWidth > 0 && passHeight > 0)
            all.push_back(rows(passWidth, passHeight));
    }
    return all;
}

// Inflates the image data chunk by chunk into a scratch buffer, counting what comes out and
// checking the filter byte that leads each row, as libpng would refuse a wrong one loudly.
class Inflation
{
public:
    explicit Inflation(std::vector<Rows> rows)
        : m_rows(std::move(rows))
    {
        for (const Rows &run : m_rows)
            m_expected += run.count * run.length;
        m_ok = inflateInit(&m_stream) == Z_OK;
    }
    ~Inflation() { inflateEnd(&m_stream); }
    Inflation(const Inflation &) = delete;
    Inflation &operator=(const Inflation &) = delete;

    // Takes one chunk's data; false when the data is broken or goes on past the last row.
    bool feed(QByteArrayView data)
    {
        if (!m_ok || m_ended)
            return m_ok;
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        m_stream.avail_in = uInt(data.size());
        while (m_stream.avail_in > 0 && !m_ended) {
            // One byte more than the rows need is room enough to see that the data goes on.
            const qint64 room = qMin<qint64>(m_scratch.size(), m_expected - m_out + 1);
            m_stream.next_out = m_scratch.data();
            m_stream.avail_out = uInt(room);
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            const qint64 begin = m_out;
            m_out += room - m_stream.avail_out;
            if (m_out > m_expected || (status != Z_OK && status != Z_STREAM_END) ||
                !filtersFit(begin)) {
                m_ok = false;
                return false;
            }
            m_ended = status == Z_STREAM_END;
        }
        return true;
    }
    bool isWhole() const { return m_ok && m_ended && m_out == m_expected; }

private:
    // Checks the filter bytes that fell among the bytes inflated since begin.
    bool filtersFit(qint64 begin)
    {
        while (m_run < m_rows.size() && m_nextFilter < m_out) {
            if (m_scratch[size_t(m_nextFilter - begin)] > 4)
                return false;
            m_nextFilter += m_rows[m_run].length;
            if (++m_rowInRun == m_rows[m_run].count) {
                ++m_run;
                m_rowInRun = 0;
            }
        }
        return true;
    }

    z_stream m_stream{};
    std::array<Bytef, 64 * 1024> m_scratch{};
    std::vector<Rows> m_rows;
    size_t m_run = 0;
    qint64 m_rowInRun = 0;
    qint64 m_nextFilter = 0;
    qint64 m_expected = 0;
    qint64 m_out = 0;
    bool m_ok = false;
    bool m_ended = false;
};

bool checksumFits(QByteArrayView chunk)
{
    const QByteArrayView typed = chunk.sliced(4, chunk.size() - 8);
    const auto sum =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size())));
    return sum == bigEndian32(chunk, chunk.size() - 4);
}

} // namespace

StructureCheck check(QByteArrayView bytes)
{
    constexpr qsizetype signature = 8;
    constexpr qsizetype framing = 12;
    qsizetype at = signature;
    Header header;
    std::unique_ptr<Inflation> inflation;
    enum class Data { Before, In, After } data = Data::Before;
    qint64 paletteEntries = 0;
    bool transparency = false;

    QList<QByteArrayView> parts{bytes.first(signature)};
    for (;;) {
        if (bytes.size() - at < framing)
            return refused(Kind::Incomplete, header.size);
        const quint32 length = bigEndian32(bytes, at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        // A length is a claim: it must fit in what is left of the file.
        if (length > quint32(bytes.size() - at - framing))
            return refused(Kind::Incomplete, header.size);
        const QByteArrayView contents = bytes.sliced(at + 8, qsizetype(length));
        const QByteArrayView chunk = bytes.sliced(at, framing + qsizetype(length));
        at += framing + qsizetype(length);

        if (!header.size.isValid()) {
            if (type != "IHDR" || length != 13 || !checksumFits(chunk))
                return refused(Kind::Damaged);
            const quint32 width = bigEndian32(contents, 0);
            const quint32 height = bigEndian32(contents, 4);
            if (width == 0 || height == 0 || contents[10] != 0 || contents[11] != 0 ||
                quint8(contents[12]) > 1)
                return refused(Kind::Damaged);
            if (width > quint32(PictureLimits::maximumSide) ||
                height > quint32(PictureLimits::maximumSide))
                return refused(Kind::TooLarge, {}, width, height);
            header.size = QSize(int(width), int(height));
            header.depth = quint8(contents[8]);
            header.colourType = quint8(contents[9]);
            header.bitsPerPixel = bitsPerPixel(header.colourType, header.depth);
            header.interlaced = contents[12] == 1;
            if (header.bitsPerPixel == 0)
                return refused(Kind::Damaged, header.size);
            // Qt decodes a 16-bit PNG into 8 bytes a pixel, any other into 4 at most.
            const qint64 decoded = qint64(width) * height * (header.depth == 16 ? 8 : 4);
            if (decoded > PictureLimits::maximumDecodeMemory)
                return refused(Kind::TooMuchMemory, header.size, decoded);
            inflation = std::make_unique<Inflation>(rowsOf(header));
            parts.append(chunk);
            continue;
        }
        if (type == "IDAT") {
            if (data == Data::After || !checksumFits(chunk))
                return refused(Kind::Damaged, header.size);
            if (header.colourType == 3 && paletteEntries == 0)
                return refused(Kind::Damaged, header.size);
            data = Data::In;
            if (!inflation->feed(contents))
                return refused(Kind::Damaged, header.size);
            parts.append(chunk);
            continue;
        }
        if (data == Data::In)
            data = Data::After;
        if (type == "IEND") {
            if (!checksumFits(chunk))
                return refused(Kind::Damaged, header.size);
            parts.append(chunk);
            break;
        }
        // Only a palette picture needs its palette; the colour picture's is a mere suggestion.
        if (type == "PLTE" && header.colourType == 3 && data == Data::Before &&
            paletteEntries == 0) {
            if (length % 3 != 0 || length == 0 || length > 3 * 256 || !checksumFits(chunk))
                return refused(Kind::Damaged, header.size);
            paletteEntries = length / 3;
            parts.append(chunk);
            continue;
        }
        // Transparency is kept when it is well formed for the colour type, and left out else.
        if (type == "tRNS" && data == Data::Before && !transparency && checksumFits(chunk)) {
            const bool fits =
                (header.colourType == 0 && length == 2) ||
                (header.colourType == 2 && length == 6) ||
                (header.colourType == 3 && length >= 1 && length <= quint32(paletteEntries));
            if (fits) {
                transparency = true;
                parts.append(chunk);
            }
        }
    }
    if (!inflation->isWhole())
        return refused(Kind::Incomplete, header.size);
    return {header.size, {}, parts};
}

} // namespace PngStructure

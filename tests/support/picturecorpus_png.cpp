// SPDX-License-Identifier: MIT
// The corpus's PNGs, made chunk by chunk with zlib, whole, broken and hostile.
#include "picturecorpus.h"
#include "picturecorpusbytes.h"

#include <vector>

#include <zlib.h>

namespace PictureCorpus {

// Lays out length, type, contents and CRC. The length counts the contents alone, while the
// checksum covers type and contents, which is why those two are joined first. Empty contents give
// a 12-byte chunk.
QByteArray pngChunk(const char *type, const QByteArray &contents)
{
    QByteArray chunk;
    appendBigEndian(chunk, quint32(contents.size()), 4);
    const QByteArray typed = QByteArray(type) + contents;
    chunk += typed;
    appendBigEndian(
        chunk, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()))),
        4);
    return chunk;
}

namespace {

QByteArray pngHeader(QSize size, int depth, int colourType, bool interlaced = false)
{
    QByteArray header;
    appendBigEndian(header, quint32(size.width()), 4);
    appendBigEndian(header, quint32(size.height()), 4);
    header.append(char(depth));
    header.append(char(colourType));
    header.append(2, '\0');
    header.append(char(interlaced ? 1 : 0));
    // The explicit 8 keeps the signature a byte count, not a C string. With 13 bytes of fields,
    // IHDR takes 4 + 4 + 13 + 4 = 25 bytes, so whatever follows the header starts at byte 33.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header);
}

// Runs the deflater over the input, appending all it gives to the output.
void deflateInto(z_stream &stream, const QByteArray &input, int flush, QByteArray &output)
{
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    std::vector<Bytef> room(64 * 1024);
    // A call that fills the room completely may have more to give, so only a call that leaves
    // space over ends the loop.
    do {
        stream.next_out = room.data();
        stream.avail_out = uInt(room.size());
        deflate(&stream, flush);
        output.append(reinterpret_cast<const char *>(room.data()),
                      qsizetype(room.size() - stream.avail_out));
    } while (stream.avail_out == 0);
}

} // namespace

QByteArray png(const PngOptions &options)
{
    const QSize size = options.size;
    const QImage picture =
        options.flat ? QImage()
                     : pattern(size, options.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    struct Pass
    {
        int x, y, dx, dy;
    };
    // Each pass gives its first column and row, then its steps across and down. These seven are
    // PNG's Adam7 passes; a picture that is not interlaced is one pass over every pixel.
    const std::vector<Pass> passes =
        options.interlaced
            ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
            : std::vector<Pass>{{0, 0, 1, 1}};
    const int samples = options.alpha ? 4 : 3;
    QByteArray rows;
    const auto putSample = [&](int value) {
        rows.append(char(value));
        // A 16-bit sample repeats its 8 bits, so both depths show the same picture.
        if (options.depth == 16)
            rows.append(char(value));
    };
    for (const Pass &pass : passes) {
        // A pass without columns has no rows either. At width 4 the second pass starts at x = 4,
        // and without this skip its rows would still add filter bytes that no reader expects.
        if (pass.x >= size.width())
            continue;
        for (int y = pass.y; y < size.height(); y += pass.dy) {
            // Every row starts with its filter type; 0 means the samples stand unfiltered.
            rows.append('\0');
            const uchar *line = options.flat ? nullptr : picture.constScanLine(y);
            for (int x = pass.x; x < size.width(); x += pass.dx) {
                if (options.flat) {
                    // Gives 200, 160, 120 and, with alpha, 80 for each pixel, without a source
                    // image having to be made.
                    for (int i = 0; i < samples; ++i)
                        putSample(200 - 40 * i);
                    continue;
                }
                if (!options.alpha) {
                    for (int i = 0; i < samples; ++i)
                        putSample(line[3 * x + i]);
                    continue;
                }
                const QRgb rgba = reinterpret_cast<const QRgb *>(line)[x];
                putSample(qRed(rgba));
                putSample(qGreen(rgba));
                putSample(qBlue(rgba));
                putSample(qAlpha(rgba));
            }
        }
    }
    z_stream stream{};
    deflateInit(&stream, 6);
    QByteArray data;
    deflateInto(stream, rows, Z_FULL_FLUSH, data);
    // Releases the raw rows, which can be large, before the zeros are made.
    rows = QByteArray();
    if (options.extraZeros > 0) {
        // After a full flush the deflater starts afresh, so a megabyte of zeros always comes
        // out as the same bytes: writing them once and repeating them makes the bomb fast.
        constexpr qint64 megabyte = 1024 * 1024;
        QByteArray zeros;
        deflateInto(stream, QByteArray(megabyte, '\0'), Z_FULL_FLUSH, zeros);
        for (qint64 i = 0; i < options.extraZeros / megabyte; ++i)
            data += zeros;
    }
    // Finishing with no input still writes the last block and the zlib trailer.
    deflateInto(stream, {}, Z_FINISH, data);
    deflateEnd(&stream);

    QByteArray bytes = pngHeader(size, options.depth, options.alpha ? 6 : 2, options.interlaced);
    const QByteArray empty = pngChunk("IDAT", {});
    // Each chunk costs 12 bytes beyond its contents. The division rounds down: 1000 bytes cut by
    // 400 count two chunks, and the 64 spare bytes take in the third and IEND. idatSize must be
    // above zero, here and as the loop's step.
    bytes.reserve(bytes.size() + options.emptyIdats * empty.size() + data.size() +
                  data.size() / options.idatSize * 12 + 64);
    for (qsizetype i = 0; i < options.emptyIdats; ++i)
        bytes += empty;
    // Readers join the contents of all IDAT chunks into one zlib stream, so the cuts may fall
    // anywhere; the last chunk takes what is left.
    for (qsizetype at = 0; at < data.size(); at += options.idatSize) {
        bytes += pngChunk("IDAT", data.mid(at, options.idatSize));
        if (at == 0 && options.chunkBetweenIdats)
            bytes += pngChunk(options.chunkBetweenIdats, "Comment\0between the data");
    }
    return bytes + pngChunk("IEND", {});
}

QByteArray withWrongIdatChecksum(QByteArray png)
{
    const qsizetype type = png.indexOf("IDAT");
    const qsizetype length = qsizetype(quint8(png[type - 2])) << 8 | quint8(png[type - 1]);
    if (type < 0 || png[type - 4] != 0 || png[type - 3] != 0)
        qFatal("no small IDAT chunk");
    // The checksum follows the four type letters and the contents. Flipping one bit of it is
    // certain to make it wrong, while the picture data stays intact.
    const qsizetype checksum = type + 4 + length;
    png[checksum] = char(png[checksum] ^ 0x01);
    return png;
}

// The length is written by hand because pngChunk would give the true one. The file stops after
// 2000 bytes of text, with no checksum, IDAT or IEND, so a larger claim reaches past its end.
QByteArray pngWithLyingChunk(quint32 claimedLength)
{
    QByteArray bytes = pngHeader(QSize(35, 35), 8, 2);
    appendBigEndian(bytes, claimedLength, 4);
    bytes += "tEXt";
    bytes += QByteArray(2000, 'x');
    return bytes;
}

QByteArray pngWithTextBombs(int count)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray text;
    // The 8 MiB of spaces are deflated once and the finished chunk is repeated, so a count of 4
    // makes a reader that inflates every text unpack 32 MiB from a small file.
    deflateInto(stream, QByteArray(8 * 1024 * 1024, ' '), Z_FINISH, text);
    deflateEnd(&stream);
    const QByteArray chunk = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + text);
    PngOptions small;
    small.size = QSize(35, 35);
    const QByteArray whole = png(small);
    const qsizetype afterHeader = 8 + 25;
    QByteArray bytes = whole.left(afterHeader);
    for (int i = 0; i < count; ++i)
        bytes += chunk;
    return bytes + whole.mid(afterHeader);
}

// Joins a header that claims the given size to the data of an 8 × 8 picture. pngHeader computes
// the checksum for the claimed values, so the header itself reads as valid.
QByteArray pngClaiming(QSize size, int depth)
{
    PngOptions small;
    small.size = QSize(8, 8);
    const QByteArray whole = png(small);
    const qsizetype afterHeader = 8 + 25;
    return pngHeader(size, depth, 6) + whole.mid(afterHeader);
}

} // namespace PictureCorpus

// SPDX-License-Identifier: MIT
// The corpus's GIFs, written code by code.
#include "picturecorpus.h"
#include "picturecorpusbytes.h"

namespace PictureCorpus {

// Writes the header, the palette, one frame and its codes in file order. gifClaimingFrame() counts
// on the sizes of these parts, so a change to the layout here must be followed there.
QByteArray gif(QSize frame, QSize screen, int missingPixels)
{
    const QImage picture = pattern(frame);
    QByteArray bytes("GIF89a");
    appendLittleEndian(bytes, quint32(screen.width()), 2);
    appendLittleEndian(bytes, quint32(screen.height()), 2);
    // The low three bits hold 6, which announces a palette of 2^(6+1) = 128 colours.
    bytes.append(char(0xF6));
    bytes.append(2, '\0');
    // 125 colours of a 5 x 5 x 5 cube, and three unused.
    for (int i = 0; i < 128; ++i) {
        bytes.append(char(i % 5 * 63));
        bytes.append(char(i / 5 % 5 * 63));
        bytes.append(char(i / 25 % 5 * 63));
    }
    bytes.append(char(0x2C));
    appendLittleEndian(bytes, 0, 4);
    appendLittleEndian(bytes, quint32(frame.width()), 2);
    appendLittleEndian(bytes, quint32(frame.height()), 2);
    bytes.append('\0');
    // The minimum code size. Codes then start at eight bits, with 128 as the clear code and 129 as
    // the end code.
    bytes.append(char(7));

    // Literal codes only, with a clear code before the table would grow past eight bits.
    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        // Codes fill each byte from its lowest bit up.
        bits |= quint32(code) << bitCount;
        bitCount += 8;
        while (bitCount >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    // The stream opens with a clear code, so that the decoder starts from an empty table.
    put(128);
    int sinceClear = 0;
    // Only the pixels are cut short by missingPixels; the end code, the block terminator and the
    // trailer are still written.
    const qint64 pixels = qint64(frame.width()) * frame.height() - missingPixels;
    for (qint64 i = 0; i < pixels; ++i) {
        {
            const int x = int(i % frame.width());
            const int y = int(i / frame.width());
            const QRgb rgb = picture.pixel(x, y);
            // Each channel is rounded to the nearest of five steps of 63. Red 255, green 100 and
            // blue 0 give 4 + 2 * 5 + 0 = 14, and palette entry 14 is 252, 126, 0.
            put((qRed(rgb) + 32) / 64 + (qGreen(rgb) + 32) / 64 * 5 + (qBlue(rgb) + 32) / 64 * 25);
            if (++sinceClear == 126) {
                // The first literal after a clear adds no table entry and each later one adds one.
                // So 126 literals fill entries 130 to 254, and the codes are still eight bits wide
                // when the table is cleared.
                put(128);
                sinceClear = 0;
            }
        }
    }
    put(129);
    // A length byte goes before each block, so a block holds 255 bytes at most. A length of 0 ends
    // the data.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes.append(char(block.size()));
        bytes += block;
    }
    bytes.append('\0');
    bytes.append(char(0x3B));
    return bytes;
}

QByteArray gifClaimingFrame(QSize frame, QSize screen)
{
    QByteArray bytes = gif(QSize(10, 10), screen);
    // The frame's width and height follow the header, the palette of 128 colours, the
    // separator and the frame's place.
    constexpr qsizetype at = 13 + 3 * 128 + 1 + 4;
    // The fields have 16 bits each, low byte first. The codes still describe 10 x 10 pixels.
    bytes[at] = char(frame.width() & 0xFF);
    bytes[at + 1] = char(frame.width() >> 8);
    bytes[at + 2] = char(frame.height() & 0xFF);
    bytes[at + 3] = char(frame.height() >> 8);
    return bytes;
}

QByteArray gifOfClearCodes(qint64 size, int minimumCodeSize)
{
    // The length is given because the literal holds zero bytes: 13 for the header and screen, 6
    // for a palette of two colours, 10 for the frame descriptor.
    QByteArray bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00"
                     "\x00\x00\x00\xFF\xFF\xFF"
                     "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00",
                     13 + 6 + 10);
    bytes.append(char(minimumCodeSize));
    const int clear = 1 << minimumCodeSize;
    // Clearing at every code keeps the table from growing, so the width never changes.
    const int width = minimumCodeSize + 1;
    // The codes' bits, least significant first, in blocks of 255 bytes.
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        for (bitCount += width; bitCount >= 8; bitCount -= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
        }
    };
    // One byte in 256 goes to block lengths. For a size of 1030 and a minimum code size of 2, the
    // 1000 bytes left hold 996 of data, which is 2656 codes of three bits.
    const qint64 clears = (size - bytes.size()) * 255 / 256 * 8 / width;
    data.reserve(qsizetype(clears * width / 8 + 8));
    for (qint64 i = 0; i < clears; ++i)
        put(clear);
    put(1);
    put(clear + 1);
    // The last bits seldom fill a byte; zeros pad it.
    if (bitCount > 0)
        data.append(char(bits & 0xFF));
    bytes.reserve(bytes.size() + data.size() + data.size() / 255 + 3);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = qMin<qsizetype>(255, data.size() - at);
        bytes.append(char(length));
        bytes.append(data.constData() + at, length);
    }
    bytes.append('\0');
    bytes.append(char(0x3B));
    return bytes;
}

} // namespace PictureCorpus

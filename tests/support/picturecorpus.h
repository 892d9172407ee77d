// SPDX-License-Identifier: MIT
// Pictures the tests make themselves, as other programs write them, whole, broken and hostile.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace PictureCorpus {

// A picture with detail everywhere, so that a pixel out of place or a wrong crop shows; with
// alpha varying across it in ARGB32.
QImage pattern(QSize size, QImage::Format format = QImage::Format_RGB888);
// Noise from a fixed sequence: what costs an entropy coder the most.
QImage noise(QSize size);

struct JpegOptions
{
    enum class Colour { Rgb, Grey, Cmyk };
    QSize size{200, 150};
    Colour colour = Colour::Rgb;
    // Sampling of the chroma: 444, 422 or 420.
    int sampling = 420;
    bool progressive = false;
    // When above 0, a progressive script of this many tiny scans.
    int scans = 0;
    // Restart markers every this many MCUs; 0 for none.
    int restartInterval = 0;
    // Each component in a scan of its own instead of one interleaved scan.
    bool separateScans = false;
    // Comment segments of 65,000 bytes each.
    int commentSegments = 0;
    // The Exif orientation written in an APP1 segment; 0 for no Exif at all.
    int exifOrientation = 0;
    // The Exif block in Intel's byte order instead of Motorola's.
    bool littleEndianExif = false;
    // Arithmetic coding instead of Huffman's.
    bool arithmetic = false;
    int quality = 90;
};

// The pattern, or the given picture, written by libjpeg with the options.
QByteArray jpeg(const JpegOptions &options);
QByteArray jpeg(const QImage &picture, const JpegOptions &options);

// The bytes with the frame header's size changed to the given one.
QByteArray withFrameSize(QByteArray jpeg, QSize size);
// The bytes with the frame header's marker changed to the given one: C3 for a lossless process,
// C5 to C7 for hierarchical ones, CB, CD to CF for the arithmetic coded of these.
QByteArray withFrameMarker(QByteArray jpeg, quint8 code);
// A JPEG cut off inside its last scan, ending on the bytes FF D9 all the same.
QByteArray cutOffEndingInEndMarker(const QByteArray &jpeg);
// The bytes of the last scan repeated until the JPEG holds the given number of scans.
QByteArray withRepeatedScans(const QByteArray &jpeg, int scans);

// The pattern written by Qt's own writer: "PNG" or "BMP".
QByteArray written(const QImage &picture, const char *format);

struct PngOptions
{
    QSize size{200, 150};
    // 8 or 16 bits a sample.
    int depth = 8;
    bool alpha = false;
    bool interlaced = false;
    // One colour all over instead of the pattern: a large picture in a small file.
    bool flat = false;
    // Bytes of zeros that follow the rows inside the compressed data.
    qint64 extraZeros = 0;
    // The compressed data is cut into IDAT chunks of this many bytes...
    qsizetype idatSize = 1024 * 1024;
    // ... after this many empty ones.
    qsizetype emptyIdats = 0;
    // When set, a chunk of this type stands between the first and the second IDAT.
    const char *chunkBetweenIdats = nullptr;
};

// A PNG of the pattern made chunk by chunk with the options.
QByteArray png(const PngOptions &options);
// A PNG chunk with its length and checksum.
QByteArray pngChunk(const char *type, const QByteArray &contents);
// The PNG with the checksum of its first IDAT chunk wrong.
QByteArray withWrongIdatChecksum(QByteArray png);
// A PNG whose second chunk claims the given length, far more than the file holds.
QByteArray pngWithLyingChunk(quint32 claimedLength);
// A PNG with many zTXt chunks before its image data, each inflating to 8 MB of text.
QByteArray pngWithTextBombs(int count);
// A PNG header announcing the given size and depth, with the image data of 8 x 8 behind it.
QByteArray pngClaiming(QSize size, int depth);

// A GIF drawn from the pattern in 128 colours, on a logical screen of the given size; with
// missingPixels above 0, its data ends that many pixels early, in good order all the same.
QByteArray gif(QSize frame, QSize screen, int missingPixels = 0);
// A small GIF on the screen whose frame descriptor claims the given size.
QByteArray gifClaimingFrame(QSize frame, QSize screen);
// A GIF of about the given size whose 1 x 1 frame's data is clear codes, its one pixel and its
// end code last: the most codes that make no pixel, each minimumCodeSize + 1 bits long.
QByteArray gifOfClearCodes(qint64 size, int minimumCodeSize);

struct BmpOptions
{
    QSize size{200, 150};
    // 12 for the OS/2 1.x header, 40, 52, 56, 108 or 124 for Windows' own.
    int headerSize = 40;
    bool topDown = false;
    bool runLength = false;
    // How the first row of a run-length coded BMP goes wrong, or is skipped with a delta.
    enum class FirstRow { Whole, Short, Overfull, Delta } firstRow = FirstRow::Whole;
    // When not negative, the compression field says this instead: 4 for JPEG, 5 for PNG.
    int compression = -1;
};

// A BMP of the pattern in 256 greys, with the options.
QByteArray greyBmp(const BmpOptions &options);

} // namespace PictureCorpus

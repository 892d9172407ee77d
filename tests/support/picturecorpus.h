// Pictures the tests make themselves, as other programs write them, whole, broken and hostile.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace PictureCorpus {

// A picture with detail everywhere, so that a pixel out of place or a wrong crop shows; with
// alpha varying across it in ARGB32.
QImage pattern(QSize size, QImage::Format format = QImage::Format_RGB888);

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
    int quality = 90;
};

// The pattern, or the given picture, written by libjpeg with the options.
QByteArray jpeg(const JpegOptions &options);
QByteArray jpeg(const QImage &picture, const JpegOptions &options);

// The bytes with the frame header's size changed to the given one.
QByteArray withFrameSize(QByteArray jpeg, QSize size);
// A JPEG cut off inside its last scan, ending on the bytes FF D9 all the same.
QByteArray cutOffEndingInEndMarker(const QByteArray &jpeg);
// The bytes of the last scan repeated until the JPEG holds the given number of scans.
QByteArray withRepeatedScans(const QByteArray &jpeg, int scans);

// The pattern written by Qt's own writer: "PNG" or "BMP".
QByteArray written(const QImage &picture, const char *format);

// A PNG of the pattern made chunk by chunk, interlaced or not; extraZeros more bytes of zeros
// follow the rows inside the compressed data.
QByteArray png(QSize size, qint64 extraZeros = 0, bool interlaced = false);
// A PNG chunk with its length and checksum.
QByteArray pngChunk(const char *type, const QByteArray &contents);
// A PNG whose second chunk claims the given length, far more than the file holds.
QByteArray pngWithLyingChunk(quint32 claimedLength);
// A PNG with many zTXt chunks before its image data, each inflating to 8 MB of text.
QByteArray pngWithTextBombs(int count);
// A PNG header announcing the given size and depth, with a little image data behind it.
QByteArray pngClaiming(QSize size, int depth);

// A GIF drawn from the pattern in 128 colours, on a logical screen of the given size.
QByteArray gif(QSize frame, QSize screen);
// A BMP of the pattern in 256 greys, plain or run-length coded.
QByteArray greyBmp(QSize size, bool runLength);

} // namespace PictureCorpus

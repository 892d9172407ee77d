// SPDX-License-Identifier: MIT
// Pictures the tests make themselves: the patterns every format's writer draws from, and Qt's
// own writers.
#include "picturecorpus.h"

#include <QBuffer>
#include <QImageWriter>

namespace PictureCorpus {

QImage pattern(QSize size, QImage::Format format)
{
    Q_ASSERT(format == QImage::Format_RGB888 || format == QImage::Format_ARGB32);
    // Written pixel by pixel in the format asked for: a conversion of a large QImage would
    // start Qt's thread pool, which a forked child inherits without its threads.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const int checker = ((x / 7) ^ (y / 5)) & 1 ? 60 : 0;
            const int red = (x * 255 / qMax(1, size.width() - 1) + checker) & 0xFF;
            const int green = (y * 255 / qMax(1, size.height() - 1)) & 0xFF;
            const int blue = ((x * 3 + y * 5) & 0x7F) + checker;
            if (format == QImage::Format_RGB888) {
                line[3 * x] = uchar(red);
                line[3 * x + 1] = uchar(green);
                line[3 * x + 2] = uchar(blue);
            } else {
                reinterpret_cast<QRgb *>(line)[x] = qRgba(red, green, blue, 255 - (x & 0x3F));
            }
        }
    }
    return image;
}

QImage noise(QSize size)
{
    // A fixed sequence: the same noise in every run.
    QImage image(size, QImage::Format_RGB888);
    quint32 state = 20261218;
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < 3 * size.width(); ++x) {
            state = state * 1664525 + 1013904223;
            line[x] = uchar(state >> 24);
        }
    }
    return image;
}

QByteArray written(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        qFatal("cannot write %s", format);
    return bytes;
}

} // namespace PictureCorpus

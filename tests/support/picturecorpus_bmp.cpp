// SPDX-License-Identifier: MIT
// The corpus's BMPs, written header field by header field.
#include "picturecorpus.h"
#include "picturecorpusbytes.h"

namespace PictureCorpus {

// Builds the pixel data first, because the header written afterwards states its size. Each pixel's
// grey value is also its palette index.
QByteArray greyBmp(const BmpOptions &options)
{
    const QSize size = options.size;
    const QImage picture = pattern(size);
    using FirstRow = BmpOptions::FirstRow;
    QByteArray data;
    // Uncompressed rows are padded to a multiple of four bytes: a width of 10 takes 12.
    const qsizetype rowBytes = (size.width() + 3) / 4 * 4;
    for (int i = 0; i < size.height(); ++i) {
        // Rows run from the bottom up unless topDown is set: with 150 rows, the first one in the
        // file is row 149 of the picture.
        const int y = options.topDown ? i : size.height() - 1 - i;
        const uchar *rgb = picture.constScanLine(y);
        QByteArray line(size.width(), '\0');
        for (int x = 0; x < size.width(); ++x)
            line[x] = char(qGray(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]));
        if (!options.runLength) {
            data += line + QByteArray(rowBytes - size.width(), '\0');
            continue;
        }
        // The first row in the file, which is the bottom one of a bottom-up picture.
        const bool first = i == 0;
        if (first && options.firstRow == FirstRow::Delta) {
            // Jumps over the whole row, which is left transparent, straight to its end.
            for (int x = 0; x < size.width(); x += 255) {
                // A delta is four bytes: 0, 2, the columns to skip and the rows to skip. One byte
                // holds at most 255 columns, so a width of 600 takes steps of 255, 255 and 90.
                data.append(2, '\0');
                data.back() = char(2);
                data.append(char(qMin(255, size.width() - x)));
                data.append('\0');
            }
            data.append(2, '\0');
            continue;
        }
        qsizetype lastRun = 0;
        for (int x = 0; x < size.width();) {
            // A run is a count and a value, and the count has one byte. Five pixels of grey 40
            // become the bytes 5 and 40.
            int run = 1;
            while (x + run < size.width() && run < 255 && line[x + run] == line[x])
                ++run;
            lastRun = data.size();
            data.append(char(run));
            data.append(line[x]);
            x += run;
        }
        // Dropping the last run ends the row early by that run's pixels; the end of line still
        // follows.
        if (first && options.firstRow == FirstRow::Short)
            data.truncate(lastRun);
        // One pixel more in the last run carries the row past its width.
        if (first && options.firstRow == FirstRow::Overfull)
            data[lastRun] = char(quint8(data[lastRun]) + 1);
        // Two zeros end the line.
        data.append(2, '\0');
    }
    if (options.runLength) {
        // The pair 0, 1 ends the bitmap.
        data.append('\0');
        data.append(char(1));
    }

    const int header = options.headerSize;
    const bool core = header == 12;
    const int paletteEntry = core ? 3 : 4;
    // The pixels start behind the 14 bytes of file header, the info header and the palette: 14 +
    // 40 + 1024 = 1078, or 14 + 12 + 768 = 794 with the short header, whose palette entries have
    // three bytes.
    const quint32 offset = quint32(14 + header + 256 * paletteEntry);
    QByteArray bytes("BM");
    appendLittleEndian(bytes, offset + quint32(data.size()), 4);
    appendLittleEndian(bytes, 0, 4);
    appendLittleEndian(bytes, offset, 4);
    appendLittleEndian(bytes, quint32(header), 4);
    // A negative height marks rows stored from the top down.
    const qint32 height = options.topDown ? -size.height() : size.height();
    if (core) {
        appendLittleEndian(bytes, quint32(size.width()), 2);
        appendLittleEndian(bytes, quint32(height), 2);
        appendLittleEndian(bytes, 1, 2);
        appendLittleEndian(bytes, 8, 2);
    } else {
        appendLittleEndian(bytes, quint32(size.width()), 4);
        appendLittleEndian(bytes, quint32(height), 4);
        appendLittleEndian(bytes, 1, 2);
        appendLittleEndian(bytes, 8, 2);
        // An explicit compression changes this field alone; the data stays as runLength made it.
        const int compression = options.compression >= 0 ? options.compression
                                : options.runLength      ? 1
                                                         : 0;
        appendLittleEndian(bytes, quint32(compression), 4);
        appendLittleEndian(bytes, quint32(data.size()), 4);
        appendLittleEndian(bytes, 2835, 4);
        appendLittleEndian(bytes, 2835, 4);
        appendLittleEndian(bytes, 256, 4);
        appendLittleEndian(bytes, 0, 4);
        // The masks and colour space of the larger headers, unused by a palette picture.
        bytes.append(header - 40, '\0');
    }
    for (int i = 0; i < 256; ++i)
        appendLittleEndian(bytes, quint32(qRgb(i, i, i)), paletteEntry);
    return bytes + data;
}

} // namespace PictureCorpus

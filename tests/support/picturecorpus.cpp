// Pictures the tests make themselves.
#include "picturecorpus.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace PictureCorpus {

namespace {

void appendBigEndian(QByteArray &bytes, quint32 value, int length)
{
    for (int i = length - 1; i >= 0; --i)
        bytes.append(char(value >> (8 * i) & 0xFF));
}

void appendLittleEndian(QByteArray &bytes, quint32 value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes.append(char(value >> (8 * i) & 0xFF));
}

QByteArray exifSegment(int orientation)
{
    QByteArray tiff("MM");
    appendBigEndian(tiff, 42, 2);
    appendBigEndian(tiff, 8, 4);
    appendBigEndian(tiff, 1, 2);
    appendBigEndian(tiff, 0x0112, 2);
    appendBigEndian(tiff, 3, 2);
    appendBigEndian(tiff, 1, 4);
    appendBigEndian(tiff, quint32(orientation) << 16, 4);
    appendBigEndian(tiff, 0, 4);
    return QByteArray("Exif\0\0", 6) + tiff;
}

// A progressive script of tiny scans: the DC of every component first, then each AC
// coefficient alone, first at a coarse precision and then refined a bit at a time.
std::vector<jpeg_scan_info> tinyScans(int components, int wanted)
{
    std::vector<jpeg_scan_info> scans;
    jpeg_scan_info dc{};
    dc.comps_in_scan = components;
    for (int c = 0; c < components; ++c)
        dc.component_index[c] = c;
    scans.push_back(dc);
    int precision = 0;
    while (1 + 63 * components * (precision + 1) < wanted && precision < 13)
        ++precision;
    for (int bit = precision; bit >= 0 && int(scans.size()) < wanted; --bit) {
        for (int c = 0; c < components && int(scans.size()) < wanted; ++c) {
            for (int k = 1; k < 64 && int(scans.size()) < wanted; ++k) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = 1;
                scan.component_index[0] = c;
                scan.Ss = k;
                scan.Se = k;
                scan.Ah = bit == precision ? 0 : bit + 1;
                scan.Al = bit;
                scans.push_back(scan);
            }
        }
    }
    return scans;
}

std::vector<jpeg_scan_info> separateScans(int components)
{
    std::vector<jpeg_scan_info> scans;
    for (int c = 0; c < components; ++c) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = 1;
        scan.component_index[0] = c;
        scan.Se = 63;
        scans.push_back(scan);
    }
    return scans;
}

// Where each marker segment of a JPEG starts, up to the end-of-image marker, with the
// entropy-coded data between them stepped over.
struct Marker
{
    qsizetype at;
    quint8 code;
};

std::vector<Marker> markersOf(const QByteArray &jpeg)
{
    std::vector<Marker> markers;
    qsizetype at = 2;
    while (at + 2 <= jpeg.size()) {
        if (quint8(jpeg[at]) != 0xFF)
            qFatal("not a marker at %lld", qlonglong(at));
        const quint8 code = quint8(jpeg[at + 1]);
        markers.push_back({at, code});
        if (code == 0xD9 || at + 4 > jpeg.size())
            break;
        const qsizetype length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
        at += 2 + length;
        if (code != 0xDA)
            continue;
        while (at + 1 < jpeg.size() &&
               !(quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0 &&
                 (quint8(jpeg[at + 1]) < 0xD0 || quint8(jpeg[at + 1]) > 0xD7)))
            ++at;
    }
    return markers;
}

} // namespace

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

QByteArray jpeg(const JpegOptions &options)
{
    return jpeg(pattern(options.size), options);
}

QByteArray jpeg(const QImage &picture, const JpegOptions &options)
{
    const QImage rgb = picture.format() == QImage::Format_RGB888
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);

    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    using Colour = JpegOptions::Colour;
    const int components = options.colour == Colour::Grey   ? 1
                           : options.colour == Colour::Cmyk ? 4
                                                            : 3;
    info.input_components = components;
    info.in_color_space = options.colour == Colour::Grey   ? JCS_GRAYSCALE
                          : options.colour == Colour::Cmyk ? JCS_CMYK
                                                           : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.colour == Colour::Rgb) {
        info.comp_info[0].h_samp_factor = options.sampling == 444 ? 1 : 2;
        info.comp_info[0].v_samp_factor = options.sampling == 420 ? 2 : 1;
    }
    info.restart_interval = JDIMENSION(options.restartInterval);
    std::vector<jpeg_scan_info> script;
    if (options.scans > 0) {
        script = tinyScans(components, options.scans);
    } else if (options.separateScans) {
        script = separateScans(components);
    } else if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    if (options.exifOrientation > 0) {
        const QByteArray exif = exifSegment(options.exifOrientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.data()),
                          unsigned(exif.size()));
    }
    const QByteArray comment(65000, 'c');
    for (int i = 0; i < options.commentSegments; ++i)
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET *>(comment.data()),
                          unsigned(comment.size()));

    std::vector<JSAMPLE> row(size_t(rgb.width()) * components);
    while (info.next_scanline < info.image_height) {
        const uchar *source = rgb.constScanLine(int(info.next_scanline));
        for (int x = 0; x < rgb.width(); ++x) {
            const int r = source[3 * x];
            const int g = source[3 * x + 1];
            const int b = source[3 * x + 2];
            JSAMPLE *target = &row[size_t(x) * components];
            if (components == 1) {
                target[0] = JSAMPLE(qGray(r, g, b));
            } else if (components == 3) {
                target[0] = JSAMPLE(r);
                target[1] = JSAMPLE(g);
                target[2] = JSAMPLE(b);
            } else {
                // Adobe's inverted CMYK, the way Photoshop writes it.
                const int k = qMax(1, qMax(r, qMax(g, b)));
                target[0] = JSAMPLE(r * 255 / k);
                target[1] = JSAMPLE(g * 255 / k);
                target[2] = JSAMPLE(b * 255 / k);
                target[3] = JSAMPLE(k);
            }
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(length));
    std::free(buffer);
    return bytes;
}

QByteArray withFrameSize(QByteArray jpeg, QSize size)
{
    for (const Marker &marker : markersOf(jpeg)) {
        if (marker.code >= 0xC0 && marker.code <= 0xC2) {
            jpeg[marker.at + 5] = char(size.height() >> 8);
            jpeg[marker.at + 6] = char(size.height() & 0xFF);
            jpeg[marker.at + 7] = char(size.width() >> 8);
            jpeg[marker.at + 8] = char(size.width() & 0xFF);
            return jpeg;
        }
    }
    qFatal("no frame header");
}

QByteArray cutOffEndingInEndMarker(const QByteArray &jpeg)
{
    const std::vector<Marker> markers = markersOf(jpeg);
    qsizetype lastScan = 0;
    for (const Marker &marker : markers) {
        if (marker.code == 0xDA)
            lastScan = marker.at;
    }
    const qsizetype end = markers.back().at;
    return jpeg.left(lastScan + (end - lastScan) / 2) + QByteArray("\xFF\xD9");
}

QByteArray withRepeatedScans(const QByteArray &jpeg, int scans)
{
    const std::vector<Marker> markers = markersOf(jpeg);
    int count = 0;
    qsizetype lastScan = 0;
    for (const Marker &marker : markers) {
        if (marker.code == 0xDA) {
            ++count;
            lastScan = marker.at;
        }
    }
    const qsizetype end = markers.back().at;
    QByteArray bytes = jpeg.left(end);
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    for (; count < scans; ++count)
        bytes += scan;
    return bytes + QByteArray("\xFF\xD9");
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
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header);
}

// Runs the deflater over the input, appending all it gives to the output.
void deflateInto(z_stream &stream, const QByteArray &input, int flush, QByteArray &output)
{
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    std::vector<Bytef> room(64 * 1024);
    do {
        stream.next_out = room.data();
        stream.avail_out = uInt(room.size());
        deflate(&stream, flush);
        output.append(reinterpret_cast<const char *>(room.data()),
                      qsizetype(room.size() - stream.avail_out));
    } while (stream.avail_out == 0);
}

} // namespace

QByteArray png(QSize size, qint64 extraZeros, bool interlaced)
{
    const QImage picture = pattern(size);
    struct Pass
    {
        int x, y, dx, dy;
    };
    const std::vector<Pass> passes =
        interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Pass>{{0, 0, 1, 1}};
    QByteArray rows;
    for (const Pass &pass : passes) {
        if (pass.x >= size.width())
            continue;
        for (int y = pass.y; y < size.height(); y += pass.dy) {
            rows.append('\0');
            const uchar *line = picture.constScanLine(y);
            for (int x = pass.x; x < size.width(); x += pass.dx)
                rows.append(reinterpret_cast<const char *>(line + 3 * x), 3);
        }
    }
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray data;
    deflateInto(stream, rows, Z_FULL_FLUSH, data);
    if (extraZeros > 0) {
        // After a full flush the deflater starts afresh, so a megabyte of zeros always comes
        // out as the same bytes: writing them once and repeating them makes the bomb fast.
        constexpr qint64 megabyte = 1024 * 1024;
        QByteArray zeros;
        deflateInto(stream, QByteArray(megabyte, '\0'), Z_FULL_FLUSH, zeros);
        for (qint64 i = 0; i < extraZeros / megabyte; ++i)
            data += zeros;
    }
    deflateInto(stream, {}, Z_FINISH, data);
    deflateEnd(&stream);

    QByteArray bytes = pngHeader(size, 8, 2, interlaced);
    constexpr qsizetype chunkSize = 1024 * 1024;
    for (qsizetype at = 0; at < data.size(); at += chunkSize)
        bytes += pngChunk("IDAT", data.mid(at, chunkSize));
    return bytes + pngChunk("IEND", {});
}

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
    deflateInto(stream, QByteArray(8 * 1024 * 1024, ' '), Z_FINISH, text);
    deflateEnd(&stream);
    const QByteArray chunk = pngChunk("zTXt", QByteArray("Comment\0\0", 9) + text);
    const QByteArray whole = png(QSize(35, 35));
    const qsizetype afterHeader = 8 + 25;
    QByteArray bytes = whole.left(afterHeader);
    for (int i = 0; i < count; ++i)
        bytes += chunk;
    return bytes + whole.mid(afterHeader);
}

QByteArray pngClaiming(QSize size, int depth)
{
    const QByteArray whole = png(QSize(8, 8));
    const qsizetype afterHeader = 8 + 25;
    return pngHeader(size, depth, 6) + whole.mid(afterHeader);
}

QByteArray gif(QSize frame, QSize screen)
{
    const QImage picture = pattern(frame);
    QByteArray bytes("GIF89a");
    appendLittleEndian(bytes, quint32(screen.width()), 2);
    appendLittleEndian(bytes, quint32(screen.height()), 2);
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
    bytes.append(char(7));

    // Literal codes only, with a clear code before the table would grow past eight bits.
    QByteArray codes;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 8;
        while (bitCount >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    put(128);
    int sinceClear = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb rgb = picture.pixel(x, y);
            put((qRed(rgb) + 32) / 64 + (qGreen(rgb) + 32) / 64 * 5 + (qBlue(rgb) + 32) / 64 * 25);
            if (++sinceClear == 126) {
                put(128);
                sinceClear = 0;
            }
        }
    }
    put(129);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes.append(char(block.size()));
        bytes += block;
    }
    bytes.append('\0');
    bytes.append(char(0x3B));
    return bytes;
}

QByteArray greyBmp(QSize size, bool runLength)
{
    const QImage picture = pattern(size);
    QByteArray data;
    const qsizetype rowBytes = (size.width() + 3) / 4 * 4;
    for (int y = size.height() - 1; y >= 0; --y) {
        const uchar *rgb = picture.constScanLine(y);
        QByteArray line(size.width(), '\0');
        for (int x = 0; x < size.width(); ++x)
            line[x] = char(qGray(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]));
        if (!runLength) {
            data += line + QByteArray(rowBytes - size.width(), '\0');
            continue;
        }
        for (int x = 0; x < size.width();) {
            int run = 1;
            while (x + run < size.width() && run < 255 && line[x + run] == line[x])
                ++run;
            data.append(char(run));
            data.append(line[x]);
            x += run;
        }
        data.append(2, '\0');
    }
    if (runLength) {
        data.append('\0');
        data.append(char(1));
    }

    QByteArray bytes("BM");
    const quint32 offset = 14 + 40 + 256 * 4;
    appendLittleEndian(bytes, offset + quint32(data.size()), 4);
    appendLittleEndian(bytes, 0, 4);
    appendLittleEndian(bytes, offset, 4);
    appendLittleEndian(bytes, 40, 4);
    appendLittleEndian(bytes, quint32(size.width()), 4);
    appendLittleEndian(bytes, quint32(size.height()), 4);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 8, 2);
    appendLittleEndian(bytes, runLength ? 1 : 0, 4);
    appendLittleEndian(bytes, quint32(data.size()), 4);
    appendLittleEndian(bytes, 2835, 4);
    appendLittleEndian(bytes, 2835, 4);
    appendLittleEndian(bytes, 256, 4);
    appendLittleEndian(bytes, 0, 4);
    for (int i = 0; i < 256; ++i)
        appendLittleEndian(bytes, quint32(qRgb(i, i, i)), 4);
    return bytes + data;
}

} // namespace PictureCorpus

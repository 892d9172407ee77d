// SPDX-License-Identifier: MIT
// The corpus's JPEGs, written by libjpeg as cameras and editors write them, and altered.
#include "picturecorpus.h"
#include "picturecorpusbytes.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace PictureCorpus {

namespace {

// An Exif block with the orientation alone, in the byte order asked for: cameras write
// both.
QByteArray exifSegment(int orientation, bool littleEndian)
{
    // The two letters tell a reader the byte order of all the numbers that follow.
    QByteArray tiff(littleEndian ? "II" : "MM");
    const auto put = [&](quint32 value, int length) {
        if (littleEndian)
            appendLittleEndian(tiff, value, length);
        else
            appendBigEndian(tiff, value, length);
    };
    put(42, 2);
    // Offsets count from the byte order letters, so the directory starts at 8, right behind this
    // field. It has one entry: the orientation tag 0x0112, type 3 for a short, and one value.
    put(8, 4);
    put(1, 2);
    put(0x0112, 2);
    put(3, 2);
    put(1, 4);
    // A short value stands in the first two bytes of the value field, in either order.
    put(quint32(orientation), 2);
    put(0, 2);
    // No further directory follows.
    put(0, 4);
    // The length is given because the literal's two zero bytes belong to the prefix.
    return QByteArray("Exif\0\0", 6) + tiff;
}

// A progressive script of tiny scans: the DC of every component first, then each AC
// coefficient alone, first at a coarse precision and then refined a bit at a time.
std::vector<jpeg_scan_info> tinyScans(int components, int wanted)
{
    std::vector<jpeg_scan_info> scans;
    // Ss and Se stay 0, which makes this a scan of the DC coefficients alone.
    jpeg_scan_info dc{};
    dc.comps_in_scan = components;
    for (int c = 0; c < components; ++c)
        dc.component_index[c] = c;
    scans.push_back(dc);
    int precision = 0;
    // Each precision level adds 63 scans a component. For 3 components and 500 scans, level 0
    // makes 190 and level 1 makes 379, both too few, so the precision ends at 2. At 13 it stops
    // growing, which bounds three components at 1 + 189 * 14 = 2647 scans.
    while (1 + 63 * components * (precision + 1) < wanted && precision < 13)
        ++precision;
    // The script stops as soon as it has enough scans, even in the middle of a pass; the
    // coefficients not reached stay coarse or are left out.
    for (int bit = precision; bit >= 0 && int(scans.size()) < wanted; --bit) {
        for (int c = 0; c < components && int(scans.size()) < wanted; ++c) {
            for (int k = 1; k < 64 && int(scans.size()) < wanted; ++k) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = 1;
                scan.component_index[0] = c;
                scan.Ss = k;
                scan.Se = k;
                // Ah names the bit position the previous pass stopped at, 0 when there was none;
                // Al is where this one stops. With a precision of 2 the pairs are 0 and 2, then 2
                // and 1, then 1 and 0.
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
        // Ss stays 0, so each scan carries all 64 coefficients of its component and the JPEG
        // remains sequential.
        scan.Se = 63;
        scans.push_back(scan);
    }
    return scans;
}

// Where each marker segment of a JPEG starts, up to the end-of-image marker, with the
// entropy-coded data between them stepped over.
struct Marker
{
    // The offset of the FF byte; the code stands one byte further on.
    qsizetype at;
    quint8 code;
};

std::vector<Marker> markersOf(const QByteArray &jpeg)
{
    std::vector<Marker> markers;
    // The start-of-image marker has no length, so the walk begins behind its two bytes.
    qsizetype at = 2;
    while (at + 2 <= jpeg.size()) {
        if (quint8(jpeg[at]) != 0xFF)
            qFatal("not a marker at %lld", qlonglong(at));
        const quint8 code = quint8(jpeg[at + 1]);
        markers.push_back({at, code});
        // The end marker is kept in the list: the functions that cut or repeat scans take
        // markers.back() as the end of the image.
        if (code == 0xD9 || at + 4 > jpeg.size())
            break;
        const qsizetype length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
        // The length counts its own two bytes but not the marker's. A comment of 65,000 bytes says
        // 65,002 and takes 65,004.
        at += 2 + length;
        if (code != 0xDA)
            continue;
        // Inside the coded data, FF 00 stands for a plain FF byte, and FF D0 to FF D7 are restart
        // markers. Neither ends the scan; any other FF pair does.
        while (at + 1 < jpeg.size() &&
               !(quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0 &&
                 (quint8(jpeg[at + 1]) < 0xD0 || quint8(jpeg[at + 1]) > 0xD7)))
            ++at;
    }
    return markers;
}

} // namespace

QByteArray jpeg(const JpegOptions &options)
{
    return jpeg(pattern(options.size), options);
}

QByteArray jpeg(const QImage &picture, const JpegOptions &options)
{
    // Pictures already in RGB888, as pattern() and noise() make them, skip the conversion, which
    // for a large picture could start Qt's thread pool before a fork.
    const QImage rgb = picture.format() == QImage::Format_RGB888
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard handler ends the process on an error, so a set of options it refuses does
    // not come back as an empty answer.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    // libjpeg allocates the buffer and may replace it as it grows; both variables are final only
    // after jpeg_finish_compress().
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
    // The defaults depend on the input colour space, so that is set first. They also overwrite
    // quality, sampling and coding, so those are set after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    if (options.colour == Colour::Rgb) {
        // Luma is sampled up against chroma, which stays at 1 x 1: 2 x 2 for 420, 2 x 1 for 422, 1
        // x 1 for 444.
        info.comp_info[0].h_samp_factor = options.sampling == 444 ? 1 : 2;
        info.comp_info[0].v_samp_factor = options.sampling == 420 ? 2 : 1;
    }
    info.restart_interval = JDIMENSION(options.restartInterval);
    // libjpeg keeps only a pointer to the script, so the vector has to live until compression
    // ends. A count of tiny scans wins over separate scans, and those over the simple progression.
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
    // Extra markers must come after the start of compression and before the first row of pixels.
    if (options.exifOrientation > 0) {
        const QByteArray exif = exifSegment(options.exifOrientation, options.littleEndianExif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.data()),
                          unsigned(exif.size()));
    }
    // A segment's length field has 16 bits, which 65,000 bytes and the length itself fit.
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
                // K is the brightest channel, and the others are stretched against it: 200, 100,
                // 50 gives 255, 127, 63 with K 200. Black takes K as 1, so nothing is divided by
                // zero.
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
    // The bytes were copied above; libjpeg leaves freeing the memory destination's buffer to its
    // caller.
    std::free(buffer);
    return bytes;
}

// Changes the announced size only; the coded data still describes the old one. Only the frame
// markers C0 to C2 are looked for, so an arithmetic coded JPEG ends in the fatal error.
QByteArray withFrameSize(QByteArray jpeg, QSize size)
{
    for (const Marker &marker : markersOf(jpeg)) {
        if (marker.code >= 0xC0 && marker.code <= 0xC2) {
            // The height starts five bytes past the marker, behind the length and the sample
            // precision, with the high byte first. A size of 200 x 150 is written 00 96 00 C8.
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
    // Half of the last scan is kept: one from 1000 to 5000 is cut at 3000, and the end marker
    // follows there.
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
    // The scan is taken with its header, so each copy is a complete scan. A JPEG that already has
    // enough scans gets none added.
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    for (; count < scans; ++count)
        bytes += scan;
    return bytes + QByteArray("\xFF\xD9");
}

// Only the marker's code changes. Like withFrameSize(), it finds a frame header only when its code
// is C0 to C2.
QByteArray withFrameMarker(QByteArray jpeg, quint8 code)
{
    for (const Marker &marker : markersOf(jpeg)) {
        if (marker.code >= 0xC0 && marker.code <= 0xC2) {
            jpeg[marker.at + 1] = char(code);
            return jpeg;
        }
    }
    qFatal("no frame header");
}

} // namespace PictureCorpus

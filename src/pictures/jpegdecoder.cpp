// SPDX-License-Identifier: MIT
// Decodes a JPEG with libjpeg.
#include "pictures/jpegdecoder.h"

#include "pictures/exiforientation.h"
#include "pictures/picturelimits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace JpegDecoder {

namespace {

using Kind = PictureProblem::Kind;

// Rows and columns decoded beyond the part asked for: more than any upsampling reaches, so the
// part's own pixels come out as a decode of the whole picture gives them.
constexpr int margin = 32;

// libjpeg scales down by 8 at most, in its inverse DCT; the reader reduces further by taking the
// mean of blocks of what libjpeg gives, up to a reduction that brings JPEG's largest side to a
// few hundred pixels.
constexpr int libjpegReduction = 8;
constexpr int maximumReduction = 256;
static_assert(PictureLimits::maximumReducedJpegSide == JPEG_MAX_DIMENSION);

// What libjpeg may take beside the coefficients counted against the limit up front: its rows
// of samples and its tables.
constexpr qint64 libjpegMegabytes = PictureLimits::maximumDecodeMegabytes + 16;

struct Session;

struct ErrorManager
{
    jpeg_error_mgr manager;
    Session *session;
};

struct SourceManager
{
    jpeg_source_mgr manager;
    Session *session;
};

struct ProgressMonitor
{
    jpeg_progress_mgr manager;
    Session *session;
};

// Everything one decode touches lives here, outside the frame that setjmp marks, so that a
// jump back from libjpeg skips no destructor.
struct Session
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    SourceManager source{};
    ProgressMonitor progress{};
    std::jmp_buf jump{};

    QByteArrayView bytes;
    PictureRequest request = PictureRequest::whole();
    Kind failure = Kind::None;
    qint64 failureFirst = 0;
    qint64 failureSecond = 0;
    ExifOrientation orientation;
    bool orientationSeen = false;
    // Until libjpeg has read the first scan's header, before any of the image data.
    bool readingHeader = false;

    QRect storedPart;
    QRect decodedPart;
    QImage decoded;
    std::vector<JSAMPROW> rows;
    std::vector<JSAMPLE> lastRow;
    QSize shownSize;
    bool cmyk = false;
};

[[noreturn]] void fail(Session *session, Kind kind, qint64 first = 0, qint64 second = 0)
{
    session->failure = kind;
    session->failureFirst = first;
    session->failureSecond = second;
    std::longjmp(session->jump, 1);
}

Session *sessionOf(j_common_ptr info)
{
    return reinterpret_cast<ErrorManager *>(info->err)->session;
}

void errorExit(j_common_ptr info)
{
    Session *session = sessionOf(info);
    switch (info->err->msg_code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
        fail(session, Kind::TooMuchMemory, 0, libjpegMegabytes);
    // Lossless, hierarchical and arithmetic lossless processes, 12 bits a sample.
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED:
        fail(session, Kind::Unsupported);
    // A height of 0 in the frame header leaves it to a DNL marker after the first scan.
    case JERR_EMPTY_IMAGE:
        fail(session, session->info.image_width > 0 && session->info.image_height == 0
                          ? Kind::Unsupported
                          : Kind::Damaged);
    case JERR_IMAGE_TOO_BIG:
        fail(session, session->request.isReduced() ? Kind::TooLargeEvenReduced : Kind::TooLarge,
             session->info.image_width, session->info.image_height);
    default:
        fail(session, Kind::Damaged);
    }
}

// A warning is libjpeg going on past something wrong. It is let be only where every pixel still
// comes out of the file's own data as its encoder wrote it; wherever libjpeg fills in what it
// lacks, resynchronises or works around a broken progression, the picture is refused.
void emitMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    Session *session = sessionOf(info);
    switch (info->err->msg_code) {
    // About metadata the reader never uses; the picture itself is whole.
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
        return;
    // Bytes where a marker should stand. Among the header's segments they are stray bytes
    // between two of them, and every table the pixels need still comes from its own segment.
    // After a scan's data they are that data's end, which the decoder never needed: a decoder
    // thrown out of step by a damaged byte ends its scan early and leaves just these, and of
    // the damaged bytes that libjpeg notices at all in a baseline photo, nearly all show so.
    case JWRN_EXTRANEOUS_DATA:
        if (session->readingHeader)
            return;
        fail(session, Kind::Damaged);
    // libjpeg has run into the end of the data, or into a marker, before the image was done.
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
        fail(session, Kind::Incomplete);
    // A code no table has, a restart marker out of turn, a broken progression: the pixels
    // from there on are made up.
    default:
        fail(session, Kind::Damaged);
    }
}

void outputMessage(j_common_ptr) {}

void initSource(j_decompress_ptr) {}

// The whole file is in the buffer from the start, so asking for more means it has ended.
boolean fillInputBuffer(j_decompress_ptr info)
{
    fail(reinterpret_cast<SourceManager *>(info->src)->session, Kind::Incomplete);
}

void skipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    if (size_t(count) > info->src->bytes_in_buffer)
        fail(reinterpret_cast<SourceManager *>(info->src)->session, Kind::Incomplete);
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

void monitorProgress(j_common_ptr info)
{
    auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > PictureLimits::maximumScans)
        fail(reinterpret_cast<ProgressMonitor *>(info->progress)->session, Kind::TooManyScans);
}

// Reads an APP1 segment straight from the buffer: the first Exif block says which way up the
// photo is; nothing of the segment is copied or kept.
boolean readApp1(j_decompress_ptr info)
{
    Session *session = reinterpret_cast<SourceManager *>(info->src)->session;
    jpeg_source_mgr *source = info->src;
    if (source->bytes_in_buffer < 2)
        fail(session, Kind::Incomplete);
    const size_t length = size_t(source->next_input_byte[0]) << 8 | source->next_input_byte[1];
    if (length < 2)
        fail(session, Kind::Damaged);
    if (length > source->bytes_in_buffer)
        fail(session, Kind::Incomplete);
    if (!session->orientationSeen) {
        const QByteArrayView contents(reinterpret_cast<const char *>(source->next_input_byte) + 2,
                                      qsizetype(length - 2));
        if (contents.startsWith(QByteArrayView("Exif\0\0", 6))) {
            session->orientation = ExifOrientation::fromApp1(contents);
            session->orientationSeen = true;
        }
    }
    source->next_input_byte += length;
    source->bytes_in_buffer -= length;
    return TRUE;
}

// What libjpeg would keep of every coefficient at once: a progressive picture, or one whose
// components come in scans of their own, is held whole before any row comes out.
qint64 bufferedCoefficientBytes(const jpeg_decompress_struct &info)
{
    const bool buffered = info.progressive_mode || info.comps_in_scan < info.num_components;
    if (!buffered)
        return 0;
    qint64 bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info &component = info.comp_info[i];
        const auto roundUp = [](qint64 value, qint64 step) {
            return (value + step - 1) / step * step;
        };
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2 *
                 qint64(sizeof(JCOEF));
    }
    return bytes;
}

QImage::Format formatOf(J_COLOR_SPACE space)
{
    return space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

void setErrorManager(Session *session)
{
    session->info.err = jpeg_std_error(&session->errors.manager);
    session->errors.manager.error_exit = errorExit;
    session->errors.manager.emit_message = emitMessage;
    session->errors.manager.output_message = outputMessage;
    session->errors.session = session;
}

// Makes the decompressor and reads the header, up to the first scan's. Called after the
// caller's setjmp, which every failure jumps back to.
void readHeader(Session *session)
{
    jpeg_decompress_struct &info = session->info;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = libjpegMegabytes * 1024 * 1024;

    session->source.session = session;
    jpeg_source_mgr &source = session->source.manager;
    source.init_source = initSource;
    source.fill_input_buffer = fillInputBuffer;
    source.skip_input_data = skipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    source.next_input_byte = reinterpret_cast<const JOCTET *>(session->bytes.data());
    source.bytes_in_buffer = size_t(session->bytes.size());
    info.src = &source;

    session->progress.session = session;
    session->progress.manager.progress_monitor = monitorProgress;
    info.progress = &session->progress.manager;

    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, readApp1);

    session->readingHeader = true;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        fail(session, Kind::Damaged);
    session->readingHeader = false;
}

// Reads every row libjpeg gives into the session's picture, each of its pixels the mean of a
// block of block x block of them: libjpeg reduces by 8 at most, in its inverse DCT. Only a band of
// block rows is held at a time, so a photo of any size is read in the memory of its reduced rows.
void readAveraged(Session *session, int block)
{
    jpeg_decompress_struct &info = session->info;
    const int channels = info.output_components;
    const int width = int(info.output_width);
    const size_t rowBytes = size_t(width) * size_t(channels);
    std::vector<JSAMPLE> band(rowBytes * size_t(block));
    std::vector<JSAMPROW> rows(static_cast<size_t>(block));
    for (int row = 0; row < block; ++row)
        rows[size_t(row)] = band.data() + size_t(row) * rowBytes;
    std::vector<quint32> sums(size_t(session->decoded.width()) * size_t(channels));
    for (int y = 0; y < session->decoded.height(); ++y) {
        // The blocks at the right and bottom edges may hold fewer pixels.
        const int height = qMin(block, int(info.output_height) - y * block);
        for (int done = 0; done < height;) {
            const JDIMENSION read =
                jpeg_read_scanlines(&info, rows.data() + done, JDIMENSION(height - done));
            if (read == 0)
                fail(session, Kind::Damaged);
            done += int(read);
        }
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = 0; row < height; ++row) {
            const JSAMPLE *pixel = rows[size_t(row)];
            quint32 *sum = sums.data();
            for (int x = 0; x < width; x += block, sum += channels) {
                for (int i = 0; i < qMin(block, width - x); ++i, pixel += channels) {
                    for (int channel = 0; channel < channels; ++channel)
                        sum[channel] += pixel[channel];
                }
            }
        }
        uchar *line = session->decoded.scanLine(y);
        for (int x = 0; x < session->decoded.width(); ++x) {
            const quint32 count = quint32(height * qMin(block, width - x * block));
            for (int channel = 0; channel < channels; ++channel) {
                const size_t at = size_t(x) * size_t(channels) + size_t(channel);
                line[at] = uchar((sums[at] + count / 2) / count);
            }
        }
    }
}

// Reads the rows of the part asked for, and one row more at the end: skipping to the very end
// would mark the image as read without reading it, so a file cut off anywhere below the part
// kept is still found out.
void readPart(Session *session)
{
    jpeg_decompress_struct &info = session->info;
    const QRect wanted = session->storedPart;
    const int stored = int(info.output_height);
    JDIMENSION left = JDIMENSION(qMax(0, wanted.left() - margin));
    JDIMENSION width = JDIMENSION(qMin(int(info.output_width), wanted.right() + 1 + margin)) - left;
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);
    const JDIMENSION top = JDIMENSION(qMax(0, wanted.top() - margin));
    const JDIMENSION bottom = JDIMENSION(qMin(stored, wanted.bottom() + 1 + margin));
    if (top > 0 && jpeg_skip_scanlines(&info, top) != top)
        fail(session, Kind::Damaged);

    session->decodedPart = QRect(int(left), int(top), int(width), int(bottom - top));
    session->lastRow.resize(size_t(width) * 4);
    session->decoded = QImage(int(width), int(bottom - top), formatOf(info.out_color_space));
    if (session->decoded.isNull())
        fail(session, Kind::TooMuchMemory,
             PictureLimits::megabytes(qint64(width) * (bottom - top) * 4));
    // All the rows asked for at once: one row at a time costs libjpeg a copy out of its own
    // buffer for every row that upsampling makes in pairs.
    session->rows.resize(bottom - top);
    for (JDIMENSION y = 0; y < bottom - top; ++y)
        session->rows[y] = session->decoded.scanLine(int(y));
    while (info.output_scanline < bottom) {
        const JDIMENSION done = info.output_scanline - top;
        if (jpeg_read_scanlines(&info, session->rows.data() + done, bottom - top - done) == 0)
            fail(session, Kind::Damaged);
    }
    const JDIMENSION rest = info.output_height - info.output_scanline;
    if (rest > 1 && jpeg_skip_scanlines(&info, rest - 1) != rest - 1)
        fail(session, Kind::Damaged);
    if (info.output_scanline < info.output_height) {
        JSAMPROW row = session->lastRow.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            fail(session, Kind::Damaged);
    }
}

// Runs libjpeg from the header to the end-of-image marker. Every failure jumps back here, so
// this frame holds nothing that needs destroying; the caller destroys the decompressor.
bool run(Session *session)
{
    setErrorManager(session);
    if (setjmp(session->jump))
        return false;
    readHeader(session);
    jpeg_decompress_struct &info = session->info;
    // A picture read reduced costs what its rows at an eighth of its size cost, beside the
    // coefficients of a progressive one, which are charged below: only libjpeg's own limit,
    // which it checks in the header, holds its size.
    if (!session->request.isReduced() &&
        (info.image_width > JDIMENSION(PictureLimits::maximumSide) ||
         info.image_height > JDIMENSION(PictureLimits::maximumSide)))
        fail(session, Kind::TooLarge, info.image_width, info.image_height);
    const QSize full(int(info.image_width), int(info.image_height));
    session->shownSize = session->orientation.shownSize(full);
    const qint64 megapixels = PictureLimits::megapixels(qint64(full.width()) * full.height());
    if (megapixels > PictureLimits::maximumReducedJpegMegapixels)
        fail(session, Kind::TooManyPixels, megapixels, PictureLimits::maximumReducedJpegMegapixels);
    if (info.arith_code && (info.image_width > JDIMENSION(PictureLimits::maximumArithmeticSide) ||
                            info.image_height > JDIMENSION(PictureLimits::maximumArithmeticSide)))
        fail(session, Kind::TooLargeForArithmeticCoding, info.image_width, info.image_height);
    const qint64 coefficients = PictureLimits::megabytes(bufferedCoefficientBytes(info));
    if (coefficients > PictureLimits::maximumDecodeMegabytes)
        fail(session, Kind::TooMuchMemory, coefficients, PictureLimits::maximumDecodeMegabytes);

    switch (info.num_components) {
    case 1:
        info.out_color_space = JCS_GRAYSCALE;
        break;
    case 3:
        info.out_color_space = JCS_EXT_BGRX;
        break;
    case 4:
        info.out_color_space = JCS_CMYK;
        break;
    default:
        fail(session, Kind::Unsupported);
    }
    session->cmyk = info.out_color_space == JCS_CMYK;
    const int factor = session->request.reductionFor(full, maximumReduction);
    info.scale_num = 1;
    info.scale_denom = unsigned(qMin(factor, libjpegReduction));
    const int block = factor / int(info.scale_denom);
    jpeg_calc_output_dimensions(&info);

    const QSize stored((int(info.output_width) + block - 1) / block,
                       (int(info.output_height) + block - 1) / block);
    session->shownSize = session->orientation.shownSize(stored);
    session->storedPart =
        session->orientation.storedPart(session->request.keptPart(session->shownSize), stored);
    jpeg_start_decompress(&info);
    if (block > 1) {
        session->decodedPart = QRect(QPoint(0, 0), stored);
        session->decoded = QImage(stored, formatOf(info.out_color_space));
        if (session->decoded.isNull())
            fail(session, Kind::TooMuchMemory,
                 PictureLimits::megabytes(qint64(stored.width()) * stored.height() * 4));
        readAveraged(session, block);
    } else {
        readPart(session);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// CMYK JPEGs are written the Adobe way, each ink inverted; this is the usual rendering of them.
void convertCmyk(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *pixel = reinterpret_cast<uchar *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int k = pixel[3];
            const QRgb rgb = qRgb(k * pixel[0] / 255, k * pixel[1] / 255, k * pixel[2] / 255);
            *reinterpret_cast<QRgb *>(pixel) = rgb;
        }
    }
}

// What decoding takes beside the coefficients: libjpeg's rows of samples for every component,
// held for a few row groups with their context, and the rows decoded for the part asked for,
// which are copied once when cut down to that part.
qint64 workingBytes(const jpeg_decompress_struct &info, const PictureRequest &request)
{
    const qint64 width = (qint64(info.image_width) + 15) / 16 * 16;
    const qint64 samples = width * info.num_components * info.max_v_samp_factor * DCTSIZE * 8;
    const QSize size(int(info.image_width), int(info.image_height));
    const QRect part = request.keptPart(size);
    // Either way up; the columns also reach out to whole blocks of the largest sampling.
    const qint64 side = qMax(part.width(), part.height()) + 2 * margin;
    const qint64 columns = qMin(width, side + 2 * 16);
    const qint64 rows = qMin(qint64(size.height()), side);
    const qint64 decoded = columns * rows * 4 * 2;
    // libjpeg's tables and what the allocator rounds up to whole pages: 4 MB, which leaves the
    // charge a few MB above the most a decode was measured to take.
    return samples + decoded + 4 * 1024 * 1024;
}

// The most a header that cannot be read could have led the decoder to take.
constexpr qint64 limitBytes = libjpegMegabytes * 1024 * 1024;

qint64 costOf(Session *session)
{
    setErrorManager(session);
    if (setjmp(session->jump))
        return limitBytes;
    readHeader(session);
    const jpeg_decompress_struct &info = session->info;
    return qMin(limitBytes, bufferedCoefficientBytes(info)) + workingBytes(info, session->request);
}

} // namespace

qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request)
{
    Session session;
    session.bytes = bytes;
    session.request = request;
    const qint64 cost = costOf(&session);
    jpeg_destroy_decompress(&session.info);
    return cost;
}

DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request)
{
    Session session;
    session.bytes = bytes;
    session.request = request;
    const bool whole = run(&session);
    jpeg_destroy_decompress(&session.info);

    DecodedPicture result;
    result.size = session.shownSize;
    if (!whole) {
        result.problem = PictureProblem(session.failure, PictureProblem::Format::Jpeg,
                                        session.failureFirst, session.failureSecond);
        return result;
    }
    QImage part =
        session.decoded.copy(session.storedPart.translated(-session.decodedPart.topLeft()));
    session.decoded = QImage();
    if (session.cmyk)
        convertCmyk(part);
    result.image = session.orientation.shown(part);
    return result;
}

} // namespace JpegDecoder

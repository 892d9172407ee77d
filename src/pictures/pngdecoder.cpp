// SPDX-License-Identifier: MIT
// Decodes a PNG with libpng.
#include "pictures/pngdecoder.h"

#include "pictures/bytereader.h"
#include "pictures/canvas.h"
#include "pictures/picturelimits.h"

#include <png.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace PngDecoder {

namespace {

using Kind = PictureProblem::Kind;
constexpr auto png = PictureProblem::Format::Png;

// Everything one decode touches lives here, outside the frame that setjmp marks, so that a
// jump back from libpng skips no destructor.
struct Session
{
    png_structp reader = nullptr;
    png_infop info = nullptr;
    QByteArrayView bytes;
    qsizetype at = 0;
    PictureRequest request = PictureRequest::whole();

    Kind failure = Kind::None;
    // libpng says that a side is over the limits in a warning, then refuses the header.
    bool overLimits = false;
    // From the first row read until the rows are handed back; what libpng reads meanwhile
    // after the last row is the end of the compressed data.
    bool readingRows = false;
    int height = 0;
    qint64 readPastLastRow = 0;
    QSize size;
    QImage image;
    // Where the picture may come smaller, it is drawn reduced, row by row.
    std::optional<Canvas> reduced;
    std::vector<png_bytep> rows;
    std::vector<png_byte> scratch;
};

Session *sessionOf(png_structp reader)
{
    return static_cast<Session *>(png_get_error_ptr(reader));
}

// After the last row libpng inflates whatever compressed data is left, to its end, before it
// calls it too much: gigabytes, from a file of a few MB. A whole picture leaves only zlib's
// checksum, so a little more than what libpng reads at once is room enough.
constexpr qint64 mostReadPastLastRow = 64 * 1024;

bool pastLastRow(png_structp reader, const Session &session)
{
    return session.readingRows &&
           (png_get_current_pass_number(reader) >= 7 ||
            png_get_current_row_number(reader) >= png_uint_32(session.height));
}

struct Pass
{
    int x, y, dx, dy;
};

// Where the pixels of each of Adam7's seven passes stand.
constexpr std::array<Pass, 7> adam7{{{0, 0, 8, 8},
                                     {4, 0, 8, 8},
                                     {0, 4, 4, 8},
                                     {2, 0, 4, 4},
                                     {0, 2, 2, 4},
                                     {1, 0, 2, 2},
                                     {0, 1, 1, 2}}};

// The whole file is in memory: a read past its end means the file was cut off.
void readBytes(png_structp reader, png_bytep data, size_t length)
{
    Session *session = sessionOf(reader);
    if (pastLastRow(reader, *session)) {
        session->readPastLastRow += qint64(length);
        if (session->readPastLastRow > mostReadPastLastRow) {
            session->failure = Kind::Damaged;
            png_error(reader, "compressed data past the last row");
        }
    }
    if (length > size_t(session->bytes.size() - session->at)) {
        session->failure = Kind::Incomplete;
        png_error(reader, "cut off");
    }
    std::memcpy(data, session->bytes.data() + session->at, length);
    session->at += qsizetype(length);
}

constexpr png_uint_32 chunkName(const char (&name)[5])
{
    return png_uint_32(quint8(name[0])) << 24 | png_uint_32(quint8(name[1])) << 16 |
           png_uint_32(quint8(name[2])) << 8 | png_uint_32(quint8(name[3]));
}

void onError(png_structp reader, png_const_charp message)
{
    Session *session = sessionOf(reader);
    if (session->failure == Kind::None) {
        // The compressed data ends before the last row, or the image data before IEND, or a
        // chunk claims more than the file holds: the picture is cut short. Another chunk
        // among the image data is damage.
        const png_uint_32 chunk = png_get_io_chunk_type(reader);
        const bool cutShort = (std::strstr(message, "Not enough") &&
                               (chunk == chunkName("IDAT") || chunk == chunkName("IEND"))) ||
                              std::strstr(message, "chunk data is too large");
        session->failure = session->overLimits ? Kind::TooLarge
                           : cutShort          ? Kind::Incomplete
                                               : Kind::Damaged;
    }
    png_longjmp(reader, 1);
}

// Whether what libpng warns of, and goes on past, leaves pixels missing or wrong. A broken
// transparency chunk is dropped, and the picture would come out opaque. Of the image data, only
// data left over after the last row in a stream whose checksum held leaves every row as its
// encoder compressed it: bytes after the stream's end ("Extra compressed data"), or more
// inflated bytes than the rows take ("Too much image data", said only once the stream has
// ended). A checksum that fails, or compressed data broken after the last row, is damage.
// Anything else is said of a chunk that no pixel comes from: one skipped unread, a truecolour
// picture's suggested palette, the end chunk.
bool losesPixels(png_structp reader, const char *message)
{
    const png_uint_32 chunk = png_get_io_chunk_type(reader);
    if (chunk == chunkName("tRNS"))
        return true;
    return chunk == chunkName("IDAT") && !std::strstr(message, "Extra compressed data") &&
           !std::strstr(message, "Too much image data");
}

void onWarning(png_structp reader, png_const_charp message)
{
    Session *session = sessionOf(reader);
    if (std::strstr(message, "exceeds user limit")) {
        session->overLimits = true;
    } else if (losesPixels(reader, message)) {
        session->failure = Kind::Damaged;
        png_error(reader, message);
    }
}

// Runs libpng from the signature to IEND. Every failure jumps back here, so this frame holds
// nothing that needs destroying.
bool run(Session *session)
{
    png_structp reader = session->reader;
    png_infop info = session->info;
    if (setjmp(png_jmpbuf(reader)))
        return false;

    png_set_read_fn(reader, session, readBytes);
    png_set_user_limits(reader, PictureLimits::maximumSide, PictureLimits::maximumSide);
    // Only PLTE and tRNS are kept besides the image data, and both are small; but libpng holds
    // every chunk it skips to this limit too, and a photo's Exif or profile may be large. No
    // chunk can be longer than the file.
    png_set_chunk_malloc_max(reader, png_alloc_size_t(session->bytes.size()));
    png_set_chunk_cache_max(reader, 1);
    png_set_keep_unknown_chunks(reader, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // A benign error comes as a warning, which onWarning judges.
    png_set_benign_errors(reader, 1);

    png_read_info(reader, info);
    const int width = int(png_get_image_width(reader, info));
    const int height = int(png_get_image_height(reader, info));
    const int colourType = png_get_color_type(reader, info);
    const bool alpha =
        (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(reader, info, PNG_INFO_tRNS);

    // Every kind comes out as QImage's 32-bit pixels, in the byte order of this machine.
    png_set_expand(reader);
    png_set_strip_16(reader);
    png_set_gray_to_rgb(reader);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(reader);
        if (!alpha)
            png_set_filler(reader, 0xFF, PNG_FILLER_AFTER);
    } else if (alpha) {
        png_set_swap_alpha(reader);
    } else {
        png_set_filler(reader, 0xFF, PNG_FILLER_BEFORE);
    }
    const QSize size(width, height);
    const QRect part = session->request.keptPart(size);
    const int factor = session->request.reductionFor(size);
    // The whole picture at its own size is libpng's to put together, interlaced or not; a part
    // or a reduction is drawn from the rows as they come, pass by pass, so the whole picture is
    // never held.
    const bool whole = part.size() == size && factor == 1;
    const bool interlaced = png_get_interlace_type(reader, info) != PNG_INTERLACE_NONE;
    if (whole)
        png_set_interlace_handling(reader);
    png_read_update_info(reader, info);
    if (png_get_rowbytes(reader, info) != size_t(width) * 4)
        png_error(reader, "unexpected row length");

    session->height = height;
    session->readingRows = true;
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (whole) {
        session->image = QImage(size, format);
        if (session->image.isNull()) {
            session->failure = Kind::TooMuchMemory;
            png_error(reader, "no memory for the picture");
        }
        session->rows.resize(size_t(height));
        for (int y = 0; y < height; ++y)
            session->rows[size_t(y)] = session->image.scanLine(y);
        png_read_image(reader, session->rows.data());
    } else {
        if (factor > 1)
            session->reduced.emplace(size, factor, format);
        else
            session->image = QImage(part.size(), format);
        session->scratch.resize(size_t(width) * 4);
        const auto *row = reinterpret_cast<const QRgb *>(session->scratch.data());
        for (const Pass &pass : interlaced ? adam7 : std::array<Pass, 7>{{{0, 0, 1, 1}}}) {
            if (pass.dx == 0)
                break;
            const int columns = (width - pass.x + pass.dx - 1) / pass.dx;
            const int rows = (height - pass.y + pass.dy - 1) / pass.dy;
            if (columns <= 0 || rows <= 0)
                continue;
            // The pass's first column at or right of the part's left edge.
            const int first = (qMax(0, part.left() - pass.x) + pass.dx - 1) / pass.dx;
            for (int y = pass.y; y < height; y += pass.dy) {
                png_read_row(reader, session->scratch.data(), nullptr);
                if (factor > 1) {
                    for (int i = 0, x = pass.x; i < columns; ++i, x += pass.dx)
                        session->reduced->put(x, y, row[i]);
                    continue;
                }
                if (y < part.top() || y > part.bottom())
                    continue;
                auto *line = reinterpret_cast<QRgb *>(session->image.scanLine(y - part.top()));
                for (int i = first, x = pass.x + first * pass.dx; i < columns && x <= part.right();
                     ++i, x += pass.dx)
                    line[x - part.left()] = row[i];
            }
        }
        if (factor > 1)
            session->image = session->reduced->picture();
    }
    session->readingRows = false;
    png_read_end(reader, nullptr);
    return true;
}

// libpng's and zlib's state, the compressed data read at once, and the allocator's rounding.
constexpr qint64 workingBytes = 2 * 1024 * 1024;

} // namespace

qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request)
{
    ByteReader header(bytes, ByteReader::Order::BigEndian);
    header.seek(16);
    const qint64 width = header.u32();
    const qint64 height = header.u32();
    // libpng refuses a header it cannot read, or a size over the limits, before it allocates.
    if (header.ranOut() || width == 0 || height == 0 || width > PictureLimits::maximumSide ||
        height > PictureLimits::maximumSide)
        return workingBytes;
    const QSize size{int(width), int(height)};
    const QRect part = request.keptPart(size);
    const int factor = request.reductionFor(size);
    // Two rows of libpng's widest pixels, 16-bit RGBA, and one of the pixels handed over.
    const qint64 rows = width * 8 * 2 + width * 4;
    if (factor > 1)
        return Canvas::peakBytes(size, factor) + rows + workingBytes;
    const qint64 kept = qint64(part.width()) * part.height() * 4;
    // The whole picture is read through a pointer to each of its rows.
    const qint64 rowPointers = part.size() == size ? height * qint64(sizeof(png_bytep)) : 0;
    return kept + rowPointers + rows + workingBytes;
}

DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request)
{
    Session session;
    session.bytes = bytes;
    session.request = request;
    session.reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    if (session.reader)
        session.info = png_create_info_struct(session.reader);
    if (!session.info) {
        png_destroy_read_struct(&session.reader, nullptr, nullptr);
        return refused({Kind::TooMuchMemory, png, 1});
    }
    const bool whole = run(&session);
    // Zero until libpng has taken the header.
    if (png_get_image_width(session.reader, session.info) > 0)
        session.size = QSize(int(png_get_image_width(session.reader, session.info)),
                             int(png_get_image_height(session.reader, session.info)));
    png_destroy_read_struct(&session.reader, &session.info, nullptr);
    if (!whole) {
        if (session.failure == Kind::TooMuchMemory)
            return refused({Kind::TooMuchMemory, png,
                            PictureLimits::megabytes(qint64(session.size.width()) *
                                                     session.size.height() * 4)},
                           session.size);
        if (session.failure != Kind::TooLarge)
            return refused({session.failure, png}, session.size);
        // libpng refuses a size over the limits before it says the size; the header does.
        ByteReader header(bytes, ByteReader::Order::BigEndian);
        header.seek(16);
        const qint64 width = header.u32();
        return refused({Kind::TooLarge, png, width, header.u32()});
    }
    return {session.image, session.reduced ? session.reduced->size() : session.size, {}};
}

} // namespace PngDecoder

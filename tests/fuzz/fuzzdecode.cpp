// SPDX-License-Identifier: MIT
// The picture reader's entry point for libFuzzer: any bytes, read as the game and as
// tavrin-tiles read a file. A crash, a sanitizer report, a run over the time or memory given to
// one input, two readings that disagree on the verdict, or a GIF or a BMP whose decoding does
// more work than its bytes (and a BMP's pixels) allow is a finding.
#include "pictures/bmpdecoder.h"
#include "pictures/gifdecoder.h"
#include "pictures/picturereader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedPicture centre =
        PictureReader::decode(bytes, PictureRequest::centre(PictureReader::keptSide));
    const DecodedPicture square = PictureReader::decode(bytes, PictureRequest::square(280));
    // tavrin-tiles reads a JPEG reduced, so it takes sides that the game refuses.
    const bool largerThanTheGameTakes =
        centre.problem.kind() == PictureProblem::Kind::TooLarge &&
        PictureReader::formatOf(bytes) == PictureProblem::Format::Jpeg;
    if (centre.problem.kind() != square.problem.kind() && !largerThanTheGameTakes)
        std::abort();
    if (centre.problem.isNone() && (centre.image.isNull() || square.image.isNull()))
        std::abort();
    if (square.problem.isNone() && square.image.isNull())
        std::abort();
    // A small input shows here what only a large one would show in time.
    if (PictureReader::formatOf(bytes) == PictureProblem::Format::Gif) {
        GifDecoder::Work work;
        GifDecoder::decode(bytes, PictureRequest::whole(), &work);
        if (work.steps > 10 * qint64(size) + 4096)
            std::abort();
    }
    if (PictureReader::formatOf(bytes) == PictureProblem::Format::Bmp) {
        BmpDecoder::Work work;
        BmpDecoder::decode(bytes, PictureRequest::whole(), &work);
        const QSize claimed = BmpDecoder::claimedSize(bytes);
        if (work.steps > qint64(size) / 2 + qint64(claimed.width()) * claimed.height())
            std::abort();
    }
    return 0;
}

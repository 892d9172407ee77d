// SPDX-License-Identifier: MIT
// What the picture reader takes at most from one file, so that no file can cost more than about
// a second of work and 100 MB of memory, whatever its bytes claim.
#pragma once

#include <QtGlobal>

namespace PictureLimits {

// The largest width or height accepted.
inline constexpr int maximumSide = 4096;
// The largest width or height of a JPEG read reduced, which costs what its rows at an eighth of
// its size cost: libjpeg's own limit, a little under the 65,535 that JPEG's header can say.
inline constexpr int maximumReducedJpegSide = 65500;
// The most pixels, in millions, of a JPEG read reduced. libjpeg decodes every block however
// small the picture comes out, some 30 ns a block even for a block of two bits, so it is the
// blocks that cost: 256 million pixels in CMYK or 4:4:4 are 16 million blocks, about half a
// second; a phone's 200-megapixel photo fits, a 65,500-pixel square would take seconds.
inline constexpr qint64 maximumReducedJpegMegapixels = 256;
// The largest file accepted, many times what a tile picture needs; it is read whole.
inline constexpr qint64 maximumFileSize = 32 * 1024 * 1024;
// The most memory, in MB of 1024 x 1024 bytes, that a decoder may take for one picture beside
// the file's bytes: a progressive 4096 x 4096 JPEG in 4:2:0 sampling needs 48 MB, in 4:2:2
// 64 MB; any 4096 x 4096 picture decoded takes 64 MB.
inline constexpr qint64 maximumDecodeMegabytes = 64;
// The most scans a JPEG may come in: encoders write about ten, and each scan of a large
// progressive picture walks the whole picture again.
inline constexpr int maximumScans = 100;

// The largest width or height of an arithmetic-coded JPEG: its decoding costs some five times
// Huffman's: 1536 x 1536 pixels of noise in 4:4:4 take half a second, 4096 x 4096 some three.
inline constexpr int maximumArithmeticSide = 1536;

// Pixels in whole millions, rounded up, as megabytes() rounds.
constexpr qint64 megapixels(qint64 pixels)
{
    return (pixels + 1000000 - 1) / 1000000;
}

// Bytes in whole MB, rounded up: what is compared against the limit is what a message shows.
constexpr qint64 megabytes(qint64 bytes)
{
    return (bytes + 1024 * 1024 - 1) / (1024 * 1024);
}

} // namespace PictureLimits

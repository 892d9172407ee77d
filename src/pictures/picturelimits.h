// What the picture reader takes at most from one file, so that no file can cost more than about
// a second of work and 100 MB of memory, whatever its bytes claim.
#pragma once

#include <QtGlobal>

namespace PictureLimits {

// The largest width or height accepted.
inline constexpr int maximumSide = 4096;
// The largest file accepted, many times what a tile picture needs; it is read whole.
inline constexpr qint64 maximumFileSize = 32 * 1024 * 1024;
// The most memory a decoder may take for one picture beside the file's bytes: a progressive
// 4096 x 4096 JPEG in the usual 4:2:0 sampling needs 48 MB, a 4096 x 4096 PNG with alpha 64 MB.
inline constexpr qint64 maximumDecodeMemory = 64 * 1024 * 1024;
// The most scans a JPEG may come in: encoders write about ten, and each scan of a large
// progressive picture walks the whole picture again.
inline constexpr int maximumScans = 100;

} // namespace PictureLimits

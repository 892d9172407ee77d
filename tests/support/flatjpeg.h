// SPDX-License-Identifier: MIT
// A baseline JPEG of any size that libjpeg takes, one grey or colour all over, in two bits a
// block: what no encoder writes, and what costs a decoder the most work for each byte.
#pragma once

#include <QByteArray>
#include <QSize>

namespace FlatJpeg {

// Every block holds its DC difference of 0 and its end of block, each coded in one bit by
// tables of a single code; 1 component is grey, 3 are YCbCr in 4:2:0, 4 are CMYK, each at
// full size: the most blocks a pixel can cost.
QByteArray write(QSize size, int components);

} // namespace FlatJpeg

// SPDX-License-Identifier: MIT
// How a shuffle draws the cell of one move attempt.
#include "game/draw.h"

#include <cmath>

qint16 drawnCell(double r, qint16 n)
{
    Q_ASSERT(r >= 0.0 && r < 1.0);
    Q_ASSERT(n > 0);
    // m is 0 to 99 and q at most 2^30, so each step stays inside 32 bits.
    const qint32 m = qint32(std::floor(r * 100.0));
    const qint32 q = qint32(std::pow(double(n), 2.0));
    return qint16(m % q);
}

// SPDX-License-Identifier: MIT
// The rule that turns a cell index into its row and column.
#include "game/place.h"

#include "platform/arithmetic.h"

#include <cmath>

Place placeOf(qint16 index, qint16 n)
{
    Q_ASSERT(n > 0);
    // With n at least 1 the quotient and the remainder fit in 16 bits; only the sum can overflow.
    const qint16 shifted = Arithmetic::checkedAdd(index, n);
    const int row = int(std::floor(double(shifted) / double(n))) - 1;
    return {qint16(row), qint16(shifted % n)};
}

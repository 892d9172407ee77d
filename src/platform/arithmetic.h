// SPDX-License-Identifier: MIT
// Integer arithmetic that raises a RuntimeError instead of overflowing, where a sum can leave its
// range; the rest of the game's arithmetic stays far inside its types and is written plainly.
#pragma once

#include <QtGlobal>

#include <limits>

namespace Arithmetic {

[[noreturn]] void raiseOverflow();

// a + b, or a RuntimeError when the sum lies outside T's range.
template <typename T>
T checkedAdd(T a, T b)
{
    static_assert(sizeof(T) < sizeof(qint64), "the sum is worked out in 64 bits");
    const qint64 sum = qint64(a) + qint64(b);
    if (sum < std::numeric_limits<T>::min() || sum > std::numeric_limits<T>::max())
        raiseOverflow();
    return static_cast<T>(sum);
}

} // namespace Arithmetic

// Integer arithmetic that raises a RuntimeError instead of overflowing, dividing by zero or
// silently dropping a fraction.
#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace Arithmetic {

[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseDivisionByZero();

// The value as a T, or a RuntimeError when it lies outside T's range.
template <typename T>
T narrowed(qint64 value)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        raiseOverflow();
    return static_cast<T>(value);
}

template <typename T>
T checkedAdd(T a, T b)
{
    return narrowed<T>(qint64(a) + qint64(b));
}

template <typename T>
T checkedSub(T a, T b)
{
    return narrowed<T>(qint64(a) - qint64(b));
}

template <typename T>
T checkedMul(T a, T b)
{
    return narrowed<T>(qint64(a) * qint64(b));
}

// The remainder of integer division; it takes the sign of a, as C++'s % does.
template <typename T>
T checkedMod(T a, T b)
{
    if (b == 0)
        raiseDivisionByZero();
    return narrowed<T>(qint64(a) % qint64(b));
}

// A floating-point division that refuses a zero divisor instead of giving an infinity.
double checkedDivide(double dividend, double divisor);

// A double that holds a whole number, as a T. Callers pass whole numbers only; a value out of
// range, or no number at all, is a RuntimeError.
template <typename T>
T toInteger(double value)
{
    Q_ASSERT(!std::isfinite(value) || value == std::floor(value));
    if (!std::isfinite(value) || value < double(std::numeric_limits<T>::min()) ||
        value > double(std::numeric_limits<T>::max()))
        raiseOverflow();
    return static_cast<T>(value);
}

} // namespace Arithmetic

// Checked integer arithmetic: the errors it raises.
#include "platform/arithmetic.h"

#include "platform/runtimeerror.h"

#include <QCoreApplication>

namespace Arithmetic {

void raiseOverflow()
{
    throw RuntimeError(QCoreApplication::translate(
        "Arithmetic", "Overflow: un calcolo ha superato i limiti dei numeri interi."));
}

void raiseDivisionByZero()
{
    throw RuntimeError(QCoreApplication::translate("Arithmetic", "Divisione per zero."));
}

double checkedDivide(double dividend, double divisor)
{
    if (divisor == 0.0)
        raiseDivisionByZero();
    return dividend / divisor;
}

} // namespace Arithmetic

// SPDX-License-Identifier: MIT
// Checked integer arithmetic: the error it raises.
#include "platform/arithmetic.h"

#include "platform/runtimeerror.h"

#include <QCoreApplication>

namespace Arithmetic {

void raiseOverflow()
{
    throw RuntimeError(QCoreApplication::translate(
        "Arithmetic", "Overflow: un calcolo ha superato i limiti dei numeri interi."));
}

} // namespace Arithmetic

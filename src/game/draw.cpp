// How a shuffle draws the cell of one move attempt.
#include "game/draw.h"

#include "platform/arithmetic.h"

#include <cmath>

using namespace Arithmetic;

qint16 drawnCell(double r, qint16 n)
{
    const qint32 m = toInteger<qint32>(std::floor(r * 100.0));
    const qint32 cells = toInteger<qint32>(std::pow(double(n), 2.0));
    return narrowed<qint16>(checkedMod(m, cells));
}

// A cell of the board named by its row and column, and the rule that turns a cell index into one.
#pragma once

#include <QtGlobal>

struct Place
{
    qint16 row;
    qint16 column;
};

// The row floor((index + n) / n) - 1 and the column (index + n) mod n, the remainder taking the
// sign of index + n: for the indices 0 to 15 on the 4 × 4 board, index div 4 and index mod 4.
// The side n is positive; an index + n beyond 16 bits is a RuntimeError.
Place placeOf(qint16 index, qint16 n);

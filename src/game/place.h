// SPDX-License-Identifier: MIT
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

// Whether one cell lies directly above, below, left or right of the other. Rows and columns are
// compared, never indices: the end of one row is no neighbour of the start of the next.
constexpr bool areNeighbours(Place a, Place b)
{
    const bool sameColumn = a.column == b.column;
    const bool sameRow = a.row == b.row;
    return (sameColumn && (a.row == b.row - 1 || a.row == b.row + 1)) ||
           (sameRow && (a.column == b.column - 1 || a.column == b.column + 1));
}

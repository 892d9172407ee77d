// SPDX-License-Identifier: MIT
// How a shuffle draws the cell of one move attempt from a random value.
#pragma once

#include <QtGlobal>

// The cell index floor(r × 100) mod n², for 0 <= r < 1. On a 4 × 4 board the cells 0 to 3 come
// up with probability 7/100 each and the others 6/100: a player's shuffle has always drawn so.
qint16 drawnCell(double r, qint16 n);

// SPDX-License-Identifier: MIT
// The one way a test reaches inside the rules: it puts the move count next to its limit, where no
// test could play its way in the time it has.
#pragma once

#include "game/game.h"

class GameTestAccess
{
public:
    static void setMoveCount(Game &game, qint32 count) { game.MoveCount = count; }
};

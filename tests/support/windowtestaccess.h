// SPDX-License-Identifier: MIT
// The one way a window test reaches the rules behind the window: a count next to its limit is
// set on the window's own game, where no test could play its way in the time it has.
#pragma once

#include "ui/tavrin.h"

class WindowTestAccess
{
public:
    static Game &game(Tavrin &window) { return *window.m_game; }
};

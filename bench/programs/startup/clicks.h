// SPDX-License-Identifier: MIT
// A click's latency: from a click on a tile beside the gap to the tile drawn in the gap, as the
// X server's DAMAGE reports and the screen's pixels show it.
#pragma once

#include "subject.h"

#include <string>
#include <vector>

// Starts Tavrin, clicks its tiles until one moves, then moves that tile back and forth, timing
// each of the clicks; fewer times if a move is ever not seen.
std::vector<double> measureClicks(const Subject &tavrin, const std::string &display, int clicks);

// SPDX-License-Identifier: MIT
// Instructions from exec to the first paint, counted by callgrind.
#pragma once

#include "subject.h"

#include <string>

// Runs the subject once under callgrind on the display and adds its counts, to the first paint
// and until idle, to its figures.
void measureInstructions(Subject &subject, const std::string &display);

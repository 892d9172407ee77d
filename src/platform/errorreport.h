// SPDX-License-Identifier: MIT
// The run-time error report: what the player sees when the program has to end.
#pragma once

#include <QString>

class RuntimeError;

namespace ErrorReport {

QString text(const RuntimeError &error);

// Writes the report to standard error as a terminal line, and shows it in a modal box.
void show(const RuntimeError &error);

} // namespace ErrorReport

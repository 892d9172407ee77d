// SPDX-License-Identifier: MIT
// tavrin-photo's rule for what Explorer or the Start menu passes it: one photo, or none for the
// dialog, played as tavrin-tiles --play plays it.
#pragma once

#include <QStringList>

class PlayCommand;

namespace PhotoProgram {

// Plays the one photo given, or the one chosen in the dialog when none is, and returns the play's
// status; more than one photo, which only a command line written by hand passes, is refused in a
// box with status 2, and nothing is played.
int run(const QStringList &photos, const PlayCommand &play);

} // namespace PhotoProgram

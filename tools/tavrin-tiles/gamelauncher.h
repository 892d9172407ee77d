// SPDX-License-Identifier: MIT
// Finds the game that tavrin-tiles belongs to and starts it in a set's folder.
#pragma once

#include <QString>

namespace GameLauncher {

// The game beside the program in the folder given, where both are installed, or else the game of
// the build tree the program was built in; the place beside it when neither is there.
QString locate(const QString &programFolder);

// Starts the game in the folder, where it reads its pictures, and returns without waiting for it.
// The reason when it cannot start, or the empty text.
QString start(const QString &game, const QString &folder);

} // namespace GameLauncher

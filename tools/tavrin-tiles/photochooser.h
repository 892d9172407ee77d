// SPDX-License-Identifier: MIT
// The file dialog in which the player chooses the photo to play with.
#pragma once

#include <QString>

namespace PhotoChooser {

// The folder the dialog opens in: the player's Pictures folder, or the home folder without one.
QString startFolder();

// The photo the player chooses in a dialog that shows pictures and folders only; the empty text
// when the player closes it without choosing.
QString choose();

} // namespace PhotoChooser

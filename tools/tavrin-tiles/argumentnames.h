// SPDX-License-Identifier: MIT
// The names on tavrin-tiles' command line, which must be UTF-8 to be the names the player gave.
#pragma once

#include <QString>

namespace ArgumentNames {

// The refusal of the first argument that is not UTF-8, in the program's words, or the empty text.
// Qt takes every name as UTF-8 text: a name of other bytes would come back as another name, and
// the set would be written to a folder the player never named, or the photo looked for in a
// file that does not exist. Windows gives the names as UTF-16, which Qt takes whole.
QString notUtf8(int argc, char *argv[]);

} // namespace ArgumentNames

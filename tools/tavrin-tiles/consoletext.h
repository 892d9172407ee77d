// SPDX-License-Identifier: MIT
// Writing tavrin-tiles' messages so that the player reads them in any terminal or console.
#pragma once

#include <QString>

#include <cstdio>

namespace ConsoleText {

// Writes the text to the stream: to a Windows console in UTF-16, which it shows whatever its code
// page, and anywhere else (a terminal, a file, a pipe) in UTF-8. False when it could not.
bool write(std::FILE *stream, const QString &text);

} // namespace ConsoleText

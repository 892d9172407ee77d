// SPDX-License-Identifier: MIT
// Conversions between text and numbers, with the exact rules the game relies on.
#pragma once

#include <QString>

namespace Text {

// The decimal number that the text begins with (after any blanks, with an optional sign and
// fraction); 0 when it begins with none, as the empty text does.
double numericValue(QStringView text);

// Digits only, with a minus sign for negative values: no blank, no plus sign, no leading zeros.
QString decimalText(qint64 value);

// The first character, or the empty text for the empty text.
QString firstCharacter(const QString &text);

// A name from the file system, ready to stand inside a message: in quotes, isolated from the
// text around it so that no direction mark in it can turn the message around, and with every
// control character and direction mark written out as its code, such as <U+202E>.
QString quotedName(const QString &name);

// A path as quotedName() shows a name, written with the system's own separators, as a player
// types and reads it: backslashes on Windows.
QString quotedPath(const QString &path);

// A message as a terminal line: without the isolates that quotedName() puts around names. A
// terminal lays out no direction, so they would do nothing there but ride along in a copied path;
// a name's own direction marks are already written out as codes.
QString terminalLine(const QString &message);

} // namespace Text

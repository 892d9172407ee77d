// Sizing text to a fixed layout: the largest size of a font's family at which a text fits a room.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace FontFit {

// Below this a text of words no longer reads.
constexpr int legiblePixelSize = 6;

// The font as it is when the text already fits; otherwise the same family at the largest pixel
// size that fits, never below smallestPixelSize.
QFont largestFitting(const QFont &font, const QString &text, QSize room,
                     int smallestPixelSize = legiblePixelSize);

} // namespace FontFit

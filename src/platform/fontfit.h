// SPDX-License-Identifier: MIT
// Sizing text to a fixed layout: the largest size of a font's family at which a text fits a room,
// for every control that must show its text whole.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QSize>
#include <QString>

#include <optional>

namespace FontFit {

// Below this a text of words no longer reads.
constexpr int legiblePixelSize = 6;

struct Fitted
{
    QFont font;
    // Set when the text had to shrink and is one plain run of the font's own glyphs: its glyphs at
    // the fitted size, from a copy of the font's engine, placed from the baseline's start. Drawn
    // as they are, they show what the fitted font shows without its font-database match.
    std::optional<QGlyphRun> run;
};

// The font as it is when the text already fits; otherwise the same family at the largest pixel
// size that fits, never below smallestPixelSize.
Fitted largestFitting(const QFont &font, const QString &text, QSize room,
                      int smallestPixelSize = legiblePixelSize);

} // namespace FontFit

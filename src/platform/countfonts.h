// SPDX-License-Identifier: MIT
// The fonts a count is shown in within a fixed room: one for each number of digits, found once.
#pragma once

#include <QFont>
#include <QHash>
#include <QSize>

class CountFonts
{
public:
    // No count is shown larger than font.
    CountFonts(const QFont &font, QSize room);

    // The largest size of the font, up to its own, at which every count of that many digits fits
    // the room whole, however small that has to be.
    QFont forDigits(int digits);

private:
    QFont m_font;
    QSize m_room;
    QHash<int, QFont> m_fitted;
};

// SPDX-License-Identifier: MIT
// What the rules show the player besides the board: the move count and a modal message.
#pragma once

#include <QString>

class GameDisplay
{
public:
    virtual ~GameDisplay() = default;

    virtual void showMoveCount(const QString &text) = 0;
    // Returns only when the player has closed the message.
    virtual void showMessage(const QString &text) = 0;
};

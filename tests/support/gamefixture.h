// SPDX-License-Identifier: MIT
// A game on plain cells, set up in a chosen arrangement and in play, with nothing shuffled.
#pragma once

#include "board.h"
#include "game/game.h"
#include "plaincell.h"
#include "recordingdisplay.h"
#include "sequencerandom.h"

#include <array>
#include <memory>

class GameFixture
{
public:
    explicit GameFixture(const QString &board = Board::solved);

    QString board() const;
    // Empty when every label carries its own picture and no picture was copied.
    QString mismatchedPicture() const;

    std::array<PlainCell, Game::cellCount> cells;
    RecordingDisplay display;
    SequenceRandom random;
    std::unique_ptr<Game> game;
};

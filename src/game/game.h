// SPDX-License-Identifier: MIT
// The rules of the game: the board's cells reached by row and column, moving a tile into the
// gap, counting moves, recognising the solved board, and shuffling for a new game.
#pragma once

#include "game/place.h"

#include <QCoreApplication>
#include <QString>

#include <array>

class Cell;
class GameDisplay;
class RandomSource;

class Game
{
    Q_DECLARE_TR_FUNCTIONS(Game)

public:
    static constexpr qint16 side = 4;
    static constexpr int cellCount = side * side;
    static constexpr qint16 shuffleAttempts = 1001;

    // The cells in row-major order, cells[4 × row + column]; they must outlive the game.
    Game(const std::array<Cell *, cellCount> &cells, GameDisplay &display, RandomSource &random);

    // Run once the pictures are in place: fixes the board's format and starts the first game.
    void startUp();
    // Ends the running game and starts a new one on the board's format.
    void restart();

    // Slides the tile in the cell at index into the gap when the two are neighbours; while in
    // play, counts the move and tells the player when it solved the board. An index off the
    // board, or a side other than 4, is a RuntimeError before anything changes.
    void MoveTile(qint16 index, qint16 n);
    void MoveTile(qint16 index) { MoveTile(index, side); }
    // Sets the count to 0 and shuffles the board, from its present arrangement, by random moves.
    // A side other than 4 is a RuntimeError.
    void NewGame(qint16 n);

    // The cell at row and column, both 0 to 3; a RuntimeError outside the board. Inline: a new
    // game's shuffle reaches a cell some eighteen thousand times.
    Cell &cellAt(qint16 row, qint16 column) const
    {
        if (row < 0 || row >= side || column < 0 || column >= side) [[unlikely]]
            refuseOffBoard(row, column);
        Cell *cell = Grid[row][column];
        Q_ASSERT_X(cell, "Game::cellAt", "the board is reached only after NewGame has bound it");
        return *cell;
    }

    qint32 moveCount() const { return MoveCount; }
    bool isInPlay() const { return InPlay; }
    const QString &boardFormat() const { return BoardFormat; }

private:
    // Lets a test put the count next to its limit, which no test could play its way to in time.
    friend class GameTestAccess;

    // The board exists in one size only; any other side would reach past its cells. Inline, so
    // that what follows is compiled for the one side.
    static void refuseOtherSides(qint16 n)
    {
        if (n != side) [[unlikely]]
            refuseSide(n);
    }
    [[noreturn]] static void refuseSide(qint16 n);
    [[noreturn]] static void refuseOffBoard(qint16 row, qint16 column);
    Cell &cellAt(Place place) const { return cellAt(place.row, place.column); }
    void shuffle(qint16 n);
    void countMove(qint16 n, Place formerGap);
    bool isSolved(qint16 n) const;

    std::array<Cell *, cellCount> m_cells;
    GameDisplay &m_display;
    RandomSource &m_random;

    std::array<std::array<Cell *, side>, side> Grid{};
    // Counted in 32 bits: a long game must not end the program when it passes 32767 moves.
    qint32 MoveCount = 0;
    bool InPlay = false;
    QString BoardFormat;
};

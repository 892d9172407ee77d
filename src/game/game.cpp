// The rules of the game.
#include "game/game.h"

#include "game/cell.h"
#include "game/draw.h"
#include "game/gamedisplay.h"
#include "platform/arithmetic.h"
#include "platform/randomsource.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QCoreApplication>

#include <cmath>

using namespace Arithmetic;

Game::Game(const std::array<Cell *, cellCount> &b, GameDisplay &display, RandomSource &random)
    : b(b)
    , m_display(display)
    , m_random(random)
{}

void Game::startUp()
{
    BoardFormat = QStringLiteral("4x4");
    NewGame(side);
}

void Game::restart()
{
    NewGame(toInteger<qint16>(Text::numericValue(Text::firstCharacter(BoardFormat))));
}

Cell &Game::cellAt(qint16 row, qint16 column) const
{
    if (row < 0 || row >= side || column < 0 || column >= side)
        throw RuntimeError(QCoreApplication::translate("Game", "Casella fuori dal tabellone: "
                                                               "riga %1, colonna %2.")
                               .arg(row)
                               .arg(column));
    Cell *cell = Grid[row][column];
    Q_ASSERT_X(cell, "Game::cellAt", "the board is reached only after NewGame has bound it");
    return *cell;
}

Game::Place Game::placeOf(qint16 index, qint16 n)
{
    const qint16 shifted = checkedAdd(index, n);
    const qint16 row =
        checkedSub(toInteger<qint16>(std::floor(checkedDivide(shifted, n))), qint16(1));
    return {row, checkedMod(shifted, n)};
}

void Game::MoveTile(qint16 index, qint16 n)
{
    const Place clicked = placeOf(index, n);

    // Every cell is looked at; the gap is wherever the empty label is.
    Place gap{0, 0};
    const qint16 last = checkedSub(n, qint16(1));
    for (qint16 i = 0; i <= last; ++i) {
        for (qint16 j = 0; j <= last; ++j) {
            if (cellAt(i, j).label().isEmpty())
                gap = {i, j};
        }
    }

    Cell &tile = cellAt(clicked);
    Cell &hole = cellAt(gap);
    if (tile.label() != hole.label()) {
        const qint16 one = 1;
        const bool above = clicked.row == checkedSub(gap.row, one) && clicked.column == gap.column;
        const bool below = clicked.row == checkedAdd(gap.row, one) && clicked.column == gap.column;
        const bool left = clicked.column == checkedSub(gap.column, one) && clicked.row == gap.row;
        const bool right = clicked.column == checkedAdd(gap.column, one) && clicked.row == gap.row;
        if (above || below || left || right) {
            const QString heldLabel = tile.label();
            tile.setLabel(QString());
            hole.setLabel(heldLabel);
            const QPixmap heldPicture = hole.picture();
            hole.setPicture(tile.picture());
            tile.setPicture(heldPicture);
        }
    }

    countMove(n, gap);
}

void Game::countMove(qint16 n, Place formerGap)
{
    if (!InPlay)
        return;
    // The gap's former cell holds a label only when a tile has just moved into it.
    if (cellAt(formerGap).label().isEmpty())
        return;

    MoveCount = checkedAdd(MoveCount, qint32(1));
    m_display.showMoveCount(Text::decimalText(MoveCount));

    if (isSolved(n))
        m_display.showMessage(QStringLiteral("   Fine gioco "));
}

bool Game::isSolved(qint16 n) const
{
    const qint16 cells = checkedMul(n, n);
    const qint16 lastPosition = checkedSub(cells, qint16(3));
    qint16 ascending = 0;
    for (qint16 k = 0; k <= lastPosition; ++k) {
        const double here = Text::numericValue(cellAt(placeOf(k, n)).label());
        const double next =
            Text::numericValue(cellAt(placeOf(checkedAdd(k, qint16(1)), n)).label());
        if (next > here)
            ascending = checkedAdd(ascending, qint16(1));
    }
    const qint16 corner = checkedSub(n, qint16(1));
    return ascending == checkedSub(cells, qint16(2)) && cellAt(corner, corner).label().isEmpty();
}

void Game::NewGame(qint16 n)
{
    // The board exists in one size only; any other side would leave cells unbound.
    if (n != side)
        throw RuntimeError(
            QCoreApplication::translate("Game", "Tabellone %1 × %1 non previsto.").arg(n));

    const qint16 last = checkedSub(n, qint16(1));
    for (qint16 i = 0; i <= last; ++i) {
        for (qint16 j = 0; j <= last; ++j)
            Grid[i][j] = b[checkedAdd(checkedMul(n, i), j)];
    }

    MoveCount = 0;
    m_display.showMoveCount(Text::decimalText(MoveCount));

    m_random.reseedFromClock();
    InPlay = false;
    for (qint16 k = 0; k < shuffleAttempts; ++k)
        MoveTile(drawnCell(m_random.next(), n), n);
    InPlay = true;
}

// The rules of the game.
#include "game/game.h"

#include "game/cell.h"
#include "game/draw.h"
#include "game/gamedisplay.h"
#include "platform/arithmetic.h"
#include "platform/randomsource.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

Game::Game(const std::array<Cell *, cellCount> &cells, GameDisplay &display, RandomSource &random)
    : m_cells(cells)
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
    // One character reads as a whole number from 0 to 9.
    NewGame(qint16(Text::numericValue(Text::firstCharacter(BoardFormat))));
}

void Game::refuseSide(qint16 n)
{
    throw RuntimeError(tr("Tabellone %1 × %1 non previsto.").arg(n));
}

void Game::refuseOffBoard(qint16 row, qint16 column)
{
    throw RuntimeError(
        tr("Casella fuori dal tabellone: riga %1, colonna %2.").arg(row).arg(column));
}

void Game::MoveTile(qint16 index, qint16 n)
{
    refuseOtherSides(n);
    const Place clicked = placeOf(index, n);
    Cell &tile = cellAt(clicked);

    // Every cell is looked at; the gap is wherever the empty label is.
    Place gap{0, 0};
    for (qint16 i = 0; i < n; ++i) {
        for (qint16 j = 0; j < n; ++j) {
            if (cellAt(i, j).label().isEmpty())
                gap = {i, j};
        }
    }

    Cell &hole = cellAt(gap);
    if (tile.label() != hole.label()) {
        // Rows and columns are compared, never indices: the end of one row is no neighbour of
        // the start of the next.
        const bool above = clicked.row == gap.row - 1 && clicked.column == gap.column;
        const bool below = clicked.row == gap.row + 1 && clicked.column == gap.column;
        const bool left = clicked.column == gap.column - 1 && clicked.row == gap.row;
        const bool right = clicked.column == gap.column + 1 && clicked.row == gap.row;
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

    MoveCount = Arithmetic::checkedAdd(MoveCount, qint32(1));
    m_display.showMoveCount(Text::decimalText(MoveCount));

    if (isSolved(n))
        m_display.showMessage(tr("   Fine gioco "));
}

bool Game::isSolved(qint16 n) const
{
    // Fourteen ascending pairs among positions 0 to 14, and the gap in the corner, leave only the
    // solved order.
    const int cells = n * n;
    int ascending = 0;
    for (qint16 k = 0; k <= cells - 3; ++k) {
        const double here = Text::numericValue(cellAt(placeOf(k, n)).label());
        const double next = Text::numericValue(cellAt(placeOf(qint16(k + 1), n)).label());
        if (next > here)
            ++ascending;
    }
    const qint16 corner = qint16(n - 1);
    return ascending == cells - 2 && cellAt(corner, corner).label().isEmpty();
}

void Game::NewGame(qint16 n)
{
    refuseOtherSides(n);

    for (qint16 i = 0; i < n; ++i) {
        for (qint16 j = 0; j < n; ++j)
            Grid[i][j] = m_cells[n * i + j];
    }

    MoveCount = 0;
    m_display.showMoveCount(Text::decimalText(MoveCount));

    m_random.reseedFromClock();
    InPlay = false;
    for (int k = 0; k < shuffleAttempts; ++k)
        MoveTile(drawnCell(m_random.next(), n), n);
    InPlay = true;
}

// SPDX-License-Identifier: MIT
// The rules of the game.
#include "game/game.h"

#include "game/cell.h"
#include "game/draw.h"
#include "game/gamedisplay.h"
#include "platform/arithmetic.h"
#include "platform/randomsource.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <bit>
#include <utility>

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
    if (tile.label() != hole.label() && areNeighbours(clicked, gap)) {
        const QString heldLabel = tile.label();
        tile.setLabel(QString());
        hole.setLabel(heldLabel);
        const QPixmap heldPicture = hole.picture();
        hole.setPicture(tile.picture());
        tile.setPicture(heldPicture);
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
    shuffle(n);
    InPlay = true;
}

void Game::shuffle(qint16 n)
{
    // Each attempt is the move MoveTile makes out of play, made on a copy of the labels and on
    // the cells' indices: the cells themselves are read once and written once, not at each of
    // the hundreds of moves.
    std::array<QString, cellCount> labels;
    std::array<Place, cellCount> places;
    // The cell whose picture each cell holds now.
    std::array<qint16, cellCount> pictureFrom;
    // A bit for each cell whose label is empty: the gap is the last of them in row-major order,
    // or the first cell when there is none, as MoveTile finds it.
    quint32 empty = 0;
    for (qint16 k = 0; k < cellCount; ++k) {
        places[k] = placeOf(k, n);
        labels[k] = cellAt(places[k]).label();
        pictureFrom[k] = k;
        if (labels[k].isEmpty())
            empty |= 1u << k;
    }
    const std::array<QString, cellCount> before = labels;

    for (int k = 0; k < shuffleAttempts; ++k) {
        const qint16 tile = drawnCell(m_random.next(), n);
        const qint16 gap = empty ? qint16(std::bit_width(empty) - 1) : qint16(0);
        if (labels[tile] != labels[gap] && areNeighbours(places[tile], places[gap])) {
            labels[gap] = std::exchange(labels[tile], QString());
            std::swap(pictureFrom[tile], pictureFrom[gap]);
            // The label that came in differs from the gap's empty one.
            empty = (empty & ~(1u << gap)) | (1u << tile);
        }
    }

    // Every picture is read before any is replaced.
    std::array<QPixmap, cellCount> pictures;
    for (qint16 k = 0; k < cellCount; ++k) {
        if (pictureFrom[k] != k)
            pictures[k] = cellAt(places[pictureFrom[k]]).picture();
    }
    for (qint16 k = 0; k < cellCount; ++k) {
        Cell &cell = cellAt(places[k]);
        if (labels[k] != before[k] || labels[k].isNull() != before[k].isNull())
            cell.setLabel(labels[k]);
        if (pictureFrom[k] != k)
            cell.setPicture(pictures[k]);
    }
}

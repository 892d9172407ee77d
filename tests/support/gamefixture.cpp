// SPDX-License-Identifier: MIT
// A game on plain cells in a chosen arrangement.
#include "gamefixture.h"

GameFixture::GameFixture(const QString &board)
{
    const QStringList labels = Board::labels(board);
    if (!labels.contains(QString()))
        qFatal("a board needs a gap: \"%s\"", qPrintable(board));
    std::array<Cell *, Game::cellCount> pointers;
    for (int i = 0; i < Game::cellCount; ++i) {
        cells[i].setLabel(labels[i]);
        cells[i].setPicture(Board::picture(Board::fileNumberOf(labels[i])));
        pointers[i] = &cells[i];
    }
    // A shuffle that draws only the gap's own cell binds the board and changes nothing.
    random = SequenceRandom({}, SequenceRandom::drawing(int(labels.indexOf(QString()))));
    game = std::make_unique<Game>(pointers, display, random);
    game->NewGame(Game::side);
    display.events.clear();
}

QString GameFixture::board() const
{
    QStringList labels;
    for (const PlainCell &cell : cells)
        labels.append(cell.label());
    return Board::format(labels);
}

QString GameFixture::mismatchedPicture() const
{
    return Board::mismatchedPicture(
        Game::cellCount, [this](int i) { return cells[i].label(); },
        [this](int i) { return cells[i].picture(); }, &Board::picture);
}

// SPDX-License-Identifier: MIT
// Sliding a tile: which clicks move a tile into the gap, what a move carries with it, and the
// clicks the rules refuse; and the one size of board that a move and a new game take.
#include "game/place.h"
#include "gamefixture.h"
#include "platform/runtimeerror.h"

#include <QTest>

// Checks which clicks slide a tile and that a refused call leaves everything as it was. Cells are
// numbered 0 to 15 by rows, boards are written as text with _ for the gap, and the data functions
// supply rows of starting board, click and expected board. The helpers gapAt and swappedWithTheGap
// work out the expected boards without calling the game's rules, so the two can disagree. placeOf
// is also tested by itself, with indices far off the board.
class TestMoveTile : public QObject
{
    Q_OBJECT

private slots:
    void click_data();
    void click();
    void secondClickFindsTheGap();
    void placeOfAnIndex_data();
    void placeOfAnIndex();
    void placeOfASumBeyondSixteenBits();
    void indexOutsideTheBoard_data();
    void indexOutsideTheBoard();
    void otherSidesAreRefused_data();
    void otherSidesAreRefused();
};

namespace {

// The gap is in cell 5, which has a neighbour on all four sides: 1 above, 4 to the left, 6 to the
// right and 9 below.
const QString gapInTheMiddle = QStringLiteral("1 2 3 4 / 5 _ 7 8 / 9 6 11 12 / 13 10 14 15");
// The gap is in cell 3. Cell 4 follows it by number but starts the next row, so only a rule that
// looks at rows and columns refuses it.
const QString gapTopRight = QStringLiteral("1 2 3 _ / 5 6 7 4 / 9 10 11 8 / 13 14 15 12");

// The solved board with the gap and the tile in the given cell exchanged.
QString gapAt(int cell)
{
    QStringList labels = Board::labels(Board::solved);
    // Cell 15 holds the gap on the solved board. gapAt(4) gives "1 2 3 4 / _ 6 7 8 / 9 10 11 12 /
    // 13 14 15 5", and gapAt(15) leaves the board solved. Such a board need not be reachable by
    // play.
    labels.swapItemsAt(cell, 15);
    return Board::format(labels);
}

// The board after the tile in the given cell has changed places with the gap.
QString swappedWithTheGap(const QString &board, int cell)
{
    QStringList labels = Board::labels(board);
    // Finds the gap by its empty label, so the board must contain one. It swaps any cell without
    // asking whether it is a neighbour; the caller has to pick one that is.
    labels.swapItemsAt(cell, labels.indexOf(QString()));
    return Board::format(labels);
}

} // namespace

void TestMoveTile::click_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");

    const QString &solved = Board::solved;
    QTest::newRow("the gap itself") << solved << 15 << solved;
    QTest::newRow("diagonal") << solved << 10 << solved;
    QTest::newRow("two away in the row") << solved << 13 << solved;
    QTest::newRow("three away in the row") << solved << 12 << solved;
    QTest::newRow("two away in the column") << solved << 7 << solved;
    QTest::newRow("three away in the column") << solved << 3 << solved;
    QTest::newRow("the next row's first cell is no neighbour") << gapTopRight << 4 << gapTopRight;
    QTest::newRow("the cell below the top-right gap")
        << gapTopRight << 7 << "1 2 3 4 / 5 6 7 _ / 9 10 11 8 / 13 14 15 12";
    QTest::newRow("above the gap moves down")
        << solved << 11 << "1 2 3 4 / 5 6 7 8 / 9 10 11 _ / 13 14 15 12";
    QTest::newRow("left of the gap moves right")
        << solved << 14 << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15";
    QTest::newRow("below the gap moves up")
        << gapInTheMiddle << 9 << "1 2 3 4 / 5 6 7 8 / 9 _ 11 12 / 13 10 14 15";
    QTest::newRow("right of the gap moves left")
        << gapInTheMiddle << 6 << "1 2 3 4 / 5 7 _ 8 / 9 6 11 12 / 13 10 14 15";
    QTest::newRow("above the middle gap")
        << gapInTheMiddle << 1 << "1 _ 3 4 / 5 2 7 8 / 9 6 11 12 / 13 10 14 15";
    QTest::newRow("left of the middle gap")
        << gapInTheMiddle << 4 << "1 2 3 4 / _ 5 7 8 / 9 6 11 12 / 13 10 14 15";
    // Each of these cells is one row and one column away from cell 5, so a test of either distance
    // alone would let them move.
    for (int diagonal : {0, 2, 8, 10})
        QTest::addRow("diagonal %d to the middle gap", diagonal)
            << gapInTheMiddle << diagonal << gapInTheMiddle;

    // Both edges of every row: the neighbour within the row moves, and the cell just across the
    // edge, the end of the row before or the start of the row after, does not.
    for (int row = 0; row < 4; ++row) {
        // For row 1 these are cells 4 and 7. With the gap in 4, cell 5 moves and cell 3 does not;
        // with the gap in 7, cell 6 moves and cell 8 does not.
        const int first = 4 * row;
        const int last = first + 3;
        QTest::addRow("gap at %d, click %d beside it", first, first + 1)
            << gapAt(first) << first + 1 << swappedWithTheGap(gapAt(first), first + 1);
        QTest::addRow("gap at %d, click %d beside it", last, last - 1)
            << gapAt(last) << last - 1 << swappedWithTheGap(gapAt(last), last - 1);
        // The first row has nothing before it and the last row nothing after it, so those two
        // clicks are left out; indices off the board have their own test.
        if (row > 0)
            QTest::addRow("gap at %d, click %d across the left edge", first, first - 1)
                << gapAt(first) << first - 1 << gapAt(first);
        if (row < 3)
            QTest::addRow("gap at %d, click %d across the right edge", last, last + 1)
                << gapAt(last) << last + 1 << gapAt(last);
    }
}

void TestMoveTile::click()
{
    QFETCH(QString, board);
    QFETCH(int, index);
    QFETCH(QString, after);
    GameFixture fixture(board);
    // Taken before the click, because afterwards the gap is in another cell.
    const QPixmap gapPicture = fixture.cells[Board::labels(board).indexOf(QString())].picture();

    fixture.game->MoveTile(qint16(index));

    QCOMPARE(fixture.board(), after);
    QCOMPARE(fixture.mismatchedPicture(), QString());
    // A row whose expected board equals its starting board stands for a refused click, which must
    // leave no event at all.
    const bool moved = after != board;
    QCOMPARE(fixture.display.events,
             moved ? QStringList{QStringLiteral("count 1")} : QStringList());
    // Equal cache keys mean the same pixmap and not just one that looks alike: the gap's picture
    // has travelled to the clicked cell.
    if (moved)
        QCOMPARE(fixture.cells[index].picture().cacheKey(), gapPicture.cacheKey());
}

void TestMoveTile::secondClickFindsTheGap()
{
    GameFixture fixture;
    fixture.game->MoveTile(11);
    const QString moved = fixture.board();

    // The first click left the gap in cell 11, so this one lands on the gap. The tile itself is
    // now in cell 15, and clicking there brings it back.
    fixture.game->MoveTile(11);
    QCOMPARE(fixture.board(), moved);

    fixture.game->MoveTile(15);
    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(fixture.game->moveCount(), 2);
    QCOMPARE(fixture.mismatchedPicture(), QString());
}

void TestMoveTile::placeOfAnIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("first cell") << 0 << 0 << 0;
    QTest::newRow("end of the first row") << 3 << 0 << 3;
    QTest::newRow("start of the second row") << 4 << 1 << 0;
    QTest::newRow("middle") << 9 << 2 << 1;
    QTest::newRow("last cell") << 15 << 3 << 3;
    // Off the board the rule still decides which cell the error names: the row is floored.
    QTest::newRow("one before the first") << -1 << -1 << 3;
    QTest::newRow("four before the first") << -4 << -1 << 0;
    // The expected columns fit (index + 4) % 4 with C++'s remainder, which keeps the sign: -5 + 4
    // is -1, and so is the column. The row is -5 / 4 rounded down, which is -2.
    QTest::newRow("five before the first") << -5 << -2 << -1;
    QTest::newRow("one past the last") << 16 << 4 << 0;
    // 32763 + 4 is 32767, the largest signed 16-bit value.
    QTest::newRow("largest index whose sum fits") << 32763 << 8190 << 3;
    QTest::newRow("smallest 16-bit index") << -32768 << -8192 << 0;
}

void TestMoveTile::placeOfAnIndex()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    const Place place = placeOf(qint16(index), Game::side);
    QCOMPARE(place.row, qint16(row));
    QCOMPARE(place.column, qint16(column));
}

void TestMoveTile::placeOfASumBeyondSixteenBits()
{
    // 32764 + 4 is 32768, the first sum that no longer fits. It has to raise the error and not
    // wrap round to a negative place.
    for (qint16 index : {32764, 32767})
        QVERIFY_THROWS_EXCEPTION(RuntimeError, placeOf(index, Game::side));
}

void TestMoveTile::indexOutsideTheBoard_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("one before the first") << -1;
    QTest::newRow("one past the last") << 16;
    QTest::newRow("largest 16-bit index") << 32767;
    QTest::newRow("smallest 16-bit index") << -32768;
}

void TestMoveTile::indexOutsideTheBoard()
{
    QFETCH(int, index);
    GameFixture fixture(QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 _ 14 15"));

    QVERIFY_THROWS_EXCEPTION(RuntimeError, fixture.game->MoveTile(qint16(index), Game::side));

    // The error alone is not enough: the failed call must not have moved a tile or told the
    // display anything.
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 _ 14 15"));
    QCOMPARE(fixture.display.events, QStringList());
}

void TestMoveTile::otherSidesAreRefused_data()
{
    QTest::addColumn<bool>("newGame");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("message");
    // Both procedures get the same four sides, eight rows in all. The flag tells the test which of
    // the two to call.
    for (const auto &[procedure, newGame] : {std::pair("MoveTile", false), {"NewGame", true}}) {
        QTest::addRow("%s, side 0", procedure) << newGame << 0 << "Tabellone 0 × 0 non previsto.";
        QTest::addRow("%s, side 3", procedure) << newGame << 3 << "Tabellone 3 × 3 non previsto.";
        QTest::addRow("%s, side 5", procedure) << newGame << 5 << "Tabellone 5 × 5 non previsto.";
        QTest::addRow("%s, side -4", procedure)
            << newGame << -4 << "Tabellone -4 × -4 non previsto.";
    }
}

void TestMoveTile::otherSidesAreRefused()
{
    QFETCH(bool, newGame);
    QFETCH(int, side);
    QFETCH(QString, message);
    GameFixture fixture;
    // Makes the state differ from a fresh game, so that a call which reset the board or the count
    // before refusing would be noticed.
    fixture.game->MoveTile(11);
    // Noted here because only a reseed made by the refused call matters, not those made earlier.
    const int reseeds = fixture.random.reseeds;

    QString refused;
    // The error is caught by hand so that its text can be compared. If nothing is raised, refused
    // stays empty and the comparison fails.
    try {
        if (newGame)
            fixture.game->NewGame(qint16(side));
        else
            fixture.game->MoveTile(15, qint16(side));
    } catch (const RuntimeError &error) {
        refused = error.message();
    }

    QCOMPARE(refused, message);
    // Refused before anything changed: no cell, no count, no reseed.
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 _ / 13 14 15 12"));
    QCOMPARE(fixture.game->moveCount(), 1);
    QCOMPARE(fixture.display.events, QStringList{QStringLiteral("count 1")});
    QCOMPARE(fixture.random.reseeds, reseeds);
}

QTEST_MAIN(TestMoveTile)
#include "tst_movetile.moc"

// SPDX-License-Identifier: MIT
// Starting a game: binding the board, the draw of each shuffle attempt, and the shuffle itself.
#include "game/draw.h"
#include "gamefixture.h"
#include "platform/runtimeerror.h"

#include <QTest>

#include <random>

// Checks how a game begins: how cells are reached, which cell a random value picks, and what a
// shuffle of 1001 draws leaves on the board and the display. Expected boards follow from the
// draws, which a scripted random source in the fixture supplies. The game keeps using that source,
// so a sequence is assigned to it before NewGame, startUp or restart is called. The longest check
// plays the same draws as clicks on a second fixture and wants equal cells.
class TestNewGame : public QObject
{
    Q_OBJECT

private slots:
    void boardReachesEveryCellByRowAndColumn();
    void cellOutsideTheBoard_data();
    void cellOutsideTheBoard();
    void draw_data();
    void draw();
    void drawFavoursTheTopRow();
    void newGameStartsAtZero();
    void shuffleIsNotPlay();
    void shuffleThroughTheSolvedBoardShowsNothing();
    void zeroSourceLeavesTheSolvedBoard();
    void shuffleIsMoveTileOutOfPlay_data();
    void shuffleIsMoveTileOutOfPlay();
    void startUpAndRestartShuffleFromThePresentBoard();
};

void TestNewGame::boardReachesEveryCellByRowAndColumn()
{
    GameFixture fixture;
    // The second pass runs after a shuffle, which may change what the cells show but not which
    // cell stands at a row and column: row 2, column 3 is still cells[11].
    for (int pass = 0; pass < 2; ++pass) {
        for (qint16 row = 0; row < Game::side; ++row) {
            for (qint16 column = 0; column < Game::side; ++column)
                QCOMPARE(&fixture.game->cellAt(row, column), &fixture.cells[4 * row + column]);
        }
        fixture.game->NewGame(Game::side);
    }
}

void TestNewGame::cellOutsideTheBoard_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("row -1") << -1 << 0;
    QTest::newRow("row 4") << 4 << 0;
    QTest::newRow("column -1") << 0 << -1;
    QTest::newRow("column 4") << 3 << 4;
}

void TestNewGame::cellOutsideTheBoard()
{
    QFETCH(int, row);
    QFETCH(int, column);
    GameFixture fixture;
    QVERIFY_THROWS_EXCEPTION(RuntimeError, fixture.game->cellAt(qint16(row), qint16(column)));
}

void TestNewGame::draw_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("cell");
    // The rows fit the whole part of 100 r, taken modulo 16: 0.159 gives 15, 0.165 gives 16 and so
    // 0, 0.25 gives 25 and so 9.
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("0.165") << 0.165 << 0;
    QTest::newRow("0.159") << 0.159 << 15;
    QTest::newRow("0.25") << 0.25 << 9;
    QTest::newRow("0.5") << 0.5 << 2;
    QTest::newRow("0.999") << 0.999 << 3;
    // The largest double below 1 has to count as 99, hence cell 3; a product rounded up to 100
    // would give cell 4.
    QTest::newRow("just below 1") << 0x1.fffffffffffffp-1 << 3;
}

void TestNewGame::draw()
{
    QFETCH(double, r);
    QFETCH(int, cell);
    QCOMPARE(drawnCell(r, Game::side), qint16(cell));
}

void TestNewGame::drawFavoursTheTopRow()
{
    QList<int> times(Game::cellCount, 0);
    for (int m = 0; m < 100; ++m)
        ++times[drawnCell((m + 0.5) / 100.0, Game::side)];
    // 100 is 6 * 16 + 4, so the four cells of the top row get one draw more than the other twelve.
    for (int cell = 0; cell < Game::cellCount; ++cell)
        QCOMPARE(times[cell], cell < 4 ? 7 : 6);
}

void TestNewGame::newGameStartsAtZero()
{
    GameFixture fixture;
    // Both clicks slide a tile, 12 down and then 11 to the right, so there is a count to be reset.
    fixture.game->MoveTile(11);
    fixture.game->MoveTile(10);
    const int reseeds = fixture.random.reseeds;
    const int drawn = fixture.random.drawn;

    fixture.game->NewGame(Game::side);

    QCOMPARE(fixture.game->moveCount(), 0);
    QCOMPARE(fixture.display.count, QStringLiteral("0"));
    QVERIFY(fixture.game->isInPlay());
    QCOMPARE(fixture.random.reseeds, reseeds + 1);
    QCOMPARE(fixture.random.drawn, drawn + 1001);
}

namespace {

// Records whether the game was in play each time the shuffle drew a value.
class WatchingRandom final : public RandomSource
{
public:
    void reseedFromClock() override {}
    double next() override
    {
        // The game pointer is read here at each draw, so it has to be set before the shuffle
        // starts. The value 0.115 picks cell 11.
        inPlayWhenDrawn.append(game->isInPlay());
        return 0.115;
    }

    const Game *game = nullptr;
    QList<bool> inPlayWhenDrawn;
};

} // namespace

void TestNewGame::shuffleIsNotPlay()
{
    GameFixture fixture;
    WatchingRandom random;
    std::array<Cell *, Game::cellCount> cells;
    for (int i = 0; i < Game::cellCount; ++i)
        cells[i] = &fixture.cells[i];
    // A second game over the fixture's cells and display, so that board() and the events show its
    // work. It takes the source when it is built, so the source can be pointed back at it only
    // afterwards.
    Game game(cells, fixture.display, random);
    random.game = &game;
    QVERIFY(!game.isInPlay());

    game.NewGame(Game::side);

    // The list has one entry a draw, so this checks the number of draws as well as the state at
    // each.
    QCOMPARE(random.inPlayWhenDrawn, QList<bool>(1001, false));
    QVERIFY(game.isInPlay());
    // Cell 11 drawn every time: the tile "12" moves down once, uncounted, then each draw hits the
    // gap.
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 _ / 13 14 15 12"));
    QCOMPARE(fixture.display.events, QStringList{QStringLiteral("count 0")});
}

void TestNewGame::shuffleThroughTheSolvedBoardShowsNothing()
{
    GameFixture fixture;
    // Cell 14 slides the tile 15 right and cell 15 slides it back, twice over, so the shuffle
    // passes through the solved board. The 0.0 that follows names cell 0, which is not next to the
    // gap.
    fixture.random = SequenceRandom({0.14, 0.15, 0.14, 0.15}, 0.0);

    fixture.game->NewGame(Game::side);

    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(fixture.display.events, QStringList{QStringLiteral("count 0")});
    QCOMPARE(fixture.mismatchedPicture(), QString());

    // The next counted move that leaves the board solved does show the message.
    fixture.game->MoveTile(14);
    fixture.game->MoveTile(15);
    QCOMPARE(fixture.display.messages(), QStringList{QStringLiteral("   Fine gioco ")});
}

void TestNewGame::zeroSourceLeavesTheSolvedBoard()
{
    GameFixture fixture;
    fixture.random = SequenceRandom({}, 0.0);
    fixture.game->NewGame(Game::side);
    QCOMPARE(fixture.board(), Board::solved);
}

void TestNewGame::shuffleIsMoveTileOutOfPlay_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("gapNotNull");
    QTest::addColumn<int>("seeds");
    QTest::newRow("solved") << Board::solved << false << 250;
    QTest::newRow("mid-game") << "7 2 _ 4 / 1 6 3 8 / 5 10 11 12 / 9 13 14 15" << false << 100;
    // An empty label that is not the null text becomes the null text once a tile takes its cell.
    QTest::newRow("gap not null") << Board::solved << true << 50;
    // The gap is the last empty label; the first one stays put and no tile moves onto it.
    QTest::newRow("two gaps") << "1 2 3 4 / 5 _ 7 8 / 9 10 11 12 / 13 14 15 _" << false << 100;
}

void TestNewGame::shuffleIsMoveTileOutOfPlay()
{
    QFETCH(QString, board);
    QFETCH(bool, gapNotNull);
    QFETCH(int, seeds);
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937_64 generator{quint64(seed)};
        QList<double> values;
        // Shifting by 11 leaves 53 bits, as many as a double holds exactly, so the scaled values
        // lie in [0, 1) and cannot round up to 1.
        for (int k = 0; k < 1001; ++k)
            values.append(double(generator() >> 11) * 0x1p-53);

        // The shuffle against 1001 clicks on the same cells: the clicks count, but a counted move
        // places its tile as an uncounted one does.
        GameFixture shuffled(board);
        GameFixture clicked(board);
        if (gapNotNull) {
            shuffled.cells[15].setLabel(QStringLiteral(""));
            clicked.cells[15].setLabel(QStringLiteral(""));
        }
        shuffled.random = SequenceRandom(values, 0.0);
        shuffled.game->NewGame(Game::side);
        for (double r : values)
            clicked.game->MoveTile(drawnCell(r, Game::side));

        for (int i = 0; i < Game::cellCount; ++i) {
            const PlainCell &mine = shuffled.cells[i];
            const PlainCell &theirs = clicked.cells[i];
            // QString compares a null text and an empty one as equal, so the two are spelled out
            // differently before the labels are matched.
            const auto said = [](const PlainCell &cell) {
                return cell.label().isNull() ? QStringLiteral("the null text")
                                             : QLatin1Char('"') + cell.label() + QLatin1Char('"');
            };
            if (said(mine) != said(theirs) ||
                mine.picture().cacheKey() != theirs.picture().cacheKey())
                QFAIL(qPrintable(QStringLiteral("seed %1, cell %2: %3 after the shuffle, %4 after "
                                                "the clicks, or their pictures differ")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(said(mine), said(theirs))));
        }
        // Exactly the listed values were used and the 0.0 after them was not, so both games had
        // the same draws.
        QCOMPARE(shuffled.random.drawn, 1001);
        QCOMPARE(shuffled.display.events, QStringList{QStringLiteral("count 0")});
        QCOMPARE(shuffled.game->moveCount(), 0);
        QVERIFY(shuffled.game->isInPlay());
    }
}

void TestNewGame::startUpAndRestartShuffleFromThePresentBoard()
{
    GameFixture fixture;
    fixture.random = SequenceRandom({0.14}, 0.0);
    fixture.game->startUp();
    QCOMPARE(fixture.game->boardFormat(), QStringLiteral("4x4"));
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15"));

    // The tile 14 moves right and leaves the gap at cell 13, directly below cell 9, so that the
    // next shuffle's first draw can move the tile 10.
    fixture.game->MoveTile(13);
    QCOMPARE(fixture.display.count, QStringLiteral("1"));

    // From the solved board, drawing cell 9 would move nothing.
    fixture.random = SequenceRandom({0.09}, 0.0);
    fixture.game->restart();
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 _ 11 12 / 13 10 14 15"));
    QCOMPARE(fixture.display.count, QStringLiteral("0"));
    // The counter belongs to the sequence assigned just above, so it has seen only the reseed made
    // by restart.
    QCOMPARE(fixture.random.reseeds, 1);
    QCOMPARE(fixture.mismatchedPicture(), QString());
}

QTEST_MAIN(TestNewGame)
#include "tst_newgame.moc"

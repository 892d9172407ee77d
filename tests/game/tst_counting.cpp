// SPDX-License-Identifier: MIT
// Counting the moves of a game and recognising the solved board.
#include "gamefixture.h"
#include "gametestaccess.h"
#include "platform/runtimeerror.h"

#include <QTest>

#include <limits>

// Checks when the move count rises, when the solved message appears and what happens at the
// count's upper limit. Each test plays on a GameFixture, which starts from the solved board unless
// given another, and reads the results from the game and from the display that records its events
// in order. The limit is reached by setting the count through GameTestAccess, since playing that
// many moves would take too long.
class TestCounting : public QObject
{
    Q_OBJECT

private slots:
    void onlyMovesCount();
    void solvedCheck_data();
    void solvedCheck();
    void solvedAgainAfterMovingOutAndBack();
    void countGoesOnPastSixteenBits();
    void countStopsTheGameAtItsLimit();
};

namespace {

const QString solvedMessage = QStringLiteral("   Fine gioco ");

} // namespace

void TestCounting::onlyMovesCount()
{
    GameFixture fixture;
    // With the gap in cell 15, these are the gap itself, a diagonal cell and two cells too far
    // away.
    for (qint16 index : {15, 10, 0, 12})
        fixture.game->MoveTile(index);
    QCOMPARE(fixture.game->moveCount(), 0);
    QCOMPARE(fixture.display.events, QStringList());

    // The first click moves the tile and leaves the gap in cell 11, so the second hits the gap and
    // does nothing. Cell 10 is then beside the gap, which makes two moves.
    fixture.game->MoveTile(11);
    fixture.game->MoveTile(11);
    fixture.game->MoveTile(10);
    QCOMPARE(fixture.game->moveCount(), 2);
    QCOMPARE(fixture.display.events, QStringList({"count 1", "count 2"}));
}

void TestCounting::solvedCheck_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("solved");

    QTest::newRow("the solving move")
        << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15" << 15 << true;
    QTest::newRow("the solving move from above")
        << "1 2 3 4 / 5 6 7 8 / 9 10 11 _ / 13 14 15 12" << 15 << true;
    QTest::newRow("moving away from the solved board") << Board::solved << 11 << false;
    // Fourteen ascending pairs, but the gap is not in the bottom-right cell.
    QTest::newRow("gap top-left, 14 bottom-right")
        << "1 _ 2 3 / 4 5 6 7 / 8 9 10 11 / 12 13 15 14" << 0 << false;
    // The click brings the gap into the corner, but the row then reads 14 15 13, so the gap's
    // place alone is not enough.
    QTest::newRow("bottom row 14 15 13")
        << "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 14 15 _ 13" << 15 << false;
}

void TestCounting::solvedCheck()
{
    QFETCH(QString, board);
    QFETCH(int, index);
    QFETCH(bool, solved);
    GameFixture fixture(board);

    fixture.game->MoveTile(qint16(index));

    // The count that includes the solving move is shown before the message.
    QStringList expected{QStringLiteral("count 1")};
    if (solved)
        expected.append(QStringLiteral("message ") + solvedMessage);
    QCOMPARE(fixture.display.events, expected);
    QVERIFY(fixture.game->isInPlay());
}

void TestCounting::solvedAgainAfterMovingOutAndBack()
{
    GameFixture fixture;
    // Moves 2 and 4 each bring the gap back to the corner, and each must be announced.
    for (qint16 index : {14, 15, 11, 15})
        fixture.game->MoveTile(index);

    QCOMPARE(fixture.display.count, QStringLiteral("4"));
    QCOMPARE(fixture.display.messages(), QStringList({solvedMessage, solvedMessage}));
}

void TestCounting::countGoesOnPastSixteenBits()
{
    GameFixture fixture;
    // Three more than 32767, the largest signed 16-bit value. Being even, it ends on the solved
    // board, with a message after every second move.
    const int moves = 32770;
    for (int i = 0; i < moves; ++i)
        fixture.game->MoveTile(i % 2 == 0 ? 14 : 15);

    QCOMPARE(fixture.game->moveCount(), moves);
    QCOMPARE(fixture.display.count, QStringLiteral("32770"));
    QCOMPARE(fixture.display.messages().size(), moves / 2);
    QCOMPARE(fixture.board(), Board::solved);
}

void TestCounting::countStopsTheGameAtItsLimit()
{
    const qint32 limit = std::numeric_limits<qint32>::max();
    GameFixture fixture;
    GameTestAccess::setMoveCount(*fixture.game, limit - 1);
    fixture.game->MoveTile(14);
    QCOMPARE(fixture.display.count, QStringLiteral("2147483647"));

    // The move past the limit slides its tile, then ends the game before the count changes.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, fixture.game->MoveTile(15));

    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(fixture.game->moveCount(), limit);
    QCOMPARE(fixture.display.count, QStringLiteral("2147483647"));
    // The board is solved again, but the error comes before the solved message.
    QCOMPARE(fixture.display.messages(), QStringList());
}

QTEST_MAIN(TestCounting)
#include "tst_counting.moc"

// Sliding a tile: which clicks move a tile into the gap, and what a move carries with it.
#include "gamefixture.h"
#include "platform/runtimeerror.h"

#include <QTest>

class TestMoveTile : public QObject
{
    Q_OBJECT

private slots:
    void click_data();
    void click();
    void secondClickFindsTheGap();
    void indexOutsideTheBoard_data();
    void indexOutsideTheBoard();
};

namespace {

const QString gapInTheMiddle = QStringLiteral("1 2 3 4 / 5 _ 7 8 / 9 6 11 12 / 13 10 14 15");
const QString gapTopRight = QStringLiteral("1 2 3 _ / 5 6 7 4 / 9 10 11 8 / 13 14 15 12");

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
    for (int diagonal : {0, 2, 8, 10})
        QTest::addRow("diagonal %d to the middle gap", diagonal)
            << gapInTheMiddle << diagonal << gapInTheMiddle;
}

void TestMoveTile::click()
{
    QFETCH(QString, board);
    QFETCH(int, index);
    QFETCH(QString, after);
    GameFixture fixture(board);
    const QPixmap gapPicture = fixture.cells[Board::labels(board).indexOf(QString())].picture();

    fixture.game->MoveTile(qint16(index), Game::side);

    QCOMPARE(fixture.board(), after);
    QCOMPARE(fixture.mismatchedPicture(), QString());
    const bool moved = after != board;
    QCOMPARE(fixture.display.events,
             moved ? QStringList{QStringLiteral("count 1")} : QStringList());
    if (moved)
        QCOMPARE(fixture.cells[index].picture().cacheKey(), gapPicture.cacheKey());
}

void TestMoveTile::secondClickFindsTheGap()
{
    GameFixture fixture;
    fixture.game->MoveTile(11, Game::side);
    const QString moved = fixture.board();

    fixture.game->MoveTile(11, Game::side);
    QCOMPARE(fixture.board(), moved);

    fixture.game->MoveTile(15, Game::side);
    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(fixture.game->moveCount(), 2);
    QCOMPARE(fixture.mismatchedPicture(), QString());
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

    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 _ 14 15"));
    QCOMPARE(fixture.display.events, QStringList());
}

QTEST_MAIN(TestMoveTile)
#include "tst_movetile.moc"

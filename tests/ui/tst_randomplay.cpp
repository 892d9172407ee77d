// SPDX-License-Identifier: MIT
// Many thousands of random clicks on the real window: a click on a row or column neighbour of the
// gap exchanges those two cells and nothing else, any other click changes nothing, every label
// keeps its very own picture, and the count is the number of tiles that moved. The seed is
// printed; TAVRIN_SEED repeats a run.
#include "board.h"
#include "messageanswerer.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"

#include <QHash>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include "testmain.h"

#include <random>

namespace {

QStringList labelsOf(const WindowFixture &fixture)
{
    QStringList labels;
    for (int i = 0; i < 16; ++i)
        labels.append(fixture.b(i)->tag());
    return labels;
}

// The row and column distances must add up to 1: cells 9 and 13 give 1 + 0, while 3 and 4, next in
// number but on different rows, give 1 + 3. A cell is no neighbour of itself.
bool areNeighbours(int cell, int other)
{
    const int rows = qAbs(cell / 4 - other / 4);
    const int columns = qAbs(cell % 4 - other % 4);
    return rows + columns == 1;
}

} // namespace

class TestRandomPlay : public QObject
{
    Q_OBJECT

private slots:
    void randomClicksKeepTheBoardWhole();
};

void TestRandomPlay::randomClicksKeepTheBoardWhole()
{
    bool seeded = false;
    // An unset or unreadable variable leaves seeded false, and a fresh seed is generated instead.
    quint32 seed = qEnvironmentVariable("TAVRIN_SEED").toUInt(&seeded);
    if (!seeded)
        seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QList<double> shuffle;
    // The start-up shuffle takes 1001 draws, so these values cover the whole of it.
    for (int i = 0; i < 1001; ++i)
        shuffle.append(unit(engine));

    WindowFixture fixture(shuffle);
    MessageAnswerer answerer;
    QHash<QString, qint64> pictureOf;
    for (int i = 0; i < 16; ++i) {
        const QString label = fixture.b(i)->tag();
        QVERIFY(PictureFolder::shows(fixture.b(i)->picture(), Board::fileNumberOf(label)));
        // Copies of a picture share its cache key, so an equal key later on means the very same
        // image and not just one that looks alike.
        pictureOf.insert(label, fixture.b(i)->picture().cacheKey());
    }
    QCOMPARE(pictureOf.size(), 16);

    int moves = 0;
    int solvedAfterAMove = 0;
    for (int click = 0; click < 20000; ++click) {
        const QStringList before = labelsOf(fixture);
        const int clicked = int(engine() % 16);
        fixture.b(clicked)->click();
        const QString after = fixture.board();

        QStringList expected = before;
        // The list was read ahead of the click, so its empty label marks the gap as the click met
        // it.
        const int gap = int(before.indexOf(QString()));
        if (areNeighbours(clicked, gap)) {
            expected.swapItemsAt(clicked, gap);
            ++moves;
            // Counted only after a move, because a click that moves nothing on a solved board must
            // not bring the message again.
            if (after == Board::solved)
                ++solvedAfterAMove;
        }
        if (after != Board::format(expected))
            QFAIL(qPrintable(QStringLiteral("click %1 on cell %2: %3 became %4")
                                 .arg(click)
                                 .arg(clicked)
                                 .arg(Board::format(before), after)));

        QSet<QString> labels;
        for (int i = 0; i < 16; ++i) {
            const QString label = fixture.b(i)->tag();
            labels.insert(label);
            QVERIFY2(fixture.b(i)->picture().cacheKey() == pictureOf.value(label),
                     qPrintable(QStringLiteral("click %1: %2").arg(click).arg(after)));
        }
        // The set drops duplicates, so sixteen entries mean that no label was lost or doubled.
        QCOMPARE(labels.size(), 16);
        QCOMPARE(fixture.counter()->text(), QString::number(moves));
    }
    QCOMPARE(answerer.seen.size(), solvedAfterAMove);
    // Without a single move, the checks above would have proved nothing about how tiles slide.
    QVERIFY(moves > 0);
}

TAVRIN_TEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"

// SPDX-License-Identifier: MIT
// The random source the player gets: seeded from the clock, so that games started at two moments
// are shuffled apart, with every value in [0, 1) and spread over it.
#include "platform/clockrandom.h"

#include <QDeadlineTimer>
#include <QList>
#include <QTest>

#include <cstdint>

class TestClockRandom : public QObject
{
    Q_OBJECT

private slots:
    void readingsThatDifferGiveSequencesThatDiffer_data();
    void readingsThatDifferGiveSequencesThatDiffer();
    void aReseedAtTheSameReadingRepeatsTheSequence();
    void theSystemClockSeedsTwoMomentsApart();
};

namespace {

// The test's clock: it reads whatever the test set last.
std::uint64_t reading = 0;

std::uint64_t testClock()
{
    return reading;
}

QList<double> drawn(RandomSource &random, int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(random.next());
    return values;
}

QList<double> seededAt(std::uint64_t at, int count)
{
    reading = at;
    ClockRandom random(&testClock);
    random.reseedFromClock();
    return drawn(random, count);
}

// Every value in [0, 1), and each tenth of it holding its share, give or take a fifth: on the
// test's own seeds this is a fixed outcome, not a chance one.
void verifySpread(const QList<double> &values)
{
    QList<int> tenths(10, 0);
    for (double value : values) {
        QVERIFY2(value >= 0.0 && value < 1.0, qPrintable(QString::number(value, 'g', 17)));
        ++tenths[int(value * 10)];
    }
    const qsizetype share = values.size() / 10;
    for (int tenth : tenths)
        QVERIFY2(tenth > share * 4 / 5 && tenth < share * 6 / 5,
                 qPrintable(QString::number(tenth)));
}

} // namespace

void TestClockRandom::readingsThatDifferGiveSequencesThatDiffer_data()
{
    QTest::addColumn<quint64>("first");
    QTest::addColumn<quint64>("second");
    QTest::newRow("the clock's start and a nanosecond on") << quint64(0) << quint64(1);
    QTest::newRow("two starts a nanosecond apart")
        << quint64(1766102400000000000) << quint64(1766102400000000001);
    QTest::newRow("two starts a day apart")
        << quint64(1766102400000000000) << quint64(1766188800000000000);
}

void TestClockRandom::readingsThatDifferGiveSequencesThatDiffer()
{
    QFETCH(quint64, first);
    QFETCH(quint64, second);

    const QList<double> one = seededAt(first, 10000);
    const QList<double> other = seededAt(second, 10000);

    verifySpread(one);
    verifySpread(other);
    // Not one draw of the first shuffle's in common, place by place.
    for (qsizetype i = 0; i < 1001; ++i)
        QVERIFY2(one[i] != other[i], qPrintable(QString::number(i)));
}

void TestClockRandom::aReseedAtTheSameReadingRepeatsTheSequence()
{
    reading = 1766102400000000000;
    ClockRandom random(&testClock);
    random.reseedFromClock();
    const QList<double> first = drawn(random, 100);

    random.reseedFromClock();

    QCOMPARE(drawn(random, 100), first);
    reading += 1;
    random.reseedFromClock();
    QVERIFY(drawn(random, 100) != first);
}

void TestClockRandom::theSystemClockSeedsTwoMomentsApart()
{
    ClockRandom first;
    ClockRandom second;
    first.reseedFromClock();
    // The first seed is a reading no later than this one; the second waits for a later one.
    const std::uint64_t seen = ClockRandom::systemNanoseconds();
    const QDeadlineTimer stillClock(10000);
    while (ClockRandom::systemNanoseconds() == seen && !stillClock.hasExpired()) {
    }
    QVERIFY2(ClockRandom::systemNanoseconds() != seen, "the system clock stood still");
    second.reseedFromClock();

    const QList<double> one = drawn(first, 1001);
    const QList<double> other = drawn(second, 1001);

    // Their seeds are not the test's, so only what holds for every seed is asked of them.
    for (double value : one + other)
        QVERIFY(value >= 0.0 && value < 1.0);
    QVERIFY(one != other);
}

QTEST_APPLESS_MAIN(TestClockRandom)
#include "tst_clockrandom.moc"

// SPDX-License-Identifier: MIT
// The verdicts of a run under limits, which the picture tests' verdicts stand on: a child that
// waits is hung, one that works past its CPU time is over it, and one that a busy machine only
// slows finishes, however long its wall time.
#include "limitedrun.h"

#include <QTest>

#include <ctime>
#include <unistd.h>

class TestLimitedRun : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
};

namespace {

using End = LimitedRun::Outcome::End;

// Works until the process has taken the CPU seconds given.
QByteArray workFor(double seconds)
{
    while (double(std::clock()) / CLOCKS_PER_SEC < seconds) {
    }
    return "worked";
}

} // namespace

void TestLimitedRun::verdicts_data()
{
    QTest::addColumn<std::function<QByteArray()>>("work");
    QTest::addColumn<double>("cpuSeconds");
    QTest::addColumn<int>("idleSeconds");
    QTest::addColumn<End>("end");

    QTest::newRow("a child that waits") << std::function<QByteArray()>([] {
        ::pause();
        return QByteArray("woke");
    }) << 5.0 << 1 << End::Hung;
    QTest::newRow("a child that works past its CPU time")
        << std::function<QByteArray()>([] { return workFor(60); }) << 1.0 << 1 << End::OverCpu;
    // Its wall time passes the idle limit on any machine, and more the busier it is.
    QTest::newRow("a child that works longer than the idle limit")
        << std::function<QByteArray()>([] { return workFor(2.5); }) << 10.0 << 2 << End::Finished;
}

void TestLimitedRun::verdicts()
{
    QFETCH(std::function<QByteArray()>, work);
    QFETCH(double, cpuSeconds);
    QFETCH(int, idleSeconds);
    QFETCH(End, end);

    LimitedRun::Limits limits;
    limits.cpuSeconds = cpuSeconds;
    limits.idleSeconds = idleSeconds;
    const LimitedRun::Outcome outcome = LimitedRun::run(work, limits);
    QVERIFY2(outcome.end == end, outcome.describe().constData());
    if (end == End::Finished)
        QCOMPARE(outcome.answer, QByteArray("worked"));
}

QTEST_GUILESS_MAIN(TestLimitedRun)
#include "tst_limitedrun.moc"

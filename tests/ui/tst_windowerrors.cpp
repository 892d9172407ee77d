// SPDX-License-Identifier: MIT
// The window's error wiring: a run-time error raised in one of its handlers, a tile click or a
// menu command, ends the program with one report and exit status 1, and never passes through Qt's
// own code on its way there.
#include "board.h"
#include "gametestaccess.h"
#include "messageanswerer.h"
#include "windowfixture.h"
#include "windowtestaccess.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "testmain.h"

#include <functional>
#include <limits>

class TestWindowErrors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void restartWithAFailingRandomSource_data();
    void restartWithAFailingRandomSource();
    void moveBeyondTheCountsLimit();
};

namespace {

enum class Way { Mouse, Keyboard };

// The program's run, with the action as the one event its loop handles; the exit status. Should
// the action raise nothing, the loop ends with status 0 rather than wait for the test's timeout.
int runWith(const std::function<void()> &action)
{
    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    return application->run([&] {
        QTimer::singleShot(0, [&] {
            action();
            QCoreApplication::exit(0);
        });
    });
}

} // namespace

void TestWindowErrors::init()
{
    // An exception let out of a handler unwinds through Qt's event loop, which warns about it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("exception thrown from an event")));
}

void TestWindowErrors::restartWithAFailingRandomSource_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Ricomincia by mouse") << Way::Mouse;
    QTest::newRow("Alt+R") << Way::Keyboard;
}

void TestWindowErrors::restartWithAFailingRandomSource()
{
    QFETCH(Way, way);
    WindowFixture fixture;
    MessageAnswerer answerer;
    fixture.click(14);
    const int drawn = fixture.random.drawn;
    const QString message = QStringLiteral("L'orologio non risponde.");
    fixture.random.reseedError = message;

    const int status = runWith([&] {
        if (way == Way::Mouse)
            fixture.choose(QStringLiteral("Inizio"));
        else
            fixture.press(Qt::Key_R, Qt::AltModifier);
    });

    QCOMPARE(status, 1);
    verifyOneReport(answerer, QStringLiteral("Errore di esecuzione: il programma termina.\n\n"
                                             "L'orologio non risponde."));
    // The new game got as far as its count, and no shuffle attempt followed the failed reseed.
    QCOMPARE(fixture.counter()->text(), QStringLiteral("0"));
    QCOMPARE(fixture.random.drawn, drawn);
}

void TestWindowErrors::moveBeyondTheCountsLimit()
{
    const qint32 limit = std::numeric_limits<qint32>::max();
    WindowFixture fixture;
    MessageAnswerer answerer;
    GameTestAccess::setMoveCount(WindowTestAccess::game(*fixture.window), limit - 1);
    fixture.click(14);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("2147483647"));

    // The move back would solve the board; it slides, and the count stops the program first.
    const int status = runWith([&] { fixture.click(15); });

    QCOMPARE(status, 1);
    verifyOneReport(answerer, QStringLiteral("Errore di esecuzione: il programma termina.\n\n"
                                             "Overflow: un calcolo ha superato i limiti dei "
                                             "numeri interi."));
    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("2147483647"));
}

TAVRIN_TEST_MAIN(TestWindowErrors)
#include "tst_windowerrors.moc"

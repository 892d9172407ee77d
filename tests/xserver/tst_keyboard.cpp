// SPDX-License-Identifier: MIT
// The keyboard on a desktop, as a player of Windows uses it: the access keys drawn underlined, Alt
// held with the access key or tapped before it, Esc that leaves the menu bar with nothing run,
// and the focus back where it was, in the window the window manager activates again, once a box
// has closed.
#include "messageanswerer.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"
#include "xscreen.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "testmain.h"

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void accessKeysAreUnderlined_data();
    void accessKeysAreUnderlined();
    void accessKeysRunTheirCommands_data();
    void accessKeysRunTheirCommands();
    void escapeLeavesTheMenuBar();
    void focusComesBackAfterABox_data();
    void focusComesBackAfterABox();
};

namespace {

enum class Way { AltHeld, AltTapped, Mouse };

// Three shuffle moves that three clicks on b(13), b(14) and b(15) undo.
const QList<double> threeMoves{0.14, 0.13, 0.09};

QImage menuBarOnScreen(const WindowFixture &fixture)
{
    QMenuBar *bar = fixture.window->menuBar();
    return XScreen::grab(XScreen::onScreen(bar));
}

// Tab from the counter box to the tile b(index).
void focusTile(const WindowFixture &fixture, int index)
{
    for (int i = 0; i <= index; ++i)
        fixture.press(Qt::Key_Tab);
}

void chooseByKeys(const WindowFixture &fixture, Way way, const QString &command)
{
    const bool restart = command == QStringLiteral("Inizio");
    const Qt::Key key = restart ? Qt::Key_R : Qt::Key_Question;
    if (way == Way::AltHeld) {
        // A key from Qt Test has no scan code, so the keyboard map cannot tell that Alt, Shift
        // and the "?" key make Alt+?: the key comes as the shortcut names it.
        fixture.press(key, Qt::AltModifier);
    } else {
        // "?" is Shift and a key on most layouts.
        fixture.press(Qt::Key_Alt);
        fixture.press(key, restart ? Qt::NoModifier : Qt::ShiftModifier);
    }
}

bool isDark(QRgb pixel, QRgb background)
{
    return qGray(background) - qGray(pixel) > 80;
}

} // namespace

void TestKeyboard::initTestCase()
{
    QVERIFY2(XScreen::isManagedDesktop(), "needs an X server with a window manager: on-xserver.sh");
}

void TestKeyboard::accessKeysAreUnderlined_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QChar>("key");
    QTest::newRow("Ricomincia") << "Inizio" << QChar(u'R');
    QTest::newRow("?") << "About" << QChar(u'?');
}

void TestKeyboard::accessKeysAreUnderlined()
{
    QFETCH(QString, command);
    QFETCH(QChar, key);
    WindowFixture fixture;
    QMenuBar *bar = fixture.window->menuBar();
    const QImage item =
        XScreen::grab(XScreen::onScreen(bar, bar->actionGeometry(fixture.action(command))));
    const QRgb background = item.pixel(0, 0);

    // The lowest row of the caption's ink: an underline lies below every letter of these two
    // captions, and runs unbroken under the access key, their first letter, alone.
    int lowest = -1;
    int left = item.width();
    for (int y = 0; y < item.height(); ++y) {
        for (int x = 0; x < item.width(); ++x) {
            if (isDark(item.pixel(x, y), background)) {
                lowest = y;
                left = qMin(left, x);
            }
        }
    }
    QVERIFY2(lowest >= 0, "the command's caption is not on the screen");
    int run = 0;
    while (left + run < item.width() && isDark(item.pixel(left + run, lowest), background))
        ++run;
    int inkBesideTheRun = 0;
    for (int x = left + run; x < item.width(); ++x)
        inkBesideTheRun += isDark(item.pixel(x, lowest), background) ? 1 : 0;

    const int advance = QFontMetrics(bar->font()).horizontalAdvance(key);
    QVERIFY2(
        run >= advance * 7 / 10 && run <= advance + 2,
        qPrintable(QStringLiteral("the lowest ink under \"%1\" runs %2 pixels, the key is %3 wide")
                       .arg(key)
                       .arg(run)
                       .arg(advance)));
    QCOMPARE(inkBesideTheRun, 0);
}

void TestKeyboard::accessKeysRunTheirCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<Way>("way");
    QTest::newRow("Alt held with R") << "Inizio" << Way::AltHeld;
    QTest::newRow("Alt tapped, then R") << "Inizio" << Way::AltTapped;
    QTest::newRow("Alt held with ?") << "About" << Way::AltHeld;
    QTest::newRow("Alt tapped, then ?") << "About" << Way::AltTapped;
}

void TestKeyboard::accessKeysRunTheirCommands()
{
    QFETCH(QString, command);
    QFETCH(Way, way);
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    focusTile(fixture, 5);
    const QImage barBefore = menuBarOnScreen(fixture);
    const QString board = fixture.board();
    fixture.random = SequenceRandom({}, SequenceRandom::drawing(9));

    chooseByKeys(fixture, way, command);

    if (command == QStringLiteral("Inizio")) {
        QCOMPARE(fixture.random.drawn, 1001);
        QCOMPARE(answerer.seen.size(), 0);
        QCOMPARE(QApplication::focusWidget(), fixture.counter());
    } else {
        QCOMPARE(fixture.random.drawn, 0);
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen.first().text.endsWith(QStringLiteral("tavrin@example.org")));
        QCOMPARE(fixture.board(), board);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), fixture.b(5), 30000);
    }
    // The menu bar is left as it was: nothing highlighted, no key waiting for a command.
    QVERIFY(XScreen::waitFor([&] { return menuBarOnScreen(fixture) == barBefore; }));
}

void TestKeyboard::escapeLeavesTheMenuBar()
{
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    focusTile(fixture, 5);
    const QImage barBefore = menuBarOnScreen(fixture);
    const QString board = fixture.board();
    fixture.random = SequenceRandom({}, SequenceRandom::drawing(9));

    fixture.press(Qt::Key_Alt);
    QVERIFY2(XScreen::waitFor([&] { return menuBarOnScreen(fixture) != barBefore; }),
             "tapping Alt does not show the menu bar taking the keyboard");
    fixture.press(Qt::Key_Escape);

    QVERIFY(XScreen::waitFor([&] { return menuBarOnScreen(fixture) == barBefore; }));
    QCOMPARE(QApplication::focusWidget(), fixture.b(5));
    // R now reaches the tile, which takes no letters, and no longer the menu bar.
    fixture.press(Qt::Key_R);
    QCOMPARE(fixture.random.drawn, 0);
    QCOMPARE(answerer.seen.size(), 0);
    QCOMPARE(fixture.board(), board);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("0"));
}

void TestKeyboard::focusComesBackAfterABox_data()
{
    QTest::addColumn<bool>("solve");
    QTest::addColumn<Way>("way");
    QTest::newRow("the solved message") << true << Way::Mouse;
    QTest::newRow("About, by mouse") << false << Way::Mouse;
    QTest::newRow("About, by Alt held with ?") << false << Way::AltHeld;
    QTest::newRow("About, by Alt tapped, then ?") << false << Way::AltTapped;
}

void TestKeyboard::focusComesBackAfterABox()
{
    QFETCH(bool, solve);
    QFETCH(Way, way);
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    bool boxWasActive = false;
    answerer.whileOpen = [&](QMessageBox *box) {
        boxWasActive = XScreen::waitFor([&] { return XScreen::activeWindow() == box->winId(); });
    };

    QWidget *focused = nullptr;
    if (solve) {
        for (int tile : {13, 14, 15})
            fixture.click(tile);
        focused = fixture.b(15);
    } else {
        focusTile(fixture, 5);
        focused = fixture.b(5);
        if (way == Way::Mouse)
            fixture.choose(QStringLiteral("About"));
        else
            chooseByKeys(fixture, way, QStringLiteral("About"));
    }

    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(boxWasActive, "the window manager does not activate the box");
    QVERIFY2(XScreen::waitFor([&] { return XScreen::activeWindow() == fixture.window->winId(); }),
             "the window manager does not give the window back its activation");
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focused, 30000);
}

TAVRIN_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

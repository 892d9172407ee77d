// SPDX-License-Identifier: MIT
// Playing in the real window: clicks and keys on the tiles, the solved message, Restart and
// About from the mouse and from the keyboard, and the modal boxes that hold the board still.
#include "board.h"
#include "messageanswerer.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "testmain.h"

// Plays the game through WindowFixture's clicks and key presses, then compares the board's text,
// the move counter and the focused control. Most tests start from threeMoves, a fixed shuffle that
// three clicks undo, so the position of the gap is known at each step. A MessageAnswerer has to
// exist before a message box opens: it records the box in seen and runs whileOpen while the box is
// up. Assigning fixture.random after start-up decides what the next restart draws and starts its
// counts afresh.
class TestPlay : public QObject
{
    Q_OBJECT

private slots:
    void playToTheSolvedMessage();
    void onlyNeighboursOfTheGapMove();
    void keysPressTheFocusedTile_data();
    void keysPressTheFocusedTile();
    void keysWithAModifierPressNothing_data();
    void keysWithAModifierPressNothing();
    void restart_data();
    void restart();
    void about_data();
    void about();
    void accessKeysWithCtrlChooseNothing_data();
    void accessKeysWithCtrlChooseNothing();
    void modalBoxHoldsTheBoardStill();
};

namespace {

// Three shuffle moves leave the tiles 10, 14 and 15 out of place; the last value moves nothing.
const QList<double> threeMoves{0.14, 0.13, 0.09};
// The gap goes from index 15 to 14, 13 and 9, and the tile it meets at each step takes the place
// it left: 15 moves to index 15, 14 to index 14 and 10 to index 13. Clicking b(13), b(14) and
// b(15) in that order leads it back and solves the board.
const QString threeMovesBoard = QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 _ 11 12 / 13 10 14 15");

// How a test row chooses a menu command. Mouse goes through WindowFixture::choose(), the other two
// through pressAccessKey().
enum class Way { Mouse, AltHeld, AltTapped };

// Chooses a menu command from the keyboard: Alt held with its access key, or Alt tapped and
// released, then the key ("?" typed with Shift, as most layouts have it).
void pressAccessKey(const WindowFixture &fixture, Way way, Qt::Key key)
{
    // Callers handle Way::Mouse themselves; passed in here, it would be played as AltTapped.
    if (way == Way::AltHeld) {
        fixture.press(key, Qt::AltModifier);
        return;
    }
    // The tap hands the keyboard to the menu bar, so the key that follows comes without Alt.
    fixture.press(Qt::Key_Alt);
    fixture.press(key, key == Qt::Key_Question ? Qt::ShiftModifier : Qt::NoModifier);
}

} // namespace

void TestPlay::playToTheSolvedMessage()
{
    WindowFixture fixture(threeMoves);
    QCOMPARE(fixture.board(), threeMovesBoard);
    MessageAnswerer answerer;
    QString countWhileOpen;
    // Reads the counter while the box is up, to prove that the winning move is counted before the
    // message appears: 3, not 2.
    answerer.whileOpen = [&](QMessageBox *) {
        countWhileOpen = fixture.counter()->text();
    };

    // Two of the three moves home. The board is still unsolved, so no message may have been seen
    // yet.
    for (int tile : {13, 14})
        fixture.click(tile);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("2"));
    QVERIFY(answerer.seen.isEmpty());

    fixture.click(15);

    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(answerer.seen.size(), 1);
    // A reference into the list, so it is read before later clicks could add another entry.
    const MessageAnswerer::Seen &message = answerer.seen.first();
    QCOMPARE(message.text, QStringLiteral("   Fine gioco "));
    QCOMPARE(message.title, QStringLiteral("tavrin"));
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QCOMPARE(message.buttons.size(), 1);
    QVERIFY(message.applicationModal);
    QCOMPARE(countWhileOpen, QStringLiteral("3"));

    // Play goes on after the message.
    fixture.click(11);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("4"));
}

void TestPlay::onlyNeighboursOfTheGapMove()
{
    WindowFixture fixture(threeMoves);
    // The gap is at index 9, and its neighbours are 5, 8, 10 and 13. The clicks try the gap itself
    // (9), a distant tile (0), three diagonal ones (12, 14 and 4) and one two places along the
    // same row (11).
    for (int tile : {9, 0, 12, 14, 11, 4})
        fixture.click(tile);
    QCOMPARE(fixture.board(), threeMovesBoard);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("0"));

    fixture.click(10);
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 11 _ 12 / 13 10 14 15"));
    QCOMPARE(fixture.counter()->text(), QStringLiteral("1"));
}

void TestPlay::keysPressTheFocusedTile_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    // The keypad's Enter arrives with KeypadModifier set, which must not count as a held modifier.
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestPlay::keysPressTheFocusedTile()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture fixture;
    // Tab from the counter box to b(14), next to the gap.
    for (int i = 0; i < 15; ++i)
        fixture.press(Qt::Key_Tab);
    // Checked before the key is pressed, so that a fault in the Tab order isn't mistaken for one
    // in the key handling.
    QCOMPARE(QApplication::focusWidget(), fixture.b(14));

    fixture.press(key, modifiers);

    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 _ 15"));
    QCOMPARE(fixture.counter()->text(), QStringLiteral("1"));
}

void TestPlay::keysWithAModifierPressNothing_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const std::pair<const char *, Qt::Key> keys[] = {
        {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}};
    const std::pair<const char *, Qt::KeyboardModifier> modifiers[] = {
        {"Ctrl", Qt::ControlModifier}, {"Shift", Qt::ShiftModifier}, {"Alt", Qt::AltModifier}};
    for (const auto &[keyName, key] : keys) {
        for (const auto &[modifierName, modifier] : modifiers) {
            // Keypad Enter keeps its own flag beside the tested one, for example Ctrl with Keypad,
            // so the row differs from the accepted key press only by Ctrl.
            Qt::KeyboardModifiers held = modifier;
            if (key == Qt::Key_Enter)
                held |= Qt::KeypadModifier;
            QTest::addRow("%s+%s", modifierName, keyName) << key << held;
        }
    }
}

void TestPlay::keysWithAModifierPressNothing()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture fixture;
    for (int i = 0; i < 15; ++i)
        fixture.press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fixture.b(14));

    fixture.press(key, modifiers);

    // b(14) is next to the gap of the solved board, so a press that got through would have moved a
    // tile and counted 1.
    QCOMPARE(fixture.board(), Board::solved);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), fixture.b(14));
}

void TestPlay::restart_data()
{
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("solveFirst");
    QTest::addColumn<Way>("way");
    for (Way way : {Way::Mouse, Way::AltHeld, Way::AltTapped}) {
        const char *by = way == Way::Mouse     ? "by mouse"
                         : way == Way::AltHeld ? "by Alt+R"
                                               : "by Alt, then R";
        QTest::addRow("right after start-up, %s", by) << 0 << false << way;
        // The clicks alternate between b(10) and b(9), moving one tile back and forth. After 37 of
        // them, an odd number, the gap is at index 10 and the board is still unsolved.
        QTest::addRow("in the middle of a game, %s", by) << 37 << false << way;
        QTest::addRow("after the solved message, %s", by) << 0 << true << way;
    }
}

void TestPlay::restart()
{
    QFETCH(int, moves);
    QFETCH(bool, solveFirst);
    QFETCH(Way, way);
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    for (int i = 0; i < moves; ++i)
        fixture.click(i % 2 == 0 ? 10 : 9);
    if (solveFirst) {
        for (int tile : {13, 14, 15})
            fixture.click(tile);
        QCOMPARE(answerer.seen.size(), 1);
        // A window manager gives the window back its activation once the box has gone; the
        // offscreen platform leaves that to the test.
        fixture.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get(), 30000));
    }
    const QString before = fixture.board();
    QCOMPARE(fixture.counter()->text(), QString::number(moves + (solveFirst ? 3 : 0)));
    // Takes the focus away from the counter, so that its return after the restart means something.
    // b(0) touches none of the possible gaps (9, 10 or 15), so the board noted in before still
    // holds.
    fixture.click(fixture.b(0));
    QCOMPARE(QApplication::focusWidget(), fixture.b(0));

    // The new shuffle moves a neighbour of the gap into it, then draws only the new gap.
    const int gap = Board::labels(before).indexOf(QString());
    // Takes the place under the gap, or the one above it when the gap is in the last row: 9 gives
    // 13, and 15 gives 11.
    const int below = gap < 12 ? gap + 4 : gap - 4;
    // Replaced only now, because start-up has already drawn from the old sequence. The first draw
    // moves the tile at below; the repeated value then names the gap itself and moves nothing.
    fixture.random =
        SequenceRandom({SequenceRandom::drawing(below)}, SequenceRandom::drawing(below));
    if (way == Way::Mouse)
        fixture.choose(QStringLiteral("Inizio"));
    else
        pressAccessKey(fixture, way, Qt::Key_R);

    // One reseed shows that the command ran exactly once, whichever way it was chosen.
    QCOMPARE(fixture.random.reseeds, 1);
    QCOMPARE(fixture.random.drawn, 1001);
    QStringList expected = Board::labels(before);
    // With the gap at 9 and below at 13, the tile 10 returns to index 9 and the gap ends at 13.
    expected.swapItemsAt(gap, below);
    QCOMPARE(fixture.board(), Board::format(expected));
    QCOMPARE(fixture.counter()->text(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), fixture.counter());
    QCOMPARE(answerer.seen.size(), solveFirst ? 1 : 0);
}

void TestPlay::about_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("by mouse") << Way::Mouse;
    QTest::newRow("by Alt+?") << Way::AltHeld;
    QTest::newRow("by Alt, then ?") << Way::AltTapped;
}

void TestPlay::about()
{
    QFETCH(Way, way);
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    // One move makes the count 1, so a restart chosen by mistake would show in the counter as well
    // as on the board.
    fixture.click(10);
    const QString board = fixture.board();

    if (way == Way::Mouse)
        fixture.choose(QStringLiteral("About"));
    else
        pressAccessKey(fixture, way, Qt::Key_Question);

    QCOMPARE(answerer.seen.size(), 1);
    const MessageAnswerer::Seen &about = answerer.seen.first();
    QCOMPARE(about.title, QStringLiteral("tavrin"));
    QCOMPARE(about.icon, QMessageBox::NoIcon);
    QCOMPARE(about.buttons.size(), 1);
    QVERIFY(!about.text.contains(u'\r'));
    const QStringList lines = about.text.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("       ")));
    // Together with the check above, this demands exactly seven leading blanks and at least two
    // characters after them.
    QVERIFY(lines[0].at(7) != u' ' && lines[0].size() > 8);
    QCOMPARE(lines[1], QStringLiteral("tavrin@example.org"));

    QCOMPARE(fixture.board(), board);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("1"));
    // The gap is at index 10 after the first move, so b(9) can move. The count of 2 shows that
    // play goes on once the box has closed.
    fixture.click(9);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("2"));
}

void TestPlay::accessKeysWithCtrlChooseNothing_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+R") << Qt::Key_R << Qt::KeyboardModifiers(Qt::ControlModifier);
    // The question mark is sent with Shift, as in pressAccessKey(), so Ctrl is the only difference
    // from the key that works.
    QTest::newRow("Ctrl+?") << Qt::Key_Question << (Qt::ControlModifier | Qt::ShiftModifier);
}

// Ctrl with a command's access key is another key, even after Alt was tapped.
void TestPlay::accessKeysWithCtrlChooseNothing()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    fixture.click(10);
    const QString board = fixture.board();

    // Leaves the menu bar waiting for an access key, the state in which a handler that ignored
    // Ctrl would take R or "?" as a command.
    fixture.press(Qt::Key_Alt);
    fixture.press(key, modifiers);

    QCOMPARE(answerer.seen.size(), 0);
    QCOMPARE(fixture.board(), board);
    QCOMPARE(fixture.counter()->text(), QStringLiteral("1"));
}

void TestPlay::modalBoxHoldsTheBoardStill()
{
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    QString boardWhileOpen;
    QString countWhileOpen;
    // Only collects values here: a failing QCOMPARE returns from the function it stands in, which
    // would be this lambda and not the test.
    answerer.whileOpen = [&](QMessageBox *) {
        // From the solved board, b(11) is next to the gap, and Alt+R would shuffle anew.
        fixture.click(11);
        fixture.press(Qt::Key_R, Qt::AltModifier);
        fixture.choose(QStringLiteral("Inizio"));
        boardWhileOpen = fixture.board();
        countWhileOpen = fixture.counter()->text();
    };
    // A restart that got through would draw 14, next to the gap at 15, and so change the board.
    // The fresh sequence also sets drawn back to 0.
    fixture.random = SequenceRandom({}, SequenceRandom::drawing(14));

    for (int tile : {13, 14, 15})
        fixture.click(tile);

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(boardWhileOpen, Board::solved);
    QCOMPARE(countWhileOpen, QStringLiteral("3"));
    // Read after the box has closed, so it also rules out a restart that was held back and carried
    // out later.
    QCOMPARE(fixture.random.drawn, 0);
}

TAVRIN_TEST_MAIN(TestPlay)
#include "tst_play.moc"

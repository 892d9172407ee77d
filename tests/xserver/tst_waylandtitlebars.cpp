// SPDX-License-Identifier: MIT
// The title bars a Wayland compositor leaves the program to draw, clicked on weston as a player
// clicks them: every button of the main window's and of every box's leaves the game running and
// playing, also when a window lays itself out at the worst moment and when it is maximised and
// restored faster than the program answers the compositor on a busy machine. Run by
// on-weston.sh, which gives weston an X server of its own to draw into; the test reads weston's
// screen from that server and clicks and types through it.
#include "cpuhog.h"
#include "graphicsdrivers.h"
#include "messageanswerer.h"
#include "platform/errorreport.h"
#include "platform/runtimeerror.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"
#include "xscreen.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <chrono>
#include <thread>

#include <signal.h>

#include "testmain.h"

class TestWaylandTitleBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowButtons_data();
    void windowButtons();
    void boxButtons_data();
    void boxButtons();
    void quickMaximising_data();
    void quickMaximising();
    void cleanupTestCase();
};

namespace {

enum class Box { Solved, About, ErrorReport };
enum class TitleButton { Minimize, Maximize, Close };

// Three shuffle moves that three clicks on b(13), b(14) and b(15) undo.
const QList<double> threeMoves{0.14, 0.13, 0.09};

// weston's window on the X server's screen. The pointer comes into it for each click and key, and
// goes out below it between them: weston's X11 back end follows the pointer by how far it moves
// and takes its place afresh only as it enters. It leaves by weston's panel, off every window,
// where weston goes on drawing it.
const QRect wholeScreen(0, 0, 1024, 768);
const QPoint outside(512, 790);
const QPoint onPanel(512, 12);
// How long a window may take to show what it should: only a guard against a hang.
constexpr int patience = 30000;

// Where the window's client area stands on weston's screen: where the screen shows the window as
// it draws itself, at its present size.
std::optional<QRect> onScreen(QWidget *window)
{
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::optional<QPoint> place = XScreen::find(XScreen::grab(wholeScreen), drawn);
    if (!place)
        return std::nullopt;
    return QRect(*place, drawn.size());
}

// Where the window stands once the screen shows it in the same place on two looks in a row, so
// that a window on its way from one place or size to another is not taken for one at rest.
std::optional<QRect> waitOnScreen(QWidget *window,
                                  const std::function<bool(const QRect &)> &wanted = {})
{
    std::optional<QRect> found;
    XScreen::waitFor(
        [&] {
            const std::optional<QRect> before = found;
            found = onScreen(window);
            return found && found == before && (!wanted || wanted(*found));
        },
        patience);
    return found && (!wanted || wanted(*found)) ? found : std::nullopt;
}

// The buttons drawn at the right end of the title bar above the client area, read from the
// screen: the three rightmost groups of pixels that stand out from the bar, close rightmost, then
// maximise, then minimise, drawn dark in an active window's bar and grey in another's. Empty when
// the bar shows fewer.
QList<QPoint> titleButtons(const QRect &client)
{
    constexpr int barHeight = 30;
    constexpr int gap = 3;
    constexpr int contrast = 32;
    const QRect bar(client.left(), client.top() - barHeight, client.width(), barHeight);
    const QImage pixels = XScreen::grab(bar);
    // The bar's own colour, between the caption and the buttons.
    const int background = qGray(pixels.pixel(pixels.width() / 2, 1));
    const auto isDark = [&](QRgb pixel) {
        return background - qGray(pixel) > contrast;
    };
    QList<QPoint> centres;
    int right = -1;
    int empty = 0;
    int top = barHeight;
    int bottom = -1;
    for (int x = pixels.width() - 1; x >= 0 && centres.size() < 3; --x) {
        bool ink = false;
        for (int y = 0; y < pixels.height(); ++y) {
            if (isDark(pixels.pixel(x, y))) {
                ink = true;
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
        if (ink) {
            if (right < 0)
                right = x;
            empty = 0;
        } else if (right >= 0 && ++empty == gap) {
            const int left = x + gap;
            centres.append(bar.topLeft() + QPoint((left + right) / 2, (top + bottom) / 2));
            right = -1;
            top = barHeight;
            bottom = -1;
        }
    }
    return centres.size() == 3 ? centres : QList<QPoint>();
}

QStringList moveTo(const QPoint &place)
{
    return {QStringLiteral("mousemove"), QString::number(place.x()), QString::number(place.y())};
}

const QStringList comeIn = moveTo(outside);
const QStringList goOut = moveTo(onPanel) + moveTo(outside);

void clickOnScreen(const QPoint &place)
{
    XScreen::xdotool(comeIn + moveTo(place) +
                     QStringList{QStringLiteral("click"), QStringLiteral("1")} + goOut);
}

// weston's own way back to a minimised window: its window switcher, Tab pressed with Super held
// down until the window is chosen. The switcher goes through the windows shown before the
// minimised ones, so a minimised window is chosen by as many presses as the program has windows.
void switchBack()
{
    // The keys go to the X window under the pointer, which must be weston's.
    QStringList keys = comeIn + moveTo(onPanel);
    keys << QStringLiteral("keydown") << QStringLiteral("super");
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            keys << QStringLiteral("key") << QStringLiteral("Tab");
    }
    keys << QStringLiteral("keyup") << QStringLiteral("super");
    XScreen::xdotool(keys + goOut);
}

// What the program and the screen each say of the window, for a failure's message: whether a
// click was lost or the compositor's answer never drawn. The screen and the window as the program
// draws it are kept as pictures, whose names the message gives.
QString seenByBoth(QWidget *window)
{
    const std::optional<QRect> seen = onScreen(window);
    const QString kept = QDir::temp().filePath(
        QStringLiteral("tst_waylandtitlebars-%1-").arg(QCoreApplication::applicationPid()));
    XScreen::grab(wholeScreen).save(kept + QLatin1String("screen.png"));
    window->grab().save(kept + QLatin1String("window.png"));
    return QStringLiteral("the program has it %1 at %2 x %3, the screen shows %4 (%5screen.png, "
                          "%5window.png)")
        .arg(window->isMaximized() ? QLatin1String("maximised") : QLatin1String("not maximised"))
        .arg(window->width())
        .arg(window->height())
        .arg(seen ? QStringLiteral("it at %1 x %2").arg(seen->width()).arg(seen->height())
                  : QStringLiteral("no such window"),
             kept);
}

// What Qt does whenever anything in a window changes its size hint, at whatever moment that
// comes: it posts the window a layout request, here handled at once.
void layOutAgain(QWidget *window)
{
    window->layout()->invalidate();
    QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
}

// Clicks a title-bar button of the window and checks what the player then sees: a minimised
// window is gone from the screen and comes back by weston's switcher; a maximised one fills the
// screen and goes back to its size by the same button; closed, it is gone. The Wayland
// connection, and so the program, lives on through it all.
void clickTitleButton(QWidget *window, TitleButton button)
{
    const std::optional<QRect> shown = waitOnScreen(window);
    if (!shown)
        QFAIL(qPrintable(QStringLiteral("the window is not on the screen: ") + seenByBoth(window)));
    QList<QPoint> buttons;
    QVERIFY(XScreen::waitFor(
        [&] {
            buttons = titleButtons(*shown);
            return !buttons.isEmpty();
        },
        patience));
    const QSize size = window->size();

    switch (button) {
    case TitleButton::Close:
        clickOnScreen(buttons[0]);
        QVERIFY(XScreen::waitFor([&] { return !window->isVisible(); }, patience));
        QVERIFY(XScreen::waitFor([&] { return !onScreen(window); }, patience));
        break;
    case TitleButton::Maximize: {
        clickOnScreen(buttons[1]);
        const std::optional<QRect> maximized =
            waitOnScreen(window, [&](const QRect &seen) { return seen.size() != size; });
        if (!maximized)
            QFAIL(qPrintable(QStringLiteral("the window never showed maximised: ") +
                             seenByBoth(window)));
        QVERIFY(maximized->width() > wholeScreen.width() * 9 / 10);
        QVERIFY(maximized->height() > wholeScreen.height() * 3 / 4);
        // Laid out again while maximised, the window keeps the compositor's size.
        layOutAgain(window);
        QVERIFY2(waitOnScreen(window, [&](const QRect &seen) { return seen == *maximized; }),
                 "a layout request changed the maximised window");
        QList<QPoint> again;
        QVERIFY(XScreen::waitFor(
            [&] {
                again = titleButtons(*maximized);
                return !again.isEmpty();
            },
            patience));
        clickOnScreen(again[1]);
        if (!waitOnScreen(window, [&](const QRect &seen) { return seen.size() == size; }))
            QFAIL(qPrintable(QStringLiteral("the window never went back to %1 x %2: ")
                                 .arg(size.width())
                                 .arg(size.height()) +
                             seenByBoth(window)));
        break;
    }
    case TitleButton::Minimize:
        clickOnScreen(buttons[2]);
        QVERIFY2(XScreen::waitFor([&] { return !onScreen(window); }, patience), "the window stays");
        switchBack();
        QVERIFY2(waitOnScreen(window), "the switcher did not bring the window back");
        break;
    }
}

// What a click on the maximise button of Qt's title bar does: it flips the window's maximised
// state and asks the compositor for the new one.
void flipMaximised(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
}

// weston, stopped for a while as a loaded machine can leave it unscheduled: the program goes on
// alone and hears nothing from it, and then all at once. A thread of its own lets weston go on
// when the time is up, whatever the program's own thread is doing meanwhile.
class PausedCompositor
{
public:
    PausedCompositor(qint64 process, std::chrono::milliseconds pause)
        : m_resumer([process, pause] {
            std::this_thread::sleep_for(pause);
            ::kill(pid_t(process), SIGCONT);
        })
    {
        ::kill(pid_t(process), SIGSTOP);
    }
    ~PausedCompositor() { m_resumer.join(); }

    PausedCompositor(const PausedCompositor &) = delete;
    PausedCompositor &operator=(const PausedCompositor &) = delete;

private:
    std::thread m_resumer;
};

qint64 compositorProcess()
{
    return qEnvironmentVariableIntValue("TAVRIN_TEST_COMPOSITOR_PID");
}

// Maximises and restores the window many times over, faster than the compositor answers: a
// layout request before each flip and one waiting beside each answer, the program slow to read
// the answers by from nothing to a few frames, and now and then weston stopped for longer than
// Qt waits for a frame it asked to draw. Any size that the program answers wrongly to a
// maximised state ends it here, whatever the order in which the machine's load lets the answers,
// the frames and the layout requests come.
void maximiseAndRestoreQuickly(QWidget *window)
{
    // Only the compositor's answers matter here, not what the screen shows: a box the compositor
    // has configured takes the flips, and on a loaded machine weston may still show an older
    // frame of the window, which the screen's reading would wait on in vain.
    QVERIFY2(QTest::qWaitForWindowExposed(window, patience), "the compositor never showed the box");
    const QList<unsigned long> lateness{0, 1, 5, 20, 60};
    constexpr int cycles = 25;
    constexpr int everyFifth = 5;
    constexpr std::chrono::milliseconds longerThanQtWaits(250);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const unsigned long late = lateness[cycle % lateness.size()];
        for (int flip = 0; flip < 2; ++flip) {
            layOutAgain(window);
            if (cycle % everyFifth == flip) {
                window->update();
                const PausedCompositor paused(compositorProcess(), 2 * longerThanQtWaits);
                QTest::qWait(int(longerThanQtWaits.count()));
                flipMaximised(window);
            } else {
                flipMaximised(window);
            }
            window->layout()->invalidate();
            QThread::msleep(late);
            QCoreApplication::processEvents();
        }
    }
    // Every answer read: the last flips may have crossed on their way, so where the window ends
    // is the compositor's to say; the player's next click goes from there.
    QTest::qWait(int(longerThanQtWaits.count()));
}

// Opens the box and lets the answerer's whileOpen see it.
void openBox(Box box, WindowFixture &fixture)
{
    switch (box) {
    case Box::ErrorReport:
        ErrorReport::show(RuntimeError(QStringLiteral("Impossibile caricare \"7.jpg\".")));
        break;
    case Box::Solved:
        for (int tile : {13, 14, 15})
            fixture.click(tile);
        break;
    case Box::About:
        fixture.choose(QStringLiteral("About"));
        break;
    }
}

// A move the player makes on the screen: a click on a tile beside the gap, counted and shown.
void playOneMove(WindowFixture &fixture)
{
    int gap = 0;
    while (!fixture.b(gap)->tag().isEmpty())
        ++gap;
    const int tile = gap >= 4 ? gap - 4 : gap + 4;
    const int count = fixture.counter()->text().toInt();

    QWidget *window = fixture.window.get();
    const std::optional<QRect> shown = waitOnScreen(window);
    if (!shown)
        QFAIL(qPrintable(QStringLiteral("the window is not on the screen: ") + seenByBoth(window)));
    TileButton *button = fixture.b(tile);
    clickOnScreen(shown->topLeft() + button->mapTo(window, button->rect().center()));

    QVERIFY(
        XScreen::waitFor([&] { return fixture.counter()->text().toInt() == count + 1; }, patience));
    QVERIFY(fixture.b(tile)->tag().isEmpty());
    if (!waitOnScreen(window))
        QFAIL(
            qPrintable(QStringLiteral("the screen does not show the move: ") + seenByBoth(window)));
}

const QList<std::pair<TitleButton, QLatin1String>> everyButton{
    {TitleButton::Minimize, QLatin1String("minimise")},
    {TitleButton::Maximize, QLatin1String("maximise")},
    {TitleButton::Close, QLatin1String("close")}};

const QList<std::pair<Box, QLatin1String>> everyBox{
    {Box::Solved, QLatin1String("the solved message")},
    {Box::About, QLatin1String("About")},
    {Box::ErrorReport, QLatin1String("the run-time error report")}};

} // namespace

void TestWaylandTitleBars::initTestCase()
{
    QVERIFY2(QApplication::platformName().startsWith(QLatin1String("wayland")),
             "needs a Wayland compositor: on-weston.sh");
    // The test closes the window more than once; the game's own end is another test's.
    QApplication::setQuitOnLastWindowClosed(false);
    XScreen::xdotool(comeIn + goOut);
}

void TestWaylandTitleBars::windowButtons_data()
{
    QTest::addColumn<TitleButton>("button");
    for (const auto &[button, name] : everyButton)
        QTest::newRow(name.data()) << button;
}

void TestWaylandTitleBars::windowButtons()
{
    QFETCH(TitleButton, button);
    WindowFixture fixture;
    clickTitleButton(fixture.window.get(), button);
    if (QTest::currentTestFailed() || button == TitleButton::Close)
        return;
    playOneMove(fixture);
}

void TestWaylandTitleBars::boxButtons_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<TitleButton>("button");
    for (const auto &[box, boxName] : everyBox) {
        for (const auto &[button, buttonName] : everyButton) {
            const QString row = boxName + QStringLiteral(": ") + buttonName;
            QTest::newRow(qPrintable(row)) << box << button;
        }
    }
}

void TestWaylandTitleBars::boxButtons()
{
    QFETCH(Box, box);
    QFETCH(TitleButton, button);
    WindowFixture fixture(threeMoves);
    MessageAnswerer answerer;
    bool stillOpen = false;
    answerer.whileOpen = [&](QMessageBox *open) {
        // The box lays itself out again once it is up and taking the player's input, before the
        // click: the order a loaded machine can give the box's own events.
        QVERIFY2(
            XScreen::waitFor([&] { return open->isActiveWindow() && onScreen(open); }, patience),
            "the box did not come up active");
        layOutAgain(open);
        clickTitleButton(open, button);
        stillOpen = open->isVisible();
    };
    openBox(box, fixture);

    QCOMPARE(answerer.seen.size(), 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(stillOpen, button != TitleButton::Close);
    playOneMove(fixture);
}

void TestWaylandTitleBars::quickMaximising_data()
{
    QTest::addColumn<Box>("box");
    for (const auto &[box, name] : everyBox)
        QTest::newRow(name.data()) << box;
}

void TestWaylandTitleBars::quickMaximising()
{
    QFETCH(Box, box);
    QVERIFY2(compositorProcess() > 0, "on-weston.sh names weston's process");
    WindowFixture fixture(threeMoves);
    const CpuHog hog;
    QCOMPARE(hog.running(), QThread::idealThreadCount());
    MessageAnswerer answerer;
    answerer.whileOpen = [](QMessageBox *open) {
        maximiseAndRestoreQuickly(open);
    };
    openBox(box, fixture);
    QCOMPARE(answerer.seen.size(), 1);
    if (QTest::currentTestFailed())
        return;
    // The game plays on. The move goes through the window system but is not read from the
    // screen: after such quick flips Qt 6.4's Wayland plugin can leave weston showing an older
    // frame of a window ("Buffer already committed"), which is Qt's drawing, not the game's.
    int gap = 0;
    while (!fixture.b(gap)->tag().isEmpty())
        ++gap;
    const int tile = gap >= 4 ? gap - 4 : gap + 4;
    const int count = fixture.counter()->text().toInt();
    fixture.click(tile);
    QVERIFY(fixture.b(tile)->tag().isEmpty());
    QCOMPARE(fixture.counter()->text().toInt(), count + 1);
}

void TestWaylandTitleBars::cleanupTestCase()
{
    GraphicsDrivers::holdLoaded();
}

TAVRIN_TEST_MAIN(TestWaylandTitleBars)
#include "tst_waylandtitlebars.moc"

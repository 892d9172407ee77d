// SPDX-License-Identifier: MIT
// The main window as the player first sees it: every control in its place, the colours, the
// captions, the menu, the focus and the Tab order, and a layout that never moves.
#include "platform/fittedlabel.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"
#include "windowiconpixels.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTest>

#include "testmain.h"

// Builds a fresh main window for each test row and checks how it looks at start-up: positions,
// texts, colours, icon, menu, focus and Tab order. Qt Test runs init() before a row and cleanup()
// after it, even after a failure, so m_fixture never carries clicks or sizes from one row to the
// next. The functions ending in _data() fill a table, and the function of the same name fetches
// one row of it per run. The application's style outlives a window, so initTestCase() notes its
// name once and cleanup() puts it back.
class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlGeometry_data();
    void controlGeometry();
    void window_data();
    void window();
    void captionsAndColours();
    void iconIsTheIconsPictures();
    void labelFitsItsControl();
    void countsFitTheCounter_data();
    void countsFitTheCounter();
    void menuCommandsSitOnTheBar();
    void focusStartsInTheCounter();
    void tabVisitsTheTilesInOrder();
    void clicksBesideTheBoardChangeNothing();
    void resizingMovesNothing();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    // Kept as a name rather than a pointer, because QApplication deletes the old style object when
    // another is set.
    QString m_platformStyle;
};

void TestLayout::initTestCase()
{
    m_platformStyle = QApplication::style()->name();
}

void TestLayout::init()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void TestLayout::cleanup()
{
    // The window goes before the style is restored, so no live window is restyled. Where window()
    // stopped at a failed setStyle(), there is no fixture left and the reset does nothing.
    m_fixture.reset();
    QApplication::setStyle(m_platformStyle);
}

void TestLayout::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Tiles stand 40 pixels apart but are 41 wide and high, so neighbours share a line of one
    // pixel. For i = 6, row 1 and column 2 give the position (120, 72).
    for (int i = 0; i < 16; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        QTest::addRow("b(%d)", i) << QStringLiteral("b(%1)").arg(i)
                                  << QRect(40 + 40 * column, 32 + 40 * row, 41, 41);
    }
    QTest::newRow("TotMosse") << "TotMosse" << QRect(144, 216, 33, 19);
    QTest::newRow("Label1") << "Label1" << QRect(56, 218, 89, 17);
}

void TestLayout::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *control = m_fixture->window->findChild<QWidget *>(name);
    QVERIFY(control);
    // geometry() is relative to the parent, so the table's numbers hold only while the central
    // widget is the direct parent. That also keeps the menu bar's height out of them.
    QCOMPARE(control->parentWidget(), m_fixture->window->centralWidget());
    QCOMPARE(control->geometry(), geometry);
}

void TestLayout::window_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("the platform's style") << QString();
    // The Windows styles leave a pixel below the menu bar that its size hint leaves out.
    QTest::newRow("windows") << QStringLiteral("windows");
    QTest::newRow("fusion") << QStringLiteral("fusion");
}

void TestLayout::window()
{
    QFETCH(QString, style);
    if (!style.isEmpty()) {
        // The window from init() must be gone before the style changes, so that its successor is
        // built wholly under the new style. An unknown style name makes setStyle() return null and
        // fails the row.
        m_fixture.reset();
        QVERIFY(QApplication::setStyle(style));
        m_fixture = std::make_unique<WindowFixture>();
    }
    Tavrin &window = *m_fixture->window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Tavrin"));
    // Measures the central widget and not the window, whose height includes a menu bar that
    // differs between styles.
    QCOMPARE(window.centralWidget()->size(), QSize(242, 262));
    QVERIFY(!window.windowIcon().isNull());
    // Exactly the eighteen controls, and nothing else on the client area.
    QCOMPARE(window.centralWidget()->findChildren<QWidget *>().size(), 18);
}

void TestLayout::captionsAndColours()
{
    Tavrin &window = *m_fixture->window;
    // The image includes the controls as drawn, so the sampled point has to miss them: (5, 5) lies
    // left of and above the first tile at (40, 32).
    const QImage client = window.centralWidget()->grab().toImage();
    QCOMPARE(client.pixelColor(5, 5), QColor(0xC0, 0xC0, 0xC0));

    auto *label = window.findChild<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(label->text(), QStringLiteral("Mosse effettuate"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xC0));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(m_fixture->counter()->text(), QStringLiteral("0"));
    QVERIFY(m_fixture->counter()->isReadOnly());
    for (int i = 0; i < 16; ++i) {
        QVERIFY(m_fixture->b(i)->text().isEmpty());
        // A picture of 35 pixels in a button of 41 leaves 3 pixels on each side.
        QCOMPARE(m_fixture->b(i)->iconSize(), QSize(35, 35));
    }
}

void TestLayout::iconIsTheIconsPictures()
{
    // The window takes its icon from pixels in the program, which must be the PNGs' own: the
    // desktop's icon theme shows the PNGs.
    const QIcon icon = m_fixture->window->windowIcon();
    // The whole list is compared, so an additional size fails as surely as a missing one.
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    for (const WindowIconPixels::Image &image : WindowIconPixels::images) {
        const QImage png(QStringLiteral(TAVRIN_ICONS_FOLDER "/tavrin-%1.png").arg(image.side));
        // A PNG that can't be loaded gives an empty image, which this catches before the pixels
        // are compared.
        QCOMPARE(png.size(), QSize(image.side, image.side));
        // This constructor wraps the array without copying it, so the array must outlive the
        // image. Format_ARGB32 takes one 32-bit value per pixel, with alpha in the top byte.
        const QImage pixels(reinterpret_cast<const uchar *>(image.pixels), image.side, image.side,
                            QImage::Format_ARGB32);
        // Images in different formats don't compare as equal, and the loader picks the format from
        // the PNG, hence the conversion.
        QCOMPARE(pixels, png.convertToFormat(QImage::Format_ARGB32));
        // Both sides pass through a pixmap, so any change of format on the way affects them alike.
        QCOMPARE(icon.pixmap(png.size()).toImage(), QPixmap::fromImage(png).toImage());
    }
}

void TestLayout::labelFitsItsControl()
{
    // The label draws its text in a font of its own where the window's is too large.
    auto *label = m_fixture->window->findChild<FittedLabel *>(QStringLiteral("Label1"));
    QVERIFY(label);
    const QFontMetrics labelMetrics(label->drawnFont());
    QVERIFY(labelMetrics.horizontalAdvance(label->text()) <= label->width());
    QVERIFY(labelMetrics.height() <= label->height());
}

void TestLayout::countsFitTheCounter_data()
{
    QTest::addColumn<QString>("count");
    // Counts of up to three digits are promised the window's size; longer ones get it where the
    // desktop's font is small enough, and a smaller size elsewhere.
    QTest::addColumn<bool>("alwaysAtTheWindowsSize");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("999") << "999" << true;
    QTest::newRow("1000") << "1000" << false;
    QTest::newRow("32767") << "32767" << false;
    QTest::newRow("2147483647") << "2147483647" << false;
}

void TestLayout::countsFitTheCounter()
{
    QFETCH(QString, count);
    QFETCH(bool, alwaysAtTheWindowsSize);
    QLineEdit *counter = m_fixture->counter();
    // Taken before the text changes, to show at the end that a long count shrinks the font and
    // never widens the box.
    const QRect geometry = counter->geometry();
    // The frame and the box's own margins take a few pixels of each side, the cursor one more.
    const int room = counter->width() - 7;

    counter->setText(count);

    // The application's font for this kind of widget, not the counter's own, which may already
    // have been made smaller for the count.
    const QFont windowsFont = QApplication::font(counter);
    // The box is 33 wide, which leaves 26. A "1000" that measures 24 in the window's font must
    // keep that size, and one that measures 28 must get a smaller one. The rows marked true must
    // keep the size whatever they measure, and still pass the width check below.
    if (alwaysAtTheWindowsSize || QFontMetrics(windowsFont).horizontalAdvance(count) <= room)
        QCOMPARE(QFontInfo(counter->font()).pixelSize(), QFontInfo(windowsFont).pixelSize());
    else
        QVERIFY(QFontInfo(counter->font()).pixelSize() < QFontInfo(windowsFont).pixelSize());
    QVERIFY(QFontMetrics(counter->font()).horizontalAdvance(count) <= room);
    QCOMPARE(counter->geometry(), geometry);
}

void TestLayout::menuCommandsSitOnTheBar()
{
    const QList<QAction *> commands = m_fixture->window->menuBar()->actions();
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[0], m_fixture->action(QStringLiteral("Inizio")));
    QCOMPARE(commands[0]->text(), QStringLiteral("&Ricomincia"));
    QCOMPARE(commands[1], m_fixture->action(QStringLiteral("About")));
    QCOMPARE(commands[1]->text(), QStringLiteral("&?"));
    for (QAction *command : commands)
        QVERIFY(!command->menu());
}

void TestLayout::focusStartsInTheCounter()
{
    QCOMPARE(QApplication::focusWidget(), m_fixture->counter());
}

void TestLayout::tabVisitsTheTilesInOrder()
{
    QStringList visited;
    // Starting from the counter, sixteen presses reach b(0) to b(15) and the seventeenth comes
    // back round to the counter.
    for (int i = 0; i < 17; ++i) {
        m_fixture->press(Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QStringList expected;
    for (int i = 0; i < 16; ++i)
        expected.append(QStringLiteral("b(%1)").arg(i));
    expected.append(QStringLiteral("TotMosse"));
    QCOMPARE(visited, expected);
}

void TestLayout::clicksBesideTheBoardChangeNothing()
{
    const QString board = m_fixture->board();
    m_fixture->click(m_fixture->window->findChild<QLabel *>(QStringLiteral("Label1")));
    m_fixture->click(m_fixture->counter());
    // Sent to the native window, so that Qt finds the target from the position itself. The point
    // (10, 250) is left of the label and below the tiles; mapTo() adds the offset of the menu bar.
    QTest::mouseClick(
        m_fixture->window->windowHandle(), Qt::LeftButton, {},
        m_fixture->window->centralWidget()->mapTo(m_fixture->window.get(), QPoint(10, 250)));
    QCOMPARE(m_fixture->board(), board);
    QCOMPARE(m_fixture->counter()->text(), QStringLiteral("0"));
}

void TestLayout::resizingMovesNothing()
{
    Tavrin &window = *m_fixture->window;
    QList<QRect> before;
    for (QWidget *control : window.centralWidget()->findChildren<QWidget *>())
        before.append(control->geometry());

    // One size is larger than the starting client area of 242 by 262, the other too small to show
    // the whole board.
    for (const QSize size : {QSize(500, 420), QSize(120, 100)}) {
        window.resize(size);
        // The window system may apply a new size later, so the test waits for it instead of
        // reading it at once.
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), size, 30000);
        QList<QRect> after;
        for (QWidget *control : window.centralWidget()->findChildren<QWidget *>())
            after.append(control->geometry());
        QCOMPARE(after, before);
    }

    // Grown again after the small size, so that (400, 300), outside the starting client area,
    // shows whether the background fills the space gained.
    window.resize(500, 420);
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(500, 420), 30000);
    const QImage client = window.centralWidget()->grab().toImage();
    QCOMPARE(client.pixelColor(400, 300), QColor(0xC0, 0xC0, 0xC0));
}

TAVRIN_TEST_MAIN(TestLayout)
#include "tst_layout.moc"

// SPDX-License-Identifier: MIT
// What the window draws, read from the screen: the count in the counter box, at the window's own
// font size while it has up to three digits and whole up to the largest count, and every tile's
// picture on its button as the tiles move.
#include "board.h"
#include "picturefolder.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"
#include "xscreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "testmain.h"

class TestScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shortCountsReadAtTheWindowsSize_data();
    void shortCountsReadAtTheWindowsSize();
    void longCountsShowWhole_data();
    void longCountsShowWhole();
    void tilesShowTheirPictures();
};

namespace {

// The box's one-pixel edge, which its frame draws whatever it shows.
QList<QRgb> edgeOf(const QImage &box)
{
    QList<QRgb> edge;
    for (int x = 0; x < box.width(); ++x)
        edge << box.pixel(x, 0) << box.pixel(x, box.height() - 1);
    for (int y = 0; y < box.height(); ++y)
        edge << box.pixel(0, y) << box.pixel(box.width() - 1, y);
    return edge;
}

struct CountSeen
{
    QRect ink; // the digits' pixels, within the box
    QList<QRgb> edge;
};

// The count as the screen shows it, once the screen shows the box with that text drawn.
CountSeen showCount(const WindowFixture &fixture, const QString &count)
{
    QLineEdit *counter = fixture.counter();
    counter->setText(count);
    CountSeen seen;
    QImage box;
    XScreen::waitFor([&] {
        const QImage before = box;
        box = XScreen::grab(XScreen::onScreen(counter));
        return box == before;
    });
    const QRgb paper = box.pixel(box.width() / 2, 2);
    // Inside the frame, which is drawn darker than the paper too.
    const QRect inside = box.rect().adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(paper) - qGray(box.pixel(x, y)) > 40)
                seen.ink |= QRect(x, y, 1, 1);
        }
    }
    seen.edge = edgeOf(box);
    return seen;
}

} // namespace

void TestScreen::initTestCase()
{
    QVERIFY2(XScreen::isManagedDesktop(), "needs an X server with a window manager: on-xserver.sh");
}

void TestScreen::shortCountsReadAtTheWindowsSize_data()
{
    QTest::addColumn<QString>("count");
    for (const char *count : {"1", "7", "42", "100", "999"})
        QTest::newRow(count) << count;
}

void TestScreen::shortCountsReadAtTheWindowsSize()
{
    QFETCH(QString, count);
    WindowFixture fixture;
    const CountSeen start = showCount(fixture, QStringLiteral("0"));

    const CountSeen seen = showCount(fixture, count);

    // The digits stand as tall as the window's font draws them.
    const QFontMetrics windowsFont(QApplication::font(fixture.counter()));
    const int height = windowsFont.tightBoundingRect(count).height();
    QVERIFY2(qAbs(seen.ink.height() - height) <= 1,
             qPrintable(QStringLiteral("\"%1\" is drawn %2 pixels high; the window's font draws it "
                                       "%3 pixels high")
                            .arg(count)
                            .arg(seen.ink.height())
                            .arg(height)));
    QVERIFY(qAbs(start.ink.height() - height) <= 1);
    QCOMPARE(seen.edge, start.edge);
}

void TestScreen::longCountsShowWhole_data()
{
    QTest::addColumn<QString>("count");
    for (const char *count : {"1000", "32767", "100000", "2147483647"})
        QTest::newRow(count) << count;
}

void TestScreen::longCountsShowWhole()
{
    QFETCH(QString, count);
    WindowFixture fixture;
    const CountSeen start = showCount(fixture, QStringLiteral("0"));

    const CountSeen seen = showCount(fixture, count);

    QVERIFY2(!seen.ink.isEmpty(), "no digit is drawn");
    // Every digit is drawn: the ink is as wide as the count in the font the box shows it in. A
    // count too wide for the box is cut at its left edge, and its ink is narrower.
    const int width = QFontMetrics(fixture.counter()->font()).horizontalAdvance(count);
    QVERIFY2(seen.ink.width() >= width - 3,
             qPrintable(QStringLiteral("\"%1\" is drawn %2 pixels wide, its font makes it %3")
                            .arg(count)
                            .arg(seen.ink.width())
                            .arg(width)));
    // It shrank to do so, and the box stayed where it was, as large as it was.
    QVERIFY(seen.ink.height() < start.ink.height());
    QCOMPARE(seen.edge, start.edge);
}

void TestScreen::tilesShowTheirPictures()
{
    WindowFixture fixture;
    const auto verifyPictures = [&] {
        for (int i = 0; i < 16; ++i) {
            // The middle of the button, well inside the picture it shows.
            const QRect button = XScreen::onScreen(fixture.b(i));
            const int fileNumber = Board::fileNumberOf(fixture.b(i)->tag());
            QVERIFY2(XScreen::waitFor([&] {
                         const QImage middle =
                             XScreen::grab(QRect(button.center() - QPoint(4, 4), QSize(9, 9)));
                         return PictureFolder::shows(QPixmap::fromImage(middle), fileNumber);
                     }),
                     qPrintable(QStringLiteral("b(%1) does not show the picture of %2.jpg")
                                    .arg(i)
                                    .arg(fileNumber)));
        }
    };

    verifyPictures();
    // The tile "12" slides down into the gap: the two buttons swap their pictures on the screen.
    fixture.click(11);
    QCOMPARE(fixture.b(15)->tag(), QStringLiteral("12"));
    verifyPictures();
}

TAVRIN_TEST_MAIN(TestScreen)
#include "tst_screen.moc"

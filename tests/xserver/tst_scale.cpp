// SPDX-License-Identifier: MIT
// The window at twice the scale, read from the X server, as the suite runs it twice: scaled by Qt
// (QT_SCALE_FACTOR=2) and by the desktop's font resolution (Xft.dpi: 192). Either way it is
// exactly twice its size, every text whole in its control, every tile's picture whole on its
// button, and a click landing on the tile under it.
#include "board.h"
#include "picturefolder.h"
#include "platform/fittedlabel.h"
#include "platform/tilebutton.h"
#include "windowfixture.h"
#include "xscreen.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "testmain.h"

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowIsTwiceItsSize();
    void textsShowWhole_data();
    void textsShowWhole();
    void picturesShowWhole();
    void clicksLandOnTheirTile();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

namespace {

constexpr int scale = 2;

// Where a part of a widget stands on the screen at this scale: the window's client area as the X
// server has it, and the part's place in the window's own units, twice over.
QRect onScreen(const QWidget *widget, const QRect &part)
{
    const QWidget *window = widget->window();
    const QPoint client = XScreen::geometry(window->winId()).topLeft();
    const QRect inWindow = part.translated(widget->mapTo(window, QPoint(0, 0)));
    return {client + inWindow.topLeft() * scale, inWindow.size() * scale};
}

// The screen's picture of a part, once it stays the same from one look to the next.
QImage settledGrab(const QRect &area)
{
    QImage seen;
    XScreen::waitFor([&] {
        const QImage before = seen;
        seen = XScreen::grab(area);
        return seen == before;
    });
    return seen;
}

// The bounding box of the pixels darker than the part's own background, its top-left pixel.
QRect inkOf(const QImage &part)
{
    const int paper = qGray(part.pixel(0, 0));
    QRect ink;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            if (paper - qGray(part.pixel(x, y)) > 60)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

void TestScale::initTestCase()
{
    QVERIFY2(XScreen::isManagedDesktop(), "needs an X server with a window manager: on-xserver.sh");
    QVERIFY2(QGuiApplication::primaryScreen()->devicePixelRatio() == scale,
             "needs twice the scale: QT_SCALE_FACTOR=2 or Xft.dpi: 192");
}

void TestScale::init()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void TestScale::cleanup()
{
    m_fixture.reset();
}

void TestScale::windowIsTwiceItsSize()
{
    // At 1× the client area is 242 × 262 pixels below the menu bar.
    const QSize once(242, 262 + m_fixture->window->menuBar()->height());
    QSize seen;
    QVERIFY2(XScreen::waitFor([&] {
                 seen = XScreen::geometry(m_fixture->window->winId()).size();
                 return seen == once * scale;
             }),
             qPrintable(QStringLiteral("the window is %1 × %2 pixels on the screen")
                            .arg(seen.width())
                            .arg(seen.height())));
}

void TestScale::textsShowWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the label") << QStringLiteral("Mosse effettuate");
    QTest::newRow("the count") << QStringLiteral("0");
    QTest::newRow("Restart") << QStringLiteral("Ricomincia");
    QTest::newRow("About") << QStringLiteral("?");
}

void TestScale::textsShowWhole()
{
    QFETCH(QString, text);
    QWidget *control = nullptr;
    QRect part;
    QFont font;
    if (text == QStringLiteral("Mosse effettuate")) {
        auto *label = m_fixture->window->findChild<FittedLabel *>(QStringLiteral("Label1"));
        control = label;
        // The label draws its text at the size that fits, not in its own font.
        font = label->drawnFont();
        // Less the last pixel, which the counter box covers.
        part = control->rect().adjusted(0, 0, -1, 0);
    } else if (text == QStringLiteral("0")) {
        control = m_fixture->counter();
        font = control->font();
        // Inside the box's frame, which is drawn darker than its paper.
        part = control->rect().adjusted(2, 2, -2, -2);
    } else {
        QMenuBar *bar = m_fixture->window->menuBar();
        const QString name =
            text == QStringLiteral("?") ? QStringLiteral("About") : QStringLiteral("Inizio");
        control = bar;
        font = bar->font();
        part = bar->actionGeometry(m_fixture->action(name));
    }

    const QImage seen = settledGrab(onScreen(control, part));
    const QRect ink = inkOf(seen);

    // Drawn whole: as wide as the text is in its font at this scale, and clear of the right and
    // bottom edges that would cut it.
    const int width = qRound(QFontMetricsF(font).tightBoundingRect(text).width() * scale);
    QVERIFY2(!ink.isEmpty(), "no text is drawn");
    QVERIFY2(ink.width() >= width - 4,
             qPrintable(QStringLiteral("\"%1\" is drawn %2 pixels wide, its font makes it %3")
                            .arg(text)
                            .arg(ink.width())
                            .arg(width)));
    QVERIFY(ink.top() > 0);
    QVERIFY(ink.right() < seen.width() - 1 && ink.bottom() < seen.height() - 1);
}

void TestScale::picturesShowWhole()
{
    for (int i = 0; i < 16; ++i) {
        TileButton *tile = m_fixture->b(i);
        // The picture stands at its own size in the middle of its button: its corners, just
        // inside, show its colour as much as its middle does.
        const QSize picture = tile->iconSize();
        const QRect where(
            QPoint((tile->width() - picture.width()) / 2, (tile->height() - picture.height()) / 2),
            picture);
        const QRect shown = onScreen(tile, where);
        const int fileNumber = Board::fileNumberOf(tile->tag());
        for (const QPoint &spot : {shown.topLeft() + QPoint(2, 2), shown.topRight() + QPoint(-4, 2),
                                   shown.bottomLeft() + QPoint(2, -4),
                                   shown.bottomRight() + QPoint(-4, -4), shown.center()}) {
            QVERIFY2(
                XScreen::waitFor([&] {
                    const QImage patch = XScreen::grab(QRect(spot, QSize(3, 3)));
                    return PictureFolder::shows(QPixmap::fromImage(patch), fileNumber);
                }),
                qPrintable(
                    QStringLiteral("b(%1) does not show %2.jpg whole").arg(i).arg(fileNumber)));
        }
    }
}

void TestScale::clicksLandOnTheirTile()
{
    int gap = 0;
    while (!m_fixture->b(gap)->tag().isEmpty())
        ++gap;
    const int tile = gap >= 4 ? gap - 4 : gap + 4;
    const QString label = m_fixture->b(tile)->tag();
    const QPoint centre = onScreen(m_fixture->b(tile), m_fixture->b(tile)->rect()).center();

    XScreen::xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                      QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});

    QVERIFY(XScreen::waitFor([&] { return m_fixture->b(gap)->tag() == label; }));
    QCOMPARE(m_fixture->counter()->text(), QStringLiteral("1"));
}

TAVRIN_TEST_MAIN(TestScale)
#include "tst_scale.moc"

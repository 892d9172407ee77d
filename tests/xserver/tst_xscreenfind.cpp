// SPDX-License-Identifier: MIT
// The search the X-server tests read the screen with: a window's own drawing is found where every
// one of its pixels is on the screen within the tolerance of a screen's colours, and nowhere
// else, however many of its pixels a place shares.
#include "xscreen.h"

#include <QPainter>
#include <QTest>

class TestXScreenFind : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
};

namespace {

// A window's drawing with something in it to find: a grey face, as a menu bar's, and one mark.
QImage drawing()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0xEF, 0xEF, 0xEF));
    QPainter(&image).fillRect(12, 9, 5, 4, QColor(0x4A, 0x2A, 0x0C));
    return image;
}

// A screen of the same grey with the drawing put at each place given, changed by change.
QImage screenWith(
    const QList<QPoint> &places, const std::function<void(QImage &)> &change = [](QImage &) {})
{
    QImage screen(200, 150, QImage::Format_RGB32);
    screen.fill(QColor(0xEF, 0xEF, 0xEF));
    QImage placed = drawing();
    change(placed);
    QPainter painter(&screen);
    for (const QPoint &place : places)
        painter.drawImage(place, placed);
    return screen;
}

} // namespace

void TestXScreenFind::find_data()
{
    QTest::addColumn<QImage>("screen");
    QTest::addColumn<QImage>("part");
    QTest::addColumn<QPoint>("expected");
    const QPoint none(-1, -1);
    const QImage part = drawing();

    QTest::newRow("on the screen") << screenWith({{70, 50}}) << part << QPoint(70, 50);
    QTest::newRow("at the screen's far corner")
        << screenWith({{160, 120}}) << part << QPoint(160, 120);
    QTest::newRow("twice: the place first in rows")
        << screenWith({{120, 20}, {10, 90}}) << part << QPoint(120, 20);
    QTest::newRow("its colours a little off") << screenWith({{30, 40}}, [](QImage &image) {
        image.setPixel(14, 10, qRgb(0x4A + 40, 0x2A + 40, 0x0C + 40));
    }) << part << QPoint(30, 40);
    QTest::newRow("absent") << screenWith({}) << part << none;
    // Pixels that a search sampling the drawing at a few places would pass over.
    QTest::newRow("one pixel of its mark missing") << screenWith({{30, 40}}, [](QImage &image) {
        image.setPixel(13, 10, qRgb(0xEF, 0xEF, 0xEF));
    }) << part << none;
    QTest::newRow("its mark's colour beyond the tolerance")
        << screenWith({{30, 40}},
                      [](QImage &image) { image.setPixel(14, 10, qRgb(0x4A + 41, 0x2A, 0x0C)); })
        << part << none;
    QTest::newRow("all of the screen's grey")
        << screenWith({}) << QImage(part.copy(0, 0, 10, 8)) << QPoint(0, 0);
    QTest::newRow("a pixel of its face changed") << screenWith({{30, 40}}, [](QImage &image) {
        image.setPixel(3, 5, qRgb(0x4A, 0x2A, 0x0C));
    }) << part << none;
    QTest::newRow("larger than the screen") << QImage(part.copy(0, 0, 20, 20)) << part << none;
    QTest::newRow("nothing to find") << screenWith({}) << QImage() << none;
}

void TestXScreenFind::find()
{
    QFETCH(QImage, screen);
    QFETCH(QImage, part);
    QFETCH(QPoint, expected);
    const std::optional<QPoint> found = XScreen::find(screen, part);
    QCOMPARE(found.value_or(QPoint(-1, -1)), expected);
    QCOMPARE(XScreen::contains(screen, part), found.has_value());
}

QTEST_APPLESS_MAIN(TestXScreenFind)
#include "tst_xscreenfind.moc"

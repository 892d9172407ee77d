// Shrinking a font to fit a fixed room: the largest size of the same family that fits.
#include "platform/fontfit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

class TestFontFit : public QObject
{
    Q_OBJECT

private slots:
    void largestSizeThatFits_data();
    void largestSizeThatFits();
};

void TestFontFit::largestSizeThatFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("room");
    QTest::newRow("the counter's five digits") << "00000" << QSize(25, 15);
    QTest::newRow("the label") << "Mosse effettuate" << QSize(89, 17);
    QTest::newRow("a narrow room") << "Mosse effettuate" << QSize(60, 30);
    QTest::newRow("a low room") << "0" << QSize(100, 9);
    QTest::newRow("room to spare") << "0" << QSize(200, 200);
}

void TestFontFit::largestSizeThatFits()
{
    QFETCH(QString, text);
    QFETCH(QSize, room);
    QFont base = QGuiApplication::font();
    base.setPixelSize(16);
    const auto fitsIn = [&](const QFont &font) {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };

    const QFont fitted = FontFit::largestFitting(base, text, room);

    QCOMPARE(fitted.family(), base.family());
    QVERIFY(fitsIn(fitted));
    if (fitsIn(base)) {
        QCOMPARE(fitted, base);
    } else {
        QFont larger = fitted;
        larger.setPixelSize(fitted.pixelSize() + 1);
        QVERIFY(!fitsIn(larger));
    }
}

QTEST_MAIN(TestFontFit)
#include "tst_fontfit.moc"

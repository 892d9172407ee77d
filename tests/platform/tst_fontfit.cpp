// Shrinking a font to fit a fixed room: the largest size of the same family that fits, and for a
// count the largest at which every count of its number of digits fits.
#include "platform/countfonts.h"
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
    void countsShrinkOnlyForMoreDigits_data();
    void countsShrinkOnlyForMoreDigits();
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

void TestFontFit::countsShrinkOnlyForMoreDigits_data()
{
    QTest::addColumn<QSize>("room");
    QTest::newRow("the counter box") << QSize(26, 17);
    QTest::newRow("room for five digits at full size") << QSize(46, 20);
    QTest::newRow("a low room") << QSize(200, 9);
}

void TestFontFit::countsShrinkOnlyForMoreDigits()
{
    QFETCH(QSize, room);
    QFont base = QGuiApplication::font();
    base.setPixelSize(14);
    CountFonts fonts(base, room);
    const auto fits = [&](const QFont &font, int digits) {
        const QFontMetrics metrics(font);
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            if (metrics.horizontalAdvance(QString(digits, QChar(digit))) > room.width())
                return false;
        }
        return metrics.height() <= room.height();
    };

    int previous = base.pixelSize();
    for (int digits = 1; digits <= 10; ++digits) {
        const QFont font = fonts.forDigits(digits);
        QCOMPARE(font.family(), base.family());
        // Every count of that many digits fits whole, up to 2147483647.
        QVERIFY2(fits(font, digits), qPrintable(QStringLiteral("%1 digits").arg(digits)));
        // No larger size would do, and none larger than the font's own is tried.
        QVERIFY(font.pixelSize() <= previous);
        if (font.pixelSize() < base.pixelSize()) {
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            QVERIFY2(!fits(larger, digits), qPrintable(QStringLiteral("%1 digits").arg(digits)));
        } else {
            QCOMPARE(font, base);
        }
        QCOMPARE(fonts.forDigits(digits), font);
        previous = font.pixelSize();
    }
}

QTEST_MAIN(TestFontFit)
#include "tst_fontfit.moc"

// SPDX-License-Identifier: MIT
// Shrinking a font to fit a fixed room: the largest size of the same family that fits, and for a
// count the largest at which every count of its number of digits fits.
#include "platform/countfonts.h"
#include "platform/fontfit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// The families a desktop might give the window, scalable ones that hint to whole pixels among
// them; where one is missing its substitute is tried, which does as well.
const QStringList families{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                           QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Sans"),
                           QStringLiteral("C059")};

// The height belongs to the font and is measured once; each text then needs only its width. Both
// limits count as fitting, so a text 89 px wide fits a room of 89. With an empty list the height
// alone decides.
bool allFit(const QFont &font, const QStringList &texts, QSize room)
{
    const QFontMetrics metrics(font);
    return metrics.height() <= room.height() &&
           std::all_of(texts.cbegin(), texts.cend(), [&](const QString &text) {
               return metrics.horizontalAdvance(text) <= room.width();
           });
}

// Every size from the font's own downwards, each measured: the pixel size the fitting must choose.
int sizeBySearch(const QFont &font, const QStringList &texts, QSize room, int smallest)
{
    // QFontInfo gives the size in pixels even for a font set in points, where QFont::pixelSize()
    // is -1.
    const int own = QFontInfo(font).pixelSize();
    // The font itself is measured here, not a copy set to own pixels: a size in points can come to
    // a fraction of a pixel, which the whole number in own has lost.
    if (allFit(font, texts, room))
        return own;
    // The smallest size is never measured, only returned when all above it fail. From 12 px with a
    // smallest of 1, the loop measures 11 down to 2 and then answers 1, whether or not that fits.
    for (int size = own - 1; size > smallest; --size) {
        QFont smaller = font;
        smaller.setPixelSize(size);
        if (allFit(smaller, texts, room))
            return size;
    }
    return smallest;
}

// A pixel size above 0 wins; with 0 the point size is used. QFont holds one or the other, since
// setting either unsets the first, so callers pass 0 for the one they don't mean.
QFont fontOf(const QString &family, int pixelSize, double pointSize,
             QFont::HintingPreference hinting = QFont::PreferDefaultHinting)
{
    QFont font(family);
    font.setHintingPreference(hinting);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSizeF(pointSize);
    return font;
}

// Most fonts give every digit one width; D050000L, of fonts-urw-base35, does not.
std::optional<QString> familyWithDigitsOfDifferentWidths()
{
    const QStringList installed = QFontDatabase::families();
    const auto found =
        std::find_if(installed.cbegin(), installed.cend(), [](const QString &family) {
            QFont font(family);
            // A large size and fractional metrics keep a slight difference between digits from
            // being rounded away.
            font.setPixelSize(40);
            const QFontMetricsF metrics(font);
            for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
                // Comparing each digit with 0 is enough: if all nine match it, they also match one
                // another.
                if (metrics.horizontalAdvance(QChar(digit)) != metrics.horizontalAdvance(u'0'))
                    return true;
            }
            return false;
        });
    return found == installed.cend() ? std::nullopt : std::optional(*found);
}

// For 3 digits this gives 000, 111 and so on to 999. Kerning aside, no count is wider than its
// widest digit repeated, so when these ten fit, every count of that length does, without trying
// them all.
QStringList repeatedDigits(int digits)
{
    QStringList counts;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        counts.append(QString(digits, QChar(digit)));
    return counts;
}

} // namespace

// Qt Test runs each slot once for every row of the function of the same name ending in _data. The
// first two tests check the result by its properties: it fits, and one pixel more does not. The
// last two compare it with the exhaustive search of sizeBySearch, which also catches a size that
// is wrong because fitting does not change evenly from one size to the next.
class TestFontFit : public QObject
{
    Q_OBJECT

private slots:
    void largestSizeThatFits_data();
    void largestSizeThatFits();
    void countsShrinkOnlyForMoreDigits_data();
    void countsShrinkOnlyForMoreDigits();
    void sizeIsTheLargestOfAllThatFit_data();
    void sizeIsTheLargestOfAllThatFit();
    void countSizesAreTheLargestOfAllThatFit_data();
    void countSizesAreTheLargestOfAllThatFit();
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
    // The size is set in pixels so that the step of one pixel below starts from a real number, not
    // from the -1 of a font set in points.
    base.setPixelSize(16);
    const auto fitsIn = [&](const QFont &font) {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };

    const QFont fitted = FontFit::largestFitting(base, text, room).font;

    QCOMPARE(fitted.family(), base.family());
    QVERIFY(fitsIn(fitted));
    // A base font that fits must come back equal in every attribute, not just in size.
    if (fitsIn(base)) {
        QCOMPARE(fitted, base);
    } else {
        // Only the next size up is measured. If 11 px was chosen, 12 px must fail; sizes beyond
        // that are left to the tests that search them all.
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
    // One object answers for all ten digit counts, so anything it keeps from one call to the next
    // is tested too.
    CountFonts fonts(base, room);
    const auto fits = [&](const QFont &font, int digits) {
        const QFontMetrics metrics(font);
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            if (metrics.horizontalAdvance(QString(digits, QChar(digit))) > room.width())
                return false;
        }
        return metrics.height() <= room.height();
    };

    // Starting from the base size makes the first comparison a check against the font's own size.
    // After that each size is held against that of one digit fewer, and may stay equal or fall but
    // not rise.
    int previous = base.pixelSize();
    for (int digits = 1; digits <= 10; ++digits) {
        const QFont font = fonts.forDigits(digits);
        QCOMPARE(font.family(), base.family());
        // Every count of that many digits fits whole, up to 2147483647.
        QVERIFY2(fits(font, digits), qPrintable(QStringLiteral("%1 digits").arg(digits)));
        // No larger size would do, and none larger than the font's own is tried.
        QVERIFY(font.pixelSize() <= previous);
        // A font below the base size must have had a reason to shrink: at 11 px from a base of 14,
        // the same digits at 12 px must not fit.
        if (font.pixelSize() < base.pixelSize()) {
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            QVERIFY2(!fits(larger, digits), qPrintable(QStringLiteral("%1 digits").arg(digits)));
        } else {
            // At full size the font must be the base itself in all its attributes.
            QCOMPARE(font, base);
        }
        // Asking again for the same number of digits must give the same font.
        QCOMPARE(fonts.forDigits(digits), font);
        previous = font.pixelSize();
    }
}

void TestFontFit::sizeIsTheLargestOfAllThatFit_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("room");
    // In each row one of the two sizes is 0, which tells fontOf to use the other.
    struct Case
    {
        const char *name;
        int pixelSize;
        double pointSize;
        QString text;
        QSize room;
    };
    const Case cases[] = {
        {"the label at 9 pt", 0, 9, QStringLiteral("Mosse effettuate"), {89, 17}},
        {"the label at 12 pt", 0, 12, QStringLiteral("Mosse effettuate"), {89, 17}},
        {"the label at 10 pt, a fractional pixel size",
         0,
         10,
         QStringLiteral("Mosse effettuate"),
         {89, 17}},
        {"the label at 24 px", 24, 0, QStringLiteral("Mosse effettuate"), {89, 17}},
        {"a narrow room", 16, 0, QStringLiteral("Mosse effettuate"), {60, 30}},
        {"a room the height binds", 16, 0, QStringLiteral("0"), {100, 9}},
        {"a room of a few pixels", 16, 0, QStringLiteral("Mosse effettuate"), {12, 4}},
        {"a word with kerning", 30, 0, QStringLiteral("AVAWATAY"), {70, 40}},
        {"room to spare", 16, 0, QStringLiteral("0"), {200, 200}},
    };
    // Full hinting rounds each advance to whole pixels, as some desktops ask for.
    const std::pair<const char *, QFont::HintingPreference> hintings[] = {
        {"default hinting", QFont::PreferDefaultHinting},
        {"full hinting", QFont::PreferFullHinting},
    };
    // Five families, two hintings, nine cases and three widths make 270 rows. The 89 px label, for
    // one, is tried at 89, 90 and 91 px.
    for (const QString &family : families) {
        for (const auto &[hintingName, hinting] : hintings) {
            for (const Case &c : cases) {
                // Rooms a pixel apart, so that a prediction a size off lands on a row.
                for (int extra = 0; extra < 3; ++extra) {
                    // The row name carries all four loop values, so a failure points to one
                    // combination.
                    QTest::addRow("%s, %s, %s, %d px wider", qPrintable(family), hintingName,
                                  c.name, extra)
                        << fontOf(family, c.pixelSize, c.pointSize, hinting) << c.text
                        << c.room + QSize(extra, 0);
                }
            }
        }
    }
}

void TestFontFit::sizeIsTheLargestOfAllThatFit()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(QSize, room);

    const QFont fitted = FontFit::largestFitting(font, text, room).font;

    // Sizes are compared through QFontInfo because a font that fits unchanged may still be set in
    // points. When no larger size fits, as in a room 4 px high, the expected answer is
    // legiblePixelSize, even though the text overflows there.
    QCOMPARE(QFontInfo(fitted).pixelSize(),
             sizeBySearch(font, {text}, room, FontFit::legiblePixelSize));
}

void TestFontFit::countSizesAreTheLargestOfAllThatFit_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QSize>("room");
    for (const QString &family : families) {
        QTest::addRow("%s, the counter box", qPrintable(family))
            << fontOf(family, 0, 9) << QSize(26, 17);
        QTest::addRow("%s, a large font in the counter box", qPrintable(family))
            << fontOf(family, 0, 14) << QSize(26, 17);
        QTest::addRow("%s, a wide box", qPrintable(family))
            << fontOf(family, 20, 0) << QSize(97, 24);
        QTest::addRow("%s, a low box", qPrintable(family))
            << fontOf(family, 16, 0) << QSize(200, 9);
    }
    // Where a font's digits differ in width, every count of that many digits fits, whichever
    // digits it has. Without such a font these rows are left out.
    if (const std::optional<QString> family = familyWithDigitsOfDifferentWidths()) {
        QTest::addRow("%s, digits of different widths, the counter box", qPrintable(*family))
            << fontOf(*family, 0, 9) << QSize(26, 17);
        QTest::addRow("%s, digits of different widths, a wide box", qPrintable(*family))
            << fontOf(*family, 20, 0) << QSize(97, 24);
    }
}

void TestFontFit::countSizesAreTheLargestOfAllThatFit()
{
    QFETCH(QFont, font);
    QFETCH(QSize, room);
    CountFonts fonts(font, room);

    for (int digits = 1; digits <= 10; ++digits) {
        // The search goes down to 1 here and not to legiblePixelSize, as a count has to fit whole
        // however small it gets: ten digits in a box 26 px wide have 2.6 px each.
        QCOMPARE(QFontInfo(fonts.forDigits(digits)).pixelSize(),
                 sizeBySearch(font, repeatedDigits(digits), room, 1));
    }
}

// Fonts and their metrics need a running application object, which this main creates before the
// tests. The moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFontFit)
#include "tst_fontfit.moc"

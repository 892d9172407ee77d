// SPDX-License-Identifier: MIT
// The text and number rules the game relies on, and the addition that refuses to overflow.
#include "platform/arithmetic.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QTest>

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void numericValue_data();
    void numericValue();
    void decimalTextHasNoBlank();
    void firstCharacter();
    void checkedAdd_data();
    void checkedAdd();
};

void TestNumbers::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("the gap's empty label") << "" << 0.0;
    QTest::newRow("a label") << "12" << 12.0;
    // Reading stops at the first character that cannot continue the number, so only the 4 before
    // the x counts.
    QTest::newRow("the board format") << "4x4" << 4.0;
    QTest::newRow("leading blanks") << "  7" << 7.0;
    // The number has to open the text, blanks aside: a digit further on is not looked for, and the
    // value is 0.
    QTest::newRow("no number") << "x4" << 0.0;
    QTest::newRow("a sign alone") << "-" << 0.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("fraction") << "2.5 tiles" << 2.5;
    QTest::newRow("fraction alone") << ".5" << 0.5;
    QTest::newRow("point without fraction") << "7." << 7.0;
    QTest::newRow("plus sign") << "+8" << 8.0;
}

void TestNumbers::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Text::numericValue(text), value);
}

void TestNumbers::decimalTextHasNoBlank()
{
    QCOMPARE(Text::decimalText(0), QStringLiteral("0"));
    QCOMPARE(Text::decimalText(15), QStringLiteral("15"));
    QCOMPARE(Text::decimalText(40000), QStringLiteral("40000"));
}

void TestNumbers::firstCharacter()
{
    QCOMPARE(Text::firstCharacter(QStringLiteral("4x4")), QStringLiteral("4"));
    // QString compares null and empty as equal, so either is accepted here.
    QCOMPARE(Text::firstCharacter(QString()), QString());
}

void TestNumbers::checkedAdd_data()
{
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("fits");
    // 32766 + 1 is 32767, the largest 16-bit value, so the limit itself still fits.
    QTest::newRow("16 bits, up to the limit") << qint64(32766) << qint64(1) << 16 << true;
    QTest::newRow("16 bits, past the limit") << qint64(32767) << qint64(1) << 16 << false;
    QTest::newRow("16 bits, below the limit") << qint64(-32768) << qint64(-1) << 16 << false;
    // The sum 32768 is one too many for 16 bits; only the width differs from the refused row
    // above.
    QTest::newRow("32 bits, past 16") << qint64(32767) << qint64(1) << 32 << true;
    QTest::newRow("32 bits, past the limit") << qint64(2147483647) << qint64(1) << 32 << false;
}

void TestNumbers::checkedAdd()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(int, bits);
    QFETCH(bool, fits);
    // The operands are narrowed before the call, so the sum is checked in the width the row asks
    // for. Both results are widened to qint64 to give the lambda one return type.
    const auto add = [&] {
        return bits == 16 ? qint64(Arithmetic::checkedAdd(qint16(a), qint16(b)))
                          : qint64(Arithmetic::checkedAdd(qint32(a), qint32(b)));
    };
    if (fits)
        QCOMPARE(add(), a + b);
    else
        QVERIFY_THROWS_EXCEPTION(RuntimeError, add());
}

// These tests handle only text and numbers, so no application object is made.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

// The text and number rules the game relies on, and the arithmetic that refuses to overflow.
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
    void sixteenBitOverflow();
    void toInteger();
    void divisionByZero();
};

using namespace Arithmetic;

void TestNumbers::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("the gap's empty label") << "" << 0.0;
    QTest::newRow("a label") << "12" << 12.0;
    QTest::newRow("the board format") << "4x4" << 4.0;
    QTest::newRow("leading blanks") << "  7" << 7.0;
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
    QCOMPARE(Text::firstCharacter(QString()), QString());
}

void TestNumbers::sixteenBitOverflow()
{
    QCOMPARE(checkedAdd(qint16(32766), qint16(1)), qint16(32767));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, checkedAdd(qint16(32767), qint16(1)));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, checkedSub(qint16(-32768), qint16(1)));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, checkedMul(qint16(256), qint16(128)));
    QCOMPARE(checkedMod(qint16(-6), qint16(4)), qint16(-2));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, checkedMod(qint16(5), qint16(0)));
}

void TestNumbers::toInteger()
{
    QCOMPARE(Arithmetic::toInteger<qint16>(-32768.0), qint16(-32768));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, Arithmetic::toInteger<qint16>(32768.0));
    QCOMPARE(Arithmetic::toInteger<qint32>(40000.0), 40000);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, Arithmetic::toInteger<qint32>(qInf()));
}

void TestNumbers::divisionByZero()
{
    QCOMPARE(checkedDivide(20, 4), 5.0);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, checkedDivide(20, 0));
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"

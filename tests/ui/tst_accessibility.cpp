// What a screen reader says: each tile button names the tile it shows, and follows it as it moves.
#include "platform/tilebutton.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "testmain.h"

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void namesFollowTheTiles();
    void counterIsNamed();
};

namespace {

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

void TestAccessibility::namesFollowTheTiles()
{
    WindowFixture fixture;
    QCOMPARE(spokenName(fixture.b(0)), QStringLiteral("Tessera 1"));
    QCOMPARE(spokenName(fixture.b(11)), QStringLiteral("Tessera 12"));
    QCOMPARE(spokenName(fixture.b(15)), QStringLiteral("Casella vuota"));

    fixture.click(11);

    QCOMPARE(spokenName(fixture.b(15)), QStringLiteral("Tessera 12"));
    QCOMPARE(spokenName(fixture.b(11)), QStringLiteral("Casella vuota"));
    QVERIFY(fixture.b(15)->text().isEmpty());
}

void TestAccessibility::counterIsNamed()
{
    WindowFixture fixture;
    QCOMPARE(spokenName(fixture.counter()), QStringLiteral("Mosse effettuate"));
}

TAVRIN_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

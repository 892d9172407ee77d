// SPDX-License-Identifier: MIT
// What a screen reader says: each tile button names the tile it shows, and follows it as it moves.
#include "messageanswerer.h"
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
    void namesFollowShufflesAndTheSolvedBoard();
    void counterIsNamed();
};

namespace {

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// Where some tile's spoken name is not the one its label calls for, the first such tile.
QString misnamedTile(const WindowFixture &fixture)
{
    for (int i = 0; i < 16; ++i) {
        const QString label = fixture.b(i)->tag();
        const QString expected =
            label.isEmpty() ? QStringLiteral("Casella vuota") : QStringLiteral("Tessera ") + label;
        if (spokenName(fixture.b(i)) != expected)
            return QStringLiteral("b(%1) holds \"%2\" but is called \"%3\"")
                .arg(i)
                .arg(label, spokenName(fixture.b(i)));
    }
    return {};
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

void TestAccessibility::namesFollowShufflesAndTheSolvedBoard()
{
    // The first shuffle makes three moves and draws the top-left cell for the rest of its
    // attempts; Restart's shuffle makes three more.
    QList<double> shuffles{0.14, 0.13, 0.09};
    shuffles.resize(1001, 0.0);
    shuffles.append({0.10, 0.11, 0.15});
    WindowFixture fixture(shuffles);
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 _ 11 12 / 13 10 14 15"));
    QCOMPARE(misnamedTile(fixture), QString());

    fixture.choose(QStringLiteral("Inizio"));
    QCOMPARE(fixture.board(), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 11 12 15 / 13 10 14 _"));
    QCOMPARE(misnamedTile(fixture), QString());

    // Solve from the board the first shuffle left, with the box reading the board while it is up.
    WindowFixture again({0.14, 0.13, 0.09});
    MessageAnswerer answerer;
    QString whileOpen = QStringLiteral("box never seen");
    answerer.whileOpen = [&](QMessageBox *) {
        whileOpen = misnamedTile(again);
    };
    for (int tile : {13, 14, 15})
        again.click(tile);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(whileOpen, QString());
}

void TestAccessibility::counterIsNamed()
{
    WindowFixture fixture;
    QCOMPARE(spokenName(fixture.counter()), QStringLiteral("Mosse effettuate"));
}

TAVRIN_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

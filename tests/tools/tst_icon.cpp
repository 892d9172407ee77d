// SPDX-License-Identifier: MIT
// The icon is a picture of the game at every size it is drawn at: a board of fifteen tiles, each
// standing apart from its neighbours, and the gap in the bottom-right corner.
#include <QDir>
#include <QImage>
#include <QTest>

class TestIcon : public QObject
{
    Q_OBJECT

private slots:
    void showsTheBoard_data();
    void showsTheBoard();
};

namespace {

// How light a colour looks, 0 to 255.
int lightness(QRgb colour)
{
    return (qRed(colour) * 299 + qGreen(colour) * 587 + qBlue(colour) * 114) / 1000;
}

int apart(QRgb one, QRgb other)
{
    return qMax(qAbs(qRed(one) - qRed(other)),
                qMax(qAbs(qGreen(one) - qGreen(other)), qAbs(qBlue(one) - qBlue(other))));
}

} // namespace

void TestIcon::showsTheBoard_data()
{
    QTest::addColumn<int>("side");
    for (const int side : {16, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1 pixels").arg(side))) << side;
}

void TestIcon::showsTheBoard()
{
    QFETCH(int, side);
    const QImage icon = QImage(QDir(QStringLiteral(TAVRIN_ICONS_FOLDER))
                                   .filePath(QStringLiteral("tavrin-%1.png").arg(side)))
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(side, side));
    // The board lies a sixteenth in from each edge; its cells are three sixteenths a side, the
    // first a sixteenth inside its frame.
    const auto at = [&](double x, double y) {
        return icon.pixel(int(x * side / 16), int(y * side / 16));
    };
    const auto cell = [&](int row, int column) {
        return at(2 + 3 * column + 1.5, 2 + 3 * row + 1.5);
    };
    QCOMPARE(qAlpha(at(0.5, 0.5)), 0);
    QVERIFY(lightness(at(1.5, 8)) < 80);
    QVERIFY2(lightness(cell(3, 3)) < 80, "the gap is not dark");
    for (int i = 0; i < 15; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        QVERIFY2(lightness(cell(row, column)) > 120, qPrintable(QStringLiteral("tile %1").arg(i)));
        if (column < 3 && i + 1 < 15)
            QVERIFY2(apart(cell(row, column), cell(row, column + 1)) > 40,
                     qPrintable(QStringLiteral("tiles %1 and %2 look alike").arg(i).arg(i + 1)));
        if (row < 2 || (row == 2 && column < 3))
            QVERIFY2(apart(cell(row, column), cell(row + 1, column)) > 40,
                     qPrintable(QStringLiteral("tiles %1 and %2 look alike").arg(i).arg(i + 4)));
    }
}

QTEST_GUILESS_MAIN(TestIcon)
#include "tst_icon.moc"

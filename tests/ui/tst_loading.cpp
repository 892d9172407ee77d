// SPDX-License-Identifier: MIT
// Start-up: the sixteen pictures reach their buttons in order, the board is shuffled before the
// window shows, and a bad or missing picture ends the start-up at that file.
#include "board.h"
#include "picturefolder.h"
#include "platform/runtimeerror.h"
#include "platform/tilebutton.h"
#include "sequencerandom.h"
#include "ui/tavrin.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "testmain.h"

class TestLoading : public QObject
{
    Q_OBJECT

private slots:
    void picturesReachTheirButtons();
    void shuffledBeforeTheWindowShows();
    void badPictureEndsTheStartUp_data();
    void badPictureEndsTheStartUp();
    void onlyTheExactNamesCount_data();
    void onlyTheExactNamesCount();
    void reportSaysWhereToStartWhereNoPictureIs_data();
    void reportSaysWhereToStartWhereNoPictureIs();
};

namespace {

TileButton *tile(const Tavrin &window, int index)
{
    return window.findChild<TileButton *>(QStringLiteral("b(%1)").arg(index));
}

// Joins the tags in cell order, row by row, as Board writes a position; the gap's empty tag comes
// out as _.
QString boardOf(const Tavrin &window)
{
    QStringList labels;
    for (int i = 0; i < 16; ++i)
        labels.append(tile(window, i)->tag());
    return Board::format(labels);
}

// The message of the error that opening the window raised, or a note that it opened.
QString startUpError()
{
    SequenceRandom random;
    try {
        Tavrin window(random);
        // This text holds no quoted file name, so the callers' searches for one fail if the window
        // opens.
        return QStringLiteral("the window opened");
    } catch (const RuntimeError &error) {
        return error.message();
    }
}

} // namespace

void TestLoading::picturesReachTheirButtons()
{
    PictureFolder pictures;
    // With no values listed, each draw is 0.0, which moves nothing: button i must then hold
    // picture i.
    SequenceRandom stayingSolved({}, 0.0);
    Tavrin window(stayingSolved);

    QCOMPARE(boardOf(window), Board::solved);
    for (int i = 0; i < 16; ++i)
        QVERIFY2(PictureFolder::shows(tile(window, i)->picture(), i),
                 qPrintable(QString::number(i)));
}

void TestLoading::shuffledBeforeTheWindowShows()
{
    PictureFolder pictures;
    SequenceRandom random({0.14, 0.13, 0.09}, 0.0);
    Tavrin window(random);

    QVERIFY(!window.isVisible());
    QCOMPARE(boardOf(window), QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 _ 11 12 / 13 10 14 15"));
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("TotMosse"))->text(),
             QStringLiteral("0"));
    for (int i = 0; i < 16; ++i) {
        const int fileNumber = Board::fileNumberOf(tile(window, i)->tag());
        QVERIFY(PictureFolder::shows(tile(window, i)->picture(), fileNumber));
    }
    // The game is in play once the window shows: its first move counts.
    tile(window, 8)->click();
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("TotMosse"))->text(),
             QStringLiteral("1"));
}

void TestLoading::badPictureEndsTheStartUp_data()
{
    QTest::addColumn<int>("bad");
    QTest::addColumn<QByteArray>("content");
    // Empty content means a missing file, since the test writes the file back only when there are
    // bytes.
    QTest::newRow("first file missing") << 0 << QByteArray();
    QTest::newRow("7.jpg missing") << 7 << QByteArray();
    QTest::newRow("7.jpg not a picture") << 7 << QByteArray("seven");
    QTest::newRow("the gap's picture not a picture") << 15 << QByteArray("gap");
}

void TestLoading::badPictureEndsTheStartUp()
{
    QFETCH(int, bad);
    QFETCH(QByteArray, content);
    PictureFolder pictures;
    const QString name = QStringLiteral("%1.jpg").arg(bad);
    pictures.remove(name);
    if (!content.isEmpty())
        pictures.writeBytes(name, content);
    // Had the load gone on past the bad file, it would have failed on the next one instead.
    for (int later = bad + 1; later < 16; ++later)
        pictures.remove(QStringLiteral("%1.jpg").arg(later));

    const QString error = startUpError();

    QVERIFY2(error.contains(QLatin1Char('"') + name + QLatin1Char('"')), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(pictures.path())), qPrintable(error));
}

void TestLoading::onlyTheExactNamesCount_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("leading zero") << "00.jpg";
    QTest::newRow("leading blank") << " 0.jpg";
    QTest::newRow("another ending") << "0.jpeg";
    QTest::newRow("in a subfolder") << "tiles/0.jpg";
}

void TestLoading::onlyTheExactNamesCount()
{
    QFETCH(QString, name);
    PictureFolder pictures;
    pictures.remove(QStringLiteral("0.jpg"));
    QDir(pictures.path()).mkdir(QStringLiteral("tiles"));
    // The picture itself is valid, so its name is the sole reason to refuse it. The row with a
    // subfolder needs the folder made just before.
    pictures.writePicture(name, 0);

    QVERIFY(startUpError().contains(QStringLiteral("\"0.jpg\"")));
}

void TestLoading::reportSaysWhereToStartWhereNoPictureIs_data()
{
    // The pictures left in the folder, of the sixteen; the load fails on the first missing one.
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<bool>("remedy");
    QTest::newRow("none") << QList<int>{} << true;
    QTest::newRow("only the gap's") << QList<int>{15} << false;
    QTest::newRow("all but 0.jpg")
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << false;
    QTest::newRow("0.jpg to 6.jpg") << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
}

void TestLoading::reportSaysWhereToStartWhereNoPictureIs()
{
    QFETCH(QList<int>, left);
    QFETCH(bool, remedy);
    PictureFolder pictures;
    for (int i = 0; i < 16; ++i) {
        if (!left.contains(i))
            pictures.remove(QStringLiteral("%1.jpg").arg(i));
    }

    const QString error = startUpError();

    // The usual cause is a shortcut or a terminal that started the game in another folder.
#ifdef Q_OS_WIN
    const QString advice = QStringLiteral("Avvia Tavrin dal menu Start o dalla sua cartella, dove "
                                          "stanno le figure da 0.jpg a 15.jpg.");
#else
    const QString advice = QStringLiteral("Avvia Tavrin dal menu dei giochi, o da una cartella che "
                                          "contenga le figure da 0.jpg a 15.jpg.");
#endif
    QVERIFY2(error.contains(QStringLiteral(": il file non esiste.")), qPrintable(error));
    QCOMPARE(error.endsWith(QStringLiteral("non esiste.\n\n") + advice), remedy);
    QCOMPARE(error.contains(advice), remedy);
}

TAVRIN_TEST_MAIN(TestLoading)
#include "tst_loading.moc"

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
};

namespace {

TileButton *tile(const Tavrin &window, int index)
{
    return window.findChild<TileButton *>(QStringLiteral("b(%1)").arg(index));
}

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
        return QStringLiteral("the window opened");
    } catch (const RuntimeError &error) {
        return error.message();
    }
}

} // namespace

void TestLoading::picturesReachTheirButtons()
{
    PictureFolder pictures;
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
    QVERIFY(window.game().isInPlay());
    for (int i = 0; i < 16; ++i) {
        const int fileNumber = Board::fileNumberOf(tile(window, i)->tag());
        QVERIFY(PictureFolder::shows(tile(window, i)->picture(), fileNumber));
    }
}

void TestLoading::badPictureEndsTheStartUp_data()
{
    QTest::addColumn<int>("bad");
    QTest::addColumn<QByteArray>("content");
    // Whether the report tells the player where to start the game from: only where no picture
    // of the sixteen is, as in a folder a shortcut or a terminal chose.
    QTest::addColumn<bool>("remedy");
    QTest::newRow("no picture at all") << 0 << QByteArray() << true;
    QTest::newRow("7.jpg and the later ones missing") << 7 << QByteArray() << false;
    QTest::newRow("0.jpg not a picture, the rest missing") << 0 << QByteArray("zero") << false;
    QTest::newRow("7.jpg not a picture") << 7 << QByteArray("seven") << false;
    QTest::newRow("the gap's picture not a picture") << 15 << QByteArray("gap") << false;
}

void TestLoading::badPictureEndsTheStartUp()
{
    QFETCH(int, bad);
    QFETCH(QByteArray, content);
    QFETCH(bool, remedy);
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
#ifdef Q_OS_WIN
    const QString advice = QStringLiteral("Avvia Tavrin dal menu Start o dalla sua cartella, dove "
                                          "stanno le figure da 0.jpg a 15.jpg.");
#else
    const QString advice = QStringLiteral("Avvia Tavrin dal menu dei giochi, o da una cartella che "
                                          "contenga le figure da 0.jpg a 15.jpg.");
#endif
    QCOMPARE(error.endsWith(QStringLiteral("non esiste.\n\n") + advice), remedy);
    QCOMPARE(error.contains(advice), remedy);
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
    pictures.writePicture(name, 0);

    QVERIFY(startUpError().contains(QStringLiteral("\"0.jpg\"")));
}

TAVRIN_TEST_MAIN(TestLoading)
#include "tst_loading.moc"

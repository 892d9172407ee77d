// SPDX-License-Identifier: MIT
// The player's sets: one photo makes one set, made once and whole; the newest 32 stay, the one a
// game plays in too, and what an interrupted run left is cleared away.
#include "folderuse.h"
#include "photocut.h"
#include "setstore.h"
#include "tileset.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

class TestSetStore : public QObject
{
    Q_OBJECT

private slots:
    void onePhotoMakesOneSet();
    void photosApartByOnePixelMakeTwoSets_data();
    void photosApartByOnePixelMakeTwoSets();
    void aSetAppearsWholeOrNotAtAll();
    void aSecondRunWaitsItsTurn();
    void leftoversAreCleared();
    void theNewestStay_data();
    void theNewestStay();
};

namespace {

// Sixteen pieces of plain colours, their own for each set number.
QList<QImage> piecesOf(int set)
{
    QList<QImage> pieces;
    for (int i = 0; i < 16; ++i) {
        QImage piece(35, 35, QImage::Format_RGB32);
        piece.fill(QColor(set * 5 % 256, i * 15, set / 50 * 60));
        pieces.append(piece);
    }
    return pieces;
}

QStringList entriesOf(const QString &folder)
{
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// Sets the folder's time so many minutes back, which is the age the store sorts its sets by.
bool age(const QString &folder, int minutes)
{
    return FolderUse::setTime(folder, QDateTime::currentDateTimeUtc().addSecs(-60 * minutes));
}

// A photo of gradients, so that no two of its pixels are alike.
QImage photoOf(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    return photo;
}

SetStore::Placed place(const QString &root, int set)
{
    SetStore store(root);
    return store.place(piecesOf(set));
}

} // namespace

void TestSetStore::onePhotoMakesOneSet()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("sets"));

    const SetStore::Placed first = place(root, 1);
    QCOMPARE(first.error, QString());
    QCOMPARE(QDir(first.folder).entryList(QDir::Files).size(), 16);
    QCOMPARE(QFileInfo(first.folder).absolutePath(), QFileInfo(root).absoluteFilePath());
    // Were it made again, the file the set did not hold before would be gone.
    QFile mark(QDir(first.folder).filePath(QStringLiteral("mark")));
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();

    const SetStore::Placed again = place(root, 1);
    QCOMPARE(again.error, QString());
    QCOMPARE(again.folder, first.folder);
    QVERIFY(mark.exists());

    const SetStore::Placed other = place(root, 2);
    QCOMPARE(other.error, QString());
    QVERIFY(other.folder != first.folder);
    // The lock goes with the store.
    QStringList sets{QFileInfo(first.folder).fileName(), QFileInfo(other.folder).fileName()};
    sets.sort();
    QCOMPARE(entriesOf(root), sets);
}

void TestSetStore::photosApartByOnePixelMakeTwoSets_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("changed");
    QTest::addColumn<int>("sets");
    // No point on the first row of the photo, nor of a tile.
    QTest::newRow("the same photo twice") << QSize(140, 140) << QPoint(-1, -1) << 1;
    QTest::newRow("one pixel apart, in the middle of the board")
        << QSize(140, 140) << QPoint(80, 100) << 2;
    QTest::newRow("one pixel apart, on the last row") << QSize(140, 140) << QPoint(20, 139) << 2;
    QTest::newRow("one pixel apart, scaled down with the photo")
        << QSize(300, 200) << QPoint(150, 170) << 2;
}

// As tavrin-tiles --play makes a set of a photo: what the game would show names the set.
void TestSetStore::photosApartByOnePixelMakeTwoSets()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, changed);
    QFETCH(int, sets);
    QTemporaryDir work;
    QImage photo = photoOf(size);
    QVERIFY(photo.save(work.filePath(QStringLiteral("first.png"))));
    if (changed.x() >= 0)
        photo.setPixel(changed, qRgb(255, 255, 255));
    QVERIFY(photo.save(work.filePath(QStringLiteral("second.png"))));
    const QString root = work.filePath(QStringLiteral("sets"));

    QStringList folders;
    for (const QString &name : {QStringLiteral("first.png"), QStringLiteral("second.png")}) {
        const PhotoCut::Result cut = PhotoCut::cut(work.filePath(name), true);
        QCOMPARE(cut.error, QString());
        SetStore store(root);
        const SetStore::Placed placed = store.place(cut.pieces);
        QCOMPARE(placed.error, QString());
        folders.append(placed.folder);
    }

    QCOMPARE(folders[0] != folders[1], sets == 2);
    QCOMPARE(entriesOf(root).size(), sets);
}

void TestSetStore::aSetAppearsWholeOrNotAtAll()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("sets"));
    QList<QImage> pieces = piecesOf(1);
    // A picture that cannot be written: the set stops after the first nine.
    pieces[9] = QImage();

    SetStore store(root);
    const SetStore::Placed placed = store.place(pieces);

    QVERIFY2(placed.error.contains(QStringLiteral("9.jpg")), qPrintable(placed.error));
    QCOMPARE(placed.folder, QString());
    QCOMPARE(entriesOf(root), QStringList{QStringLiteral(".lock")});
}

// Two launches at the same moment: the second waits while the first holds the store, then makes
// its set.
void TestSetStore::aSecondRunWaitsItsTurn()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("sets"));
    QVERIFY(QDir().mkpath(root));
    QLockFile first(QDir(root).filePath(QStringLiteral(".lock")));
    QVERIFY(first.tryLock(0));

    // The first lets go from a thread of its own, so that the second, with its pictures, runs on
    // the main thread as a launch does: after far longer than the second takes to reach the
    // lock, far shorter than it waits for it.
    std::thread firstEnds([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        first.unlock();
    });
    SetStore store(root);
    const SetStore::Placed placed = store.place(piecesOf(1));
    firstEnds.join();

    QCOMPARE(placed.error, QString());
    QCOMPARE(QDir(placed.folder).entryList(QDir::Files).size(), 16);
}

void TestSetStore::leftoversAreCleared()
{
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("sets"));
    const QString made = SetStore::nameOf(piecesOf(1));
    // A run ended while it made a set, one while it deleted another, and a folder of the player's.
    for (const QString &folder :
         {QStringLiteral(".new-") + made, QStringLiteral(".old-0123"), QStringLiteral("mine")})
        QCOMPARE(TileSet::write(piecesOf(3), QDir(root).filePath(folder), false), QString());

    QCOMPARE(place(root, 1).error, QString());

    QCOMPARE(entriesOf(root), QStringList({made, QStringLiteral("mine")}));
    QCOMPARE(QDir(QDir(root).filePath(made)).entryList(QDir::Files).size(), 16);
}

void TestSetStore::theNewestStay_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<bool>("oldestPlayedAgain");
    QTest::addColumn<bool>("gameInOldest");
    QTest::addColumn<QList<int>>("gone");

    QTest::newRow("31 and one more") << 31 << false << false << QList<int>{};
    QTest::newRow("32 and one more") << 32 << false << false << QList<int>{0};
    QTest::newRow("33 and one more") << 33 << false << false << QList<int>{0, 1};
    QTest::newRow("the oldest played again") << 32 << true << false << QList<int>{1};
    QTest::newRow("a game plays in the oldest") << 32 << false << true << QList<int>{1};
}

void TestSetStore::theNewestStay()
{
    QFETCH(int, existing);
    QFETCH(bool, oldestPlayedAgain);
    QFETCH(bool, gameInOldest);
    QFETCH(QList<int>, gone);

    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("sets"));
    // The sets already there, each a plain copy of one whole set, which spares the disk the
    // flushes of a real one: only their names and ages count.
    const QDir whole(work.filePath(QStringLiteral("whole")));
    QCOMPARE(TileSet::write(piecesOf(existing + 1), whole.path(), false), QString());
    QList<QPair<QString, QByteArray>> pictures;
    for (const QString &name : whole.entryList(QDir::Files)) {
        QFile picture(whole.filePath(name));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        pictures.append({name, picture.readAll()});
    }
    QStringList folders;
    for (int set = 0; set < existing; ++set) {
        folders.append(QDir(root).filePath(SetStore::nameOf(piecesOf(set))));
        QVERIFY(QDir().mkpath(folders.last()));
        for (const auto &[name, bytes] : pictures) {
            QFile copy(QDir(folders.last()).filePath(name));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            QCOMPARE(copy.write(bytes), bytes.size());
        }
        QVERIFY(age(folders.last(), 1000 - set));
    }
    if (oldestPlayedAgain)
        QCOMPARE(place(root, 0).folder, folders[0]);
    QProcess game;
    if (gameInOldest) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(folders[0]);
        game.start(QStringLiteral(TAVRIN_COMMAND), QStringList());
        QVERIFY(game.waitForStarted());
    }

    const SetStore::Placed made = place(root, existing);

    QCOMPARE(made.error, QString());
    QVERIFY(QFileInfo(made.folder).isDir());
    for (int set = 0; set < existing; ++set)
        QVERIFY2(QFileInfo::exists(folders[set]) != gone.contains(set),
                 qPrintable(QStringLiteral("set %1 of %2").arg(set).arg(existing)));
    QCOMPARE(entriesOf(root).size(), existing + 1 - gone.size());
    if (gameInOldest) {
        QCOMPARE(game.state(), QProcess::Running);
        game.kill();
        game.waitForFinished();
    }
}

// The sets are cut with their numbers drawn, which takes the fonts of a GUI application.
QTEST_MAIN(TestSetStore)
#include "tst_setstore.moc"

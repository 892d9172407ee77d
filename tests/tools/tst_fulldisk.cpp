// SPDX-License-Identifier: MIT
// A full disk never leaves a broken set: on a real file system too small for a set, --play gives
// the box in the game's words and leaves nothing, and the photo plays once there is room; the
// cutting mode writes nothing either; and a set found broken is made again, never played.
#include "messageanswerer.h"
#include "playcommand.h"
#include "setstore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>

#include "testmain.h"

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fullDiskLeavesNoSet();
    void fullDiskWritesNoPicture_data();
    void fullDiskWritesNoPicture();
    void brokenSetIsMadeAgain_data();
    void brokenSetIsMadeAgain();

private:
    QString path(const QString &name) const { return m_work->filePath(name); }
    // Mounts a file system of the size given, in kB, on the folder "disk", or gives it that
    // size when it is there; true when it could.
    bool mountDisk(int kilobytes);
    QString writeGame() const;

    std::unique_ptr<QTemporaryDir> m_work;
    bool m_mounted = false;
};

namespace {

// A photo whose sixteen tiles all differ, in a JPEG a camera would write.
void writePhoto(const QString &file)
{
    QImage photo(400, 300, QImage::Format_RGB32);
    QPainter painter(&photo);
    for (int i = 0; i < 16; ++i)
        painter.fillRect(50 + i % 4 * 75, i / 4 * 75, 75, 75, QColor::fromHsv(i * 22, 200, 220));
    painter.end();
    QVERIFY(photo.save(file, "JPG", 95));
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The words before and after the name of one of the sixteen pictures, and nothing else.
QRegularExpression sayingDiskFull(const QString &before, const QString &after)
{
    return QRegularExpression(
        QStringLiteral("\\A%1(1[0-5]|[0-9])\\.jpg%2\\z")
            .arg(QRegularExpression::escape(before), QRegularExpression::escape(after)));
}

// Where the game stand-in was started, once it has started.
QString startedIn(const QString &game)
{
    QFile said(game + QStringLiteral(".started-in"));
    if (!QTest::qWaitFor([&] { return said.size() > 0; }, 30000) || !said.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(said.readAll().trimmed());
}

} // namespace

void TestFullDisk::initTestCase()
{
    // As root, the small file systems are mounted where only this process sees them, so that
    // none outlives it, however it ends.
    // In a chroot, whose root is no mount point, the mounts stay shared; the cleanup's unmount
    // still takes each away.
    if (::geteuid() == 0) {
        QVERIFY(::unshare(CLONE_NEWNS) == 0);
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    }
}

void TestFullDisk::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

void TestFullDisk::cleanup()
{
    // Detached, the file system goes once the game's stand-in, which may still be ending in it,
    // lets go of it.
    const bool mounted = std::exchange(m_mounted, false);
    if (mounted)
        QVERIFY(::umount2(QFile::encodeName(path(QStringLiteral("disk"))).constData(),
                          MNT_DETACH) == 0);
    m_work.reset();
}

bool TestFullDisk::mountDisk(int kilobytes)
{
    const QString disk = path(QStringLiteral("disk"));
    if (!QDir().mkpath(disk))
        return false;
    // The system's own call: a fresh root may hold no mount command.
    const QByteArray size = "size=" + QByteArray::number(kilobytes) + 'k';
    const QByteArray where = QFile::encodeName(disk);
    if (!m_mounted) {
        m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, size.constData()) == 0;
        return m_mounted;
    }
    return ::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT, size.constData()) == 0;
}

// A stand-in for the game, which writes down where it was started.
QString TestFullDisk::writeGame() const
{
    const QString game = path(QStringLiteral("game"));
    QFile file(game);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\npwd > \"$0.started-in\"\n") < 0)
        return {};
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return game;
}

void TestFullDisk::fullDiskLeavesNoSet()
{
    // Only root may mount; CI runs the suite as root, where the test must run.
    if (::geteuid() != 0)
        QSKIP("mounting the small file system the test needs takes root");
    // 48 kB hold some twelve of the sixteen pictures, each in a 4 kB page of its own.
    QVERIFY2(mountDisk(48), "cannot mount a tmpfs");
    const QString photo = path(QStringLiteral("mare.jpg"));
    writePhoto(photo);
    const QString game = writeGame();
    const QString sets = path(QStringLiteral("disk/data/tavrin/sets"));

    {
        MessageAnswerer answerer;
        QCOMPARE(PlayCommand(game, sets).run(photo), 1);
        QCOMPARE(answerer.seen.size(), 1);
        // Whichever picture found the disk full, as the file system counts its pages.
        const QString text = answerer.seen[0].text;
        QVERIFY2(
            sayingDiskFull(
                QStringLiteral("Tavrin non può giocare con la foto \u2068\"mare.jpg\"\u2069.\n\n"
                               "Impossibile scrivere \u2068\""),
                QStringLiteral("\"\u2069 nella cartella \u2068\"%1\"\u2069: il disco è pieno.")
                    .arg(sets))
                .match(text)
                .hasMatch(),
            qPrintable(text));
    }
    QCOMPARE(entriesOf(sets), QStringList());
    QVERIFY(!QFile::exists(game + QStringLiteral(".started-in")));

    // With room again the same photo plays, in a set made whole.
    QVERIFY(mountDisk(1024));
    QCOMPARE(PlayCommand(game, sets).run(photo), 0);
    const QStringList made = entriesOf(sets);
    QCOMPARE(made.size(), 1);
    const QString set = QDir(sets).filePath(made.first());
    QVERIFY(SetStore::isWhole(set));
    QCOMPARE(startedIn(game), set);
}

void TestFullDisk::fullDiskWritesNoPicture_data()
{
    QTest::addColumn<int>("kilobytes");
    QTest::addColumn<bool>("overASet");
    QTest::newRow("an empty folder") << 48 << false;
    // 96 kB hold the set there, and only half of the new one beside it.
    QTest::newRow("over a set, with --force") << 96 << true;
}

void TestFullDisk::fullDiskWritesNoPicture()
{
    QFETCH(int, kilobytes);
    QFETCH(bool, overASet);
    // Only root may mount; CI runs the suite as root, where the test must run.
    if (::geteuid() != 0)
        QSKIP("mounting the small file system the test needs takes root");
    QVERIFY2(mountDisk(kilobytes), "cannot mount a tmpfs");
    const QString photo = path(QStringLiteral("mare.jpg"));
    writePhoto(photo);
    const QString set = path(QStringLiteral("disk/set"));
    QVERIFY(QDir().mkpath(set));
    QMap<QString, QByteArray> before;
    if (overASet) {
        const QString other = path(QStringLiteral("monti.png"));
        QImage monti(300, 300, QImage::Format_RGB32);
        monti.fill(Qt::darkGreen);
        QVERIFY(monti.save(other));
        QProcess first;
        first.start(QStringLiteral(TAVRIN_TILES_COMMAND), {other, set});
        QVERIFY(first.waitForFinished(-1));
        QCOMPARE(first.exitCode(), 0);
        for (const QString &name : entriesOf(set)) {
            QFile picture(QDir(set).filePath(name));
            QVERIFY(picture.open(QIODevice::ReadOnly));
            before[name] = picture.readAll();
        }
        QCOMPARE(before.size(), 16);
    }

    QProcess tiles;
    tiles.start(QStringLiteral(TAVRIN_TILES_COMMAND),
                overASet ? QStringList{QStringLiteral("--force"), photo, set}
                         : QStringList{photo, set});
    QVERIFY(tiles.waitForFinished(-1));

    QCOMPARE(tiles.exitCode(), 1);
    const QString said = QString::fromUtf8(tiles.readAllStandardError());
    QVERIFY2(sayingDiskFull(QStringLiteral("tavrin-tiles: impossibile scrivere \""),
                            QStringLiteral("\" nella cartella \"%1\": il disco è pieno\n").arg(set))
                 .match(said)
                 .hasMatch(),
             qPrintable(said));
    // The pictures there before, as they were, and nothing else.
    QCOMPARE(entriesOf(set).size(), before.size());
    for (auto picture = before.cbegin(); picture != before.cend(); ++picture) {
        QFile file(QDir(set).filePath(picture.key()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == picture.value(), qPrintable(picture.key()));
    }
}

void TestFullDisk::brokenSetIsMadeAgain_data()
{
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<int>("cutTo");
    // As an older tavrin-tiles left a set on a full disk.
    QTest::newRow("the last five pictures empty")
        << QStringList{"11.jpg", "12.jpg", "13.jpg", "14.jpg", "15.jpg"} << QStringList() << 0;
    QTest::newRow("the gap's picture missing") << QStringList() << QStringList{"15.jpg"} << 0;
    QTest::newRow("the first picture cut short") << QStringList() << QStringList() << 300;
}

void TestFullDisk::brokenSetIsMadeAgain()
{
    QFETCH(QStringList, emptied);
    QFETCH(QStringList, removed);
    QFETCH(int, cutTo);
    const QString photo = path(QStringLiteral("mare.jpg"));
    writePhoto(photo);
    const QString game = writeGame();
    const QString sets = path(QStringLiteral("data/tavrin/sets"));
    QCOMPARE(PlayCommand(game, sets).run(photo), 0);
    const QString set =
        QDir(sets).filePath(QDir(sets).entryList(QDir::Dirs | QDir::NoDotAndDotDot)[0]);
    QCOMPARE(startedIn(game), set);
    QVERIFY(QFile::remove(game + QStringLiteral(".started-in")));
    QMap<QString, QByteArray> whole;
    for (const QString &name : QDir(set).entryList(QDir::Files))
        whole[name] = [&] {
            QFile file(QDir(set).filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
    QCOMPARE(whole.size(), 16);

    for (const QString &name : emptied)
        QVERIFY(QFile::resize(QDir(set).filePath(name), 0));
    for (const QString &name : removed)
        QVERIFY(QFile::remove(QDir(set).filePath(name)));
    if (cutTo > 0)
        QVERIFY(QFile::resize(QDir(set).filePath(QStringLiteral("0.jpg")), cutTo));
    QVERIFY(!SetStore::isWhole(set));

    QCOMPARE(PlayCommand(game, sets).run(photo), 0);

    // The same set, under its own name, made again picture for picture.
    QCOMPARE(startedIn(game), set);
    QCOMPARE(QDir(sets).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(set).fileName()});
    for (auto picture = whole.cbegin(); picture != whole.cend(); ++picture) {
        QFile file(QDir(set).filePath(picture.key()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == picture.value(), qPrintable(picture.key()));
    }
}

TAVRIN_TEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"

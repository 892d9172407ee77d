// SPDX-License-Identifier: MIT
// tavrin-tiles on the photos of today's cameras: a JPEG of any size libjpeg takes is read
// reduced and cut as another program cuts it, within the reader's memory, turned as its Exif
// data says; the pictures too costly to read are refused in the game's words, and --play plays a
// camera's photo.
#include "flatjpeg.h"
#include "limitedrun.h"
#include "pictures/picturereader.h"
#include "playcommand.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "testmain.h"

class TestLargePhoto : public QObject
{
    Q_OBJECT

private slots:
    void cutAsAnotherProgramCutsIt_data();
    void cutAsAnotherProgramCutsIt();
    void reducedAsAnotherProgramReduces_data();
    void reducedAsAnotherProgramReduces();
    void tooCostlyPhotosAreRefused_data();
    void tooCostlyPhotosAreRefused();
    void playsACameraPhoto();
};

namespace {

// Writes the photo with Pillow and, into the folder, the tiles that Pillow cuts from it; or, with a
// reduction, its centred square that Pillow reduces so many times.
bool writePhoto(QSize size, const QString &kind, const QString &photo, const QString &tiles,
                int reduction = 0)
{
    QStringList arguments{QStringLiteral(TAVRIN_CAMERA_PHOTO),
                          QString::number(size.width()),
                          QString::number(size.height()),
                          kind,
                          photo,
                          tiles};
    if (reduction > 0)
        arguments.append(QString::number(reduction));
    QProcess python;
    python.start(QStringLiteral(TAVRIN_PYTHON), arguments);
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        qWarning("cameraphoto.py: %s", python.readAllStandardError().constData());
        return false;
    }
    return true;
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
}

// The mean difference of each colour between two pictures of one size, the largest of the three.
double meanDifference(const QImage &one, const QImage &other)
{
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    qint64 sums[3] = {};
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sums[0] += qAbs(qRed(left[x]) - qRed(right[x]));
            sums[1] += qAbs(qGreen(left[x]) - qGreen(right[x]));
            sums[2] += qAbs(qBlue(left[x]) - qBlue(right[x]));
        }
    }
    const qint64 largest = qMax(sums[0], qMax(sums[1], sums[2]));
    return double(largest) / double(a.width() * a.height());
}

// The largest difference of one colour of one pixel between two pictures of one size.
int largestDifference(const QImage &one, const QImage &other)
{
    const QImage a = one.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = qMax(largest, qAbs(qRed(left[x]) - qRed(right[x])));
            largest = qMax(largest, qAbs(qGreen(left[x]) - qGreen(right[x])));
            largest = qMax(largest, qAbs(qBlue(left[x]) - qBlue(right[x])));
        }
    }
    return largest;
}

struct Peak
{
    int status = -1;
    qint64 bytes = 0;
    QString said;
};

// tavrin-tiles run in the folder, with its exit status, its words and the most memory it held.
Peak runTiles(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TAVRIN_PEAK_MEMORY_COMMAND),
                  QStringList{QStringLiteral(TAVRIN_TILES_COMMAND)} + arguments);
    Peak peak;
    if (!process.waitForFinished(-1))
        return peak;
    peak.said = QString::fromUtf8(process.readAllStandardError());
    // The command's own words on its standard output come first; the figures are the last line.
    const QList<QByteArray> figures =
        process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (figures.size() == 3) {
        peak.status = figures[0].toInt();
        peak.bytes = figures[1].toLongLong() * 1024;
    }
    return peak;
}

} // namespace

void TestLargePhoto::cutAsAnotherProgramCutsIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    // Each at its camera's size; the reader reduces the larger ones by 16 and by 32, beyond what
    // libjpeg's own scaling gives, and the narrow ones not at all.
    QTest::newRow("48 MP landscape, 4:2:0") << QSize(8000, 6000) << "baseline";
    QTest::newRow("48 MP portrait") << QSize(6000, 8000) << "baseline";
    QTest::newRow("48 MP stored landscape, Exif-turned to portrait")
        << QSize(8000, 6000) << "portrait-by-exif";
    QTest::newRow("24 MP in 4:4:4") << QSize(6000, 4000) << "444";
    QTest::newRow("20 MP progressive") << QSize(5000, 4000) << "progressive";
    QTest::newRow("108 MP, reduced by 32") << QSize(12000, 9000) << "baseline";
    QTest::newRow("a panorama as wide as libjpeg allows") << QSize(65500, 300) << "baseline";
    QTest::newRow("a tall panorama, reduced by 2") << QSize(600, 30000) << "baseline";
}

void TestLargePhoto::cutAsAnotherProgramCutsIt()
{
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    QTemporaryDir work;
    const QString photo = work.filePath(QStringLiteral("foto.jpg"));
    const QString expected = work.filePath(QStringLiteral("pillow"));
    QVERIFY(writePhoto(size, kind, photo, expected));

    const Peak run = runTiles(work.path(), {QStringLiteral("--no-numbers"),
                                            QStringLiteral("foto.jpg"), QStringLiteral("set")});

    QVERIFY2(run.status == 0, qPrintable(run.said));
    // The tiles' colours are the same ramps within what JPEG and the two scalers blend; a crop
    // or a turn gone wrong moves them by tens of levels.
    for (int i = 0; i < 15; ++i) {
        const QImage cut(work.filePath(QStringLiteral("set/%1.jpg").arg(i)));
        const QImage other(QDir(expected).filePath(QStringLiteral("%1.png").arg(i)));
        QCOMPARE(cut.size(), QSize(35, 35));
        const double apart = meanDifference(cut, other);
        QVERIFY2(apart < 4,
                 qPrintable(QStringLiteral("tile %1: %2 levels apart").arg(i).arg(apart)));
    }
    qInfo("%.1f MB at most", double(run.bytes) / (1024 * 1024));
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's own memory comes on top of the command's.
    QVERIFY(run.bytes <= LimitedRun::scaledForThisBuild({}).memoryBytes + 100 * 1024 * 1024);
#else
    QVERIFY(run.bytes <= 100 * 1024 * 1024);
#endif
}

void TestLargePhoto::reducedAsAnotherProgramReduces_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("reduction");
    // Squares of at least 20 pixels come from these reduced by 16 or 32: libjpeg's eighth, then
    // blocks of 2 or 4 of its pixels. At an eighth, the short sides are 63 and 126 pixels long,
    // so the last block across the square holds only 1 or 2 of them.
    QTest::newRow("portrait, by 16") << QSize(503, 803) << "baseline" << 16;
    QTest::newRow("landscape, by 16") << QSize(803, 503) << "baseline" << 16;
    QTest::newRow("by 32") << QSize(1003, 1300) << "baseline" << 32;
    // The blocks are taken as the photo is stored, and Pillow's once it is turned: on sides of
    // whole blocks the two are the same blocks.
    QTest::newRow("Exif-turned, by 16") << QSize(800, 496) << "portrait-by-exif" << 16;
    QTest::newRow("progressive, by 16") << QSize(503, 803) << "progressive" << 16;
}

void TestLargePhoto::reducedAsAnotherProgramReduces()
{
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    QFETCH(int, reduction);
    QTemporaryDir work;
    const QString photo = work.filePath(QStringLiteral("foto.jpg"));
    QVERIFY(writePhoto(size, kind, photo, work.path(), reduction));
    const QImage expected(work.filePath(QStringLiteral("square.png")));
    QVERIFY(!expected.isNull());

    const DecodedPicture read = PictureReader::decodeFile(photo, PictureRequest::square(20));

    QVERIFY(read.problem.isNone());
    QCOMPARE(read.image.size(), expected.size());
    // libjpeg's eighth is the mean of each block of 8 x 8 as coded, Pillow's the mean of the
    // pixels decoded whole: a few levels apart. A block's mean taken over pixels it does not
    // hold, or over too few, is tens of levels off.
    const int apart = largestDifference(read.image, expected);
    QVERIFY2(apart <= 8, qPrintable(QStringLiteral("%1 levels apart").arg(apart)));
}

void TestLargePhoto::tooCostlyPhotosAreRefused_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    // The reason tavrin-tiles gives, or empty where the photo is just within the limits.
    QTest::addColumn<QString>("reason");
    // A camera's PNG keeps the reader's limit for every picture.
    QTest::newRow("a PNG over 4096 a side")
        << QSize(5000, 4000) << "png" << QByteArray()
        << "l'immagine PNG è troppo grande (5000 × 4000 pixel, al massimo 4096 × 4096)";
    // libjpeg holds every coefficient of a progressive JPEG: 6000 x 4000 in 4:2:0 take 69 MB.
    QTest::newRow("a progressive JPEG over the memory limit")
        << QSize(6000, 4000) << "progressive" << QByteArray()
        << "l'immagine JPEG chiederebbe troppa memoria per essere letta (69 MB, al massimo "
           "64 MB)";
    QTest::newRow("a JPEG wider than libjpeg allows")
        << QSize() << QString() << FlatJpeg::write({65501, 8}, 1)
        << "l'immagine JPEG è troppo grande (65501 × 8 pixel, al massimo 65500 × 65500)";
    QTest::newRow("a JPEG of 256 million pixels")
        << QSize() << QString() << FlatJpeg::write({16000, 16000}, 1) << QString();
    QTest::newRow("a JPEG a row over 256 million pixels")
        << QSize() << QString() << FlatJpeg::write({16000, 16001}, 1)
        << "l'immagine JPEG ha troppi pixel per essere letta in tempi brevi (257 milioni, al "
           "massimo 256 milioni)";
}

void TestLargePhoto::tooCostlyPhotosAreRefused()
{
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir work;
    const QString photo = work.filePath(QStringLiteral("foto.jpg"));
    if (bytes.isEmpty())
        QVERIFY(writePhoto(size, kind, photo, work.filePath(QStringLiteral("pillow"))));
    else
        writeBytes(photo, bytes);

    const Peak run = runTiles(work.path(), {QStringLiteral("foto.jpg"), QStringLiteral("set")});

    if (reason.isEmpty()) {
        QVERIFY2(run.status == 0, qPrintable(run.said));
        QCOMPARE(QDir(work.filePath(QStringLiteral("set"))).entryList(QDir::Files).size(), 16);
        return;
    }
    QCOMPARE(run.status, 1);
    QCOMPARE(run.said, QStringLiteral("tavrin-tiles: Impossibile caricare l'immagine \"foto.jpg\" "
                                      "dalla cartella \"%1\": %2.\n")
                           .arg(work.path(), reason));
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("set"))));
}

void TestLargePhoto::playsACameraPhoto()
{
    QTemporaryDir work;
    const QString photo = work.filePath(QStringLiteral("IMG_0001.JPG"));
    QVERIFY(writePhoto({8160, 6120}, QStringLiteral("baseline"), photo,
                       work.filePath(QStringLiteral("pillow"))));
    // A stand-in for the game, which says where it was started.
    const QString game = work.filePath(QStringLiteral("game"));
    writeBytes(game, "#!/bin/sh\npwd > \"$0.started-in\"\n");
    QVERIFY(QFile::setPermissions(game, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString sets = work.filePath(QStringLiteral("data/tavrin/sets"));

    QCOMPARE(PlayCommand(game, sets).run(photo), 0);

    const QStringList made = QDir(sets).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    const QString set = QDir(sets).filePath(made[0]);
    for (int i = 0; i < 16; ++i) {
        const QString piece = QDir(set).filePath(QStringLiteral("%1.jpg").arg(i));
        QCOMPARE(PictureReader::decodeFile(piece, PictureRequest::centre(64)).problem.kind(),
                 PictureProblem::Kind::None);
    }
    QFile started(game + QStringLiteral(".started-in"));
    QTRY_VERIFY_WITH_TIMEOUT(started.size() > 0, 30000);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(started.readAll().trimmed()), QFileInfo(set).canonicalFilePath());
}

TAVRIN_TEST_MAIN(TestLargePhoto)
#include "tst_largephoto.moc"

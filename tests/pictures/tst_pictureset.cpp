// SPDX-License-Identifier: MIT
// Reading the sixteen pictures together: whatever the threads and the budget, the same pictures
// and the same first refusal in file order as reading them one after another.
#include "picturecorpus.h"
#include "picturefolder.h"
#include "pictures/picturereader.h"
#include "pictures/pictureset.h"

#include <QTest>

#ifdef Q_OS_UNIX
#include "limitedrun.h"

#include <QFile>

#include <malloc.h>
#include <sys/resource.h>
#endif

#include <limits>
#include <utility>

#include "testmain.h"

class TestPictureSet : public QObject
{
    Q_OBJECT

private slots:
    void picturesAsReadOneByOne_data();
    void picturesAsReadOneByOne();
    void firstRefusalInFileOrder_data();
    void firstRefusalInFileOrder();
    void refusedFirstFileStopsTheRest();
    void chargeBoundsTheDecode_data();
    void chargeBoundsTheDecode();
    void freedMemoryKeptThenHandedBack();
};

namespace {

using Kind = PictureProblem::Kind;

const PictureRequest centre = PictureRequest::centre(PictureReader::keptSide);

QStringList fileNames()
{
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names.append(QStringLiteral("%1.jpg").arg(i));
    return names;
}

// Sixteen different pictures of every format and JPEG's ways of coding, each larger than the
// centre kept, so that a picture read into the wrong file's place or cut wrongly shows.
void writeMixedSet(const PictureFolder &folder)
{
    for (int i = 0; i < 16; ++i) {
        const QSize size(180 + 7 * i, 140 + 5 * i);
        QByteArray bytes;
        switch (i % 4) {
        case 0: {
            PictureCorpus::JpegOptions options;
            options.size = size;
            options.progressive = i % 8 == 0;
            bytes = PictureCorpus::jpeg(PictureCorpus::noise(size), options);
            break;
        }
        case 1: {
            PictureCorpus::PngOptions options;
            options.size = size;
            options.interlaced = i % 8 == 1;
            bytes = PictureCorpus::png(options);
            break;
        }
        case 2:
            bytes = PictureCorpus::gif(size, size);
            break;
        default:
            bytes = PictureCorpus::written(PictureCorpus::pattern(size), "BMP");
            break;
        }
        folder.writeBytes(QStringLiteral("%1.jpg").arg(i), bytes);
    }
}

// Every file read on the threads, from the first on; budget 1 admits one file at a time.
PictureSet::Options parallel(int threads, qint64 budget = PictureSet::defaults().budget)
{
    return {threads, 0, budget};
}

PictureSet::Options sequential()
{
    return {1, std::numeric_limits<qint64>::max(), PictureSet::defaults().budget};
}

QString reportOf(const PictureSet::Result &result)
{
    if (result.refused < 0)
        return QStringLiteral("all read");
    return PictureReader::refusal(fileNames().at(result.refused), result.problem);
}

} // namespace

Q_DECLARE_METATYPE(PictureSet::Options)

void TestPictureSet::picturesAsReadOneByOne_data()
{
    QTest::addColumn<PictureSet::Options>("options");
    QTest::newRow("one by one") << sequential();
    QTest::newRow("16 threads") << parallel(16);
    QTest::newRow("4 threads, one file at a time") << parallel(4, 1);
    QTest::newRow("16 threads, about two files at a time") << parallel(16, 200 * 1024 * 1024);
    QTest::newRow("defaults") << PictureSet::defaults();
}

void TestPictureSet::picturesAsReadOneByOne()
{
    QFETCH(PictureSet::Options, options);
    PictureFolder folder(false);
    writeMixedSet(folder);

    const PictureSet::Result result = PictureSet::read(fileNames(), centre, options);

    QCOMPARE(reportOf(result), QStringLiteral("all read"));
    QCOMPARE(result.images.size(), 16);
    QCOMPARE(result.filesDecoded, 16);
    for (int i = 0; i < 16; ++i) {
        const QImage alone = PictureReader::read(fileNames().at(i), centre);
        QVERIFY2(!alone.isNull(), qPrintable(QString::number(i)));
        QVERIFY2(result.images.at(i) == alone, qPrintable(QString::number(i)));
    }
}

void TestPictureSet::firstRefusalInFileOrder_data()
{
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("later");
    QTest::addColumn<PictureSet::Options>("options");
    // A file refused while decoding before one refused on opening, and the other way round.
    for (const auto &[earlier, later] : {std::pair{2, 9}, std::pair{0, 15}, std::pair{14, 15}}) {
        for (const auto &[name, options] :
             {std::pair{"one by one", sequential()}, std::pair{"16 threads", parallel(16)},
              std::pair{"3 threads, one at a time", parallel(3, 1)}}) {
            QTest::addRow("%d and %d, %s", earlier, later, name) << earlier << later << options;
            QTest::addRow("%d and %d, %s", later, earlier, name) << later << earlier << options;
        }
    }
}

void TestPictureSet::firstRefusalInFileOrder()
{
    QFETCH(int, earlier);
    QFETCH(int, later);
    QFETCH(PictureSet::Options, options);
    PictureFolder folder(false);
    writeMixedSet(folder);
    // The one refused while decoding is larger than every other, so that it is the last to end.
    PictureCorpus::JpegOptions large;
    large.size = QSize(1600, 1200);
    large.progressive = true;
    folder.writeBytes(QStringLiteral("%1.jpg").arg(earlier),
                      PictureCorpus::cutOffEndingInEndMarker(PictureCorpus::jpeg(large)));
    folder.remove(QStringLiteral("%1.jpg").arg(later));

    const PictureSet::Result result = PictureSet::read(fileNames(), centre, options);
    const PictureSet::Result alone = PictureSet::read(fileNames(), centre, sequential());

    const int first = std::min(earlier, later);
    QCOMPARE(result.refused, first);
    QCOMPARE(result.problem.kind(), first == later ? Kind::Missing : Kind::Incomplete);
    QCOMPARE(reportOf(result), reportOf(alone));
    QVERIFY(result.images.isEmpty());
}

void TestPictureSet::refusedFirstFileStopsTheRest()
{
    PictureFolder folder(false);
    writeMixedSet(folder);

    // Known on opening: no other file is opened, whatever the threads.
    folder.remove(QStringLiteral("0.jpg"));
    PictureSet::Result result = PictureSet::read(fileNames(), centre, parallel(16));
    QCOMPARE(result.refused, 0);
    QCOMPARE(result.filesOpened, 1);
    QCOMPARE(result.filesDecoded, 0);

    // Known once decoded, with no room for a second file beside it: no other is decoded.
    PictureCorpus::JpegOptions options;
    folder.writeBytes(QStringLiteral("0.jpg"),
                      PictureCorpus::cutOffEndingInEndMarker(PictureCorpus::jpeg(options)));
    result = PictureSet::read(fileNames(), centre, parallel(16, 1));
    QCOMPARE(result.refused, 0);
    QCOMPARE(result.problem.kind(), Kind::Incomplete);
    QCOMPARE(result.filesDecoded, 1);
}

void TestPictureSet::chargeBoundsTheDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    using PictureCorpus::JpegOptions;
    const auto jpeg = [](QSize size, int sampling, bool progressive, bool separateScans) {
        JpegOptions options;
        options.size = size;
        options.sampling = sampling;
        options.progressive = progressive;
        options.separateScans = separateScans;
        return PictureCorpus::jpeg(PictureCorpus::noise(size), options);
    };
    QTest::newRow("progressive 4096^2, 4:2:0") << jpeg({4096, 4096}, 420, true, false);
    QTest::newRow("progressive 2896^2, 4:4:4") << jpeg({2896, 2896}, 444, true, false);
    QTest::newRow("baseline 4000 x 3000") << jpeg({4000, 3000}, 420, false, false);
    QTest::newRow("components apart, 3000 x 2000") << jpeg({3000, 2000}, 422, false, true);
    QTest::newRow("PNG 4096 x 1024")
        << PictureCorpus::png({.size = {4096, 1024}, .alpha = true, .interlaced = true});
    QTest::newRow("PNG 4096 x 1024, 16 bits with alpha")
        << PictureCorpus::png({.size = {4096, 1024}, .depth = 16, .alpha = true});
    QTest::newRow("PNG 4096^2, one colour")
        << PictureCorpus::png({.size = {4096, 4096}, .flat = true});
    QTest::newRow("BMP 4096^2 in 256 greys") << PictureCorpus::greyBmp({.size = {4096, 4096}});
    QTest::newRow("BMP 4096 x 2048 in 24 bits")
        << PictureCorpus::written(PictureCorpus::pattern({4096, 2048}), "BMP");
    QTest::newRow("GIF on a screen of 4096^2") << PictureCorpus::gif({4096, 4096}, {4096, 4096});
}

#if defined(Q_OS_UNIX) && !defined(__SANITIZE_ADDRESS__)
namespace {

qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace
#endif

// What a file is charged, its bytes and the cost its header tells, is at least the most memory
// reading it takes: the budget holds only if no charge falls short. Measured in a child from
// the moment its freed memory is handed back, so that no page already resident serves the
// decode.
void TestPictureSet::chargeBoundsTheDecode()
{
#if !defined(Q_OS_UNIX)
    QSKIP("a child process of its own takes fork()");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory aside and adds its own to every allocation");
#else
    QFETCH(QByteArray, bytes);
    PictureFolder folder(false);
    folder.writeBytes(QStringLiteral("0.jpg"), bytes);
    const qint64 charge = bytes.size() + PictureReader::memoryCost(bytes, centre);
    bytes = QByteArray();

    LimitedRun::Limits limits;
    limits.cpuSeconds = 30;
    limits.memoryBytes = 400 * 1024 * 1024;
    const LimitedRun::Outcome outcome = LimitedRun::run(
        [] {
            malloc_trim(0);
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
                return QByteArray("cannot reset the peak");
            clear.close();
            const qint64 before = statusKilobytes("VmRSS:");
            if (!PictureReader::decodeFile(QStringLiteral("0.jpg"), centre).problem.isNone())
                return QByteArray("refused");
            return QByteArray::number((statusKilobytes("VmHWM:") - before) * 1024);
        },
        limits);

    bool measured = false;
    const qint64 taken = outcome.answer.toLongLong(&measured);
    QVERIFY2(measured, outcome.answer.constData());
    QVERIFY2(taken > 0 && taken <= charge,
             qPrintable(QStringLiteral("%1 bytes taken, %2 charged").arg(taken).arg(charge)));
#endif
}

// Files charged less than a thread's share of the room kept beside the budget leave their freed
// memory to the thread's next file, which is read into pages made already; once every file is
// read, it is handed back. Measured in a child: the page faults of the reading, against the
// pages the files' bytes take, and the memory still resident after it.
void TestPictureSet::freedMemoryKeptThenHandedBack()
{
#if !defined(Q_OS_UNIX)
    QSKIP("a child process of its own takes fork()");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory aside and adds its own to every allocation");
#else
    PictureCorpus::JpegOptions options;
    options.size = QSize(1600, 1200);
    const QByteArray bytes = PictureCorpus::jpeg(PictureCorpus::noise(options.size), options);
    constexpr int threads = 4;
    const qint64 charge = bytes.size() + PictureReader::memoryCost(bytes, centre);
    QVERIFY2(charge <= 8 * 1024 * 1024, qPrintable(QString::number(charge)));
    PictureFolder folder(false);
    for (const QString &name : fileNames())
        folder.writeBytes(name, bytes);

    LimitedRun::Limits limits;
    limits.cpuSeconds = 30;
    limits.memoryBytes = 400 * 1024 * 1024;
    const LimitedRun::Outcome outcome = LimitedRun::run(
        [] {
            malloc_trim(0);
            const qint64 before = statusKilobytes("VmRSS:");
            rusage start{};
            getrusage(RUSAGE_SELF, &start);
            const PictureSet::Result result =
                PictureSet::read(fileNames(), centre, parallel(threads));
            rusage end{};
            getrusage(RUSAGE_SELF, &end);
            if (result.refused >= 0)
                return QByteArray("refused");
            return QByteArray::number(qint64(end.ru_minflt - start.ru_minflt) * 4096) + ' ' +
                   QByteArray::number((statusKilobytes("VmRSS:") - before) * 1024);
        },
        limits);

    const QList<QByteArray> figures = outcome.answer.split(' ');
    QVERIFY2(figures.size() == 2, outcome.answer.constData());
    const qint64 faulted = figures[0].toLongLong();
    const qint64 resident = figures[1].toLongLong();
    // Read into fresh pages, every file's bytes would be faulted in once each.
    const qint64 allBytes = 16 * bytes.size();
    QVERIFY2(faulted < allBytes * 3 / 4,
             qPrintable(QStringLiteral("%1 bytes faulted in for files of %2 bytes in all")
                            .arg(faulted)
                            .arg(allBytes)));
    // What stays is the sixteen centres kept and the threads' own stacks, well under the file's
    // bytes and rows that every thread would keep.
    QVERIFY2(resident < threads * bytes.size(),
             qPrintable(QStringLiteral("%1 bytes still resident, each file %2 bytes")
                            .arg(resident)
                            .arg(bytes.size())));
#endif
}

TAVRIN_TEST_MAIN(TestPictureSet)
#include "tst_pictureset.moc"

// SPDX-License-Identifier: MIT
// Loading a tile picture: a whole picture loads; every kind of bad file is refused, by name.
#include "picturecorpus.h"
#include "picturefolder.h"
#include "pictures/picturereader.h"
#include "platform/runtimeerror.h"
#include "platform/tilebutton.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

#ifdef Q_OS_UNIX
#include "limitedrun.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Puts generated pictures or broken file-system objects under fixed names, has PictureReader load,
// read or decode them, and compares the pixels or the error text with an expectation. A slot with
// a _data partner runs once for each row that partner adds, taking the columns by name. The tests
// that use files pass bare names, so they depend on the process-wide current folder, and those
// that change it put it back before checking. Pixel checks take their reference from a whole
// decode by the same reader, or from Qt's own JPEG reader. The reducing test works on bytes in
// memory and needs no folder.
class TestPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadsWholePictures_data();
    void loadsWholePictures();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void showsTheFolderNameAsText();
    void namesADeletedFolder();
    void buttonShowsWhatTheWholePictureShows_data();
    void buttonShowsWhatTheWholePictureShows();
    void reducedPictureHoldsTheMeanOfEachBlock_data();
    void reducedPictureHoldsTheMeanOfEachBlock();
    void decodesJpegAsQtDoes_data();
    void decodesJpegAsQtDoes();
};

namespace {

// The states in which refusesBadFiles puts the name 7.jpg before loading it.
enum class Kind { Missing, Empty, Folder, Unreadable, Pipe };

// The message of the error that loading the file raised, or a note that it loaded.
QString loadError(const QString &name)
{
    try {
        PictureReader::load(name);
        // This text holds neither the quoted file name nor the folder, so a load that wrongly
        // succeeds fails the caller's checks and shows up in their output.
        return QStringLiteral("the file was taken for a picture");
    } catch (const RuntimeError &error) {
        return error.message();
    }
}

// The same, as a user whom file modes bind, in a process of its own when the test runs as root.
QString unprivilegedLoadError(const QString &name)
{
#ifdef Q_OS_UNIX
    // An ordinary user is already bound by file modes, and could not switch to another user
    // anyway, so the load can run in this process.
    if (geteuid() != 0)
        return loadError(name);
    // Giving up root cannot be undone within a process, so it happens in the child. Only the
    // answer's bytes come back, which is why the message crosses as UTF-8.
    const LimitedRun::Outcome outcome = LimitedRun::run(
        [&name] {
            constexpr id_t nobody = 65534;
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. If a step fails, the text returned lacks the file name, so the test
            // fails instead of passing on a load done as root.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                return QByteArray("could not become the unprivileged user");
            return loadError(name).toUtf8();
        },
        LimitedRun::scaledForThisBuild({}));
    return QString::fromUtf8(outcome.answer);
#else
    return loadError(name);
#endif
}

// Renders the picture through a real button. The fixed size is the same for each call, so two
// grabs can be compared pixel by pixel.
QImage grabbed(const QPixmap &picture)
{
    TileButton button;
    button.setFixedSize(41, 41);
    button.setPicture(picture);
    return button.grab().toImage();
}

} // namespace

void TestPictureLoader::loadsWholePictures_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("JPEG") << QByteArray("JPG");
    // The row changes only the encoding; the name stays 3.jpg, so the loader has to go by the
    // content and not by the suffix.
    QTest::newRow("PNG under a .jpg name") << QByteArray("PNG");
}

void TestPictureLoader::loadsWholePictures()
{
    QFETCH(QByteArray, format);
    PictureFolder folder(false);
    folder.writePicture(QStringLiteral("3.jpg"), 3, format.constData());

    const QPixmap picture = PictureReader::load(QStringLiteral("3.jpg"));

    // The reader keeps at least 64 pixels a side where the picture has them, so a picture of 35 a
    // side must come back uncut.
    QCOMPARE(picture.size(), QSize(35, 35));
    QVERIFY(PictureFolder::shows(picture, 3));
}

void TestPictureLoader::refusesBadFiles_data()
{
    QTest::addColumn<Kind>("kind");
    // A fragment of the Italian message that tells this refusal from the others. QTest converts
    // the literals from UTF-8, which the accented ones rely on.
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << Kind::Missing << "non esiste";
    QTest::newRow("zero bytes") << Kind::Empty << "vuoto";
    QTest::newRow("folder") << Kind::Folder << "cartella";
    QTest::newRow("unreadable") << Kind::Unreadable << "non si può leggere";
    QTest::newRow("named pipe") << Kind::Pipe << "non è un file normale";
}

void TestPictureLoader::refusesBadFiles()
{
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    PictureFolder folder(false);
    const QString name = QStringLiteral("7.jpg");

    switch (kind) {
    case Kind::Missing:
        break;
    case Kind::Empty:
        folder.writeBytes(name, {});
        break;
    case Kind::Folder:
        QVERIFY(QDir(folder.path()).mkdir(name));
        break;
    case Kind::Unreadable:
#ifdef Q_OS_UNIX
        // The content is a complete picture, so only the mode can cause the refusal. The folder is
        // opened to others below so that the other user gets as far as the file and fails on
        // reading it, not on finding it.
        folder.writePicture(name, 7);
        QVERIFY(chmod(qPrintable(folder.filePath(name)), 0) == 0);
        // Root reads every file, as CI does: the load runs as the unprivileged user instead.
        QVERIFY(chmod(qPrintable(folder.path()), 0755) == 0);
        break;
#else
        QSKIP("file modes are a Unix matter");
#endif
    case Kind::Pipe:
#ifdef Q_OS_UNIX
        // Nothing ever opens the pipe for writing, so a plain blocking open for reading would wait
        // forever. This case also checks that the load returns at all.
        QVERIFY(mkfifo(qPrintable(folder.filePath(name)), 0600) == 0);
        break;
#else
        QSKIP("named pipes in a folder are a Unix matter");
#endif
    }

    // Only the unreadable file depends on who is reading; the other kinds fail alike for root.
    const QString message =
        kind == Kind::Unreadable ? unprivilegedLoadError(name) : loadError(name);
    QVERIFY2(message.contains(QStringLiteral("\"7.jpg\"")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(folder.path())), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
}

void TestPictureLoader::showsTheFolderNameAsText()
{
    PictureFolder outer(false);
#ifdef Q_OS_WIN
    // Windows takes no control characters in a name, but direction controls it does.
    const QString name = QStringLiteral("abc\u202Edef\u2069ghi");
    const QString shown = QStringLiteral("abc<U+202E>def<U+2069>ghi");
#else
    // U+202E reverses the direction of the text after it, U+2069 closes an isolate, and the line
    // feed would split the message. All three are legal in a Unix file name.
    const QString name = QStringLiteral("abc\u202Edef\u2069\nghi");
    const QString shown = QStringLiteral("abc<U+202E>def<U+2069><U+000A>ghi");
#endif
    QVERIFY(QDir(outer.path()).mkdir(name));
    const QString inner = QDir(outer.path()).filePath(name);
    // The folder named in the message is the current one, so the process has to stand inside the
    // oddly named folder. It holds no 7.jpg, which makes the load fail.
    QDir::setCurrent(inner);

    // Stays empty if nothing is thrown, and then the first check below fails.
    QString message;
    try {
        PictureReader::load(QStringLiteral("7.jpg"));
    } catch (const RuntimeError &error) {
        message = error.message();
    }
    // A failed check returns from the function at once, so the current folder is put back before
    // the first one.
    QDir::setCurrent(outer.path());

    // The name's own controls are written out, so none can end the isolate early or turn the
    // rest of the line around.
    QVERIFY2(message.contains(shown + QStringLiteral("\"\u2069: il file non esiste.")),
             qPrintable(message));
    // One isolate surrounds the file name and one the folder. A raw U+2069 from the folder's name
    // would make a third closing mark and leave the pairs unbalanced.
    QCOMPARE(message.count(QChar(0x2068)), 2);
    QCOMPARE(message.count(QChar(0x2069)), 2);
    QVERIFY(!message.contains(QChar(0x202E)));
    QVERIFY(!message.contains(u'\n'));
}

void TestPictureLoader::namesADeletedFolder()
{
#ifdef Q_OS_LINUX
    PictureFolder outer(false);
    // The path is built while the folder exists, since it serves as the expected text after the
    // folder has gone.
    const QString gone = QDir(outer.path()).filePath(QStringLiteral("gone"));
    QVERIFY(QDir(outer.path()).mkdir(QStringLiteral("gone")));
    // Entering has to come before removing: Linux lets a process delete the folder it stands in,
    // but nobody can enter a deleted one.
    QVERIFY(QDir::setCurrent(gone));
    QVERIFY(QDir(outer.path()).rmdir(QStringLiteral("gone")));

    const QString message = loadError(QStringLiteral("0.jpg"));
    QDir::setCurrent(outer.path());

    // The whole text is compared, so the " (deleted)" that Linux appends to such a path in
    // /proc/self/cwd must not reach the message.
    QCOMPARE(message, QStringLiteral("Impossibile caricare l'immagine \u2068\"0.jpg\"\u2069 dalla "
                                     "cartella \u2068\"%1\"\u2069: la cartella non esiste più: è "
                                     "stata cancellata.")
                          .arg(gone));
#else
    QSKIP("only Linux still names a deleted current folder");
#endif
}

void TestPictureLoader::buttonShowsWhatTheWholePictureShows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    using PictureCorpus::JpegOptions;
    // Each row states only what differs from the default options. The parameter is auto because
    // every lambda has a type of its own.
    const auto jpeg = [](QSize size, auto change) {
        JpegOptions options;
        options.size = size;
        change(options);
        return PictureCorpus::jpeg(options);
    };
    QTest::newRow("JPEG 4:2:0, odd sides") << jpeg({1001, 777}, [](JpegOptions &) {});
    QTest::newRow("JPEG 4:4:4, even sides")
        << jpeg({1000, 1000}, [](JpegOptions &o) { o.sampling = 444; });
    QTest::newRow("JPEG 4:2:2, one side small")
        << jpeg({999, 40}, [](JpegOptions &o) { o.sampling = 422; });
    QTest::newRow("JPEG progressive")
        << jpeg({777, 1001}, [](JpegOptions &o) { o.progressive = true; });
    QTest::newRow("JPEG greyscale")
        << jpeg({300, 301}, [](JpegOptions &o) { o.colour = JpegOptions::Colour::Grey; });
    QTest::newRow("JPEG CMYK") << jpeg(
        {301, 300}, [](JpegOptions &o) { o.colour = JpegOptions::Colour::Cmyk; });
    // Orientation 1 leaves a picture as stored, so the turning and mirroring ones start at 2. From
    // 5 on the sides swap, 301 by 203 being shown as 203 by 301, so a centre cut without regard to
    // the turn would not match.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        QTest::addRow("JPEG, Exif orientation %d", orientation)
            << jpeg({301, 203}, [orientation](JpegOptions &o) { o.exifOrientation = orientation; });
    }
    // A centred part of 64 rows starts at (250 - 64) / 2 = 93 here, an odd row, which in an
    // interlaced file only the last pass fills; with 252 rows it starts at 94.
    QTest::newRow("PNG") << PictureCorpus::png({.size = {301, 250}});
    QTest::newRow("PNG, interlaced, with alpha")
        << PictureCorpus::png({.size = {301, 250}, .alpha = true, .interlaced = true});
    // A centre whose top row is even, which the first six of Adam7's passes reach.
    QTest::newRow("PNG, interlaced, centre from an even row")
        << PictureCorpus::png({.size = {301, 252}, .interlaced = true});
    QTest::newRow("GIF") << PictureCorpus::gif({200, 180}, {250, 181});
    QTest::newRow("BMP") << PictureCorpus::written(PictureCorpus::pattern({120, 333}), "BMP");
}

void TestPictureLoader::buttonShowsWhatTheWholePictureShows()
{
    QFETCH(QByteArray, bytes);
    PictureFolder folder(false);
    folder.writeBytes(QStringLiteral("3.jpg"), bytes);

    const QPixmap kept = PictureReader::load(QStringLiteral("3.jpg"));
    const QImage whole = PictureReader::read(QStringLiteral("3.jpg"), PictureRequest::whole());

    // Every pixel the reader keeps, not only those a button face shows, is the whole
    // picture's own.
    const QRect part = PictureRequest::centre(64).keptPart(whole.size());
    // A side shorter than 64 has to be kept in full: the 999 by 40 picture keeps all its 40 rows.
    QVERIFY(part.width() >= qMin(64, whole.width()) && part.width() <= 65);
    QVERIFY(part.height() >= qMin(64, whole.height()) && part.height() <= 65);
    // A pixmap holds alpha premultiplied.
    QCOMPARE(kept.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             whole.copy(part).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The button must look the same with the cut picture as with the whole one, so the kept part
    // has to be large enough for its face.
    QCOMPARE(grabbed(kept), grabbed(QPixmap::fromImage(whole)));
}

void TestPictureLoader::reducedPictureHoldsTheMeanOfEachBlock_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The shorter side allows halving once for 280 pixels, three times for 35.
    QTest::addColumn<int>("shortSideAtLeast");
    // Expected reduction per side: the largest power of two that leaves the shorter side, rounded
    // up, no smaller than asked. 901 gives 451, and a second halving would give 226, below 280.
    // 283 gives 142, 71 and 36, so a limit of 35 allows 8 and a limit of 70 stops at 4.
    QTest::addColumn<int>("factor");
    QTest::newRow("PNG, halved") << PictureCorpus::png({.size = {1201, 901}}) << 280 << 2;
    QTest::newRow("PNG, interlaced, halved")
        << PictureCorpus::png({.size = {1201, 901}, .interlaced = true}) << 280 << 2;
    QTest::newRow("PNG with alpha, by 8")
        << PictureCorpus::png({.size = {301, 283}, .alpha = true}) << 35 << 8;
    QTest::newRow("GIF, halved") << PictureCorpus::gif({1201, 901}, {1201, 901}) << 280 << 2;
    QTest::newRow("GIF on a larger screen, by 8")
        << PictureCorpus::gif({200, 180}, {301, 283}) << 35 << 8;
    QTest::newRow("BMP, halved") << PictureCorpus::greyBmp({.size = {1201, 901}}) << 280 << 2;
    QTest::newRow("run-length BMP with a delta, by 4")
        << PictureCorpus::greyBmp({.size = {301, 283},
                                   .runLength = true,
                                   .firstRow = PictureCorpus::BmpOptions::FirstRow::Delta})
        << 70 << 4;
}

void TestPictureLoader::reducedPictureHoldsTheMeanOfEachBlock()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, shortSideAtLeast);
    QFETCH(int, factor);

    const DecodedPicture whole = PictureReader::decode(bytes, PictureRequest::whole());
    const DecodedPicture reduced =
        PictureReader::decode(bytes, PictureRequest::whole(shortSideAtLeast));

    // decode reports trouble in the result, so both problems are checked before the images are
    // used.
    QVERIFY(whole.problem.isNone() && reduced.problem.isNone());
    // This format holds colours not multiplied by alpha, so the means below are plain ones for
    // each channel, with no weighting by alpha.
    const QImage full = whole.image.convertToFormat(QImage::Format_ARGB32);
    // Rounds up, so leftover pixels at the right and bottom still get a block: 301 by 283 reduced
    // by 8 gives 38 by 36.
    const QSize size((full.width() + factor - 1) / factor, (full.height() + factor - 1) / factor);
    QCOMPARE(reduced.size, size);
    QCOMPARE(reduced.image.size(), size);
    const QImage small = reduced.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int sums[4] = {};
            int count = 0;
            // Blocks at the far edges are clipped to the picture. With 301 by 283 and factor 8,
            // the last one covers columns 296 to 300 and rows 280 to 282, so its mean is over 15
            // pixels and not 64.
            for (int v = y * factor; v < qMin(full.height(), (y + 1) * factor); ++v) {
                for (int u = x * factor; u < qMin(full.width(), (x + 1) * factor); ++u) {
                    const QRgb pixel = full.pixel(u, v);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                    sums[3] += qAlpha(pixel);
                    ++count;
                }
            }
            // Adding half the count rounds to the nearest value, halves upwards: a sum of 10 over
            // 4 pixels gives (10 + 2) / 4 = 3. The match must be exact, so the reader has to round
            // the same way.
            const QRgb mean = qRgba((sums[0] + count / 2) / count, (sums[1] + count / 2) / count,
                                    (sums[2] + count / 2) / count, (sums[3] + count / 2) / count);
            if (small.pixel(x, y) != mean)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2: %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(small.pixel(x, y), 8, 16)
                                     .arg(mean, 8, 16)));
        }
    }
}

void TestPictureLoader::decodesJpegAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    using PictureCorpus::JpegOptions;
    const auto jpeg = [](auto change) {
        JpegOptions options;
        // Neither side is a multiple of 8, so the JPEG blocks at the right and bottom edges are
        // only partly used.
        options.size = QSize(123, 77);
        change(options);
        return PictureCorpus::jpeg(options);
    };
    QTest::newRow("4:2:0") << jpeg([](JpegOptions &) {});
    QTest::newRow("4:4:4, restart markers") << jpeg([](JpegOptions &o) {
        o.sampling = 444;
        o.restartInterval = 3;
    });
    QTest::newRow("progressive") << jpeg([](JpegOptions &o) { o.progressive = true; });
    QTest::newRow("greyscale") << jpeg(
        [](JpegOptions &o) { o.colour = JpegOptions::Colour::Grey; });
    QTest::newRow("CMYK") << jpeg([](JpegOptions &o) { o.colour = JpegOptions::Colour::Cmyk; });
    // Starts at 1, unlike the button test, so that an Exif tag which asks for no change is covered
    // too.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("Exif orientation %d", orientation)
            << jpeg([orientation](JpegOptions &o) { o.exifOrientation = orientation; });
        QTest::addRow("Exif orientation %d, little-endian", orientation)
            << jpeg([orientation](JpegOptions &o) {
                   o.exifOrientation = orientation;
                   o.littleEndianExif = true;
               });
    }
}

void TestPictureLoader::decodesJpegAsQtDoes()
{
    QFETCH(QByteArray, bytes);
    PictureFolder folder(false);
    folder.writeBytes(QStringLiteral("3.jpg"), bytes);
    QImageReader qt(QStringLiteral("3.jpg"), "jpeg");
    // Off by default in QImageReader; without it Qt would ignore the Exif orientation and the
    // expected image would be unturned.
    qt.setAutoTransform(true);
    const QImage expected = qt.read();
    // If Qt itself cannot decode the row, the test stops here with Qt's reason instead of blaming
    // the reader.
    QVERIFY2(!expected.isNull(), qPrintable(qt.errorString()));

    const QImage read = PictureReader::read(QStringLiteral("3.jpg"), PictureRequest::whole());

    // Images of different formats never compare equal, and the two readers may choose different
    // ones, for greyscale say. JPEG has no alpha, so RGB32 loses nothing.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

// Creates the application object before any slot runs; pixmaps and widgets cannot be used without
// it.
QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"

// Loading a tile picture: a whole picture loads; every kind of bad file is refused, by name.
#include "picturefolder.h"
#include "platform/pictureloader.h"
#include "platform/runtimeerror.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadsWholePictures_data();
    void loadsWholePictures();
    void refusesBadFiles_data();
    void refusesBadFiles();
};

namespace {

QByteArray jpeg(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A JPEG whose frame header claims the given size, over the data of a small picture.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = jpeg(8);
    // FF C0 marks the baseline frame header. Two marker bytes, two of length and one of precision
    // come before the height, which puts it at +5 and the width at +7, high byte first: 60000 is
    // EA 60.
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    Q_ASSERT(frame > 0);
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// A row holds only the kind, and the test makes the file itself, since the folder it goes into
// exists only while the test runs.
enum class Kind { Missing, Empty, CutOff, Text, Folder, Unreadable, Pipe, Huge, PngCutOff };

} // namespace

void TestPictureLoader::loadsWholePictures_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("JPEG") << QByteArray("JPG");
    // The contents have to decide the format: a loader that went by the suffix would refuse this
    // file.
    QTest::newRow("PNG under a .jpg name") << QByteArray("PNG");
}

void TestPictureLoader::loadsWholePictures()
{
    QFETCH(QByteArray, format);
    PictureFolder folder(false);
    folder.writePicture(QStringLiteral("3.jpg"), 3, format.constData());

    const QPixmap picture = PictureLoader::load(QStringLiteral("3.jpg"));

    QCOMPARE(picture.size(), QSize(35, 35));
    QVERIFY(PictureFolder::shows(picture, 3));
}

void TestPictureLoader::refusesBadFiles_data()
{
    QTest::addColumn<Kind>("kind");
    // A fragment that the error message must contain, enough to tell one refusal from another.
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << Kind::Missing << "non esiste";
    QTest::newRow("zero bytes") << Kind::Empty << "vuoto";
    QTest::newRow("cut-off JPEG") << Kind::CutOff << "incompleta";
    QTest::newRow("cut-off PNG") << Kind::PngCutOff << "incompleta";
    QTest::newRow("text") << Kind::Text << "non è un'immagine";
    QTest::newRow("folder") << Kind::Folder << "cartella";
    QTest::newRow("unreadable") << Kind::Unreadable << "non si può leggere";
    QTest::newRow("named pipe") << Kind::Pipe << "non è un file normale";
    QTest::newRow("60000 x 60000 header") << Kind::Huge << "troppo grande";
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
    case Kind::CutOff:
        // The last 40 bytes take the end-of-image marker with them.
        folder.writeBytes(name, jpeg(35).chopped(40));
        break;
    case Kind::PngCutOff: {
        folder.writePicture(name, 7, "PNG");
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Half the file lacks the closing chunk of a PNG, though its signature at the start is
        // still there.
        QVERIFY(file.resize(file.size() / 2));
        break;
    }
    case Kind::Text:
        folder.writeBytes(name, "not a picture, just some words\n");
        break;
    case Kind::Folder:
        QVERIFY(QDir(folder.path()).mkdir(name));
        break;
    case Kind::Unreadable:
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QSKIP("root reads every file, so no file is unreadable here");
        folder.writePicture(name, 7);
        // The file is a whole picture with every permission removed, so only the failed reading
        // can cause the refusal.
        QVERIFY(chmod(qPrintable(folder.filePath(name)), 0) == 0);
        break;
#else
        QSKIP("file modes are a Unix matter");
#endif
    case Kind::Pipe:
#ifdef Q_OS_UNIX
        // Nothing ever writes to this pipe, so an ordinary blocking open for reading would wait
        // for good. The loader has to notice the file's type first, or the test hangs instead of
        // failing.
        QVERIFY(mkfifo(qPrintable(folder.filePath(name)), 0600) == 0);
        break;
#else
        QSKIP("named pipes in a folder are a Unix matter");
#endif
    case Kind::Huge:
        // The claimed size is 3.6 billion pixels, about 14 GB at four bytes each, over the data of
        // an 8 x 8 picture. It must be refused without allocating that.
        folder.writeBytes(name, jpegClaiming(60000, 60000));
        break;
    }

    try {
        PictureLoader::load(name);
        QFAIL("the file was taken for a picture");
    } catch (const RuntimeError &error) {
        // The message has to name the file, its folder and the reason, whatever the kind. An
        // exception of another type is not caught here and fails the test.
        QVERIFY2(error.message().contains(QStringLiteral("\"7.jpg\"")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(folder.path())),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

// QPixmap needs a GUI application, which this main sets up.
QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"

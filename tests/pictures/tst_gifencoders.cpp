// SPDX-License-Identifier: MIT
// The GIF decoder against files that encoders no one here wrote made, each compared pixel by
// pixel with its maker's own reading of the first frame: Pillow's and ImageMagick's, written at
// test time on a fixed seed by gifsbyothers.py, and giflib's, written here through its library
// on a fixed seed; and giflib's reading of one file written here, whose code table stays full.
// Between them: palettes of 2 to 256 colours, codes of 2 to 12 bits that grow
// with and without clear codes, interlaced frames, transparent colours, local palettes, frames
// on part of a larger screen, and later frames that must change nothing.
#include "fulltablegif.h"
#include "giflibfiles.h"
#include "pictures/gifdecoder.h"
#include "pictures/picturereader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

class TestGifEncoders : public QObject
{
    Q_OBJECT

private slots:
    void byPillowAndImageMagick_data();
    void byPillowAndImageMagick();
    void byGiflib_data();
    void byGiflib();
    void tableFullWithoutClear();
};

namespace {

void addColumns()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<QImage>("expected");
}

// Where the two readings differ, in words; empty when every pixel is the same. A transparent
// pixel has no colour to compare.
QByteArray differences(const QImage &ours, const QImage &theirs)
{
    if (ours.size() != theirs.size())
        return QByteArray("sizes differ: ") + QByteArray::number(ours.width()) + 'x' +
               QByteArray::number(ours.height()) + " and " + QByteArray::number(theirs.width()) +
               'x' + QByteArray::number(theirs.height());
    const QImage mine = ours.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    QByteArray first;
    for (int y = 0; y < mine.height(); ++y) {
        for (int x = 0; x < mine.width(); ++x) {
            const QRgb a = mine.pixel(x, y);
            const QRgb b = theirs.pixel(x, y);
            if (a == b || (qAlpha(a) == 0 && qAlpha(b) == 0))
                continue;
            if (differing++ == 0)
                first = QByteArray::number(x) + ',' + QByteArray::number(y) + ": ours " +
                        QByteArray::number(a, 16) + ", theirs " + QByteArray::number(b, 16);
        }
    }
    if (differing == 0)
        return {};
    return QByteArray::number(differing) + " of " +
           QByteArray::number(qint64(mine.width()) * mine.height()) + " pixels differ, first at " +
           first;
}

void compare(const QByteArray &gif, const QImage &expected)
{
    const DecodedPicture picture = PictureReader::decode(gif, PictureRequest::whole());
    QVERIFY2(picture.problem.isNone(), qPrintable(picture.problem.reason()));
    const QByteArray differing = differences(picture.image, expected);
    QVERIFY2(differing.isEmpty(), differing.constData());
    // Every file an encoder writes costs well within the bound on the work that makes no pixel.
    GifDecoder::Work work;
    GifDecoder::decode(gif, PictureRequest::whole(), &work);
    QVERIFY2(work.steps <= 10 * gif.size() + 4096, qPrintable(QString::number(work.steps)));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

void TestGifEncoders::byPillowAndImageMagick_data()
{
    addColumns();
    QTemporaryDir folder;
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.start(QStringLiteral(TAVRIN_SYSTEM_PYTHON),
                {QStringLiteral(TAVRIN_GIF_MAKER), QStringLiteral("20261219"), folder.path()});
    // The test's own time limit ends a maker that hangs.
    QVERIFY(maker.waitForFinished(-1));
    QCOMPARE(maker.exitStatus(), QProcess::NormalExit);
    QCOMPARE(maker.exitCode(), 0);
    int added = 0;
    for (const QByteArray &line : readAll(folder.filePath(QStringLiteral("files"))).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        const QString name = QString::fromLatin1(fields[0]);
        const QSize size(fields[1].toInt(), fields[2].toInt());
        const QByteArray rgba = readAll(folder.filePath(name + QStringLiteral(".rgba")));
        QCOMPARE(rgba.size(), qsizetype(size.width()) * size.height() * 4);
        const QImage expected =
            QImage(reinterpret_cast<const uchar *>(rgba.constData()), size.width(), size.height(),
                   size.width() * 4, QImage::Format_RGBA8888)
                .convertToFormat(QImage::Format_ARGB32);
        QTest::newRow(qPrintable(name))
            << readAll(folder.filePath(name + QStringLiteral(".gif"))) << expected;
        ++added;
    }
    // What the maker says it writes: a maker that listed nothing would leave nothing compared.
    QCOMPARE(added, 70);
}

void TestGifEncoders::byPillowAndImageMagick()
{
    QFETCH(QByteArray, gif);
    QFETCH(QImage, expected);
    compare(gif, expected);
}

void TestGifEncoders::byGiflib_data()
{
    addColumns();
    std::mt19937 random(20261219);
    for (int number = 0; number < 60; ++number) {
        const GiflibFiles::Written written = GiflibFiles::randomGif(random);
        QTest::addRow("giflib-%02d: %s", number, written.what.constData())
            << written.gif << GiflibFiles::read(written.gif);
    }
}

void TestGifEncoders::byGiflib()
{
    QFETCH(QByteArray, gif);
    QFETCH(QImage, expected);
    QVERIFY(!expected.isNull());
    compare(gif, expected);
}

void TestGifEncoders::tableFullWithoutClear()
{
    // Written here, as no encoder at hand writes it, and read by giflib.
    const QByteArray gif = FullTableGif::write({300, 200});
    const QImage expected = GiflibFiles::read(gif);
    QVERIFY(!expected.isNull());
    compare(gif, expected);
}

QTEST_MAIN(TestGifEncoders)
#include "tst_gifencoders.moc"

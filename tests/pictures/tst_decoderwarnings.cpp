// SPDX-License-Identifier: MIT
// What libjpeg and libpng warn of and go on past, on files that Pillow wrote and the fixture
// changed: shown, pixel for pixel as Pillow (or ImageMagick) reads the very file, where every
// pixel is still as the file's encoder meant it; refused, with the reason a player reads, where
// pixels are missing, made up or wrong.
#include "pictures/picturereader.h"
#include "rgbadifference.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDecoderWarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void verdicts_data();
    void verdicts();

private:
    QTemporaryDir m_folder;
};

void TestDecoderWarnings::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QProcess generator;
    generator.start(
        QStringLiteral(TAVRIN_PYTHON),
        {QStringLiteral(TAVRIN_WARNING_FIXTURES), m_folder.path(), QStringLiteral(TAVRIN_CONVERT)});
    QVERIFY2(generator.waitForFinished(60'000), "the fixtures took over a minute");
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
}

void TestDecoderWarnings::verdicts_data()
{
    QTest::addColumn<QString>("file");
    // The reason the player reads; empty where the picture is shown.
    QTest::addColumn<QString>("reason");
    const auto row = [](const char *file, const QString &reason = {}) {
        QTest::newRow(file) << QString::fromUtf8(file) << reason;
    };
    const QString damagedJpeg = QStringLiteral("l'immagine JPEG è danneggiata");
    const QString damagedPng = QStringLiteral("l'immagine PNG è danneggiata");

    // libjpeg's "extraneous bytes before marker": among the header's segments, before any of
    // the image data, they lose nothing.
    row("stray bytes before the quantisation tables.jpg");
    row("stray bytes before the scan header.jpg");
    row("zero bytes after the Exif segment.jpg");
    row("progressive, stray bytes before the first scan header.jpg");
    // After a scan's data they are what a decoder thrown out of step by damage leaves over.
    row("stray bytes between the scan data and the end.jpg", damagedJpeg);
    row("progressive, stray bytes between two scans.jpg", damagedJpeg);
    row("a block of codes no Huffman table has.jpg", damagedJpeg);
    row("scan data cut off before the end marker.jpg",
        QStringLiteral("l'immagine JPEG è incompleta: i suoi dati finiscono prima della fine "
                       "dell'immagine"));

    // libpng's benign errors after the last row, in a stream whose checksum holds, and a
    // broken checksum on a chunk that no pixel comes from.
    row("bytes after the compressed data's end.png");
    row("a row more compressed than the picture has.png");
    row("a text chunk whose checksum is wrong.png");
    row("transparent, bytes after the compressed data's end.png");
    row("the compressed data's checksum wrong, after the last row.png", damagedPng);
    row("compressed data broken after the last row.png", damagedPng);
    // libpng drops the chunk and goes on: the picture would come out opaque.
    row("a transparency chunk whose checksum is wrong.png", damagedPng);
}

void TestDecoderWarnings::verdicts()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const QDir folder(m_folder.path());
    QFile picture(folder.filePath(file));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    const QByteArray bytes = picture.readAll();

    // The game's reading, tavrin-tiles' and the whole picture's give the one verdict.
    for (const PictureRequest &request :
         {PictureRequest::centre(PictureReader::keptSide), PictureRequest::square(280)}) {
        const DecodedPicture part = PictureReader::decode(bytes, request);
        QCOMPARE(part.problem.reason(), reason);
        QCOMPARE(part.image.isNull(), !reason.isEmpty());
    }
    const DecodedPicture decoded = PictureReader::decode(bytes, PictureRequest::whole());
    QCOMPARE(decoded.problem.reason(), reason);
    if (!reason.isEmpty())
        return;

    const QString stem = file.left(file.lastIndexOf(u'.'));
    QFile sizeFile(folder.filePath(stem + QStringLiteral(".size")));
    QFile rgba(folder.filePath(stem + QStringLiteral(".rgba")));
    QVERIFY(sizeFile.open(QIODevice::ReadOnly) && rgba.open(QIODevice::ReadOnly));
    const QList<QByteArray> sides = sizeFile.readAll().split(' ');
    const QSize size(sides.value(0).toInt(), sides.value(1).toInt());
    const QByteArray theirs = rgba.readAll();
    QCOMPARE(theirs.size(), size.width() * size.height() * 4);
    QCOMPARE(decoded.image.size(), size);
    const QString difference = rgbaDifference(decoded.image, theirs);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(TestDecoderWarnings)
#include "tst_decoderwarnings.moc"

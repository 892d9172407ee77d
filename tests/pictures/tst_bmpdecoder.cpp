// SPDX-License-Identifier: MIT
// The BMP decoder against decoders no one here wrote, on files that encoders no one here wrote
// made; and the BMPs it must refuse, with the reason a player reads.
#include "pictures/bmpdecoder.h"
#include "pictures/picturereader.h"
#include "rgbadifference.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Kind = PictureProblem::Kind;

namespace {

// Runs the BMP decoder on two sources of files: a folder of BMPs that an outside script makes
// once, each with the RGBA bytes another decoder read from it, and small BMPs put together here
// byte by byte. The first are compared pixel by pixel; the second cover refusals, wrong size
// fields and the number of steps the decoder takes. Most checks go through PictureReader, while
// the step count calls BmpDecoder directly because it needs the work counter.
void appendLittleEndian(QByteArray &bytes, quint32 value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes.append(char(value >> (8 * i)));
}

// A BMP of a 40-byte header field by field, for the shapes that no tool writes: bad headers,
// bad indices, codes that leave the picture.
struct Bmp
{
    // The defaults agree with one another once data holds two rows of four indices from 0 to 3, so
    // a case names only what it changes. Cases use designated initializers, which have to follow
    // the order of these fields.
    int width = 4;
    int height = 2;
    int planes = 1;
    int bits = 8;
    quint32 compression = 0;
    // The colour table written, and the count the header gives (the table's length when -1).
    int paletteEntries = 4;
    qint64 coloursUsed = -1;
    // Where the pixel data starts, counted from the end of the colour table.
    int offsetShift = 0;
    // The masks written after the header, for bit fields.
    QList<quint32> masks = {};
    QByteArray data = {};

    QByteArray bytes() const
    {
        QByteArray info;
        appendLittleEndian(info, 40, 4);
        appendLittleEndian(info, quint32(width), 4);
        appendLittleEndian(info, quint32(height), 4);
        appendLittleEndian(info, quint32(planes), 2);
        appendLittleEndian(info, quint32(bits), 2);
        appendLittleEndian(info, compression, 4);
        appendLittleEndian(info, quint32(data.size()), 4);
        appendLittleEndian(info, 2835, 4);
        appendLittleEndian(info, 2835, 4);
        // A count given apart from the table's length lets a case write a header that disagrees
        // with the table that follows it.
        appendLittleEndian(info, quint32(coloursUsed < 0 ? paletteEntries : coloursUsed), 4);
        appendLittleEndian(info, 0, 4);
        for (const quint32 mask : masks)
            appendLittleEndian(info, mask, 4);
        // Entry i has red 40 i modulo 256, green 255 - i and blue i. In little endian the bytes
        // are blue, green, red and the alpha 255, so entry 1 is 01 FE 28 FF.
        for (int i = 0; i < paletteEntries; ++i)
            appendLittleEndian(info, quint32(qRgb(i * 40 % 256, 255 - i, i)), 4);
        // With four colours and no shift this is 14 + 40 + 16 = 70; a shift of -8 gives 62, where
        // the third colour begins.
        const quint32 offset = quint32(14 + info.size() + offsetShift);
        QByteArray file("BM");
        appendLittleEndian(file, quint32(14 + info.size() + data.size()), 4);
        appendLittleEndian(file, 0, 4);
        appendLittleEndian(file, offset, 4);
        return file + info + data;
    }
};

// Rows of 8-bit indices, each padded to 4 bytes.
QByteArray rows(const QList<QByteArray> &indices)
{
    QByteArray data = {};
    // The outer modulo turns a padding of 4 into 0: a row of 2 gets two zero bytes, a row of 4
    // gets none.
    for (const QByteArray &row : indices)
        data += row + QByteArray((4 - row.size() % 4) % 4, '\0');
    return data;
}

} // namespace

class TestBmpDecoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAsIndependentDecoders_data();
    void readsAsIndependentDecoders();
    void refused_data();
    void refused();
    void sizeFieldsAreNotRead();
    void workPerByte_data();
    void workPerByte();

private:
    // Filled by initTestCase and read by the comparison with other decoders; the folder is removed
    // along with this object.
    QTemporaryDir m_folder;
};

// Qt Test calls this once before the other slots and their data, and runs none of them if it
// fails, so the comparison can count on the files being there.
void TestBmpDecoder::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QProcess generator;
    generator.start(QStringLiteral(TAVRIN_PYTHON),
                    {QStringLiteral(TAVRIN_BMP_FIXTURES), m_folder.path(),
                     QStringLiteral(TAVRIN_CONVERT), QStringLiteral(TAVRIN_PPMTOBMP),
                     QStringLiteral(TAVRIN_BMPTOPPM)});
    // A timeout of -1 waits as long as the script takes; the result is also false when the program
    // could not be started.
    QVERIFY2(generator.waitForFinished(-1), "the fixture maker did not run");
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
}

void TestBmpDecoder::readsAsIndependentDecoders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("unset");
    QFile cases(QDir(m_folder.path()).filePath(QStringLiteral("cases.txt")));
    QVERIFY(cases.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = cases.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        // A case is five fields: name, width, height, the decoder that read it, and the unset
        // colour. The empty piece after the last line break is dropped here too.
        if (fields.size() != 5)
            continue;
        // The colour is in hexadecimal. For "-" the -1 can equal no 24-bit colour, so no pixel is
        // taken for unset.
        const int unset = fields[4] == "-" ? -1 : fields[4].toInt(nullptr, 16);
        QTest::addRow("%s, read by %s", fields[0].constData(), fields[3].constData())
            << QString::fromLatin1(fields[0]) << QSize(fields[1].toInt(), fields[2].toInt())
            << unset;
    }
    // The generator's seed is fixed: fewer cases than this means a kind went missing.
    QVERIFY2(lines.size() > 300, "the generator wrote too few cases");
}

// Every pixel as the other decoder reads it. A transparent pixel's colour is not seen; the
// pixels a run-length delta jumps over, which the other decoder gives its colour "unset", are
// transparent here.
void TestBmpDecoder::readsAsIndependentDecoders()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, unset);
    const QDir folder(m_folder.path());
    QFile bmp(folder.filePath(name + QStringLiteral(".bmp")));
    QFile rgba(folder.filePath(name + QStringLiteral(".rgba")));
    QVERIFY(bmp.open(QIODevice::ReadOnly) && rgba.open(QIODevice::ReadOnly));
    const QByteArray expected = rgba.readAll();
    // rgbaDifference reads four bytes for each pixel of our picture without checking the length,
    // so this size and the picture's own are compared before it is called.
    QCOMPARE(expected.size(), size.width() * size.height() * 4);

    const DecodedPicture picture = PictureReader::decode(bmp.readAll(), PictureRequest::whole());
    QVERIFY2(picture.problem.isNone(), qPrintable(picture.problem.reason()));
    QCOMPARE(picture.image.size(), size);
    // An unset pixel is turned into 0, fully transparent, whatever alpha the other decoder gave
    // it. Ours then has to have alpha 0 as well, while its colour is left out of the comparison.
    const QString difference = rgbaDifference(picture.image, expected, [&](QRgb ours, QRgb theirs) {
        if (int(theirs & 0xFFFFFF) == unset)
            theirs = 0;
        return ours == theirs || (qAlpha(ours) == 0 && qAlpha(theirs) == 0);
    });
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBmpDecoder::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("l'immagine BMP è danneggiata");
    // QByteArrayLiteral takes the length of the literal, zeros included. Data built from a plain
    // string passes its length instead, since it would otherwise end at the first zero byte.
    const QByteArray four =
        rows({QByteArrayLiteral("\x00\x01\x02\x03"), QByteArrayLiteral("\x03\x02\x01\x00")});

    QTest::newRow("pixel data starting inside the colour table")
        << Bmp{.offsetShift = -8, .data = four}.bytes() << damaged;
    // The header's 16 entries would reach to 14 + 40 + 64 = 118, but the pixels start at 62, after
    // the two entries written. The indices are all 0 or 1, so the count alone is wrong.
    QTest::newRow("pixel data starting inside a table of 16 the header counts")
        << Bmp{.bits = 4,
               .paletteEntries = 2,
               .coloursUsed = 16,
               .data = QByteArray("\x01\x10\0\0\x10\x01\0\0", 8)}
               .bytes()
        << damaged;
    QTest::newRow("a colour index past the table, 8 bits")
        << Bmp{.paletteEntries = 3, .data = four}.bytes() << damaged;
    // The first row holds the indices 0, 1, 2, 3, and a table of three ends at 2.
    QTest::newRow("a colour index past the table, 4 bits")
        << Bmp{.bits = 4, .paletteEntries = 3, .data = QByteArray("\x01\x23\0\0\x00\x12\0\0", 8)}
               .bytes()
        << damaged;
    // 0x10 is 0001 0000 in binary, so the fourth pixel has index 1 where the table has entry 0
    // only.
    QTest::newRow("a colour index past the table, 1 bit")
        << Bmp{.bits = 1, .paletteEntries = 1, .data = QByteArray("\x10\0\0\0\0\0\0\0", 8)}.bytes()
        << damaged;
    // 0x1B is 00 01 10 11 in binary: the indices 0 to 3, of which the last is past the table.
    QTest::newRow("a colour index past the table, 2 bits")
        << Bmp{.bits = 2, .paletteEntries = 3, .data = QByteArray("\x1B\0\0\0\x00\0\0\0", 8)}
               .bytes()
        << damaged;
    QTest::newRow("a colour index past the table in an encoded run")
        << Bmp{.compression = 1,
               .paletteEntries = 3,
               .data = QByteArray("\x04\x01\0\0\x04\x03\0\x01", 8)}
               .bytes()
        << damaged;
    // In a 4-bit run the two halves of the byte take turns: 04 13 puts 1, 3, 1, 3, so a check of
    // the first half alone would miss the 3.
    QTest::newRow("a colour index past the table in the second half of a 4-bit run")
        << Bmp{.bits = 4,
               .compression = 2,
               .paletteEntries = 3,
               .data = QByteArray("\x04\x11\0\0\x04\x13\0\x01", 8)}
               .bytes()
        << damaged;
    // 00 04 announces four literal pixels, here 1, 2, 3, 1. They fill two bytes, an even number,
    // so no padding comes before the end code.
    QTest::newRow("a colour index past the table in an absolute run, 4 bits")
        << Bmp{.bits = 4,
               .compression = 2,
               .paletteEntries = 3,
               .data = QByteArray("\x04\x11\0\0\0\x04\x12\x31\0\x01", 10)}
               .bytes()
        << damaged;
    // After the first row's end the delta 0, 1 moves from the second row to a third, which a
    // picture two rows high lacks. No pixel is put there, yet the file is to be refused.
    QTest::newRow("a delta onto the row past the last, then the end")
        << Bmp{.compression = 1, .data = QByteArray("\x04\x01\0\0\0\x02\0\x01\0\x01", 10)}.bytes()
        << damaged;

    // The header's fields that say how to read the pixels must be ones the format allows and
    // agree with one another.
    QTest::newRow("no planes") << Bmp{.planes = 0, .data = four}.bytes() << damaged;
    QTest::newRow("two planes") << Bmp{.planes = 2, .data = four}.bytes() << damaged;
    QTest::newRow("3 bits a pixel") << Bmp{.bits = 3, .data = four}.bytes() << damaged;
    // The table written has three entries as well, so the offset fits the count; what is wrong is
    // that 1 bit can name two colours only.
    QTest::newRow("3 colours counted for 1 bit")
        << Bmp{.bits = 1, .paletteEntries = 3, .data = QByteArray(8, '\0')}.bytes() << damaged;
    QTest::newRow("257 colours counted for 8 bits")
        << Bmp{.paletteEntries = 257, .data = four}.bytes() << damaged;
    QTest::newRow("305 million colours counted for 8 bits")
        << Bmp{.coloursUsed = 305'000'000, .data = four}.bytes() << damaged;
    // Pixels of 24 bits hold their colours themselves and need no table, but an impossible count
    // is to be refused all the same.
    QTest::newRow("305 million colours counted for 24 bits") << Bmp{.width = 1,
                                                                    .height = 1,
                                                                    .bits = 24,
                                                                    .paletteEntries = 0,
                                                                    .coloursUsed = 305'000'000,
                                                                    .data = QByteArray(4, '\x7F')}
                                                                    .bytes()
                                                             << damaged;
    // Two rows of two 16-bit pixels, which need no padding. Each case below gives them masks with
    // a single thing wrong.
    const QByteArray sixteen(8, '\x55');
    // Red takes bits 10 to 14 and also bit 0. Blue starts at bit 1, so the masks do not overlap
    // and the break in red is the only reason to refuse.
    QTest::newRow("a mask in two pieces") << Bmp{.width = 2,
                                                 .bits = 16,
                                                 .compression = 3,
                                                 .paletteEntries = 0,
                                                 .masks = {0x7C01, 0x03E0, 0x001E},
                                                 .data = sixteen}
                                                 .bytes()
                                          << damaged;
    // Red and green share bit 10, though each mask is in one piece.
    QTest::newRow("masks that overlap") << Bmp{.width = 2,
                                               .bits = 16,
                                               .compression = 3,
                                               .paletteEntries = 0,
                                               .masks = {0x7C00, 0x07E0, 0x001F},
                                               .data = sixteen}
                                               .bytes()
                                        << damaged;
    // Red takes bits 14 to 18, three of them beyond a 16-bit pixel.
    QTest::newRow("a mask beyond 16 bits") << Bmp{.width = 2,
                                                  .bits = 16,
                                                  .compression = 3,
                                                  .paletteEntries = 0,
                                                  .masks = {0x7C000, 0x03E0, 0x001F},
                                                  .data = sixteen}
                                                  .bytes()
                                           << damaged;
    QTest::newRow("no red") << Bmp{.width = 2,
                                   .bits = 16,
                                   .compression = 3,
                                   .paletteEntries = 0,
                                   .masks = {0, 0x03E0, 0x001F},
                                   .data = sixteen}
                                   .bytes()
                            << damaged;
}

void TestBmpDecoder::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const DecodedPicture picture = PictureReader::decode(bytes, PictureRequest::whole());
    // A refused file gives no picture at all, not even the rows read before the damage.
    QVERIFY(picture.image.isNull());
    QCOMPARE(picture.problem.reason(), reason);
}

// Writers often get the file's and the image's size wrong, and the rows say for themselves
// whether they are all there: a BMP whose size fields disagree with its rows is read.
void TestBmpDecoder::sizeFieldsAreNotRead()
{
    QByteArray bytes =
        Bmp{.width = 2, .height = 1, .data = rows({QByteArrayLiteral("\x01\x02")})}.bytes();
    // Bytes 2 to 5 are the file's size, now 7 instead of 74, and byte 34 is the lowest of the
    // image's size, now 1 instead of 4.
    bytes[2] = 7;
    bytes[3] = bytes[4] = bytes[5] = 0;
    bytes[34] = 1;
    const DecodedPicture picture = PictureReader::decode(bytes, PictureRequest::whole());
    QVERIFY2(picture.problem.isNone(), qPrintable(picture.problem.reason()));
    QCOMPARE(picture.image.pixel(0, 0), qRgb(40, 254, 1));
    QCOMPARE(picture.image.pixel(1, 0), qRgb(80, 253, 2));
}

void TestBmpDecoder::workPerByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    // The fewest steps the file can be read in: one a code, one a pixel put.
    QTest::addColumn<qint64>("least");
    const QByteArray rowOf4 = QByteArrayLiteral("\x04\x01");
    const QByteArray endOfRow("\x00\x00", 2);
    const QByteArray end("\x00\x01", 2);
    // A delta that moves nowhere puts no pixel, and costs 4 bytes.
    const QByteArray nowhere("\x00\x02\x00\x00", 4);
    // 262144 deltas of 4 bytes make the megabyte, and the two rows put 8 pixels. The limit checked
    // for this file is 1048654 / 2 + 8 = 524335 steps.
    QTest::newRow("a megabyte of deltas that move nowhere")
        << Bmp{.compression = 1,
               .data = nowhere.repeated(262144) + rowOf4 + endOfRow + rowOf4 + end}
               .bytes()
        << Kind::None << qint64(262144 + 8);
    // Each row's codes again and again, where the picture has one row.
    QTest::newRow("a thousand rows on a picture of one")
        << Bmp{.width = 64,
               .height = 1,
               .compression = 1,
               .data = (QByteArrayLiteral("\x40\x01") + endOfRow).repeated(1000) + end}
               .bytes()
        << Kind::Damaged << qint64(64 + 2);
    // The first row is the literal pixels 1, 2, 0, 1 and the second a run of four 2s: 8 pixels put
    // by 4 codes, counting the end of the row and of the picture.
    QTest::newRow("4-bit runs, absolute and encoded")
        << Bmp{.bits = 4,
               .compression = 2,
               .paletteEntries = 3,
               .data = QByteArray("\x00\x04\x12\x01\x00\x00\x04\x22\x00\x01", 10)}
               .bytes()
        << Kind::None << qint64(8 + 4);
}

// No file costs more steps than half its bytes and its picture's pixels.
void TestBmpDecoder::workPerByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(qint64, least);
    BmpDecoder::Work work;
    const DecodedPicture picture = BmpDecoder::decode(bytes, PictureRequest::whole(), &work);
    QCOMPARE(picture.problem.kind(), kind);
    // The size comes from the header because a damaged file leaves no image to ask.
    const QSize size = BmpDecoder::claimedSize(bytes);
    qInfo("%lld bytes, %d x %d pixels, %lld steps", qlonglong(bytes.size()), size.width(),
          size.height(), qlonglong(work.steps));
    // For the thousand rows the limit is 4072 / 2 + 64 = 2100 steps. Putting the pixels of each
    // row would take 64000, so the decoder has to stop once the codes leave the picture.
    QVERIFY2(work.steps <= bytes.size() / 2 + qint64(size.width()) * size.height(),
             qPrintable(QString::number(work.steps)));
    // The lower limit shows that steps are being counted; a counter left at zero would pass the
    // check above.
    QVERIFY2(work.steps >= least, qPrintable(QString::number(work.steps)));
}

// QImage needs no GUI application, so these checks run without a display.
QTEST_GUILESS_MAIN(TestBmpDecoder)
#include "tst_bmpdecoder.moc"

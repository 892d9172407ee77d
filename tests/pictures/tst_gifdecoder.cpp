// SPDX-License-Identifier: MIT
// The GIF decoder on files no encoder writes, made code by code: codes the table does not hold
// yet, indices the palette lacks, no palette at all; and its work on hostile files held to the
// bound of 10 steps a byte and 4096 more.
#include "picturecorpus.h"
#include "pictures/gifdecoder.h"
#include "pictures/picturereader.h"

#include <QColor>
#include <QDir>
#include <QTest>

using Kind = PictureProblem::Kind;

class TestGifDecoder : public QObject
{
    Q_OBJECT

private slots:
    void codesAndColours_data();
    void codesAndColours();
    void workPerByte_data();
    void workPerByte();
};

namespace {

struct Frame
{
    // The global and the local palette's entries, 0 for none.
    int globalColours = 4;
    int localColours = 0;
    // The transparent index of a graphic control extension, -1 for none.
    int transparent = -1;
    int width = 3;
    int minimumCodeSize = 2;
    // The codes, each minimumCodeSize + 1 bits long: the frames here are too small for the
    // code size to grow.
    QList<int> codes;
};

// Colours that tell their index and their palette: blue 100 in the global, 200 in a local one.
QByteArray palette(int colours, int blue)
{
    QByteArray bytes;
    for (int i = 0; i < colours; ++i)
        bytes += QByteArray(1, char(40 * i)) + char(255 - 40 * i) + char(blue);
    return bytes;
}

// The flags' size field of a palette of the given entries, 2 << field of them.
char sizeField(int colours)
{
    int field = 0;
    while (2 << field < colours)
        ++field;
    return char(field);
}

QByteArray gif(const Frame &frame)
{
    QByteArray bytes("GIF89a");
    bytes += char(frame.width);
    bytes += QByteArray("\x00\x01\x00", 3);
    bytes += frame.globalColours > 0 ? char(0x80 | sizeField(frame.globalColours)) : '\0';
    bytes += QByteArray(2, '\0');
    bytes += palette(frame.globalColours, 100);
    if (frame.transparent >= 0)
        bytes += QByteArray("\x21\xF9\x04\x01\x00\x00", 6) + char(frame.transparent) + '\0';
    bytes +=
        QByteArray("\x2C\x00\x00\x00\x00", 5) + char(frame.width) + QByteArray("\x00\x01\x00", 3);
    bytes += frame.localColours > 0 ? char(0x80 | sizeField(frame.localColours)) : '\0';
    bytes += palette(frame.localColours, 200);
    bytes += char(frame.minimumCodeSize);
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    for (const int code : frame.codes) {
        bits |= quint32(code) << count;
        for (count += frame.minimumCodeSize + 1; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    }
    if (count > 0)
        data += char(bits & 0xFF);
    return bytes + char(data.size()) + data + QByteArray("\x00\x3B", 2);
}

// The pixels of a one-row picture: each colour as #rrggbb, "-" where transparent.
QByteArray pixels(const QImage &image)
{
    QByteArray text;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, 0);
        text += qAlpha(pixel) == 0 ? QByteArray("-") : QColor(pixel).name().toLatin1();
        text += ' ';
    }
    return text.trimmed();
}

} // namespace

void TestGifDecoder::codesAndColours_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    // The row's pixels, where the picture is whole; the reason word for word where it is not.
    QTest::addColumn<QString>("shown");
    const QString damaged = QStringLiteral("l'immagine GIF è danneggiata");

    // With 2-bit pixels the clear code is 4, the end code 5, and the first entry made is 6.
    QTest::newRow("the entry being made, used at once")
        << gif({.codes = {4, 1, 6, 5}}) << Kind::None << QStringLiteral("#28d764 #28d764 #28d764");
    QTest::newRow("a code one past the entry being made")
        << gif({.codes = {4, 1, 7, 5}}) << Kind::Damaged << damaged;
    QTest::newRow("a code the table holds no entry for yet, as the first after a clear")
        << gif({.codes = {4, 6, 5}}) << Kind::Damaged << damaged;
    QTest::newRow("an index past a palette of 2")
        << gif({.globalColours = 2, .width = 2, .codes = {4, 1, 2, 5}}) << Kind::Damaged << damaged;
    QTest::newRow("an index past a palette of 2, first after the clear")
        << gif({.globalColours = 2, .width = 2, .codes = {4, 3, 1, 5}}) << Kind::Damaged << damaged;
    QTest::newRow("the transparent index, past a palette of 2")
        << gif({.globalColours = 2, .transparent = 2, .width = 2, .codes = {4, 1, 2, 5}})
        << Kind::None << QStringLiteral("#28d764 -");
    QTest::newRow("an index the global palette has but the frame's own does not")
        << gif({.globalColours = 4, .localColours = 2, .width = 2, .codes = {4, 0, 3, 5}})
        << Kind::Damaged << damaged;
    QTest::newRow("the frame's own palette over the global")
        << gif({.globalColours = 2, .localColours = 4, .width = 2, .codes = {4, 0, 3, 5}})
        << Kind::None << QStringLiteral("#00ffc8 #7887c8");
    // With 9-bit pixels, a literal code past 255 can name no colour of any palette.
    QTest::newRow("a literal code of 300") << gif({.globalColours = 256,
                                                   .width = 2,
                                                   .minimumCodeSize = 9,
                                                   .codes = {512, 1, 300, 513}})
                                           << Kind::Damaged << damaged;
    QTest::newRow("no palette at all")
        << gif({.globalColours = 0, .codes = {4, 1, 6, 5}}) << Kind::Unsupported
        << QStringLiteral("l'immagine GIF è di un tipo che Tavrin non sa leggere");
}

void TestGifDecoder::codesAndColours()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(QString, shown);
    const DecodedPicture picture = PictureReader::decode(bytes, PictureRequest::whole());
    QCOMPARE(picture.problem.kind(), kind);
    if (kind == Kind::None)
        QCOMPARE(QString::fromLatin1(pixels(picture.image)), shown);
    else
        QCOMPARE(picture.problem.reason(), shown);
}

void TestGifDecoder::workPerByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The fewest steps the file can be read in: one a byte of frame data, one a data block.
    QTest::addColumn<qint64>("least");
    // A clear code makes no pixel: the least costly kind of code to read and the most there can
    // be, four a byte at 2 bits each.
    QTest::newRow("1 MB of 12-bit clear codes")
        << PictureCorpus::gifOfClearCodes(1024 * 1024, 11) << qint64(1000000);
    QTest::newRow("1 MB of 2-bit clear codes")
        << PictureCorpus::gifOfClearCodes(1024 * 1024, 1) << qint64(1000000);
    QByteArray comments = PictureCorpus::gif({40, 30}, {40, 30});
    comments.insert(13 + 3 * 128, QByteArray("\x21\xFE\x01x\x00", 5).repeated(100000));
    QTest::newRow("100,000 comment blocks") << comments << qint64(100000);
    // One-byte data blocks: one code and a block's length a byte.
    QByteArray data = PictureCorpus::gif({200, 150}, {200, 150});
    const qsizetype start = 13 + 3 * 128 + 10 + 1;
    QByteArray codes;
    for (qsizetype at = start; quint8(data[at]) != 0; at += quint8(data[at]) + 1)
        codes += data.mid(at + 1, quint8(data[at]));
    QByteArray oneByteBlocks;
    for (const char byte : codes)
        oneByteBlocks += QByteArray(1, '\x01') + byte;
    QTest::newRow("one-byte data blocks")
        << data.left(start) + oneByteBlocks + QByteArray("\x00\x3B", 2) << qint64(2 * 30000);
    // One code a pixel.
    QTest::newRow("1024 x 1024") << PictureCorpus::gif({1024, 1024}, {1024, 1024})
                                 << qint64(1024 * 1024);
    const QDir findings(QStringLiteral(TAVRIN_FUZZ_FINDINGS));
    for (const QString &name : findings.entryList(QDir::Files)) {
        QFile file(findings.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("GIF"))
            QTest::newRow(qPrintable(name)) << bytes << qint64(0);
    }
}

void TestGifDecoder::workPerByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, least);
    GifDecoder::Work work;
    const DecodedPicture picture = GifDecoder::decode(bytes, PictureRequest::whole(), &work);
    qInfo("%lld bytes, %lld steps: %s", qlonglong(bytes.size()), qlonglong(work.steps),
          picture.problem.isNone() ? "whole" : qPrintable(picture.problem.reason()));
    QVERIFY2(work.steps <= 10 * bytes.size() + 4096, qPrintable(QString::number(work.steps)));
    QVERIFY2(work.steps >= least, qPrintable(QString::number(work.steps)));
}

QTEST_MAIN(TestGifDecoder)
#include "tst_gifdecoder.moc"

// SPDX-License-Identifier: MIT
// Every kind of picture file the world writes, and every broken and hostile kind, each with the
// verdict it must get, each read in a process of its own under the reader's limits of CPU time
// and memory. The corpus is made here, by libjpeg, by Qt's writers and by hand.
#include "limitedrun.h"
#include "picturecorpus.h"
#include "pictures/picturereader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using Kind = PictureProblem::Kind;
using PictureCorpus::JpegOptions;

// How the file named 3.jpg stands in its folder when it is read.
enum class Place {
    File,
    Missing,
    Pipe,
    Folder,
    LinkLoop,
    DeletedFolder,
    DeniedFolder,
    DeniedFile,
    // The bytes, then a hole up to the largest file taken, or one byte more.
    AtFileLimit,
    OverFileLimit,
};

// A file of the given count of tiny parts, each of which the reader must walk over.
using Parts = QByteArray (*)(int count);
Q_DECLARE_METATYPE(Parts)

class TestPictureCorpus : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void fuzzFindings_data();
    void fuzzFindings();
    void costIsLinearInParts_data();
    void costIsLinearInParts();
    void sixteenLargestPictures();
    void pipeSwappedInNeverHangs();
};

namespace {

using Colour = JpegOptions::Colour;

JpegOptions options(QSize size = {200, 150})
{
    JpegOptions options;
    options.size = size;
    return options;
}

// The reader's limits for one file, as this build is held to them. The costliest files take
// about half a second of CPU on a free machine (bench/pictures); the same work takes more CPU time
// where other work shares the cores and their caches: 1.3 s on a loaded machine, 2.5 s on two
// cores each beside a busy loop, for a 4096 x 4096 progressive JPEG. The test allows ten, since a
// cost that grows with what a file claims overshoots any such margin many times.
LimitedRun::Limits oneFile()
{
    LimitedRun::Limits limits;
    limits.cpuSeconds = 10;
    return LimitedRun::scaledForThisBuild(limits);
}

// CI runs as root, who may enter any folder and read any file: a case about permissions drops
// to the unprivileged user first.
void becomeUnprivileged()
{
    if (::geteuid() != 0)
        return;
    constexpr id_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        ::_exit(3);
}

void placeFile(Place place, const QByteArray &bytes, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("3.jpg"));
    const QByteArray native = QFile::encodeName(path);
    switch (place) {
    case Place::File:
    case Place::DeniedFile:
    case Place::AtFileLimit:
    case Place::OverFileLimit: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the picture");
        constexpr qint64 limit = 32 * 1024 * 1024;
        if (place == Place::AtFileLimit || place == Place::OverFileLimit)
            file.resize(place == Place::AtFileLimit ? limit : limit + 1);
        break;
    }
    case Place::Pipe:
        if (::mkfifo(native.constData(), 0644) != 0)
            qFatal("cannot make a named pipe");
        break;
    case Place::Folder:
        QDir(folder).mkdir(QStringLiteral("3.jpg"));
        break;
    case Place::LinkLoop:
        if (::symlink("3.jpg", native.constData()) != 0)
            qFatal("cannot make a link");
        break;
    case Place::Missing:
    case Place::DeletedFolder:
    case Place::DeniedFolder:
        break;
    }
    if (place == Place::DeniedFile) {
        ::chmod(native.constData(), 0);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

// What happens in the child just before the read: the folder goes away or shuts.
void prepareChild(Place place)
{
    if (place == Place::DeletedFolder &&
        (::mkdir("gone", 0700) != 0 || ::chdir("gone") != 0 || ::rmdir("../gone") != 0))
        ::_exit(4);
    if (place == Place::DeniedFolder) {
        ::chmod(".", 0);
        becomeUnprivileged();
    }
    if (place == Place::DeniedFile)
        becomeUnprivileged();
}

QByteArray verdictOf(const DecodedPicture &picture)
{
    return QByteArray::number(int(picture.problem.kind())) + ' ' +
           QByteArray::number(picture.size.width()) + ' ' +
           QByteArray::number(picture.size.height()) + '\n' + picture.problem.reason().toUtf8();
}

QByteArray expectedVerdict(Kind kind, QSize size)
{
    return QByteArray::number(int(kind)) + ' ' + QByteArray::number(size.width()) + ' ' +
           QByteArray::number(size.height());
}

// A PNG whose compressed image data is broken behind good checksums.
QByteArray pngWithBrokenRows()
{
    QByteArray png = PictureCorpus::png({.size = {40, 30}});
    const qsizetype data = png.indexOf("IDAT") + 4;
    png[data + 20] = char(png[data + 20] ^ 0x55);
    png[data + 21] = char(png[data + 21] ^ 0x55);
    const quint32 length = quint32(quint8(png[data - 8])) << 24 |
                           quint32(quint8(png[data - 7])) << 16 |
                           quint32(quint8(png[data - 6])) << 8 | quint32(quint8(png[data - 5]));
    const QByteArray chunk = PictureCorpus::pngChunk("IDAT", png.mid(data, length));
    return png.left(data - 8) + chunk + png.mid(data + length + 4);
}

} // namespace

void TestPictureCorpus::verdicts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Place>("place");
    QTest::addColumn<Kind>("kind");
    // The picture's size as the verdict gives it; empty where the file never gets to say.
    QTest::addColumn<QSize>("size");
    // The reason the player reads, word for word, where a row says it.
    QTest::addColumn<QString>("reason");

    const QSize size(200, 150);
    const auto whole = [&](const char *name, const QByteArray &bytes, QSize shown = {200, 150}) {
        QTest::newRow(name) << bytes << Place::File << Kind::None << shown << QString();
    };
    const auto refused = [&](const char *name, const QByteArray &bytes, Kind kind, QSize known = {},
                             const QString &reason = {}) {
        QTest::newRow(name) << bytes << Place::File << kind << known << reason;
    };
    const QString unsupportedJpeg =
        QStringLiteral("l'immagine JPEG è di un tipo che Tavrin non sa leggere");

    JpegOptions progressive = options();
    progressive.progressive = true;
    JpegOptions full = options();
    full.sampling = 444;
    JpegOptions half = options();
    half.sampling = 422;
    JpegOptions grey = options();
    grey.colour = Colour::Grey;
    JpegOptions cmyk = options();
    cmyk.colour = Colour::Cmyk;
    JpegOptions restarts = options();
    restarts.restartInterval = 1;
    JpegOptions commented = options();
    commented.commentSegments = 20;
    JpegOptions turned = options();
    turned.exifOrientation = 6;
    JpegOptions separate = options();
    separate.separateScans = true;
    JpegOptions odd = options({201, 151});
    odd.progressive = true;
    const QByteArray baseline = PictureCorpus::jpeg(options());

    whole("JPEG, baseline 4:2:0", baseline);
    whole("JPEG, baseline 4:4:4", PictureCorpus::jpeg(full));
    whole("JPEG, baseline 4:2:2", PictureCorpus::jpeg(half));
    whole("JPEG, progressive", PictureCorpus::jpeg(progressive));
    whole("JPEG, progressive, odd sides", PictureCorpus::jpeg(odd), {201, 151});
    whole("JPEG, a scan for each component", PictureCorpus::jpeg(separate));
    whole("JPEG, greyscale", PictureCorpus::jpeg(grey));
    whole("JPEG, CMYK", PictureCorpus::jpeg(cmyk));
    const QByteArray restarted = PictureCorpus::jpeg(restarts);
    whole("JPEG, a restart marker after every MCU", restarted);
    // libjpeg finds the second marker where it wants the first, and resynchronises: which MCUs
    // it then drops or fills in is its guess.
    QByteArray swapped = restarted;
    const qsizetype scan = swapped.indexOf("\xFF\xDA");
    std::swap(swapped[swapped.indexOf("\xFF\xD0", scan) + 1],
              swapped[swapped.indexOf("\xFF\xD1", scan) + 1]);
    refused("JPEG, its first two restart markers swapped", swapped, Kind::Damaged, size);
    whole("JPEG, 1.3 MB of comments", PictureCorpus::jpeg(commented));
    whole("JPEG, Exif-rotated a quarter turn", PictureCorpus::jpeg(turned), {150, 200});
    whole("JPEG, 4 zero bytes after its end", baseline + QByteArray(4, '\0'));
    whole("JPEG, a camera's trailer after its end",
          baseline + QByteArray("\xFF\xD8\xFF\xE1trailer") + QByteArray(3000, '\x5A'));
    whole("PNG under a .jpg name", PictureCorpus::written(PictureCorpus::pattern(size), "PNG"));
    whole("PNG made chunk by chunk", PictureCorpus::png({.size = size}));
    whole("PNG, interlaced", PictureCorpus::png({.size = {201, 151}, .interlaced = true}),
          {201, 151});
    whole("GIF under a .jpg name", PictureCorpus::gif(size, size));
    whole("GIF, frame smaller than its screen", PictureCorpus::gif({50, 40}, size));
    whole("BMP under a .jpg name", PictureCorpus::written(PictureCorpus::pattern(size), "BMP"));
    whole("BMP, 8 bits run-length coded",
          PictureCorpus::greyBmp({.size = size, .runLength = true}));
    whole("GIF, 4096 x 4096", PictureCorpus::gif({4096, 4096}, {4096, 4096}), {4096, 4096});
    whole("BMP, 4096 x 4096 in 256 greys", PictureCorpus::greyBmp({.size = {4096, 4096}}),
          {4096, 4096});
    whole("JPEG, 4000 x 3000 photo", PictureCorpus::jpeg(options({4000, 3000})), {4000, 3000});

    JpegOptions manyScans = options({4096, 4096});
    manyScans.colour = Colour::Grey;
    manyScans.scans = 100;
    const QByteArray largestScanned = PictureCorpus::jpeg(manyScans);
    // A flat picture makes every scan tiny, as in the hostile file of 396 KB.
    QImage flat(4096, 4096, QImage::Format_RGB888);
    flat.fill(Qt::darkGray);
    const QByteArray flatScanned = PictureCorpus::jpeg(flat, manyScans);
    whole("JPEG, 4096 x 4096 in the most scans allowed", largestScanned, {4096, 4096});
    JpegOptions largestProgressive = options({4096, 4096});
    largestProgressive.progressive = true;
    whole("JPEG, 4096 x 4096 progressive 4:2:0", PictureCorpus::jpeg(largestProgressive),
          {4096, 4096});

    refused("JPEG cut off", baseline.left(baseline.size() * 2 / 3), Kind::Incomplete, size);
    refused("JPEG cut off, ending in FF D9", PictureCorpus::cutOffEndingInEndMarker(baseline),
            Kind::Incomplete, size);
    const QByteArray progressiveBytes = PictureCorpus::jpeg(progressive);
    refused("progressive JPEG cut off", progressiveBytes.left(progressiveBytes.size() / 2),
            Kind::Incomplete, size);
    refused("progressive JPEG cut off, ending in FF D9",
            PictureCorpus::cutOffEndingInEndMarker(progressiveBytes), Kind::Incomplete, size);
    refused("JPEG without its end marker", baseline.chopped(2), Kind::Incomplete, size);
    const QByteArray small = PictureCorpus::jpeg(options({16, 16}));
    refused("1.5 KB JPEG whose header says 4096 x 4096",
            PictureCorpus::withFrameSize(small, {4096, 4096}), Kind::Incomplete, {4096, 4096});
    refused("JPEG whose header says 8000 x 6000", PictureCorpus::withFrameSize(small, {8000, 6000}),
            Kind::TooLarge);
    refused("JPEG whose header says 60000 x 60000",
            PictureCorpus::withFrameSize(small, {60000, 60000}), Kind::TooLarge);
    JpegOptions smallFull = options({16, 16});
    smallFull.sampling = 444;
    smallFull.progressive = true;
    refused("progressive 4:4:4 JPEG whose header says 4096 x 4096",
            PictureCorpus::withFrameSize(PictureCorpus::jpeg(smallFull), {4096, 4096}),
            Kind::TooMuchMemory, {4096, 4096},
            QStringLiteral("l'immagine JPEG chiederebbe troppa memoria per essere letta (96 MB, al "
                           "massimo 64 MB)"));
    JpegOptions progressive422 = options({4096, 4096});
    progressive422.progressive = true;
    progressive422.sampling = 422;
    whole("JPEG, 4096 x 4096 progressive 4:2:2, in 64 MB of coefficients",
          PictureCorpus::jpeg(progressive422), {4096, 4096});
    // Arithmetic decoding costs some five times Huffman's: a large picture is refused up front.
    JpegOptions arithmetic = options({1536, 1536});
    arithmetic.arithmetic = true;
    arithmetic.sampling = 444;
    const QImage noise = PictureCorpus::noise({1536, 1536});
    whole("arithmetic-coded JPEG of noise, 1536 x 1536 in 4:4:4",
          PictureCorpus::jpeg(noise, arithmetic), {1536, 1536});
    arithmetic.sampling = 420;
    arithmetic.scans = 100;
    whole("arithmetic-coded JPEG of noise, 1536 x 1536 in 100 scans",
          PictureCorpus::jpeg(noise, arithmetic), {1536, 1536});
    arithmetic.scans = 0;
    arithmetic.size = {1537, 16};
    refused("arithmetic-coded JPEG, 1537 x 16", PictureCorpus::jpeg(arithmetic),
            Kind::TooLargeForArithmeticCoding, {1537, 16},
            QStringLiteral("l'immagine JPEG è troppo grande per la sua codifica aritmetica, lenta "
                           "da leggere (1537 × 16 pixel, al massimo 1536 × 1536 con questa "
                           "codifica)"));
    JpegOptions noisy = options({4096, 4096});
    noisy.sampling = 444;
    whole("JPEG of noise, 4096 x 4096 in 4:4:4",
          PictureCorpus::jpeg(PictureCorpus::noise({4096, 4096}), noisy), {4096, 4096});
    for (const quint8 marker : {0xC3, 0xC5, 0xC6, 0xC7, 0xCB, 0xCD, 0xCE, 0xCF}) {
        QTest::addRow("JPEG whose frame marker is %X", marker)
            << PictureCorpus::withFrameMarker(baseline, marker) << Place::File << Kind::Unsupported
            << QSize() << unsupportedJpeg;
    }
    refused("JPEG whose height a DNL marker would give",
            PictureCorpus::withFrameSize(baseline, {200, 0}), Kind::Unsupported, {},
            unsupportedJpeg);
    for (int orientation = 2; orientation <= 8; ++orientation) {
        JpegOptions intel = options();
        intel.exifOrientation = orientation;
        intel.littleEndianExif = true;
        QTest::addRow("JPEG, little-endian Exif orientation %d", orientation)
            << PictureCorpus::jpeg(intel) << Place::File << Kind::None
            << (orientation >= 5 ? QSize(150, 200) : size) << QString();
    }
    // The scans past the hundredth repeat the last, which libjpeg finds out as it begins the
    // first repeat: a broken progression.
    refused("4096 x 4096 progressive JPEG in 10,000 tiny scans",
            PictureCorpus::withRepeatedScans(flatScanned, 10000), Kind::Damaged, {4096, 4096});
    JpegOptions oneScanTooMany = manyScans;
    oneScanTooMany.scans = 101;
    refused("4096 x 4096 JPEG in one scan more than allowed", PictureCorpus::jpeg(oneScanTooMany),
            Kind::TooManyScans, {4096, 4096});

    refused("2 KB PNG whose tEXt chunk claims 0x7FFFFFFF bytes",
            PictureCorpus::pngWithLyingChunk(0x7FFFFFFF), Kind::Incomplete, {35, 35});
    refused("35 x 35 PNG whose data inflates to 30 GiB",
            PictureCorpus::png({.size = {35, 35}, .extraZeros = qint64(30) * 1024 * 1024 * 1024}),
            Kind::Damaged, {35, 35});
    // libpng would inflate each of them, to 8 GB of text in all, for nothing a button shows.
    whole("35 x 35 PNG with 1000 zTXt chunks of 8 MB each", PictureCorpus::pngWithTextBombs(1000),
          {35, 35});
    const QByteArray png = PictureCorpus::png({.size = size});
    refused("PNG cut off", png.left(png.size() / 2), Kind::Incomplete, size);
    refused("PNG without its IEND", png.chopped(12), Kind::Incomplete, size);
    refused("PNG whose header says 5000 x 5000", PictureCorpus::pngClaiming({5000, 5000}, 8),
            Kind::TooLarge);
    refused("16-bit PNG whose header says 4096 x 4096 over the data of 8 x 8",
            PictureCorpus::pngClaiming({4096, 4096}, 16), Kind::Incomplete, {4096, 4096});
    refused("1.8 KB GIF whose screen says 5000 x 5000", PictureCorpus::gif({10, 10}, {5000, 5000}),
            Kind::TooLarge, {},
            QStringLiteral("l'immagine GIF è troppo grande (5000 × 5000 pixel, al massimo 4096 × "
                           "4096)"));
    const QByteArray gif = PictureCorpus::gif(size, size);
    refused("GIF cut off", gif.left(gif.size() / 2), Kind::Incomplete, size);
    const QByteArray bmp = PictureCorpus::written(PictureCorpus::pattern(size), "BMP");
    refused("BMP cut off", bmp.left(bmp.size() / 2), Kind::Incomplete, size);
    const QByteArray runLength = PictureCorpus::greyBmp({.size = size, .runLength = true});
    refused("run-length BMP cut off", runLength.left(runLength.size() / 2), Kind::Incomplete, size);
    refused("PNG cut by 1 byte", png.chopped(1), Kind::Incomplete, size);
    refused("PNG cut by 4 bytes", png.chopped(4), Kind::Incomplete, size);
    refused("PNG, a tEXt chunk between two IDATs",
            PictureCorpus::png({.size = size, .idatSize = 100, .chunkBetweenIdats = "tEXt"}),
            Kind::Damaged, size);
    refused(
        "PNG whose IDAT's checksum is wrong",
        PictureCorpus::withWrongIdatChecksum(PictureCorpus::png({.size = size, .idatSize = 1000})),
        Kind::Damaged, size);
    refused("PNG whose compressed data is broken", pngWithBrokenRows(), Kind::Damaged, {40, 30},
            QStringLiteral("l'immagine PNG è danneggiata"));
    whole("PNG, 80,000 empty IDAT chunks", PictureCorpus::png({.size = size, .emptyIdats = 80000}));
    whole("PNG, a million empty IDAT chunks",
          PictureCorpus::png({.size = size, .emptyIdats = 1000000}));
    whole("PNG in one-byte IDAT chunks", PictureCorpus::png({.size = {600, 400}, .idatSize = 1}),
          {600, 400});
    whole("PNG, 16 bits a sample", PictureCorpus::png({.size = size, .depth = 16}));
    whole("PNG with alpha", PictureCorpus::png({.size = size, .alpha = true}));
    whole("PNG, 4096 x 4096 with alpha",
          PictureCorpus::png({.size = {4096, 4096}, .alpha = true, .flat = true}), {4096, 4096});
    whole("PNG, 4096 x 4096 interlaced",
          PictureCorpus::png({.size = {4096, 4096}, .interlaced = true, .flat = true}),
          {4096, 4096});
    whole("PNG, 4096 x 2048 in 16 bits a sample",
          PictureCorpus::png({.size = {4096, 2048}, .depth = 16, .flat = true}), {4096, 2048});
    refused("GIF whose frame says 65535 x 65535 on a screen of 300 x 200",
            PictureCorpus::gifClaimingFrame({65535, 65535}, {300, 200}), Kind::TooLarge, {300, 200},
            QStringLiteral("l'immagine GIF è troppo grande (65535 × 65535 pixel, al massimo 4096 × "
                           "4096)"));
    refused("GIF whose data ends inside its last row", PictureCorpus::gif(size, size, 100),
            Kind::Incomplete, size);
    // Its last pixel's code is followed by the end code, the blocks' end and the trailer: a
    // picture whose data ran to its last pixel is whole, whatever is cut after it.
    whole("GIF cut after its last pixel, inside its last data block", gif.chopped(3));
    whole("GIF without its blocks' end and trailer", gif.chopped(2));
    // Each clear code makes no pixel, and costs no more than its bits: 0.2 s for the largest
    // file taken (tests/pictures holds its count of steps to the bound).
    whole("32 MB GIF of 12-bit clear codes before its one pixel",
          PictureCorpus::gifOfClearCodes(32 * 1024 * 1024 - 16, 11), {1, 1});
    refused("GIF cut inside its last data block, before its last pixel", gif.chopped(4),
            Kind::Incomplete, size,
            QStringLiteral("l'immagine GIF è incompleta: i suoi dati finiscono prima della fine "
                           "dell'immagine"));
    using FirstRow = PictureCorpus::BmpOptions::FirstRow;
    whole("BMP, top-down", PictureCorpus::greyBmp({.size = size, .topDown = true}));
    for (const int header : {12, 52, 56, 108, 124}) {
        QTest::addRow("BMP, header of %d bytes", header)
            << PictureCorpus::greyBmp({.size = size, .headerSize = header}) << Place::File
            << Kind::None << size << QString();
    }
    whole("run-length BMP skipping its first row with deltas",
          PictureCorpus::greyBmp({.size = size, .runLength = true, .firstRow = FirstRow::Delta}));
    refused("run-length BMP, a row short",
            PictureCorpus::greyBmp({.size = size, .runLength = true, .firstRow = FirstRow::Short}),
            Kind::Damaged, size);
    refused(
        "run-length BMP, a row overfull",
        PictureCorpus::greyBmp({.size = size, .runLength = true, .firstRow = FirstRow::Overfull}),
        Kind::Damaged, size);
    for (const int compression : {4, 5}) {
        QTest::addRow("BMP holding %s data", compression == 4 ? "JPEG" : "PNG")
            << PictureCorpus::greyBmp({.size = size, .compression = compression}) << Place::File
            << Kind::Unsupported << QSize()
            << QStringLiteral("l'immagine BMP è di un tipo che Tavrin non sa leggere");
    }
    refused("SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"/some/fifo\"/></svg>",
            Kind::UnknownFormat);
    refused("text", "not a picture, just some words\n", Kind::UnknownFormat);
    refused("zero bytes", {}, Kind::Empty);

    const auto placed = [&](const char *name, Place place, Kind kind) {
        QTest::newRow(name) << baseline << place << kind << QSize() << QString();
    };
    QTest::newRow("JPEG and a hole, 32 MB in all")
        << baseline << Place::AtFileLimit << Kind::None << size << QString();
    QTest::newRow("JPEG and a hole, 32 MB and a byte")
        << baseline << Place::OverFileLimit << Kind::FileTooLarge << QSize()
        << QStringLiteral("il file è troppo grande (33554433 byte, al massimo 33554432)");
    placed("missing", Place::Missing, Kind::Missing);
    placed("a named pipe", Place::Pipe, Kind::NotRegular);
    placed("a folder", Place::Folder, Kind::IsFolder);
    placed("a link to itself", Place::LinkLoop, Kind::LinkLoop);
    placed("in a folder deleted meanwhile", Place::DeletedFolder, Kind::FolderGone);
    placed("in a folder without permission", Place::DeniedFolder, Kind::FolderDenied);
    placed("a file without permission", Place::DeniedFile, Kind::FileDenied);
}

void TestPictureCorpus::verdicts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Place, place);
    QFETCH(Kind, kind);
    QFETCH(QSize, size);
    QFETCH(QString, reason);

    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkdir(folder));
    placeFile(place, bytes, folder);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder));
    bytes.clear();

    // The game's reading, and tavrin-tiles', each in a process of its own. tavrin-tiles may
    // have a JPEG scaled down, so only the game's reading gives the size as the file says it;
    // read so, a JPEG may be larger than the game takes, and these rows are refused otherwise.
    const QHash<QByteArray, Kind> tilesKinds = {
        {"JPEG whose header says 8000 x 6000", Kind::Incomplete},
        {"JPEG whose header says 60000 x 60000", Kind::TooManyPixels},
    };
    const Kind tilesKind = tilesKinds.value(QTest::currentDataTag(), kind);
    for (const PictureRequest &request :
         {PictureRequest::centre(PictureReader::keptSide), PictureRequest::square(280)}) {
        const LimitedRun::Outcome outcome = LimitedRun::run(
            [&] {
                prepareChild(place);
                const DecodedPicture picture =
                    PictureReader::decodeFile(QStringLiteral("3.jpg"), request);
                return request.isCentre() ? verdictOf(picture)
                                          : QByteArray::number(int(picture.problem.kind()));
            },
            oneFile());
        QVERIFY2(outcome.end == LimitedRun::Outcome::End::Finished, outcome.describe());
        QCOMPARE(outcome.errors, QByteArray());
        const QList<QByteArray> answer = outcome.answer.split('\n');
        QCOMPARE(answer.first(), request.isCentre() ? expectedVerdict(kind, size)
                                                    : QByteArray::number(int(tilesKind)));
        if (request.isCentre() && !reason.isEmpty())
            QCOMPARE(QString::fromUtf8(answer.value(1)), reason);
        qInfo("%s: %s", request.isCentre() ? "game" : "tavrin-tiles",
              outcome.describe().constData());
    }
    QDir::setCurrent(previous);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

void TestPictureCorpus::fuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    const QDir findings(QStringLiteral(TAVRIN_FUZZ_FINDINGS));
    const QStringList files = findings.entryList(QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << findings.filePath(name);
}

void TestPictureCorpus::fuzzFindings()
{
    QFETCH(QString, file);
    QByteArray kinds;
    for (const PictureRequest &request :
         {PictureRequest::centre(PictureReader::keptSide), PictureRequest::square(280)}) {
        const LimitedRun::Outcome outcome = LimitedRun::run(
            [&] {
                return QByteArray::number(
                    int(PictureReader::decodeFile(file, request).problem.kind()));
            },
            oneFile());
        QVERIFY2(outcome.end == LimitedRun::Outcome::End::Finished, outcome.describe());
        QCOMPARE(outcome.errors, QByteArray());
        kinds += outcome.answer + ' ';
    }
    // The game and tavrin-tiles agree on every file.
    const QList<QByteArray> both = kinds.trimmed().split(' ');
    QCOMPARE(both.first(), both.last());
}

void TestPictureCorpus::costIsLinearInParts_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::newRow("PNG, empty IDAT chunks") << Parts([](int count) {
        return PictureCorpus::png({.size = {40, 30}, .emptyIdats = count});
    });
    QTest::newRow("PNG, one-byte IDAT chunks") << Parts([](int count) {
        // The compressed data grows with the picture's height.
        return PictureCorpus::png({.size = {300, count / 200}, .idatSize = 1});
    });
    QTest::newRow("GIF, comment blocks") << Parts([](int count) {
        const QByteArray gif = PictureCorpus::gif({40, 30}, {40, 30});
        constexpr qsizetype frame = 13 + 3 * 128;
        QByteArray comments;
        for (int i = 0; i < count; ++i)
            comments += QByteArray("\x21\xFE\x01x\x00", 5);
        return gif.left(frame) + comments + gif.mid(frame);
    });
    QTest::newRow("JPEG, comment segments") << Parts([](int count) {
        QByteArray comments;
        for (int i = 0; i < count; ++i)
            comments += QByteArray("\xFF\xFE\x00\x03x", 5);
        const QByteArray jpeg = PictureCorpus::jpeg(options({40, 30}));
        return jpeg.left(2) + comments + jpeg.mid(2);
    });
    QTest::newRow("BMP, run-length deltas that move nowhere") << Parts([](int count) {
        const QByteArray bmp = PictureCorpus::greyBmp({.size = {40, 30}, .runLength = true});
        constexpr qsizetype data = 14 + 40 + 256 * 4;
        QByteArray deltas;
        for (int i = 0; i < count; ++i)
            deltas += QByteArray("\x00\x02\x00\x00", 4);
        return bmp.left(data) + deltas + bmp.mid(data);
    });
}

void TestPictureCorpus::costIsLinearInParts()
{
    QFETCH(Parts, parts);
    // The least CPU time of three readings, which load on the machine only ever adds to.
    const auto cost = [](const QByteArray &bytes) {
        double least = 1e9;
        for (int i = 0; i < 3; ++i) {
            const LimitedRun::Outcome outcome = LimitedRun::run(
                [&bytes] {
                    return QByteArray::number(int(
                        PictureReader::decode(bytes, PictureRequest::centre(64)).problem.kind()));
                },
                oneFile());
            if (outcome.end != LimitedRun::Outcome::End::Finished || outcome.answer != "0")
                qFatal("not read whole: %s, %s", outcome.describe().constData(),
                       outcome.answer.constData());
            least = qMin(least, outcome.cpuSeconds);
        }
        return least;
    };
    constexpr int count = 100000;
    const double once = cost(parts(count));
    const double fourTimes = cost(parts(4 * count));
    qInfo("%d parts: %.3f s, %d parts: %.3f s", count, once, 4 * count, fourTimes);
    // Four times the parts cost four times as much where the walk is linear, sixteen times
    // where every part walks the parts before it again (and at these counts, minutes). Twelve,
    // above a hundredth of a second, leaves room for caches and the clock's grain.
    QVERIFY2(fourTimes < 12 * qMax(once, 0.01), qPrintable(QString::number(fourTimes / once)));
}

void TestPictureCorpus::sixteenLargestPictures()
{
    // The two costliest legal kinds: a PNG with alpha decodes into 64 MB, and a progressive
    // JPEG holds 48 MB of coefficients. Only the centre of each is kept.
    QTemporaryDir folder;
    // Plain, so that it stays far below the file size limit; its decoding costs the same.
    QImage alpha(4096, 4096, QImage::Format_ARGB32);
    alpha.fill(qRgba(200, 120, 40, 180));
    const QByteArray png = PictureCorpus::written(alpha, "PNG");
    alpha = QImage();
    JpegOptions progressive = options({4096, 4096});
    progressive.progressive = true;
    const QByteArray jpeg = PictureCorpus::jpeg(progressive);
    for (int i = 0; i < 16; ++i) {
        QFile file(folder.filePath(QStringLiteral("%1.jpg").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(i % 2 ? jpeg : png);
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());

    LimitedRun::Limits sixteen;
    sixteen.cpuSeconds = 16;
    sixteen.memoryBytes = 400 * 1024 * 1024;
    const LimitedRun::Outcome outcome = LimitedRun::run(
        [] {
            QList<QPixmap> kept;
            for (int i = 0; i < 16; ++i)
                kept.append(PictureReader::load(QStringLiteral("%1.jpg").arg(i)));
            return QByteArray::number(kept.size());
        },
        LimitedRun::scaledForThisBuild(sixteen));
    QDir::setCurrent(previous);
    QVERIFY2(outcome.end == LimitedRun::Outcome::End::Finished, outcome.describe());
    QCOMPARE(outcome.answer, QByteArray("16"));
    qInfo("sixteen pictures: %s", outcome.describe().constData());
}

void TestPictureCorpus::pipeSwappedInNeverHangs()
{
    QTemporaryDir folder;
    const QByteArray picture = QFile::encodeName(folder.filePath(QStringLiteral("3.jpg")));
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("file")));
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
    placeFile(Place::File, PictureCorpus::jpeg(options()), folder.path());
    QVERIFY(::rename(picture.constData(), file.constData()) == 0);

    // Another process puts the picture and a named pipe in turn under the picture's name, each
    // in one atomic step, for as long as the reading goes on.
    const pid_t swapper = ::fork();
    QVERIFY(swapper >= 0);
    if (swapper == 0) {
        const QByteArray link = file + ".link";
        for (;;) {
            if (::link(file.constData(), link.constData()) == 0)
                ::rename(link.constData(), picture.constData());
            if (::mkfifo(pipe.constData(), 0644) == 0)
                ::rename(pipe.constData(), picture.constData());
        }
    }
    LimitedRun::Limits limits;
    limits.cpuSeconds = 10;
    const LimitedRun::Outcome outcome = LimitedRun::run(
        [&] {
            QByteArray kinds;
            for (int i = 0; i < 300; ++i) {
                const Kind kind = PictureReader::decodeFile(QString::fromLocal8Bit(picture),
                                                            PictureRequest::centre(64))
                                      .problem.kind();
                kinds += kind == Kind::None ? 'w' : kind == Kind::NotRegular ? 'p' : '?';
            }
            return kinds;
        },
        LimitedRun::scaledForThisBuild(limits));
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);

    QVERIFY2(outcome.end == LimitedRun::Outcome::End::Finished, outcome.describe());
    QCOMPARE(outcome.answer.size(), 300);
    // How the reads and the swaps interleave is the scheduler's business: on one core the swapper
    // may not run at all while the reads go on. What must hold for every interleaving is that no
    // read waits and each sees either the whole picture or something that is not a file; that
    // each of the two can be seen is shown by the rows that place a picture and a pipe.
    QVERIFY2(!outcome.answer.contains('?'), outcome.answer.constData());
}

QTEST_MAIN(TestPictureCorpus)
#include "tst_picturecorpus.moc"

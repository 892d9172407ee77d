// SPDX-License-Identifier: MIT
// The cost of reading picture files as the game does: for each kind of file, whole, broken or
// hostile, the verdict, the CPU time and the peak memory of reading it in a process of its
// own. It prints figures and judges nothing; the limits it is read against are in the README.
#include "limitedrun.h"
#include "picturecorpus.h"
#include "pictures/picturelimits.h"
#include "pictures/picturereader.h"
#include "pictures/pictureset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using PictureCorpus::JpegOptions;

// A file that can't be opened or is written short ends the whole program, since the figures for
// its row would then describe some other input.
void write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

// Reads the sixteen pictures as the game's start-up does, stopping at the first refusal.
QByteArray startUp()
{
    // The names carry no folder, so they are looked up in the current one; main moves into the
    // row's folder before this runs.
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names.append(QStringLiteral("%1.jpg").arg(i));
    const PictureSet::Result result =
        PictureSet::read(names, PictureRequest::centre(PictureReader::keptSide));
    // A negative index means that no picture was refused. Otherwise it is the number in the file's
    // name: 3 gives "refused at 3.jpg:" and then the reason.
    if (result.refused < 0)
        return "all 16 read";
    return QStringLiteral("refused at %1.jpg: %2.")
        .arg(result.refused)
        .arg(result.problem.reason())
        .toUtf8();
}

// A row's two functions run at different times: fill before the clock starts, inChild inside the
// measured run, just ahead of the reading.
struct Row
{
    const char *name;
    // Fills the folder; pictures 0.jpg to 15.jpg, or as many as the row needs.
    std::function<void(const QString &)> fill;
    // Does nothing by default rather than being empty, because main calls it for every row and
    // calling an empty std::function throws.
    std::function<void()> inChild = [] {
    };
};

QByteArray smallJpeg()
{
    JpegOptions options;
    options.size = QSize(35, 35);
    return PictureCorpus::jpeg(options);
}

// Sixteen of the same file, or the good small picture everywhere but at 3.jpg.
std::function<void(const QString &)> sixteen(QByteArray bytes)
{
    // The bytes are captured by value because the returned function outlives the parameter.
    // QByteArray shares its data, so the copy costs little even for 32 MB.
    return [bytes](const QString &folder) {
        for (int i = 0; i < 16; ++i)
            write(folder, QStringLiteral("%1.jpg").arg(i), bytes);
    };
}

// The file under test is the fourth of the sixteen, at index 3, so three good pictures are read
// before it and their small cost is part of the row's figures.
std::function<void(const QString &)> asThird(QByteArray bytes)
{
    return [bytes](const QString &folder) {
        const QByteArray good = smallJpeg();
        for (int i = 0; i < 16; ++i)
            write(folder, QStringLiteral("%1.jpg").arg(i), i == 3 ? bytes : good);
    };
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object is built, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The two large sets the start-up is measured on: 16 progressive 4096^2 JPEGs in 4:2:0,
    // 16 baseline 4000 x 3000 photos, at the qualities that give a camera's sizes for them,
    // about 2.7 and 3.3 MB.
    JpegOptions progressive;
    progressive.size = QSize(4096, 4096);
    progressive.progressive = true;
    progressive.quality = 55;
    JpegOptions baseline;
    baseline.size = QSize(4000, 3000);
    baseline.quality = 72;
    const QByteArray progressiveBytes = PictureCorpus::jpeg(progressive);
    const QByteArray baselineBytes = PictureCorpus::jpeg(baseline);
    // With --write-sets and a folder, the two sets are written to its subfolders "progressive" and
    // "photos", and the program ends without measuring anything.
    if (argc == 3 && QByteArray(argv[1]) == "--write-sets") {
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        for (const auto &[name, bytes] :
             {std::pair{"progressive", progressiveBytes}, std::pair{"photos", baselineBytes}}) {
            folder.mkpath(QString::fromLatin1(name));
            sixteen(bytes)(folder.filePath(QString::fromLatin1(name)));
        }
        return 0;
    }

    JpegOptions photo;
    photo.size = QSize(4000, 4000);
    JpegOptions smallerPhoto;
    smallerPhoto.size = QSize(1000, 1000);
    JpegOptions large;
    large.size = QSize(400, 300);
    const QByteArray whole = PictureCorpus::jpeg(large);
    // This picture has exactly as many scans as the limit allows. It is also the base of the rows
    // that repeat tiny scans.
    JpegOptions scans;
    scans.size = QSize(4096, 4096);
    scans.colour = JpegOptions::Colour::Grey;
    scans.scans = PictureLimits::maximumScans;
    QImage flat(4096, 4096, QImage::Format_RGB888);
    flat.fill(Qt::darkGray);
    const QByteArray scanned = PictureCorpus::jpeg(flat, scans);
    JpegOptions tiny;
    tiny.size = QSize(16, 16);

    // The most work each decoder can be made to do for a byte that makes no pixel, in files of
    // the largest size taken.
    constexpr qint64 largest = 32 * 1024 * 1024 - 4096;
    // The length is passed because the parts hold zero bytes, where a plain C string would end.
    // The division rounds down, so the result never exceeds size: 33,550,336 bytes in parts of 5
    // give 6,710,067 copies, or 33,550,335 bytes.
    const auto repeated = [](const char *part, qsizetype length, qint64 size) {
        return QByteArray(part, length).repeated(qsizetype(size / length));
    };
    const QByteArray smallBmp = PictureCorpus::greyBmp({.size = {40, 30}, .runLength = true});
    // Where the pixel data starts: file header, info header and a palette of 256 four-byte
    // entries, 1078 bytes in all. The deltas go in at this point, ahead of the real pixels.
    constexpr qsizetype bmpData = 14 + 40 + 256 * 4;
    // The first two bytes of a JPEG are its start marker, so the comment segments are inserted
    // after them.
    const QByteArray smallJpegBytes = smallJpeg();

    // Most files are built here, before the first measurement, and stay in memory until the end.
    // An empty PNG chunk takes 12 bytes (length, type and checksum), hence the division of largest
    // by 12.
    const std::vector<Row> rows = {
        {"32 MB GIF of 12-bit clear codes", asThird(PictureCorpus::gifOfClearCodes(largest, 11))},
        {"32 MB GIF of 2-bit clear codes", asThird(PictureCorpus::gifOfClearCodes(largest, 1))},
        {"32 MB PNG of empty IDAT chunks",
         asThird(PictureCorpus::png({.size = {40, 30}, .emptyIdats = largest / 12}))},
        {"32 MB JPEG of empty comment segments",
         asThird(smallJpegBytes.left(2) + repeated("\xFF\xFE\x00\x03x", 5, largest) +
                 smallJpegBytes.mid(2))},
        {"32 MB run-length BMP of deltas that move nowhere",
         asThird(smallBmp.left(bmpData) + repeated("\x00\x02\x00\x00", 4, largest) +
                 smallBmp.mid(bmpData))},
        {"JPEG with 4 zero bytes after its end", asThird(whole + QByteArray(4, '\0'))},
        {"JPEG with a trailer after its end",
         asThird(whole + QByteArray("\xFF\xD8trailer") + QByteArray(4000, 'T'))},
        {"cut-off JPEG ending in FF D9", asThird(PictureCorpus::cutOffEndingInEndMarker(whole))},
        {"2 KB PNG, tEXt claiming 0x7FFFFFFF bytes",
         asThird(PictureCorpus::pngWithLyingChunk(0x7FFFFFFF))},
        {"4096^2 progressive JPEG, 10,000 tiny scans",
         asThird(PictureCorpus::withRepeatedScans(scanned, 10000))},
        {"4096^2 progressive JPEG, 100,000 tiny scans",
         asThird(PictureCorpus::withRepeatedScans(scanned, 100000))},
        {"4096^2 JPEG in 101 scans", asThird([&] {
             JpegOptions over = scans;
             // One scan over the limit. The 101 in the row's label is fixed text and has to follow
             // if maximumScans changes.
             over.scans = PictureLimits::maximumScans + 1;
             return PictureCorpus::jpeg(flat, over);
         }())},
        {"35^2 PNG inflating to 30 GiB (31 MB)",
         asThird(PictureCorpus::png(
             {.size = {35, 35}, .extraZeros = qint64(30) * 1024 * 1024 * 1024}))},
        {"sixteen 1.8 KB GIFs, screen 5000^2", sixteen(PictureCorpus::gif({10, 10}, {5000, 5000}))},
        {"sixteen 1.5 KB JPEGs, header 4096^2",
         sixteen(PictureCorpus::withFrameSize(PictureCorpus::jpeg(tiny), {4096, 4096}))},
        {"sixteen 4000^2 photos", sixteen(PictureCorpus::jpeg(photo))},
        {"sixteen 4096^2 progressive JPEGs, 4:2:0", sixteen(progressiveBytes)},
        {"sixteen 4000 x 3000 baseline photos", sixteen(baselineBytes)},
        {"sixteen 1000^2 photos", sixteen(PictureCorpus::jpeg(smallerPhoto))},
        {"sixteen 4096^2 PNGs, Qt's writer",
         sixteen(PictureCorpus::written(PictureCorpus::pattern({4096, 4096}), "PNG"))},
        {"SVG with <image href=\"/some/fifo\">",
         [](const QString &folder) {
             ::mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("fifo"))), 0644);
             // Opening a pipe that has no writer blocks, so a reader that followed the link would
             // hang.
             asThird(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><image "
                                    "href=\"%1/fifo\"/></svg>")
                         .arg(folder)
                         .toUtf8())(folder);
         }},
        {"3.jpg a named pipe",
         [](const QString &folder) {
             asThird({})(folder);
             // asThird has already put an empty 3.jpg here, and mkfifo fails on a name that
             // exists.
             QFile::remove(QDir(folder).filePath(QStringLiteral("3.jpg")));
             ::mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("3.jpg"))), 0644);
         }},
        {"started in a deleted folder", [](const QString &) {},
         [] {
             // Leaves the process in a folder that no longer has a path. The folder must be
             // entered before it is removed, and so is removed by way of its parent.
             if (::mkdir("gone", 0700) != 0 || ::chdir("gone") != 0 || ::rmdir("../gone") != 0)
                 ::_exit(4);
         }},
        {"3.jpg a link to itself",
         [](const QString &folder) {
             asThird({})(folder);
             QFile::remove(QDir(folder).filePath(QStringLiteral("3.jpg")));
             // The target is relative and resolves beside the link, that is, to the link itself.
             if (::symlink("3.jpg",
                           QFile::encodeName(QDir(folder).filePath(QStringLiteral("3.jpg")))) != 0)
                 qFatal("cannot make the looping link");
         }},
    };

    std::printf(
        "| file | verdict | wall (s) | CPU (s) | peak memory (MB) |\n|---|---|---|---|---|\n");
    LimitedRun::Limits generous;
    generous.cpuSeconds = 60;
    // Widened to 64 bits first, as 4 GiB does not fit in an int.
    generous.memoryBytes = qint64(4) * 1024 * 1024 * 1024;
    for (const Row &row : rows) {
        // Removed at the end of each turn, so the large files of one row don't pile up on those of
        // the next.
        QTemporaryDir folder;
        row.fill(folder.path());
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QElapsedTimer wall;
        wall.start();
        const LimitedRun::Outcome outcome = LimitedRun::run(
            [&row] {
                row.inChild();
                return startUp();
            },
            generous);
        const double wallSeconds = double(wall.elapsed()) / 1000.0;
        // Moves back out before the temporary folder is deleted.
        QDir::setCurrent(previous);
        std::printf("| %s | %s | %.3f | %.3f | %.1f |\n", row.name,
                    outcome.end == LimitedRun::Outcome::End::Finished
                        ? outcome.answer.constData()
                        : outcome.describe().constData(),
                    wallSeconds, outcome.cpuSeconds, double(outcome.peakBytes) / (1024.0 * 1024.0));
        // Shows each row as soon as it is measured, and keeps it if a later row ends the program
        // through qFatal.
        std::fflush(stdout);
    }
    return 0;
}

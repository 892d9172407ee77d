// SPDX-License-Identifier: MIT
// The cost of cutting a camera's photo into a set, as tavrin-tiles does: for each size of photo,
// and for the JPEGs that cost the reader the most for each byte, the verdict and the CPU time of
// the reading and cutting alone, in a process of its own, and the CPU time and peak memory of the
// whole command. It prints figures and judges nothing; the bounds are in the README.
#include "flatjpeg.h"
#include "limitedrun.h"
#include "photocut.h"
#include "picturecorpus.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using PictureCorpus::JpegOptions;

struct Row
{
    const char *name;
    std::function<QByteArray()> bytes;
};

JpegOptions photo(QSize size, bool progressive = false)
{
    JpegOptions options;
    options.size = size;
    options.progressive = progressive;
    // The quality a camera's finest setting gives, about 2.5 bits a pixel for the pattern.
    options.quality = 92;
    return options;
}

struct Command
{
    int status = -1;
    double cpuSeconds = 0;
    qint64 peakBytes = 0;
};

// tavrin-tiles as a terminal starts it, Qt and all, in a child of this process.
Command runCommand(const QString &photo, const QString &folder)
{
    const QByteArray program(TAVRIN_TILES_COMMAND);
    const QByteArray photoName = QFile::encodeName(photo);
    const QByteArray folderName = QFile::encodeName(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        // Its own words would break the table; the reading's verdict says the same.
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, 1);
        ::dup2(nowhere, 2);
        char *argv[] = {const_cast<char *>(program.constData()),
                        const_cast<char *>(photoName.constData()),
                        const_cast<char *>(folderName.constData()), nullptr};
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    Command command;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return command;
    command.status = WEXITSTATUS(status);
    command.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    command.peakBytes = qint64(usage.ru_maxrss) * 1024;
    return command;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const std::vector<Row> rows = {
        {"16 MP baseline, 4608 x 3456",
         [] {
             return PictureCorpus::jpeg(photo({4608, 3456}));
         }},
        {"24 MP baseline, 6000 x 4000",
         [] {
             return PictureCorpus::jpeg(photo({6000, 4000}));
         }},
        {"45 MP baseline, 8256 x 5504",
         [] {
             return PictureCorpus::jpeg(photo({8256, 5504}));
         }},
        {"50 MP baseline, 8160 x 6120",
         [] {
             return PictureCorpus::jpeg(photo({8160, 6120}));
         }},
        {"50 MP baseline portrait, Exif-turned",
         [] {
             JpegOptions turned = photo({8160, 6120});
             turned.exifOrientation = 6;
             return PictureCorpus::jpeg(turned);
         }},
        {"22 MP progressive 4:2:0, 5760 x 3840",
         [] {
             return PictureCorpus::jpeg(photo({5760, 3840}, true));
         }},
        {"24 MP progressive 4:2:0, 6000 x 4000",
         [] {
             return PictureCorpus::jpeg(photo({6000, 4000}, true));
         }},
        {"45 MP panorama, 30000 x 1500",
         [] {
             return PictureCorpus::jpeg(photo({30000, 1500}));
         }},
        {"256 MP CMYK, 16000^2, two bits a block",
         [] {
             return FlatJpeg::write({16000, 16000}, 4);
         }},
        {"256 MP grey, 65500 x 3900, two bits a block",
         [] {
             return FlatJpeg::write({65500, 3900}, 1);
         }},
        {"4291 MP grey, 65500^2, two bits a block",
         [] {
             return FlatJpeg::write({65500, 65500}, 1);
         }},
        {"65501 x 100, beyond libjpeg",
         [] {
             return FlatJpeg::write({65501, 100}, 1);
         }},
    };

    std::printf("| photo | file (MB) | verdict | read and cut: CPU (s) | tavrin-tiles: CPU (s) | "
                "peak RSS (MB) |\n|---|---|---|---|---|---|\n");
    LimitedRun::Limits generous;
    generous.cpuSeconds = 60;
    generous.memoryBytes = qint64(4) * 1024 * 1024 * 1024;
    for (const Row &row : rows) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("photo.jpg"));
        qint64 size = 0;
        {
            const QByteArray bytes = row.bytes();
            size = bytes.size();
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(file));
        }
        const LimitedRun::Outcome outcome = LimitedRun::run(
            [&file] {
                const PhotoCut::Result cut = PhotoCut::cut(file, true);
                return cut.error.isEmpty() ? QByteArray("cut into 16") : cut.error.toUtf8();
            },
            generous);
        const Command command = runCommand(file, folder.filePath(QStringLiteral("set")));
        std::printf(
            "| %s | %.1f | %s | %.3f | %.3f | %.1f |\n", row.name, double(size) / (1024.0 * 1024.0),
            outcome.end == LimitedRun::Outcome::End::Finished ? outcome.answer.constData()
                                                              : outcome.describe().constData(),
            outcome.cpuSeconds, command.cpuSeconds, double(command.peakBytes) / (1024.0 * 1024.0));
        std::fflush(stdout);
    }
    return 0;
}

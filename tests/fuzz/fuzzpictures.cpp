// SPDX-License-Identifier: MIT
// A seeded mutation fuzzer for the picture reader. Each case mutates one of the corpus's whole
// pictures and reads it as the game and as tavrin-tiles do, each in a child process under the
// reader's limits. A case fails on a crash or a sanitizer report, on a limit exceeded, on a
// whole verdict for a file cut off before its end, on a verdict that differs between the two
// readings, on bytes appended after the end that change anything, on a kept centre whose
// pixels differ from the same part of the whole picture, and on anything printed on the
// terminal: the verdict is the reader's to give, in its own words.
//
//   fuzz-pictures COUNT [SEED] [--shard I/N]   runs COUNT cases (those of shard I of N)
//   fuzz-pictures --case CASE                  replays one case and keeps its file
//   fuzz-pictures --write-seeds FOLDER         writes the corpus's pictures, one file each,
//                                              as seeds for the coverage-guided fuzzer
#include "limitedrun.h"
#include "picturecorpus.h"
#include "pictures/picturereader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include <zlib.h>

namespace {

using Kind = PictureProblem::Kind;
using PictureCorpus::JpegOptions;

// Builds a corpus of small pictures, breaks or extends them at random, and checks what the picture
// reader answers for each. main first reads every untouched seed and keeps the answers in corpus
// order; runCase then looks up a seed and its expected answer by the same index. A case is
// determined by one number: splitMix makes it from the run's seed and the case's index, mutate
// draws every change from it, and a replay passes it in directly. Pictures reach the reader
// through one file, 3.jpg, in a temporary folder, overwritten for each case, so cases in a process
// run one after another.
struct Seed
{
    // Appears in each case's report and in the message that stops the run when the seed itself is
    // not read whole.
    const char *name;
    QByteArray bytes;
    // Where the picture's data ends: a cut before it must be refused, bytes after it are free.
    qsizetype end;
};

// The order and number of these entries are part of what a case number means, since mutate picks a
// seed by index. Adding, removing or moving one can make an old number replay a different file.
std::vector<Seed> seeds()
{
    std::vector<Seed> seeds;
    // fromEnd is how many closing bytes the picture can do without. A GIF of 500 bytes added with
    // 3 has its end at 497, so the longest cut made from it keeps 496 bytes.
    const auto add = [&seeds](const char *name, const QByteArray &bytes, qsizetype fromEnd = 0) {
        seeds.push_back({name, bytes, bytes.size() - fromEnd});
    };
    // Each entry starts from fresh options and states only what differs. The usual 97 x 81 is one
    // pixel over a multiple of eight both ways, so the last JPEG blocks of every row and column
    // are only partly used.
    const auto jpeg = [](auto change) {
        JpegOptions options;
        options.size = QSize(97, 81);
        change(options);
        return PictureCorpus::jpeg(options);
    };
    add("baseline", jpeg([](JpegOptions &) {}));
    add("baseline 4:4:4", jpeg([](JpegOptions &o) { o.sampling = 444; }));
    add("baseline 4:2:2, large", jpeg([](JpegOptions &o) {
            o.sampling = 422;
            o.size = QSize(161, 133);
        }));
    // Tall, so that most of it lies below the kept centre and its margins.
    add("baseline, tall", jpeg([](JpegOptions &o) { o.size = QSize(90, 400); }));
    add("progressive", jpeg([](JpegOptions &o) { o.progressive = true; }));
    add("progressive, large", jpeg([](JpegOptions &o) {
            o.progressive = true;
            o.size = QSize(150, 170);
        }));
    add("greyscale", jpeg([](JpegOptions &o) { o.colour = JpegOptions::Colour::Grey; }));
    add("CMYK", jpeg([](JpegOptions &o) { o.colour = JpegOptions::Colour::Cmyk; }));
    add("restarts", jpeg([](JpegOptions &o) { o.restartInterval = 2; }));
    add("separate scans", jpeg([](JpegOptions &o) { o.separateScans = true; }));
    add("Exif, turned", jpeg([](JpegOptions &o) {
            o.exifOrientation = 8;
            o.size = QSize(140, 99);
        }));
    add("PNG", PictureCorpus::png({.size = {90, 70}}));
    add("PNG, interlaced, large", PictureCorpus::png({.size = {133, 101}, .interlaced = true}));
    add("PNG by Qt", PictureCorpus::written(PictureCorpus::pattern(QSize(70, 66)), "PNG"));
    // A GIF's end is its first frame's last pixel, whose code is followed by the end code, the
    // blocks' end and the trailer.
    add("GIF", PictureCorpus::gif(QSize(80, 60), QSize(90, 70)), 3);
    add("BMP", PictureCorpus::written(PictureCorpus::pattern(QSize(75, 50)), "BMP"));
    add("BMP, run-length", PictureCorpus::greyBmp({.size = {120, 90}, .runLength = true}));
    return seeds;
}

// Spreads neighbouring inputs over the whole 64-bit range, so that cases i and i + 1 share no
// visible pattern. Each step can be undone (an addition that wraps, a shift folded in by exclusive
// or, a product with an odd number), so different inputs never give the same case number.
quint64 splitMix(quint64 value)
{
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// What a case did to its seed, and so what its verdict must be.
enum class Expect { Anything, Refused, SameAsSeed };

// One changed file together with what it must prove. The defaults suit a free mutation, where any
// verdict will do as long as both readings agree on it.
struct Mutant
{
    // Index into the corpus, and equally into the seeds' answers that main collected.
    size_t seed = 0;
    QByteArray bytes;
    Expect expect = Expect::Anything;
    // The steps taken, in order, as text for the report; they do not affect the verdict.
    QByteArray what;
};

// PNG checks every chunk's checksum; mending them lets a mutation reach the decoder behind.
void mendPngChecksums(QByteArray &bytes)
{
    // Chunks start after the eight-byte signature. Each has four bytes of length, four of type,
    // the data and four of checksum, hence the 12 bytes around the data. A first chunk with 13
    // bytes of data has its checksum at 8 + 8 + 13 = 29, and the next chunk starts at 33.
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        // A mutated length can claim far more than the file holds. Mending stops there, because
        // the checksum would be read past the buffer and no later chunk could be found. The loop's
        // condition keeps the subtraction from going below zero.
        if (length > quint32(bytes.size() - at - 12))
            return;
        // The checksum covers the type and the data but not the length, so it starts four bytes
        // into the chunk and runs over length + 4 bytes.
        const quint32 crc = quint32(crc32(
            0, reinterpret_cast<const Bytef *>(bytes.constData() + at + 4), uInt(length + 4)));
        qToBigEndian<quint32>(crc, bytes.data() + at + 8 + length);
        at += 12 + qsizetype(length);
    }
}

// Makes one of three sorts of file: a cut, a picture with extra bytes behind it, or a free
// mutation of one to four steps. All the randomness comes from caseSeed, so an added or moved draw
// changes what the draws after it do in existing cases.
Mutant mutate(const std::vector<Seed> &seeds, quint64 caseSeed)
{
    std::mt19937_64 random(caseSeed);
    // Gives 0 to limit - 1. A limit of zero or less gives 0 without drawing, which also avoids a
    // remainder by zero.
    const auto below = [&random](qint64 limit) {
        return limit <= 0 ? qint64(0) : qint64(random() % quint64(limit));
    };
    Mutant mutant;
    mutant.seed = size_t(below(qint64(seeds.size())));
    const Seed &seed = seeds[mutant.seed];
    QByteArray bytes = seed.bytes;

    // One case in ten is a cut, one in ten has bytes appended, and the other eight are free
    // mutations.
    const int kind = int(below(10));
    if (kind == 0) {
        // Stays below the end, so at least one byte that the picture needs is missing. A cut at 0
        // leaves an empty file, which must be refused too.
        const qsizetype at = below(seed.end);
        mutant.bytes = bytes.left(at);
        mutant.expect = Expect::Refused;
        mutant.what = "cut at " + QByteArray::number(at);
        return mutant;
    }
    if (kind == 1) {
        // One to 3000 random bytes, never none, so there is always something behind the picture.
        QByteArray tail(below(3000) + 1, '\0');
        for (char &c : tail)
            c = char(below(256));
        // Half the time the tail opens with the beginning of the same picture, so that what
        // follows the end can look like a second picture. That beginning is never the whole file
        // and may be empty.
        if (below(2) == 0)
            tail.prepend(bytes.left(below(bytes.size())));
        // The seed is first trimmed to its end. For the GIF this drops the three closing bytes,
        // and the random tail stands in their place.
        mutant.bytes = bytes.left(seed.end) + tail;
        mutant.expect = Expect::SameAsSeed;
        mutant.what = QByteArray::number(tail.size()) + " bytes after the end";
        return mutant;
    }

    // Mostly values at the edges of the 8-, 16- and 32-bit ranges, signed and unsigned, where
    // sizes and lengths tend to overflow or change sign.
    static const quint32 interesting[] = {0,     1,      2,      0x7F,       0x80,      0xFF,
                                          0x100, 0x7FFF, 0x8000, 0xFFFF,     4095,      4096,
                                          4097,  60000,  65535,  0x7FFFFFFF, 0xFFFFFFFF};
    const int steps = int(below(4)) + 1;
    // A removal can empty the file, and then there is no byte left for the next step to work on.
    // Otherwise the position drawn here is always inside the file.
    for (int step = 0; step < steps && !bytes.isEmpty(); ++step) {
        const qsizetype at = below(bytes.size());
        switch (below(7)) {
        case 0:
            bytes[at] = char(bytes[at] ^ (1 << below(8)));
            mutant.what += "flip at " + QByteArray::number(at) + "; ";
            break;
        case 1:
            // The new byte may equal the old one, so a mutant can be identical to its seed. That
            // is one reason why free mutations expect no particular verdict.
            bytes[at] = char(below(256));
            mutant.what += "byte at " + QByteArray::number(at) + "; ";
            break;
        case 2: {
            const quint32 value = interesting[below(std::size(interesting))];
            // Two bytes hold only the low half of a larger value: 0x7FFFFFFF is written as FF FF.
            const int width = below(2) ? 2 : 4;
            // A number that starts near the end is cut short there and does not lengthen the file.
            for (int i = 0; i < width && at + i < bytes.size(); ++i) {
                const int shift = below(2) ? 8 * (width - 1 - i) : 8 * i;
                bytes[at + i] = char(value >> shift);
            }
            mutant.what +=
                "number " + QByteArray::number(value) + " at " + QByteArray::number(at) + "; ";
            break;
        }
        case 3: {
            // One to 64 new bytes push the rest back, so offsets and lengths stored in the file no
            // longer match what they describe.
            QByteArray inserted(below(64) + 1, '\0');
            for (char &c : inserted)
                c = char(below(256));
            bytes.insert(at, inserted);
            mutant.what += "insert at " + QByteArray::number(at) + "; ";
            break;
        }
        case 4:
            // Takes out up to 256 bytes, or fewer when the file ends first.
            bytes.remove(at, below(256) + 1);
            mutant.what += "remove at " + QByteArray::number(at) + "; ";
            break;
        case 5: {
            // Repeats up to 512 bytes of the file elsewhere in it, which can double a header or a
            // block. The piece is copied out before the insertion moves anything.
            const QByteArray copied = bytes.mid(below(bytes.size()), below(512) + 1);
            bytes.insert(at, copied);
            mutant.what += "copy to " + QByteArray::number(at) + "; ";
            break;
        }
        default: {
            // Keeps the file up to the position and continues with the rest of some seed from a
            // random point, so one format's header can run into another's data. The other seed may
            // be the same one. At least one of its bytes is taken, so a splice never leaves the
            // file empty.
            const Seed &other = seeds[size_t(below(qint64(seeds.size())))];
            bytes = bytes.left(at) + other.bytes.mid(below(other.bytes.size()));
            mutant.what += "splice at " + QByteArray::number(at) + "; ";
            break;
        }
        }
    }
    // Comes after the last step, since a later change would spoil the checksums again. The other
    // half of the PNG cases keep their wrong checksums, so the refusal of those is tested as well.
    if (bytes.startsWith("\x89PNG") && below(2) == 0) {
        mendPngChecksums(bytes);
        mutant.what += "checksums mended";
    }
    mutant.bytes = bytes;
    return mutant;
}

// What a reading gave, as plain text: the verdict, the size and the pixels' checksum.
QByteArray answerOf(const DecodedPicture &picture)
{
    // One fixed format makes the checksum depend on the pixels and not on how the decoder stores
    // them, and its four bytes a pixel leave no padding in the lines. A picture without an image
    // has no lines and gives the sum 0.
    const QImage image = picture.image.convertToFormat(QImage::Format_ARGB32);
    quint32 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        sum = quint32(crc32(sum, image.constScanLine(y), uInt(image.width() * 4)));
    // The verdict's number comes first and ends at a space, because runCase splits it off there
    // and main looks for a leading "0 ". A whole picture of 97 x 81 gives "0 97x81 " and its
    // checksum in hexadecimal.
    return QByteArray::number(int(picture.problem.kind())) + ' ' +
           QByteArray::number(picture.size.width()) + 'x' +
           QByteArray::number(picture.size.height()) + ' ' + QByteArray::number(sum, 16);
}

// The game's reading; for a whole picture that is small enough, also a check that its centre
// is what the whole picture has there.
QByteArray readAsTheGame(const QString &file)
{
    const PictureRequest centre = PictureRequest::centre(PictureReader::keptSide);
    const DecodedPicture picture = PictureReader::decodeFile(file, centre);
    QByteArray answer = answerOf(picture);
    // The second, whole decoding is made only up to 1,048,576 pixels, such as 1024 x 1024, so that
    // this check does not use up the limits set for the reading. The product is taken in 64 bits
    // because the sides come from mutated files.
    if (picture.problem.isNone() &&
        qint64(picture.size.width()) * picture.size.height() <= 1 << 20) {
        const DecodedPicture whole = PictureReader::decodeFile(file, PictureRequest::whole());
        const QImage part = whole.image.copy(centre.keptPart(whole.size));
        // The two requests may return different pixel formats, so both sides are converted before
        // they are compared. A whole reading that fails where the centre succeeded counts as a
        // difference too.
        if (!whole.problem.isNone() || part.convertToFormat(QImage::Format_ARGB32) !=
                                           picture.image.convertToFormat(QImage::Format_ARGB32))
            answer += " centre-differs";
    }
    return answer;
}

// Returns the bare number of the verdict, so that runCase can compare it directly with the first
// word of the game's answer.
QByteArray readAsTavrinTiles(const QString &file)
{
    return QByteArray::number(
        int(PictureReader::decodeFile(file, PictureRequest::square(280)).problem.kind()));
}

struct Result
{
    bool failed = false;
    QByteArray report;
    Kind kind = Kind::None;
};

// Writes the mutant, reads it twice in separate runs and gathers everything that went wrong into
// one report. seedAnswers must be in the order of seeds. A file that cannot be written ends the
// whole program, since no verdict could be trusted after that.
Result runCase(const std::vector<Seed> &seeds, const std::vector<QByteArray> &seedAnswers,
               quint64 caseSeed, const QString &folder)
{
    const Mutant mutant = mutate(seeds, caseSeed);
    const QString file = QDir(folder).filePath(QStringLiteral("3.jpg"));
    {
        // The block closes the file, and so flushes it, before either reading opens it.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(mutant.bytes) != mutant.bytes.size())
            qFatal("cannot write %s", qPrintable(file));
    }
    const LimitedRun::Limits limits = LimitedRun::scaledForThisBuild({});
    const LimitedRun::Outcome game = LimitedRun::run([&] { return readAsTheGame(file); }, limits);
    const LimitedRun::Outcome tiles =
        LimitedRun::run([&] { return readAsTavrinTiles(file); }, limits);

    Result result;
    QList<QByteArray> problems;
    if (game.end != LimitedRun::Outcome::End::Finished)
        problems.append("the game's reading " + game.describe());
    if (tiles.end != LimitedRun::Outcome::End::Finished)
        problems.append("tavrin-tiles' reading " + tiles.describe());
    const QByteArray gameKind = game.answer.split(' ').value(0);
    result.kind = Kind(gameKind.toInt());
    // A correct verdict does not excuse output: whatever either reading printed fails the case.
    for (const LimitedRun::Outcome *outcome : {&game, &tiles}) {
        if (!outcome->errors.isEmpty())
            problems.append("the reader printed: " + outcome->errors.trimmed());
    }
    // Answers are compared only when both readings finished and printed nothing; those of a
    // crashed or stopped reading would only add misleading lines to the report.
    if (problems.isEmpty()) {
        // tavrin-tiles reads a JPEG reduced, so it takes sides that the game refuses.
        const bool largerThanTheGameTakes =
            result.kind == Kind::TooLarge &&
            PictureReader::formatOf(mutant.bytes) == PictureProblem::Format::Jpeg;
        if (gameKind != tiles.answer && !largerThanTheGameTakes)
            problems.append("the verdicts differ: " + game.answer + " and " + tiles.answer);
        if (game.answer.contains("centre-differs"))
            problems.append("the centre differs from the whole picture's");
        if (mutant.expect == Expect::Refused && result.kind == Kind::None)
            problems.append("a cut-off picture was read as whole");
        // Compares the whole answer, so a changed size or a single changed pixel fails the case as
        // well as a changed verdict.
        if (mutant.expect == Expect::SameAsSeed && game.answer != seedAnswers[mutant.seed])
            problems.append("bytes after the end changed the reading: " + game.answer +
                            " instead of " + seedAnswers[mutant.seed]);
    }
    result.failed = !problems.isEmpty();
    result.report = QByteArray("case ") + QByteArray::number(caseSeed) + " (" +
                    seeds[mutant.seed].name + ": " + mutant.what +
                    "): " + (result.failed ? problems.join("; ") : "ok " + game.answer);
    return result;
}

// Returns 2, which tells a wrong command line apart from the 1 of a failed case.
int usage()
{
    std::fputs("usage: fuzz-pictures COUNT [SEED] [--shard I/N] | fuzz-pictures --case CASE | "
               "fuzz-pictures --write-seeds FOLDER\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);

    if (arguments.size() == 2 && arguments[0] == QStringLiteral("--write-seeds")) {
        const QDir folder(arguments[1]);
        int number = 0;
        // The files are numbered in corpus order from seed-0. The folder has to exist already, as
        // opening a file does not create it.
        for (const Seed &s : seeds()) {
            QFile out(folder.filePath(QStringLiteral("seed-%1").arg(number++)));
            if (!out.open(QIODevice::WriteOnly) || out.write(s.bytes) != s.bytes.size())
                return 1;
        }
        return 0;
    }

    int shard = 0;
    int shards = 1;
    // The option may stand anywhere. It is taken out together with its value, so that what remains
    // can be read by position.
    const qsizetype shardAt = arguments.indexOf(QStringLiteral("--shard"));
    if (shardAt >= 0) {
        const QStringList parts = arguments.value(shardAt + 1).split(u'/');
        shard = parts.value(0).toInt();
        shards = parts.value(1).toInt();
        // A missing value splits into a single part, and text that is not a number reads as 0, so
        // "--shard" alone and "1/x" both end in the usage text. Shards count from 0: "3/4" is the
        // last of four.
        if (parts.size() != 2 || shards < 1 || shard < 0 || shard >= shards)
            return usage();
        arguments.remove(shardAt, 2);
    }
    bool replay = false;
    if (arguments.value(0) == QStringLiteral("--case")) {
        replay = true;
        arguments.removeFirst();
    }
    bool ok = false;
    const qint64 count = replay ? 1 : arguments.value(0).toLongLong(&ok);
    // A count of 0 is accepted; it still reads the corpus, then runs no case and succeeds.
    if ((!replay && (!ok || count < 0)) || arguments.isEmpty() || arguments.size() > 2)
        return usage();
    // In a replay this is the case number itself. Otherwise it is the run's seed, taken from the
    // clock when none is given, in which case ok still holds the result of reading the count.
    // Shards started separately divide one run only if they are all given the same SEED.
    const quint64 seed = arguments.size() > (replay ? 0 : 1)
                             ? arguments.value(replay ? 0 : 1).toULongLong(&ok)
                             : quint64(QDateTime::currentMSecsSinceEpoch());
    if (!ok)
        return usage();

    QTemporaryDir folder;
    const std::vector<Seed> corpus = seeds();
    std::vector<QByteArray> answers;
    for (const Seed &s : corpus) {
        // The untouched seeds are read by the same function and under the same limits as the
        // cases, so their answers can be compared word for word.
        const LimitedRun::Outcome outcome = LimitedRun::run(
            [&] {
                QFile out(QDir(folder.path()).filePath(QStringLiteral("3.jpg")));
                out.open(QIODevice::WriteOnly);
                out.write(s.bytes);
                out.close();
                return readAsTheGame(out.fileName());
            },
            LimitedRun::scaledForThisBuild({}));
        // A seed that is not read whole would make its cases meaningless: a cut would be refused
        // for the wrong reason. The run therefore stops here.
        if (!outcome.answer.startsWith("0 ") || outcome.answer.contains("centre-differs"))
            qFatal("the corpus picture \"%s\" is not read whole: %s", s.name,
                   outcome.answer.constData());
        answers.push_back(outcome.answer);
    }

    if (replay) {
        // The number goes in as it is, without splitMix, because the FAIL line prints the value
        // that splitMix has already made.
        const Result result = runCase(corpus, answers, seed, folder.path());
        // The temporary folder disappears when main ends, so the file is copied to the current
        // folder.
        QFile::copy(QDir(folder.path()).filePath(QStringLiteral("3.jpg")),
                    QStringLiteral("fuzz-case-%1.jpg").arg(seed));
        std::printf("%s\nits file: fuzz-case-%llu.jpg\n", result.report.constData(),
                    static_cast<unsigned long long>(seed));
        return result.failed ? 1 : 0;
    }

    std::printf("fuzz-pictures: %lld cases, seed %llu, shard %d/%d\n", qlonglong(count),
                static_cast<unsigned long long>(seed), shard, shards);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    std::map<int, qint64> verdicts;
    qint64 failures = 0;
    qint64 ran = 0;
    // Shard 1 of 4 in a run of ten cases takes 1, 5 and 9, and the four shards together take each
    // index once. The case number depends on the index alone, so splitting a run does not change
    // its cases.
    for (qint64 i = shard; i < count; i += shards) {
        const quint64 caseSeed = splitMix(seed + quint64(i));
        const Result result = runCase(corpus, answers, caseSeed, folder.path());
        ++ran;
        ++verdicts[int(result.kind)];
        if (result.failed) {
            ++failures;
            std::printf("FAIL %s\n  replay: %s --case %llu\n", result.report.constData(),
                        qUtf8Printable(QCoreApplication::applicationFilePath()),
                        static_cast<unsigned long long>(caseSeed));
            std::fflush(stdout);
        }
    }
    std::printf("fuzz-pictures: %lld cases in %.1f s, seed %llu, %lld failed; verdicts:",
                qlonglong(ran), double(timer.elapsed()) / 1000.0,
                static_cast<unsigned long long>(seed), qlonglong(failures));
    for (const auto &[kind, number] : verdicts)
        std::printf(" %d:%lld", kind, qlonglong(number));
    std::printf("\n");
    return failures == 0 ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// tavrin-tiles: a picture becomes sixteen tiles in order that the game takes, nothing already
// there is overwritten unasked, and every failure is a clear message with exit status 1.
#include "picturecorpus.h"
#include "pictures/picturereader.h"
#include "platform/text.h"
#include "tilecutter.h"
#include "tileset.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <utility>

#ifdef Q_OS_UNIX
#include "limitedrun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>
#endif

// Cuts pictures into sets of sixteen tiles and judges the result at two levels: some tests call
// TileCutter, TileSet and PictureReader in this process, others start the command and look at its
// exit status, its words and the files it leaves. The helpers draw most of the pictures, so the
// colour or number due in each place is known beforehand. On Unix, Pillow, ImageMagick and a POSIX
// shell give a second opinion on what the command wrote. Tests that write files do so in a
// temporary folder, and numbersProblem and cutProblem return what is wrong as text, empty when
// nothing is.
class TestTavrinTiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test fills a table from the slot whose name ends in _data, then runs the slot of the same
    // name without that ending once for each row.
    void piecesLandInOrder_data();
    void piecesLandInOrder();
    void numbersMarkTheTiles();
    void theGameTakesTheSet();
    void existingPicturesAreKept();
    void command_data();
    void command();
    void refusedPictureWritesNothing_data();
    void refusedPictureWritesNothing();
    void unwritableFolderIsExplained_data();
    void unwritableFolderIsExplained();
    void namesThatAreNotUtf8AreRefused_data();
    void namesThatAreNotUtf8AreRefused();
    void largestPicturesAreCutWithinMemory_data();
    void largestPicturesAreCutWithinMemory();
};

namespace {

// Each pair of these colours lies at least 170 apart in one of its channels, far beyond the 20
// that near() allows, so JPEG's losses cannot turn one quarter into another. A new colour must
// keep that distance.
const QColor red(220, 30, 30);
const QColor green(30, 200, 30);
const QColor blue(30, 30, 220);
const QColor yellow(230, 220, 30);

// A picture whose centred square has one colour per quarter; the strips beside the square, left
// and right of it or above and below, are black, so a wrong crop shows.
QImage quarters(QSize size = {400, 300})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    // For 400 × 300, half is 150, left is 200 - 150 = 50 and top is 0: the square runs from x = 50
    // to 349 with a black strip of 50 pixels at each side. For 300 × 400 the strips lie above and
    // below instead.
    const int half = qMin(size.width(), size.height()) / 2;
    const int left = size.width() / 2 - half;
    const int top = size.height() / 2 - half;
    QPainter painter(&image);
    painter.fillRect(left, top, half, half, red);
    painter.fillRect(left + half, top, half, half, green);
    painter.fillRect(left, top + half, half, half, blue);
    painter.fillRect(left + half, top + half, half, half, yellow);
    return image;
}

// Compares channel by channel and strictly below 20, which leaves room for what scaling and JPEG
// change in a plain area but not for another quarter's colour.
bool near(QColor actual, QColor expected)
{
    return qAbs(actual.red() - expected.red()) < 20 &&
           qAbs(actual.green() - expected.green()) < 20 &&
           qAbs(actual.blue() - expected.blue()) < 20;
}

// The colour the piece is due, pieces being counted from 0 along the rows of a 4 × 4 board. Piece
// 6 is in column 2 of row 1, so right and top: green. Piece 9 is in column 1 of row 2, so left and
// bottom: blue.
QColor quarterOf(int piece)
{
    const bool right = piece % 4 >= 2;
    const bool bottom = piece / 4 >= 2;
    return bottom ? (right ? yellow : blue) : (right ? green : red);
}

// For a tile of 35 × 35 this is pixel (17, 17), far from the edges where a neighbouring quarter
// could blend in, and away from the number, as numbersMarkTheTiles checks.
QColor centreOf(const QImage &piece)
{
    return piece.pixelColor(piece.width() / 2, piece.height() / 2);
}

// How many pixels of two pictures of one size are far apart in colour.
int pixelsApart(const QImage &one, const QImage &other)
{
    // The loops follow the size of the first picture, so the second must be at least as large.
    int apart = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y);
            const QColor b = other.pixelColor(x, y);
            const int distance =
                qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
            // The distance adds up three channels and can reach 765. Only a difference above 150
            // counts, so that JPEG noise spread thinly over a tile adds nothing while the strokes
            // of a number do.
            if (distance > 150)
                ++apart;
        }
    }
    return apart;
}

// A missing font draws every number as the same boxes, or as nothing: each piece must carry a
// number, and its own, told apart from every other on the same colour. Returns what is wrong,
// or the empty text.
QString numbersProblem(const QList<QImage> &numbered)
{
    // The plain pieces come from quarters() at its default size, so the numbered ones must have
    // been cut from that same picture; of any other, the difference measured would be the photo's
    // and not the number's.
    const QList<QImage> plain = TileCutter::cut(quarters(), false);
    // Stops before piece 15, the gap, which bears no number. Piece i bears the number i + 1, which
    // is how the messages name it.
    for (int i = 0; i < 15; ++i) {
        if (pixelsApart(numbered[i], plain[i]) < 10)
            return QStringLiteral("%1 has no number").arg(i + 1);
        // Later pieces only, so each pair is looked at once.
        for (int j = i + 1; j < 15; ++j) {
            const int apart = pixelsApart(numbered[i], numbered[j]);
            // Pieces of different quarters differ by their background whatever is drawn on them,
            // so only those of one colour say anything about the numbers: 0, 1, 4 and 5, for
            // instance, are all red and must differ by their digits alone.
            if (quarterOf(i) == quarterOf(j) && apart < 6) {
                return QStringLiteral("%1 and %2 look alike: %3 pixels apart")
                    .arg(i + 1)
                    .arg(j + 1)
                    .arg(apart);
            }
        }
    }
    return QString();
}

// What a finished command left behind; a status of -1 means that it did not run, with the reason
// in the output.
struct Run
{
    int status;
    QString output;
};

Run runTiles(const QString &folder, const QStringList &arguments,
             const QString &program = QStringLiteral(TAVRIN_TILES_COMMAND))
{
    // Standard output comes first and standard error after it, whatever order they were written
    // in. A test that compares the whole output therefore also checks that nothing came out on the
    // other stream.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // No time limit here: the wait fails when the program could not be started, and a slow machine
    // does not make a failure.
    if (!process.waitForFinished(-1))
        return {-1, QStringLiteral("did not run: ") + process.errorString()};
    // Windows' C library ends each printed line with CR LF.
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
}

// A photo of smooth gradients, one a colour: red across, green down, blue in waves, so that
// every square of it differs from every other, and two tools' ways of scaling it down agree
// within JPEG's losses.
QImage gradients(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The product of sine and cosine stays between -1 and 1, so blue stays between 38 and
            // 218 and needs no clamping.
            const double waves =
                std::sin(x * 32.0 / size.width()) * std::cos(y * 24.0 / size.height());
            // Dividing by the size less one makes the last column and row reach exactly 255; in
            // return each side must be at least 2 pixels long.
            line[x] = qRgb(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1),
                           int(128 + 90 * waves));
        }
    }
    return photo;
}

// The photos the command's rows cut, by the names the rows give them.
void writePhotos(const QDir &work)
{
    // QVERIFY leaves the function with a bare return, so a helper that uses it has to return void.
    QVERIFY(quarters().save(work.filePath(QStringLiteral("photo.png"))));
    QVERIFY(gradients({100, 300}).save(work.filePath(QStringLiteral("small.png"))));
    // The shapes stand on both sides of the limit: a shorter side of 140 pixels is enough for the
    // board, one of 139 is refused, whether it is the height or the width that falls short.
    const QList<std::pair<const char *, QSize>> shapes{
        {"landscape.png", {420, 280}}, {"portrait.png", {280, 420}}, {"square.png", {300, 300}},
        {"high140.png", {230, 140}},   {"wide140.png", {140, 230}},  {"high139.png", {230, 139}},
        {"wide139.png", {139, 230}}};
    for (const auto &[name, size] : shapes)
        QVERIFY(gradients(size).save(work.filePath(QLatin1StringView(name))));
    // Large enough to be scaled down a good deal, and the one photo here saved as JPEG, so the row
    // that uses it goes through the reader's way with big JPEGs.
    QVERIFY(gradients({1200, 900}).save(work.filePath(QStringLiteral("large.jpg")), "JPG", 95));
    // Black and white pixels in turn: scaled down, grey; read one pixel in so many, not grey.
    QImage fine(300, 300, QImage::Format_RGB32);
    // Neighbours along a row or a column differ by the full range. Averaging them gives a middle
    // grey, while taking every second pixel would meet one colour only, which Pillow's cut would
    // show.
    for (int y = 0; y < fine.height(); ++y) {
        for (int x = 0; x < fine.width(); ++x)
            fine.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    QVERIFY(fine.save(work.filePath(QStringLiteral("fine.png"))));
    // One flat grey leaves nothing but the number to be seen on a tile, which is what lets
    // cutProblem have the numbers read.
    QImage plain(300, 300, QImage::Format_RGB32);
    plain.fill(QColor(90, 90, 90));
    QVERIFY(plain.save(work.filePath(QStringLiteral("plain.png"))));
}

#ifdef Q_OS_UNIX
// The status stays -1 when the pipe or the fork fails, or when a signal ends the child, and so
// matches no exit status a test expects.
struct RawRun
{
    int status = -1;
    QByteArray said;
};

// Runs the command in the folder with the arguments as bytes, as a shell gives them: QProcess
// would make text of them first.
RawRun runRaw(const QByteArray &folder, QList<QByteArray> arguments)
{
    // Both streams of the child go into one pipe, so what it says is kept in the order written.
    // The child leaves through _exit when something fails, because a plain exit would run the test
    // program's own cleanup a second time.
    RawRun run;
    int output[2];
    if (::pipe(output) != 0)
        return run;
    const QByteArray command(TAVRIN_TILES_COMMAND);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::close(output[0]);
        // A failure here or in execv ends in status 127, which the caller sees as a wrong status
        // rather than as a refusal by the command.
        if (::chdir(folder.constData()) != 0)
            ::_exit(127);
        std::vector<char *> argv{const_cast<char *>(command.constData())};
        // The list was taken by value, so data() hands out writable bytes that belong to this call
        // and stay in place until execv replaces the program.
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(command.constData(), argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    char buffer[4096];
    // The read comes to an end when no process holds the write end any more, which is why the
    // parent closed its own copy first; otherwise this loop would wait for ever. Reading goes
    // before waitpid, since a child with more to say than the pipe holds would block and not exit.
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;)
        run.said.append(buffer, count);
    ::close(output[0]);
    int status = 0;
    // A failed fork gives -1, and waitpid with -1 would wait for just any child.
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

// The values stand for a failed measurement until all three figures have been read. Zero bytes
// would pass any upper limit, so the status has to be checked before the memory.
struct Peak
{
    int status = -1;
    qint64 bytes = 0;
    double cpuSeconds = 0;
};

// The command's exit status, the most memory it held and its CPU time.
Peak peakOf(const QString &folder, const QStringList &arguments)
{
    // The measuring program gets the command as its first argument and the command's own arguments
    // after it.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TAVRIN_PEAK_MEMORY_COMMAND),
                  QStringList{QStringLiteral(TAVRIN_TILES_COMMAND)} + arguments);
    Peak peak;
    if (!process.waitForFinished(-1))
        return peak;
    // The command's own words come first; the figures are the last line.
    const QList<QByteArray> figures =
        process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    // The figures are the exit status, the peak in units of 1024 bytes and the seconds of CPU. A
    // last line of "0 51200 0.41" gives status 0, 52428800 bytes and 0.41 seconds; a line of
    // another shape leaves the status at -1.
    if (figures.size() == 3) {
        peak.status = figures[0].toInt();
        peak.bytes = figures[1].toLongLong() * 1024;
        peak.cpuSeconds = figures[2].toDouble();
    }
    return peak;
}

// What Pillow finds in the set cut from the photo: how far each picture is from its own cut of
// the photo, and on a plain photo the number each reads as. What is wrong, or the empty text.
QString cutProblem(const QString &photo, const QString &set, bool numbered, bool readNumbers)
{
    // The script is given the photo itself besides the set, so it makes its own cut and does not
    // depend on the code under test.
    QStringList arguments{QStringLiteral(TAVRIN_TILES_BY_PILLOW), photo, set};
    if (readNumbers)
        arguments.append(QStringLiteral("--read-numbers"));
    QProcess pillow;
    pillow.start(QStringLiteral(TAVRIN_SYSTEM_PYTHON), arguments);
    if (!pillow.waitForFinished(-1) || pillow.exitCode() != 0)
        return QStringLiteral("Pillow failed: ") + QString::fromUtf8(pillow.readAllStandardError());
    const QStringList lines =
        QString::fromUtf8(pillow.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Tiles 1 to 15, then the gap, which carries no number.
    const QStringList numbers{"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                              "9", "10", "11", "12", "13", "14", "15", "none"};
    // One line is due for each picture; anything else is passed on whole as the problem, since it
    // is probably the script's own complaint.
    if (lines.size() != 16)
        return QStringLiteral("Pillow says: ") + lines.join(u'\n');
    // Each line holds the picture's index, its mean distance from Pillow's cut, the distance in
    // the number's corner and, when asked for, the number read. "3 1.2 20.5 4" passes for a
    // numbered set: 1.2 is within 4, 20.5 is at least 8, and tile 3 bears the number 4.
    for (int i = 0; i < 16; ++i) {
        const QStringList fields = lines[i].split(u' ');
        if (fields.size() < 3 || fields[0] != QString::number(i))
            return QStringLiteral("Pillow says: ") + lines[i];
        // JPEG at quality 92 and two ways of scaling stay within 4 of 765 a pixel on average;
        // a number changes its corner by far more.
        const double away = fields[1].toDouble();
        const double corner = fields[2].toDouble();
        // A corner between 4 and 8 fails both ways: too much for a tile without a number, too
        // little for one with it. So a faint or half-drawn number is reported, and so is a number
        // on the gap or after --no-numbers.
        const bool hasNumber = numbered && i < 15;
        if (away > 4 || (hasNumber ? corner < 8 : corner > 4))
            return QStringLiteral("%1.jpg is not Pillow's cut of %2 (%3 numbers): %4")
                .arg(i)
                .arg(QFileInfo(photo).fileName(), hasNumber ? "with" : "without", lines[i]);
        // value(3) gives an empty text when the field is missing, which equals none of the
        // expected words, so a number left unread counts as wrong.
        if (readNumbers && fields.value(3) != numbers[i])
            return QStringLiteral("%1.jpg reads as %2, not %3")
                .arg(i)
                .arg(fields.value(3), numbers[i]);
    }
    return {};
}

// The JPEG quality of each picture of the set, as ImageMagick reads it from the file's tables.
QStringList qualitiesOf(const QDir &set)
{
    QStringList arguments{QStringLiteral("-format"), QStringLiteral("%Q\n")};
    // The names are listed from 0 to 15 one by one, so the qualities come back in the order of the
    // tiles.
    for (int i = 0; i < 16; ++i)
        arguments.append(set.filePath(QStringLiteral("%1.jpg").arg(i)));
    QProcess identify;
    identify.start(QStringLiteral(TAVRIN_IDENTIFY), arguments);
    if (!identify.waitForFinished(-1))
        return {QStringLiteral("identify did not run")};
    // Complaints are appended to the qualities, so they break the caller's comparison and show up
    // in its message.
    return QString::fromUtf8(identify.readAllStandardOutput() + identify.readAllStandardError())
        .split(u'\n', Qt::SkipEmptyParts);
}

// Runs the advice, the last line the command printed, in a POSIX shell in the folder where the
// command ran, with a stand-in for the game that notes the folder it starts in. That folder, or
// what went wrong.
QString adviceStartsIn(const QString &output, const QString &work)
{
    // The advice is indented and ends in a newline; the first trim keeps the last line from being
    // empty, the second takes off the indent.
    const QString advice = output.trimmed().split(u'\n').last().trimmed();
    QTemporaryDir bin;
    QFile game(bin.filePath(QStringLiteral("tavrin")));
    if (!game.open(QIODevice::WriteOnly))
        return QStringLiteral("no stand-in for the game");
    // pwd -P gives the folder with its symbolic links resolved, so the caller must compare with a
    // canonical path. The note goes to an absolute path, because the script runs in the folder of
    // the set, and would otherwise add a file there.
    game.write("#!/bin/sh\npwd -P >\"$STARTED_IN\"\n");
    game.close();
    game.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       bin.path() + u':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("STARTED_IN"), bin.filePath(QStringLiteral("started")));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(work);
    // The advice is one argument after -c, so the shell does all the splitting and unquoting, as
    // it would for a line the player pastes.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), advice});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        return QStringLiteral("the shell, running %1, says: %2")
            .arg(advice, QString::fromUtf8(shell.readAllStandardError()));
    // A shell that ends with status 0 does not prove that the game ran; the note does.
    QFile started(bin.filePath(QStringLiteral("started")));
    if (!started.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 did not start the game").arg(advice);
    return QString::fromUtf8(started.readAll()).trimmed();
}
#endif

} // namespace

void TestTavrinTiles::piecesLandInOrder_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(400, 300);
    // The photo's reader hands over its centred square already; the cutter, given any picture,
    // still takes the centre of its height as of its width.
    QTest::newRow("portrait") << QSize(300, 400);
}

void TestTavrinTiles::piecesLandInOrder()
{
    QFETCH(QSize, size);
    QTemporaryDir folder;
    // Neither "new" nor "set" exists yet, so the write also has to create the folders on the way.
    const QString sets = folder.filePath(QStringLiteral("new/set"));
    QCOMPARE(TileSet::write(TileCutter::cut(quarters(size), false), sets, false), QString());

    QStringList expectedNames;
    for (int i = 0; i < 16; ++i)
        expectedNames.append(QStringLiteral("%1.jpg").arg(i));
    QStringList written = QDir(sets).entryList(QDir::Files);
    // Both lists are sorted as text, where 10.jpg comes before 2.jpg, so that the comparison is
    // about which names are there and not about their order.
    written.sort();
    expectedNames.sort();
    QCOMPARE(written, expectedNames);

    for (int i = 0; i < 16; ++i) {
        const QImage piece(QDir(sets).filePath(QStringLiteral("%1.jpg").arg(i)));
        QCOMPARE(piece.size(), QSize(35, 35));
        const QColor centre = centreOf(piece);
        if (i < 15) {
            // The index goes along as the message, since the loop would not otherwise tell which
            // tile failed.
            QVERIFY2(near(centre, quarterOf(i)), qPrintable(QString::number(i)));
        } else {
            // The gap's picture is the bottom-right piece, dimmed.
            QVERIFY(centre.value() < yellow.value() * 3 / 4);
            // Dark alone would also fit a piece cut from the black strips; more red than blue
            // shows that the yellow is still there. The limit above is 230 * 3 / 4 = 172, as a
            // colour's value is its strongest channel.
            QVERIFY(centre.red() > centre.blue());
        }
    }
}

void TestTavrinTiles::numbersMarkTheTiles()
{
    const QList<QImage> plain = TileCutter::cut(quarters(), false);
    const QList<QImage> numbered = TileCutter::cut(quarters(), true);
    QCOMPARE(numbered.size(), 16);
    const QString problem = numbersProblem(numbered);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The number must leave the middle of the tile untouched. These pieces have not been through
    // JPEG, so the colours can be compared exactly, without near().
    for (int i = 0; i < 15; ++i)
        QCOMPARE(centreOf(numbered[i]), centreOf(plain[i]));
    // The gap has to be the same picture pixel for pixel, numbers or not.
    QCOMPARE(numbered[15], plain[15]);
}

void TestTavrinTiles::theGameTakesTheSet()
{
    QTemporaryDir folder;
    // The folder exists already and is empty, which the write must accept without being told to
    // overwrite.
    QCOMPARE(TileSet::write(TileCutter::cut(quarters(), true), folder.path(), false), QString());
    // The pictures are loaded by their bare names, which are looked up in the current folder. That
    // folder belongs to the whole process, so the old one is kept here and put back at the end for
    // the tests that follow.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (int i = 0; i < 16; ++i)
        QCOMPARE(PictureReader::load(QStringLiteral("%1.jpg").arg(i)).size(), QSize(35, 35));
    QDir::setCurrent(previous);
}

void TestTavrinTiles::existingPicturesAreKept()
{
    QTemporaryDir folder;
    // One file in the middle of the set is enough: tiles 0 to 2 come before it, so a write that
    // noticed the clash only on reaching it would leave them behind.
    QFile mine(folder.filePath(QStringLiteral("3.jpg")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("my own");
    mine.close();

    const QString error = TileSet::write(TileCutter::cut(quarters(), true), folder.path(), false);

    // The message has to name the file in the way and the option that overrides it.
    QVERIFY2(error.contains(QStringLiteral("3.jpg")) && error.contains(QStringLiteral("--force")),
             qPrintable(error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("3.jpg")});
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("my own"));
    mine.close();

    // The same call with the last argument true replaces the player's file, which must then be
    // readable as a picture, and adds the other fifteen.
    QCOMPARE(TileSet::write(TileCutter::cut(quarters(), true), folder.path(), true), QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 16);
    QVERIFY(!QImage(folder.filePath(QStringLiteral("3.jpg"))).isNull());
}

void TestTavrinTiles::command_data()
{
    // An empty picture or folder is left out of the command line. "setThere" has a set cut from
    // photo.png into the folder beforehand, and "says" is a part of the output, not the whole. In
    // these rows status 1 is a picture or folder that cannot be used, status 2 a command line that
    // is wrong.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("setThere");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

#ifdef Q_OS_WIN
    QTest::newRow("a whole set") << "photo.png"
                                 << "set" << QStringList() << false << 0 << "  cd /d \"set\" && \"";
#else
    QTest::newRow("a whole set") << "photo.png"
                                 << "set" << QStringList() << false << 0 << "cd set && tavrin\n";
#endif
    QTest::newRow("no numbers") << "photo.png"
                                << "set" << QStringList{"--no-numbers"} << false << 0
                                << "Tessere scritte in set.";
    QTest::newRow("a landscape photo")
        << "landscape.png"
        << "set" << QStringList() << false << 0 << "Tessere scritte in set.";
    QTest::newRow("a portrait photo")
        << "portrait.png"
        << "set" << QStringList() << false << 0 << "Tessere scritte in set.";
    QTest::newRow("a square photo")
        << "square.png"
        << "set" << QStringList() << false << 0 << "Tessere scritte in set.";
    QTest::newRow("a large JPEG, read reduced")
        << "large.jpg"
        << "set" << QStringList{"--no-numbers"} << false << 0 << "Tessere scritte in set.";
    QTest::newRow("a photo of fine detail")
        << "fine.png"
        << "set" << QStringList() << false << 0 << "Tessere scritte in set.";
    // 140 pixels are four tiles of 35, the smallest square that can be cut without enlarging it;
    // this row and the next three hold both sides of that limit, in height and in width.
    QTest::newRow("140 pixels high")
        << "high140.png"
        << "set" << QStringList() << false << 0 << "Tessere scritte in set.";
    QTest::newRow("140 pixels wide")
        << "wide140.png"
        << "set" << QStringList{"--no-numbers"} << false << 0 << "Tessere scritte in set.";
    QTest::newRow("139 pixels high")
        << "high139.png"
        << "set" << QStringList() << false << 1
        << "tavrin-tiles: l'immagine \"high139.png\" (230 × 139 pixel) è più piccola del "
           "tabellone: il lato più corto deve avere almeno 140 pixel\n";
    QTest::newRow("139 pixels wide")
        << "wide139.png"
        << "set" << QStringList() << false << 1
        << "tavrin-tiles: l'immagine \"wide139.png\" (139 × 230 pixel) è più piccola del "
           "tabellone: il lato più corto deve avere almeno 140 pixel\n";
    QTest::newRow("the numbers on a plain photo")
        << "plain.png"
        << "set" << QStringList() << false << 0 << "Tessere scritte in set.";
    QTest::newRow("--force over a set")
        << "landscape.png"
        << "set" << QStringList{"--force"} << true << 0 << "Tessere scritte in set.";
    QTest::newRow("a set there already")
        << "landscape.png"
        << "set" << QStringList() << true << 1
        << "tavrin-tiles: nella cartella \"set\" ci sono già 0.jpg, 1.jpg, 2.jpg, 3.jpg, 4.jpg, "
           "5.jpg, 6.jpg, 7.jpg, 8.jpg, 9.jpg, 10.jpg, 11.jpg, 12.jpg, 13.jpg, 14.jpg, 15.jpg; "
           "per sostituirle usa --force\n";
#ifdef Q_OS_UNIX
    // The shell's special characters in folder names: the advice must survive being pasted, and
    // command() runs it to make sure.
    QTest::newRow("a folder with a space")
        << "photo.png"
        << "le mie tessere" << QStringList() << false << 0 << "cd 'le mie tessere' && tavrin\n";
    // A bare "cd -" would go back to the shell's previous folder; with ./ in front the name is
    // only a name.
    QTest::newRow("a folder named -") << "photo.png"
                                      << "-" << QStringList() << false << 0 << "cd ./- && tavrin\n";
    // Inside single quotes the dollar is plain text. The quote itself cannot stand there, so the
    // string is closed, an escaped quote added and the string opened again: 'l'\''album $HOME'.
    QTest::newRow("a folder with a quote and a dollar")
        << "photo.png"
        << "l'album $HOME" << QStringList() << false << 0 << "cd 'l'\\''album $HOME' && tavrin\n";
#endif
#ifdef Q_OS_WIN
    // Windows' two shells start a program in a folder each in its own way.
    QTest::newRow("help") << ""
                          << "" << QStringList{"--help"} << false << 0
                          << "cd /d \"CARTELLA\" && \"";
    QTest::newRow("help for PowerShell")
        << ""
        << "" << QStringList{"--help"} << false << 0 << "-WorkingDirectory 'CARTELLA'";
#else
    QTest::newRow("help") << ""
                          << "" << QStringList{"--help"} << false << 0 << "cd CARTELLA && tavrin";
#endif
    QTest::newRow("help in UTF-8")
        << ""
        << "" << QStringList{"--help"} << false << 0 << "scurito, è la casella";
    QTest::newRow("help with --play, which needs no desktop for it")
        << ""
        << "" << QStringList{"--play", "--help"} << false << 0 << "--play        taglia IMMAGINE";
    QTest::newRow("missing picture") << "missing.png"
                                     << "set" << QStringList() << false << 1 << "missing.png";
    QTest::newRow("not a picture") << "words.png"
                                   << "set" << QStringList() << false << 1 << "words.png";
    QTest::newRow("smaller than the board") << "small.png"
                                            << "set" << QStringList() << false << 1 << "140";
    // words.png is an ordinary file, so no folder can be made beneath it.
    QTest::newRow("folder under a file")
        << "photo.png"
        << "words.png/set" << QStringList() << false << 1 << "cartella";
    QTest::newRow("no folder") << "photo.png"
                               << "" << QStringList() << false << 2 << "--help";
    QTest::newRow("unknown option") << "photo.png"
                                    << "set" << QStringList{"--big"} << false << 2 << "--big";
}

void TestTavrinTiles::command()
{
    QFETCH(QString, picture);
    QFETCH(QString, folder);
    QFETCH(QStringList, options);
    QFETCH(bool, setThere);
    QFETCH(int, status);
    QFETCH(QString, says);

    QTemporaryDir work;
    // The photos are all written for each row, so a row may name any of them.
    writePhotos(QDir(work.path()));
    QFile words(work.filePath(QStringLiteral("words.png")));
    QVERIFY(words.open(QIODevice::WriteOnly));
    words.write("no picture here");
    words.close();
    if (setThere) {
        // The earlier set comes from photo.png while the rows that ask for it cut landscape.png,
        // so the two can be told apart afterwards.
        const Run made = runTiles(work.path(), {QStringLiteral("photo.png"), folder});
        QVERIFY2(made.status == 0, qPrintable(made.output));
    }

    QStringList arguments = options;
    for (const QString &operand : {picture, folder}) {
        if (!operand.isEmpty())
            arguments.append(operand);
    }
    // The command as a player starts it, choosing its own platform and fonts.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The settings a test run puts in the environment would otherwise reach the command and hide a
    // failure to start without a desktop or to find a font.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QT_QPA_FONTDIR"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work.path());
    process.start(QStringLiteral(TAVRIN_TILES_COMMAND), arguments);
    QVERIFY(process.waitForFinished(-1));

    // A Windows console ends its lines with CR LF.
    const QString output =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(output.contains(says), qPrintable(output));
    // Help also ends with status 0 but writes nothing, and it is the rows without a folder that
    // show it.
    const bool wrote = status == 0 && !folder.isEmpty();
    const QDir set(work.filePath(folder.isEmpty() ? QStringLiteral("set") : folder));
    // With no folder given, "set" is looked at, where nothing may have appeared. A folder that
    // does not exist lists no files and so counts as 0.
    QCOMPARE(set.entryList(QDir::Files).size(), wrote || setThere ? 16 : 0);
    if (!wrote && !setThere)
        return;
    // A set refused keeps the pictures of the photo it was cut from.
    const QString shown = wrote ? picture : QStringLiteral("photo.png");
    // The set made beforehand was cut without options, so after a refusal the pictures there do
    // bear numbers, whatever this row's options say.
    const bool numbered = !wrote || !options.contains(QStringLiteral("--no-numbers"));
    // numbersProblem compares with a cut of quarters(), which is what photo.png holds; the other
    // photos are left to Pillow.
    if (numbered && shown == QStringLiteral("photo.png")) {
        QList<QImage> written;
        for (int i = 0; i < 16; ++i)
            written.append(QImage(set.filePath(QStringLiteral("%1.jpg").arg(i))));
        const QString problem = numbersProblem(written);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
#ifdef Q_OS_UNIX
    // The numbers are read only on the plain photo, where no detail of the picture lies behind the
    // digits.
    const QString problem = cutProblem(work.filePath(shown), set.path(), numbered,
                                       shown == QStringLiteral("plain.png"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(qualitiesOf(set), QStringList(16, QStringLiteral("92")));
    // A refused run prints an error and no advice, so there is something to run only when the set
    // was written. The canonical path matches the one that pwd -P notes.
    if (wrote)
        QCOMPARE(adviceStartsIn(output, work.path()), QFileInfo(set.path()).canonicalFilePath());
#endif
}

void TestTavrinTiles::refusedPictureWritesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asFolder");
    PictureCorpus::JpegOptions large;
    large.size = QSize(400, 300);
    const QByteArray jpeg = PictureCorpus::jpeg(large);
    // Set only after the first JPEG has been made: "jpeg" stays a baseline file, and the options
    // serve for the progressive one below.
    large.progressive = true;
    const QByteArray png = PictureCorpus::png({.size = {400, 300}});
    QTest::newRow("cut-off JPEG ending in FF D9")
        << PictureCorpus::cutOffEndingInEndMarker(jpeg) << false;
    QTest::newRow("cut-off progressive JPEG") << PictureCorpus::jpeg(large).chopped(500) << false;
    QTest::newRow("cut-off PNG") << png.left(png.size() / 2) << false;
    QTest::newRow("text") << QByteArray("no picture here") << false;
    QTest::newRow("SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << false;
    // Empty bytes mean that no file is written at all.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("a folder") << QByteArray() << true;
}

void TestTavrinTiles::refusedPictureWritesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asFolder);
    QTemporaryDir work;
    // The name says JPEG whatever the row's bytes are, so the refusal has to come from the
    // content.
    const QString picture = QStringLiteral("photo.jpg");
    if (asFolder) {
        QVERIFY(QDir(work.path()).mkdir(picture));
    } else if (!bytes.isEmpty()) {
        QFile file(work.filePath(picture));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The game's own reason for the same file, word for word as a terminal line.
    const QString previous = QDir::currentPath();
    // The refusal names the picture, so it is asked for with the same relative name as the command
    // gets, and from the same folder.
    QDir::setCurrent(work.path());
    const PictureProblem problem =
        PictureReader::decodeFile(picture, PictureRequest::whole(280)).problem;
    const QString expected = Text::terminalLine(PictureReader::refusal(picture, problem));
    QDir::setCurrent(previous);
    // Were the picture readable after all, there would be no refusal to compare with, and the row
    // would test nothing.
    QVERIFY(!problem.isNone());

    const Run run = runTiles(work.path(), {picture, QStringLiteral("set")});

    QCOMPARE(run.status, 1);
    // The whole output is compared: one line, with the command's name in front, and nothing beside
    // it.
    QCOMPARE(run.output, QStringLiteral("tavrin-tiles: %1\n").arg(expected));
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("set"))));
}

void TestTavrinTiles::unwritableFolderIsExplained_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty name") << "" << false << "il nome della cartella è vuoto";
    QTest::newRow("under a file") << "photo.png/set" << false
                                  << "una parte del percorso è un file, non una cartella";
#ifdef Q_OS_UNIX
    // Windows keeps its permissions in access lists, which file modes do not set.
    QTest::newRow("without permission")
        << "closed/set" << true << "manca il permesso di scrivere lì";
#endif
}

void TestTavrinTiles::unwritableFolderIsExplained()
{
    QFETCH(QString, folder);
    QFETCH(bool, unprivileged);
    QFETCH(QString, reason);
    // QTemporaryDir gives its folder to the owner alone, and the user this test may switch to
    // would not even reach the picture.
    QTemporaryDir work;
    // Everyone may read the picture and enter the work folder; only "closed" is shut.
    QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    quarters().save(work.filePath(QStringLiteral("photo.png")));
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("closed")));
    QFile::setPermissions(work.filePath(QStringLiteral("closed")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                              QFileDevice::ExeOther);

    QStringList arguments{QStringLiteral("photo.png"), folder};
    QString program = QStringLiteral(TAVRIN_TILES_COMMAND);
#ifdef Q_OS_UNIX
    // CI runs as root, who may write anywhere: the case is run as the unprivileged user.
    if (unprivileged && geteuid() == 0) {
        // The program becomes an argument of setpriv, after its options: setpriv --reuid=nobody
        // --regid=nogroup --clear-groups, then the command, photo.png and the folder.
        arguments.prepend(program);
        arguments = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                QStringLiteral("--clear-groups")} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
#else
    Q_UNUSED(unprivileged);
#endif
    const Run run = runTiles(work.path(), arguments, program);

    QCOMPARE(run.status, 1);
    // An empty name cannot be quoted in the message, so the reason stands alone; otherwise it
    // follows the folder, as in: impossibile creare la cartella "closed/set": manca il permesso di
    // scrivere lì.
    const QString shown = folder.isEmpty()
                              ? QString()
                              : QStringLiteral("impossibile creare la cartella \"%1\": ")
                                    .arg(QDir::toNativeSeparators(folder));
    QCOMPARE(run.output, QStringLiteral("tavrin-tiles: %1%2\n").arg(shown, reason));
}

void TestTavrinTiles::namesThatAreNotUtf8AreRefused_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QByteArray>("folder");
    // Byte FF occurs nowhere in UTF-8. Byte E9 opens a sequence of three, but the "t" or the dot
    // that follows cannot continue it, so the Latin-1 names are invalid too.
    QTest::newRow("a folder named with byte FF") << QByteArray("photo.png") << QByteArray("\xFF");
    QTest::newRow("a folder in Latin-1") << QByteArray("photo.png") << QByteArray("\xE9t\xE9");
    QTest::newRow("a photo in Latin-1") << QByteArray("caff\xE9.png") << QByteArray("set");
}

void TestTavrinTiles::namesThatAreNotUtf8AreRefused()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, picture);
    QFETCH(QByteArray, folder);
    QTemporaryDir work;
    const QByteArray place = QFile::encodeName(work.path()) + '/';
    QVERIFY(quarters().save(work.filePath(QStringLiteral("photo.png"))));
    // A hard link gives the photo its second name as raw bytes. The file is thus really there, and
    // the refusal can only be about its name, not about a missing picture.
    QVERIFY(::link((place + "photo.png").constData(), (place + "caff\xE9.png").constData()) == 0);

    const RawRun run = runRaw(place, {picture, folder});
    // The name is no text, so QTemporaryDir could not remove it.
    ::unlink((place + "caff\xE9.png").constData());

    QCOMPARE(run.status, 2);
    // Looked for in the raw bytes, since the message may repeat a name that is no valid text.
    QVERIFY2(run.said.contains("non è scritto in UTF-8"), run.said.constData());
    // Nothing was written anywhere, under the name given or under another.
    QCOMPARE(QDir(work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
#else
    QSKIP("Windows gives the program its names as UTF-16 text");
#endif
}

void TestTavrinTiles::largestPicturesAreCutWithinMemory_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // At four bytes a pixel, 4096 × 4096 pixels take 64 MiB, so the limit of 100 MiB below leaves
    // no room for two whole copies at once.
    QTest::newRow("PNG, 4096 x 4096 with alpha")
        << PictureCorpus::png({.size = {4096, 4096}, .alpha = true, .flat = true});
    QTest::newRow("PNG, 4096 x 4096 interlaced")
        << PictureCorpus::png({.size = {4096, 4096}, .interlaced = true, .flat = true});
    QTest::newRow("PNG, 4096 x 2048 in 16 bits a sample")
        << PictureCorpus::png({.size = {4096, 2048}, .depth = 16, .flat = true});
    QTest::newRow("GIF, 4096 x 4096") << PictureCorpus::gif({4096, 4096}, {4096, 4096});
    QTest::newRow("BMP, 4096 x 4096 in 256 greys")
        << PictureCorpus::greyBmp({.size = {4096, 4096}});
}

void TestTavrinTiles::largestPicturesAreCutWithinMemory()
{
#ifdef Q_OS_UNIX
    QFETCH(QByteArray, bytes);
    QTemporaryDir work;
    // All the formats go under one name ending in .jpg, so the command has to recognise each by
    // its content.
    QFile file(work.filePath(QStringLiteral("large.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    bytes.clear();
    QVERIFY(quarters().save(work.filePath(QStringLiteral("small.png"))));

    // The command itself, Qt, its fonts and all.
    const Peak small = peakOf(work.path(), {QStringLiteral("small.png"), QStringLiteral("small")});
    const Peak large = peakOf(work.path(), {QStringLiteral("large.jpg"), QStringLiteral("large")});

    // The statuses come first: a run that failed or could not be measured would report too little
    // memory and pass the limit.
    QCOMPARE(small.status, 0);
    QCOMPARE(large.status, 0);
    qInfo("%.2f s of CPU, %.1f MB at most; for a small picture %.1f MB", large.cpuSeconds,
          double(large.bytes) / (1024 * 1024), double(small.bytes) / (1024 * 1024));
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's own memory comes on top; only what the picture adds is compared.
    QVERIFY(large.bytes - small.bytes <= LimitedRun::scaledForThisBuild({}).memoryBytes);
#else
    QVERIFY(large.bytes <= 100 * 1024 * 1024);
#endif
#else
    QSKIP("the peak of a child's memory is read from POSIX's wait4");
#endif
}

// The tests cut numbered tiles in this process too, and drawing text needs the fonts of a GUI
// application, which this macro sets up.
QTEST_MAIN(TestTavrinTiles)
#include "tst_tavrintiles.moc"

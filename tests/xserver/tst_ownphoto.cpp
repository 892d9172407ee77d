// SPDX-License-Identifier: MIT
// The player's own photo in two clicks, on a desktop: the launcher that file managers offer for a
// photo starts the game on that photo's set, read back from the screen; the dialog, driven
// through its own widgets, does the same for the photo chosen in it; a photo that cannot be
// played gives a box that names it, and writes nothing; one photo makes one set.
#include "gamelauncher.h"
#include "messageanswerer.h"
#include "picturecorpus.h"
#include "playcommand.h"
#include "xscreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

#include "testmain.h"

class TestOwnPhoto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void launcherPlaysThePhoto();
    void theGameIsFoundBesideTavrinTiles();
    void launcherShowsABoxForARefusedPhoto();
    void dialogChoosesThePhoto_data();
    void dialogChoosesThePhoto();
    void refusedPhotoGivesTheBox_data();
    void refusedPhotoGivesTheBox();
    void wrongUsageIsSaidOnTheTerminal_data();
    void wrongUsageIsSaidOnTheTerminal();

private:
    QString path(const QString &name) const { return m_work->filePath(name); }
    QString pictures() const { return path(QStringLiteral("home/Immagini")); }
    QString data() const { return path(QStringLiteral("data")); }
    QString sets() const { return path(QStringLiteral("data/tavrin/sets")); }
    QStringList setNames() const;
    QProcess *runLauncher(const QString &photo, const QString &program = {});
    void verifyGameShows(const QString &set, const QString &game = QStringLiteral(TAVRIN_COMMAND));

    std::unique_ptr<QTemporaryDir> m_work;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QString m_previous;
};

namespace {

// The processes whose current folder is the folder or lies inside it, by Linux's process table;
// all but the test's own.
QList<qint64> processesIn(const QString &folder)
{
    const QString inside = QFileInfo(folder).canonicalFilePath();
    QList<qint64> found;
    const QDir processes(QStringLiteral("/proc"));
    for (const QString &entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString current =
            QFileInfo(processes.filePath(entry + QStringLiteral("/cwd"))).symLinkTarget();
        // Not /proc/self, which is the test's own.
        bool isProcess = false;
        const qint64 process = entry.toLongLong(&isProcess);
        if (isProcess && process > 0 && process != QCoreApplication::applicationPid() &&
            !inside.isEmpty() && (current == inside || current.startsWith(inside + u'/')))
            found.append(process);
    }
    return found;
}

QString programOf(qint64 process)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(process)).symLinkTarget();
}

// A photo with detail everywhere, so that every tile of its set differs from every other.
void writePhoto(const QString &file, const char *format = "PNG")
{
    QVERIFY(PictureCorpus::pattern(QSize(400, 300)).save(file, format));
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Runs the action on the file dialog once it is open, from within the dialog's own loop.
void whenDialogOpens(const std::function<void(QFileDialog *)> &action)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// The names the dialog lists in its folder, once it has read the folder.
QStringList listedIn(QFileDialog *dialog, int expected)
{
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("no list of files: not Qt's own dialog")};
    QStringList names;
    XScreen::waitFor([&] {
        names.clear();
        const QModelIndex folder = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(folder); ++row)
            names.append(view->model()->index(row, 0, folder).data().toString());
        return names.size() >= expected;
    });
    names.sort();
    return names;
}

} // namespace

void TestOwnPhoto::initTestCase()
{
    QVERIFY2(XScreen::isManagedDesktop(), "needs an X server with a window manager: on-xserver.sh");
}

void TestOwnPhoto::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(pictures()));
    QVERIFY(QDir().mkpath(path(QStringLiteral("home/.config"))));
    // The player's own Pictures folder, as an Italian desktop names it.
    writeBytes(path(QStringLiteral("home/.config/user-dirs.dirs")),
               "XDG_PICTURES_DIR=\"$HOME/Immagini\"\n");
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", data().toUtf8());
    // A game started in the wrong folder starts here, where cleanup() finds it too.
    m_previous = QDir::currentPath();
    QDir::setCurrent(path(QStringLiteral("home")));
}

void TestOwnPhoto::cleanup()
{
    // The games the test started end with it, and so does any program still showing its box.
    for (const qint64 process : processesIn(m_work->path()))
        ::kill(pid_t(process), SIGTERM);
    QVERIFY(XScreen::waitFor([&] { return processesIn(m_work->path()).isEmpty(); }));
    for (const auto &process : m_processes)
        process->waitForFinished();
    m_processes.clear();
    QDir::setCurrent(m_previous);
    m_work.reset();
}

QStringList TestOwnPhoto::setNames() const
{
    return QDir(sets()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Starts what the photo's launcher runs for the photo, as a file manager's "Open with" does: its
// Exec line with the file in place of %f. The program given stands in for tavrin-tiles.
QProcess *TestOwnPhoto::runLauncher(const QString &photo, const QString &program)
{
    QFile launcher(QStringLiteral(TAVRIN_PHOTO_LAUNCHER));
    if (!launcher.open(QIODevice::ReadOnly))
        qFatal("no launcher at %s", TAVRIN_PHOTO_LAUNCHER);
    QStringList command;
    for (const QByteArray &line : launcher.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            command = QProcess::splitCommand(QString::fromUtf8(line.mid(5)));
    }
    command.replaceInStrings(QStringLiteral("%f"), photo);
    if (!program.isEmpty())
        command[0] = program;
    auto &process = m_processes.emplace_back(std::make_unique<QProcess>());
    process->setWorkingDirectory(path(QStringLiteral("home")));
    process->start(command.takeFirst(), command);
    return process.get();
}

// The game that started in the set shows the set's sixteen pictures in its window.
void TestOwnPhoto::verifyGameShows(const QString &set, const QString &game)
{
    QList<qint64> games;
    QVERIFY2(XScreen::waitFor([&] { return !(games = processesIn(set)).isEmpty(); }),
             "no game plays in the set");
    QCOMPARE(games.size(), 1);
    QCOMPARE(programOf(games[0]), QFileInfo(game).canonicalFilePath());
    QList<WId> windows;
    QVERIFY2(XScreen::waitFor([&] { return !(windows = XScreen::windowsOf(games[0])).isEmpty(); }),
             "the game shows no window");
    QList<QImage> pieces;
    for (int i = 0; i < 16; ++i)
        pieces.append(QImage(QDir(set).filePath(QStringLiteral("%1.jpg").arg(i)))
                          .convertToFormat(QImage::Format_RGB32));
    int missing = -1;
    const bool shown = XScreen::waitFor([&] {
        const QImage window = XScreen::grab(XScreen::geometry(windows[0]));
        for (missing = 0; missing < 16; ++missing) {
            if (!XScreen::contains(window, pieces[missing]))
                return false;
        }
        return true;
    });
    QVERIFY2(shown, qPrintable(QStringLiteral("%1.jpg is not on the board").arg(missing)));
}

void TestOwnPhoto::launcherPlaysThePhoto()
{
    const QString photo = path(QStringLiteral("home/Immagini/mare.png"));
    writePhoto(photo);

    QProcess *first = runLauncher(photo);
    QVERIFY(first->waitForFinished(-1));
    QCOMPARE(first->exitCode(), 0);
    QCOMPARE(setNames().size(), 1);
    const QString set = QDir(sets()).filePath(setNames()[0]);
    QCOMPARE(QDir(set).entryList(QDir::Files).size(), 16);
    verifyGameShows(set);

    // The same photo under another name, opened again, plays the same set in a second game.
    const QString copy = path(QStringLiteral("home/copia di mare.png"));
    QVERIFY(QFile::copy(photo, copy));
    QProcess *again = runLauncher(copy);
    QVERIFY(again->waitForFinished(-1));
    QCOMPARE(again->exitCode(), 0);
    QCOMPARE(setNames(), QStringList{QFileInfo(set).fileName()});
    QVERIFY(XScreen::waitFor([&] { return processesIn(set).size() == 2; }));
}

void TestOwnPhoto::theGameIsFoundBesideTavrinTiles()
{
    // Installed, the two programs stand side by side, far from any build tree.
    const QString games = path(QStringLiteral("games"));
    QVERIFY(QDir().mkpath(games));
    const QString game = QDir(games).filePath(QFileInfo(TAVRIN_COMMAND).fileName());
    const QString tiles = QDir(games).filePath(QFileInfo(TAVRIN_TILES_COMMAND).fileName());
    QVERIFY(QFile::copy(QStringLiteral(TAVRIN_COMMAND), game));
    QVERIFY(QFile::copy(QStringLiteral(TAVRIN_TILES_COMMAND), tiles));
    QCOMPARE(GameLauncher::locate(games), game);
    const QString photo = path(QStringLiteral("home/Immagini/mare.jpg"));
    writePhoto(photo, "JPG");

    QProcess *run = runLauncher(photo, tiles);
    QVERIFY(run->waitForFinished(-1));
    QCOMPARE(run->exitCode(), 0);
    QCOMPARE(setNames().size(), 1);
    verifyGameShows(QDir(sets()).filePath(setNames()[0]), game);
}

void TestOwnPhoto::launcherShowsABoxForARefusedPhoto()
{
    const QString photo = path(QStringLiteral("home/Immagini/lettera.jpg"));
    writeBytes(photo, "Cara Giulia, ecco la foto del mare.");

    QProcess *run = runLauncher(photo);
    QVERIFY(run->waitForStarted());

    QList<WId> windows;
    QVERIFY2(XScreen::waitFor(
                 [&] { return !(windows = XScreen::windowsOf(run->processId())).isEmpty(); }),
             "tavrin-tiles shows no box");
    QCOMPARE(XScreen::property(windows[0], QStringLiteral("_NET_WM_NAME")),
             QStringLiteral("\"tavrin\""));
    // The box waits for the player; the program has written nothing meanwhile.
    QCOMPARE(run->state(), QProcess::Running);
    QVERIFY(!QFileInfo::exists(data()));
    // Its line on the terminal, written before the box, names the photo without the isolates
    // that lay the name out in the box.
    run->setReadChannel(QProcess::StandardError);
    QString said = QString::fromUtf8(run->readAll());
    while (!said.contains(u'\n') && run->waitForReadyRead(30000))
        said += QString::fromUtf8(run->readAll());
    QVERIFY2(said.startsWith(QStringLiteral("tavrin-tiles: ")) &&
                 said.contains(QStringLiteral("\"lettera.jpg\"")),
             qPrintable(said));
    QVERIFY2(!said.contains(QChar(0x2068)) && !said.contains(QChar(0x2069)), qPrintable(said));
}

void TestOwnPhoto::dialogChoosesThePhoto_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a photo chosen") << true;
    QTest::newRow("the dialog cancelled") << false;
}

void TestOwnPhoto::dialogChoosesThePhoto()
{
    QFETCH(bool, chosen);
    writePhoto(QDir(pictures()).filePath(QStringLiteral("IMG_0042.JPG")), "JPG");
    writePhoto(QDir(pictures()).filePath(QStringLiteral("ritratto.png")));
    // Every kind the game reads is listed, whatever the case of its name; the dialog goes by the
    // name alone.
    writeBytes(QDir(pictures()).filePath(QStringLiteral("gatto.gif")), "GIF89a");
    writeBytes(QDir(pictures()).filePath(QStringLiteral("SCHIZZO.BMP")), "BM");
    writeBytes(QDir(pictures()).filePath(QStringLiteral("vecchia.jpeg")), "\xFF\xD8");
    writeBytes(QDir(pictures()).filePath(QStringLiteral("appunti.txt")), "non una foto");
    writeBytes(QDir(pictures()).filePath(QStringLiteral("disegno.svg")),
               "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    QVERIFY(QDir(pictures()).mkdir(QStringLiteral("Vacanze")));

    QString openedIn;
    QStringList listed;
    whenDialogOpens([&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        listed = listedIn(dialog, 6);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!buttons || !name) {
            dialog->reject();
            return;
        }
        if (chosen) {
            QTest::keyClicks(name, QStringLiteral("IMG_0042.JPG"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        } else {
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }
    });
    const int status = PlayCommand(QStringLiteral(TAVRIN_COMMAND), sets()).run(QString());

    QCOMPARE(openedIn, pictures());
    QCOMPARE(listed, QStringList({QStringLiteral("IMG_0042.JPG"), QStringLiteral("SCHIZZO.BMP"),
                                  QStringLiteral("Vacanze"), QStringLiteral("gatto.gif"),
                                  QStringLiteral("ritratto.png"), QStringLiteral("vecchia.jpeg")}));
    QCOMPARE(status, 0);
    if (!chosen) {
        QVERIFY(!QFileInfo::exists(data()));
        QVERIFY(processesIn(m_work->path()).isEmpty());
        return;
    }
    QCOMPARE(setNames().size(), 1);
    verifyGameShows(QDir(sets()).filePath(setNames()[0]));
}

void TestOwnPhoto::refusedPhotoGivesTheBox_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("setsFolder");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("reason");

    const QString sets = QStringLiteral("data/tavrin/sets");
    const QString game = QStringLiteral(TAVRIN_COMMAND);
    PictureCorpus::JpegOptions large;
    large.size = QSize(400, 300);
    const QByteArray jpeg = PictureCorpus::jpeg(large);
    // The reader's refusals, "refusal: " and the reason after the photo's name and folder.
    QTest::newRow("not a picture") << "lettera.jpg" << QByteArray("Cara Giulia") << sets << game
                                   << "refusal: non è un'immagine JPEG, PNG, GIF o BMP";
    QTest::newRow("cut off")
        << "mare.jpg" << PictureCorpus::cutOffEndingInEndMarker(jpeg) << sets << game
        << "refusal: l'immagine JPEG è incompleta: i suoi dati finiscono prima "
           "della fine dell'immagine";
    QTest::newRow("missing") << "perduta.jpg" << QByteArray() << sets << game
                             << "refusal: il file non esiste";
    QTest::newRow("smaller than the board")
        << "piccola.png" << PictureCorpus::written(PictureCorpus::pattern(QSize(100, 300)), "PNG")
        << sets << game << "(100 × 300 pixel) è più piccola del tabellone";
    QTest::newRow("the data folder is a file")
        << "mare.jpg" << jpeg << "data/file/sets" << game
        << "una parte del percorso è un file, non una cartella";
    QTest::newRow("no game") << "mare.jpg" << jpeg << sets << "games/tavrin"
                             << "Il gioco \u2068\"";
}

void TestOwnPhoto::refusedPhotoGivesTheBox()
{
    QFETCH(QString, photo);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, setsFolder);
    QFETCH(QString, game);
    QFETCH(QString, reason);
    const QString file = QDir(pictures()).filePath(photo);
    if (!bytes.isEmpty())
        writeBytes(file, bytes);
    const QString refusal = QStringLiteral("refusal: ");
    const bool refusedByTheReader = reason.startsWith(refusal);
    if (refusedByTheReader) {
        reason = QStringLiteral("Impossibile caricare l'immagine \u2068\"%1\"\u2069 dalla cartella "
                                "\u2068\"%2\"\u2069: %3.")
                     .arg(photo, QDir::toNativeSeparators(pictures()), reason.mid(refusal.size()));
    }
    const bool dataAsFile = setsFolder.startsWith(QStringLiteral("data/file"));
    if (dataAsFile) {
        QVERIFY(QDir().mkpath(data()));
        writeBytes(path(QStringLiteral("data/file")), "a file");
    }

    MessageAnswerer answerer;
    const int status = PlayCommand(QDir(m_work->path()).filePath(game), path(setsFolder)).run(file);

    QCOMPARE(status, 1);
    QCOMPARE(answerer.seen.size(), 1);
    const MessageAnswerer::Seen &box = answerer.seen[0];
    QCOMPARE(box.title, QStringLiteral("tavrin"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    const QString heading =
        QStringLiteral("Tavrin non può giocare con la foto \u2068\"%1\"\u2069.\n\n").arg(photo);
    QVERIFY2(box.text.startsWith(heading), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    if (refusedByTheReader)
        QCOMPARE(box.text, heading + reason);
    QVERIFY(box.text.endsWith(u'.'));
    if (game == QStringLiteral(TAVRIN_COMMAND)) {
        // Nothing is written: only the file the row put in the way is there.
        QCOMPARE(QDir(data()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 dataAsFile ? QStringList{QStringLiteral("file")} : QStringList());
    }
    QVERIFY(processesIn(m_work->path()).isEmpty());
}

void TestOwnPhoto::wrongUsageIsSaidOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("two photos") << QStringList{"--play", "mare.png", "monti.png"}
                                << "con --play si gioca un'immagine alla volta";
    QTest::newRow("another option") << QStringList{"--play", "--force", "mare.png"}
                                    << "con --play non serve altra opzione: --force";
}

// Only a terminal gives --play such arguments, and it is told there, as for the other commands.
void TestOwnPhoto::wrongUsageIsSaidOnTheTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    writePhoto(path(QStringLiteral("home/mare.png")));
    writePhoto(path(QStringLiteral("home/monti.png")));

    QProcess run;
    run.setWorkingDirectory(path(QStringLiteral("home")));
    run.start(QStringLiteral(TAVRIN_TILES_COMMAND), arguments);
    QVERIFY(run.waitForFinished(-1));

    QCOMPARE(run.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
             QStringLiteral("tavrin-tiles: %1\nPer l'aiuto: tavrin-tiles --help\n").arg(says));
    QVERIFY(!QFileInfo::exists(data()));
}

TAVRIN_TEST_MAIN(TestOwnPhoto)
#include "tst_ownphoto.moc"

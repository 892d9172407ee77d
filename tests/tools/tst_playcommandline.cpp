// SPDX-License-Identifier: MIT
// tavrin-tiles --play as the desktop starts it, from its command line: the photo dialog speaks
// Italian in every word, Qt's own included; a photo whose name is not UTF-8 and a missing HOME
// each give the box, with the reason, instead of a wrong file or a line on a terminal no one sees.
#include "platform/application.h"
#include "playcommand.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class TestPlayCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void dialogSpeaksItalian();
    void refusalsGiveTheBox_data();
    void refusalsGiveTheBox();
};

namespace {

// The option that makes this program tavrin-tiles --play, with the watcher below.
const char *const asTavrinTiles = "--as-tavrin-tiles";

void say(const QString &line)
{
    std::fputs(qUtf8Printable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Every word the dialog shows: its title, labels and buttons, the tool buttons' tips, the
// columns' headers, the places beside the list and the kind of each entry listed.
void sayWordsOf(QFileDialog *dialog)
{
    say(QStringLiteral("title: ") + dialog->windowTitle());
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            say(QStringLiteral("label: ") + label->text());
    }
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (!button->text().isEmpty())
            say(QStringLiteral("button: ") + button->text());
        if (!button->toolTip().isEmpty())
            say(QStringLiteral("tip: ") + button->toolTip());
    }
    const auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    const auto *sidebar = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
    if (!tree || !sidebar) {
        say(QStringLiteral("not Qt's own dialog"));
        return;
    }
    const QAbstractItemModel *files = tree->model();
    for (int column = 0; column < files->columnCount(tree->rootIndex()); ++column)
        say(QStringLiteral("column: ") + files->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < files->rowCount(tree->rootIndex()); ++row)
        say(QStringLiteral("kind: ") + files->index(row, 2, tree->rootIndex()).data().toString());
    for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        say(QStringLiteral("place: ") + sidebar->model()->index(row, 0).data().toString());
}

// In the child, once the application stands: writes down each dialog's words and each box's text
// and closes them, as a player would.
void watchWindows()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && dialog->isVisible()) {
            // The folder's entries are listed on a thread of their own.
            const auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (tree && tree->model()->rowCount(tree->rootIndex()) == 0)
                return;
            sayWordsOf(dialog);
            dialog->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            say(QStringLiteral("box: ") + box->text());
            box->accept();
        }
    });
    timer->start(20);
}

struct Run
{
    int status = -1;
    QString said;
    QString errors;
};

// Runs this program as tavrin-tiles --play with the arguments, given as bytes as a file manager
// gives them, in the folder and with the environment changed as asked: an empty value unsets.
Run runPlay(const QByteArray &folder, const QList<QByteArray> &arguments,
            const QList<QPair<QByteArray, QByteArray>> &environment)
{
    Run run;
    int output[2];
    int errors[2];
    if (::pipe(output) != 0 || ::pipe(errors) != 0)
        return run;
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], 1);
        ::dup2(errors[1], 2);
        ::close(output[0]);
        ::close(errors[0]);
        for (const auto &[name, value] : environment) {
            if (value.isEmpty())
                ::unsetenv(name.constData());
            else
                ::setenv(name.constData(), value.constData(), 1);
        }
        if (::chdir(folder.constData()) != 0)
            ::_exit(127);
        std::vector<QByteArray> words{self, asTavrinTiles, "--play"};
        words.insert(words.end(), arguments.cbegin(), arguments.cend());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(self.constData(), argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(errors[1]);
    QByteArray said;
    QByteArray errorBytes;
    char buffer[4096];
    for (ssize_t count; (count = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, count);
    for (ssize_t count; (count = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        errorBytes.append(buffer, count);
    ::close(output[0]);
    ::close(errors[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.said = QString::fromUtf8(said);
    run.errors = QString::fromUtf8(errorBytes);
    return run;
}

} // namespace

void TestPlayCommandLine::dialogSpeaksItalian()
{
    QTemporaryDir work;
    const QString home = work.filePath(QStringLiteral("casa"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Vacanze")));
    QFile photo(home + QStringLiteral("/mare.jpg"));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.close();
    // The dialog opens in the home folder when the player has no Pictures folder.
    const Run run = runPlay(QFile::encodeName(home), {},
                            {{"HOME", QFile::encodeName(home)},
                             {"XDG_CONFIG_HOME", QFile::encodeName(home)},
                             {"XDG_DATA_HOME", QFile::encodeName(work.filePath("dati"))},
                             {"LANG", "C"},
                             {"LC_ALL", "C"},
                             {"LANGUAGE", {}}});

    QCOMPARE(run.status, 0);
    QStringList said = run.said.split(u'\n', Qt::SkipEmptyParts);
    said.sort();
    QStringList words{QStringLiteral("title: Scegli una foto per Tavrin"),
                      QStringLiteral("label: Cerca in:"),
                      QStringLiteral("label: Nome del file:"),
                      QStringLiteral("label: Tipo di file:"),
                      QStringLiteral("tip: Indietro"),
                      QStringLiteral("tip: Vai avanti"),
                      QStringLiteral("tip: Cartella superiore"),
                      QStringLiteral("tip: Crea nuova cartella"),
                      QStringLiteral("tip: Vista a elenco"),
                      QStringLiteral("tip: Vista dettagliata"),
                      QStringLiteral("button: Gioca"),
                      QStringLiteral("button: Annulla"),
                      QStringLiteral("column: Nome"),
                      QStringLiteral("column: Dimensione"),
                      QStringLiteral("column: Tipo"),
                      QStringLiteral("column: Data di modifica"),
                      QStringLiteral("kind: Immagine JPEG"),
                      QStringLiteral("kind: Cartella"),
                      QStringLiteral("place: Computer"),
                      QStringLiteral("place: casa")};
    words.sort();
    QCOMPARE(said, words);
}

void TestPlayCommandLine::refusalsGiveTheBox_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<bool>("withHome");
    QTest::addColumn<QString>("box");
    // A file manager gives the name as its bytes; Qt would look for another file.
    QTest::newRow("a photo named in Latin-1")
        << QByteArray("caff\xE9.jpg") << true
        << "Tavrin non può giocare con la foto \u2068\"caff\uFFFD.jpg\"\u2069.\n\nIl nome "
           "\u2068\"caff\uFFFD.jpg\"\u2069 non è scritto in UTF-8: tavrin-tiles legge solo nomi "
           "di file e cartelle in UTF-8.";
    QTest::newRow("no HOME") << QByteArray("mare.jpg") << false
                             << "Tavrin non può giocare con la foto \u2068\"mare.jpg\"\u2069.\n\n"
                                "Non c'è una cartella per i dati di Tavrin: manca la variabile "
                                "d'ambiente HOME, che dice qual è la cartella di casa.";
}

void TestPlayCommandLine::refusalsGiveTheBox()
{
    QFETCH(QByteArray, photo);
    QFETCH(bool, withHome);
    QFETCH(QString, box);
    QTemporaryDir work;
    const QByteArray folder = QFile::encodeName(work.path());
    // Too small for the board, so that a run that went past the reason the row is about ends at
    // the photo, having written nothing and started no game.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(work.filePath(QStringLiteral("mare.jpg"))));
    QVERIFY(::link((folder + "/mare.jpg").constData(), (folder + "/caff\xE9.jpg").constData()) ==
            0);
    const QByteArray data = folder + "/dati";

    const Run run = runPlay(folder, {photo},
                            {{"HOME", withHome ? folder : QByteArray()},
                             {"XDG_DATA_HOME", withHome ? data : QByteArray()}});
    // The name is no text, so QTemporaryDir could not remove it.
    ::unlink((folder + "/caff\xE9.jpg").constData());

    QCOMPARE(run.status, 1);
    QCOMPARE(run.said, QStringLiteral("box: %1\n").arg(box));
    QVERIFY2(run.errors.startsWith(QStringLiteral("tavrin-tiles: ")), qPrintable(run.errors));
    QVERIFY(!QFileInfo::exists(QString::fromUtf8(data)));
}

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], asTavrinTiles) == 0) {
        // As tavrin-tiles' own main starts --play.
        Application::keepQtQuiet("tavrin-tiles");
        qAddPreRoutine(watchWindows);
        argv[1] = argv[0];
        return PlayCommand::runCommandLine(argc - 1, argv + 1);
    }
    QCoreApplication application(argc, argv);
    TestPlayCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_playcommandline.moc"

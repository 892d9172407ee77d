// SPDX-License-Identifier: MIT
// The program as a player starts it: in a folder with the pictures it opens and stays open, and
// says nothing on standard error even in a bare environment; in a folder without them it reports
// the first missing file on standard error as a terminal shows it, and opens no window; with no
// display to open it on, it says why in Qt's fatal message alone.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void staysOpenOnItsPictures();
    void reportsAMissingPicture_data();
    void reportsAMissingPicture();
    void saysWhyWithNoDisplay();
};

namespace {

void start(QProcess &program, const QString &folder,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(TAVRIN_COMMAND), QStringList());
    QVERIFY(program.waitForStarted());
}

void stop(QProcess &program)
{
    program.kill();
    program.waitForFinished();
}

} // namespace

void TestProgram::staysOpenOnItsPictures()
{
    // As root on a fresh machine: no runtime folder, about which Qt has words of its own.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    bare.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess program;
    start(program, QStringLiteral(TAVRIN_TILES_FOLDER), bare);

    QVERIFY(!program.waitForFinished(1500));
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(program.readAllStandardError(), QByteArray());
    stop(program);
}

void TestProgram::reportsAMissingPicture_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("Italian") << QStringLiteral("it_IT.UTF-8");
    QTest::newRow("English") << QStringLiteral("en_US.UTF-8");
}

void TestProgram::reportsAMissingPicture()
{
    QFETCH(QString, locale);
    // A folder named in Arabic, with a mark that turns the text after it around.
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("\u0635\u0648\u0631\u202Ejpg"));
    QVERIFY(QDir().mkdir(folder));
    for (int i = 0; i < 16; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        if (i != 4)
            QVERIFY(QFile::copy(QStringLiteral(TAVRIN_TILES_FOLDER "/") + name,
                                folder + QStringLiteral("/") + name));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    QProcess program;
    start(program, folder, environment);

    // The report goes to standard error, then waits in its box for the player.
    QByteArray bytes;
    QTRY_VERIFY_WITH_TIMEOUT((bytes += program.readAllStandardError()).contains("4.jpg\""), 30000);
    // The only line break after the file's name ends the report.
    QTRY_VERIFY_WITH_TIMEOUT((bytes += program.readAllStandardError()).endsWith('\n'), 30000);
    // A Windows console ends its lines with CR LF.
    const QString report =
        QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The path as it can be copied from the terminal, the turning mark written out, and no
    // isolate around the names: they are meant for the box.
    const QString shown =
        QDir::toNativeSeparators(folder).replace(QChar(0x202E), QStringLiteral("<U+202E>"));
    QCOMPARE(report, QStringLiteral("tavrin: Errore di esecuzione: il programma termina.\n\n"
                                    "Impossibile caricare l'immagine \"4.jpg\" dalla cartella "
                                    "\"%1\": il file non esiste.\n")
                         .arg(shown));
    stop(program);
}

void TestProgram::saysWhyWithNoDisplay()
{
#ifdef Q_OS_WIN
    QSKIP("A Windows program always has its desktop.");
#endif
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        bare.remove(QString::fromLatin1(name));
    QProcess program;
    start(program, QStringLiteral(TAVRIN_TILES_FOLDER), bare);

    QVERIFY(program.waitForFinished(-1));
    QVERIFY(program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0);
    // Qt's notes on the way there, of the display it could not reach and the plugin it could not
    // load, are dropped; its fatal message, after the program's name, says why it ends.
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!said.contains(QStringLiteral("qt.qpa")), qPrintable(said));
    QCOMPARE(said.section(u'\n', 0, 0),
             QStringLiteral("tavrin: This application failed to start because no Qt platform "
                            "plugin could be initialized. Reinstalling the application may fix "
                            "this problem."));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"

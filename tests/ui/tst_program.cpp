// The program as a player starts it: in a folder with the pictures it opens and stays open; in
// a folder without them it reports the first missing file and opens no window.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void staysOpenOnItsPictures();
    void reportsAMissingPicture();
};

namespace {

void start(QProcess &program, const QString &folder)
{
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
    QProcess program;
    start(program, QStringLiteral(TAVRIN_TILES_FOLDER));

    QVERIFY(!program.waitForFinished(1500));
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(program.readAllStandardError().indexOf("Impossibile") < 0);
    stop(program);
}

void TestProgram::reportsAMissingPicture()
{
    QTemporaryDir folder;
    for (int i = 0; i < 16; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        if (i != 4)
            QVERIFY(
                QFile::copy(QStringLiteral(TAVRIN_TILES_FOLDER "/") + name, folder.filePath(name)));
    }
    QProcess program;
    start(program, folder.path());

    // The report goes to standard error, then waits in its box for the player.
    QByteArray report;
    QTRY_VERIFY_WITH_TIMEOUT((report += program.readAllStandardError()).contains("4.jpg"), 10000);
    QVERIFY(report.contains(QDir::toNativeSeparators(folder.path()).toUtf8()));
    QVERIFY(!report.contains("5.jpg"));
    stop(program);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"

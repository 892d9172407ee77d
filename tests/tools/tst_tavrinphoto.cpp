// SPDX-License-Identifier: MIT
// tavrin-photo's rule: one photo is played as tavrin-tiles --play plays it, none opens the
// dialog, and more than one is refused in a box before anything is played or written.
#include "photoprogram.h"
#include "playcommand.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "testmain.h"

class TestTavrinPhoto : public QObject
{
    Q_OBJECT

private slots:
    void morePhotosThanOneAreRefused_data();
    void morePhotosThanOneAreRefused();
    void theOnePhotoIsPlayed();
    void noPhotoOpensTheDialog();
};

void TestTavrinPhoto::morePhotosThanOneAreRefused_data()
{
    QTest::addColumn<QStringList>("photos");
    QTest::newRow("two") << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    QTest::newRow("three") << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                          QStringLiteral("c.jpg")};
}

void TestTavrinPhoto::morePhotosThanOneAreRefused()
{
    QFETCH(QStringList, photos);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString sets = QDir(work.path()).filePath(QStringLiteral("sets"));
    MessageAnswerer answerer;

    const int status =
        PhotoProgram::run(photos, PlayCommand(work.filePath(QStringLiteral("tavrin")), sets));

    QCOMPARE(status, 2);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].text, QStringLiteral("Tavrin gioca una foto alla volta."));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    QVERIFY(QDir(work.path()).isEmpty());
}

void TestTavrinPhoto::theOnePhotoIsPlayed()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString sets = QDir(work.path()).filePath(QStringLiteral("sets"));
    MessageAnswerer answerer;

    // A photo that is not there is the play's to refuse, in its own words.
    const int status =
        PhotoProgram::run({work.filePath(QStringLiteral("perduta.jpg"))},
                          PlayCommand(work.filePath(QStringLiteral("tavrin")), sets));

    QCOMPARE(status, 1);
    QCOMPARE(answerer.seen.size(), 1);
    const QString text = answerer.seen[0].text;
    QVERIFY2(text.startsWith(QStringLiteral(
                 "Tavrin non può giocare con la foto \u2068\"perduta.jpg\"\u2069.\n\n")),
             qPrintable(text));
}

void TestTavrinPhoto::noPhotoOpensTheDialog()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString sets = QDir(work.path()).filePath(QStringLiteral("sets"));
    // The dialog is Qt's own, a widget the test can answer, on every platform.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QString title;
    // The dialog is closed as a player who changes their mind closes it.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    answerer.start(50);

    const int status =
        PhotoProgram::run({}, PlayCommand(work.filePath(QStringLiteral("tavrin")), sets));

    QCOMPARE(title, QStringLiteral("Scegli una foto per Tavrin"));
    QCOMPARE(status, 0);
    QVERIFY(QDir(work.path()).isEmpty());
}

TAVRIN_TEST_MAIN(TestTavrinPhoto)
#include "tst_tavrinphoto.moc"

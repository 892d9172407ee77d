// SPDX-License-Identifier: MIT
// The run-time error report: an error at start-up or in an event handler ends the program with
// status 1 after one report in a box captioned with the program's name.
#include "messageanswerer.h"
#include "platform/application.h"
#include "platform/errorreport.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void errorAtStartUp();
    void errorInAnEventHandler();
    void errorInAHandlerUnderAModalBox();
    void boxKeepsTheNamesIsolated();
};

namespace {

Application &application()
{
    return *qobject_cast<Application *>(QCoreApplication::instance());
}

} // namespace

void TestErrorReport::errorAtStartUp()
{
    MessageAnswerer answerer;

    const int status = application().run(
        [] { throw RuntimeError(QStringLiteral("Impossibile caricare \"0.jpg\".")); });

    QCOMPARE(status, 1);
    verifyOneReport(answerer, QStringLiteral("Errore di esecuzione: il programma termina.\n\n"
                                             "Impossibile caricare \"0.jpg\"."));
}

void TestErrorReport::errorInAnEventHandler()
{
    MessageAnswerer answerer;
    QObject context;
    bool ranOn = false;

    const int status = application().run([&] {
        QTimer::singleShot(0, [] {
            Application::runHandler([] { throw RuntimeError(QStringLiteral("Overflow.")); });
        });
        QTimer::singleShot(2000, &context, [&] {
            ranOn = true;
            QCoreApplication::exit(0);
        });
    });

    QCOMPARE(status, 1);
    QVERIFY(!ranOn);
    verifyOneReport(answerer,
                    QStringLiteral("Errore di esecuzione: il programma termina.\n\nOverflow."));
}

void TestErrorReport::errorInAHandlerUnderAModalBox()
{
    // The error comes while a modal dialog's own loop is running: that loop ends as well.
    MessageAnswerer answerer;
    bool dialogEnded = false;
    const int status = application().run([&] {
        QTimer::singleShot(0, [&] {
            QDialog dialog;
            QTimer::singleShot(10, [] {
                Application::runHandler([] { throw RuntimeError(QStringLiteral("Late.")); });
            });
            dialog.exec();
            dialogEnded = true;
        });
    });

    QCOMPARE(status, 1);
    QVERIFY(dialogEnded);
    verifyOneReport(answerer,
                    QStringLiteral("Errore di esecuzione: il programma termina.\n\nLate."));
}

void TestErrorReport::boxKeepsTheNamesIsolated()
{
    // The box lays its text out in both directions, so a name in Arabic stays inside its isolate
    // there; only the terminal's line goes without.
    MessageAnswerer answerer;
    const QString name = Text::quotedName(QStringLiteral("\u0635\u0648\u0631.jpg"));
    ErrorReport::show(RuntimeError(QStringLiteral("Impossibile caricare %1.").arg(name)));

    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(answerer.seen.first().text.contains(
        QStringLiteral("\u2068\"\u0635\u0648\u0631.jpg\"\u2069.")));
}

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"

// SPDX-License-Identifier: MIT
// The captions as the window manager shows them: every box of the program, and its window, is
// wide enough for its caption to read whole in the title bar beside the icon and the buttons.
#include "messageanswerer.h"
#include "platform/errorreport.h"
#include "platform/runtimeerror.h"
#include "windowfixture.h"
#include "xscreen.h"

#include <QHash>
#include <QTest>

#include "testmain.h"

class TestTitleBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boxCaptionsReadWhole_data();
    void boxCaptionsReadWhole();
    void windowCaptionReadsWhole();
};

namespace {

enum class Box { Solved, About, ErrorReport };

// Three shuffle moves that three clicks on b(13), b(14) and b(15) undo.
const QList<double> threeMoves{0.14, 0.13, 0.09};

bool isShownActive(WId window)
{
    return XScreen::activeWindow() == window && XScreen::frameExtents(window).top() > 0;
}

// The caption as this window manager draws it when it has all the room it wants: the pixels in
// which a wide window's title bar with the caption differs from the same title bar without it.
QImage fullCaption(const QString &caption)
{
    static QHash<QString, QImage> drawn;
    if (drawn.contains(caption))
        return drawn.value(caption);
    QWidget wide;
    wide.setWindowTitle(caption);
    wide.resize(700, 60);
    wide.show();
    QImage with;
    XScreen::waitFor([&] {
        if (!isShownActive(wide.winId()))
            return false;
        with = XScreen::titleBar(wide.winId());
        return !with.isNull();
    });
    // A single space, for an empty title would make Qt show the application's name instead.
    wide.setWindowTitle(QStringLiteral(" "));
    QImage without;
    XScreen::waitFor([&] {
        without = XScreen::titleBar(wide.winId());
        return without != with;
    });
    const QImage pixels = XScreen::captionPixels(with, without);
    drawn.insert(caption, pixels);
    return pixels;
}

struct TitleBarSeen
{
    bool captionWhole = false;
    QString name;
    QSize titleBar;
};

TitleBarSeen lookAt(QWidget *window, const QImage &caption)
{
    TitleBarSeen seen;
    QImage bar;
    seen.captionWhole = XScreen::waitFor([&] {
        if (!isShownActive(window->winId()))
            return false;
        bar = XScreen::titleBar(window->winId());
        return XScreen::contains(bar, caption);
    });
    seen.name = XScreen::property(window->winId(), QStringLiteral("_NET_WM_NAME"));
    seen.titleBar = bar.size();
    return seen;
}

} // namespace

void TestTitleBars::initTestCase()
{
    QVERIFY2(XScreen::isManagedDesktop(), "needs an X server with a window manager: on-xserver.sh");
    QVERIFY(!fullCaption(QStringLiteral("tavrin")).isNull());
}

void TestTitleBars::boxCaptionsReadWhole_data()
{
    QTest::addColumn<Box>("box");
    QTest::newRow("the solved message") << Box::Solved;
    QTest::newRow("About") << Box::About;
    QTest::newRow("the run-time error report") << Box::ErrorReport;
}

void TestTitleBars::boxCaptionsReadWhole()
{
    QFETCH(Box, box);
    const QImage caption = fullCaption(QStringLiteral("tavrin"));
    MessageAnswerer answerer;
    TitleBarSeen seen;
    answerer.whileOpen = [&](QMessageBox *open) {
        seen = lookAt(open, caption);
    };

    if (box == Box::ErrorReport) {
        ErrorReport::show(RuntimeError(QStringLiteral("Impossibile caricare \"7.jpg\".")));
    } else {
        WindowFixture fixture(threeMoves);
        if (box == Box::Solved) {
            for (int tile : {13, 14, 15})
                fixture.click(tile);
        } else {
            fixture.choose(QStringLiteral("About"));
        }
    }

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(seen.name, QStringLiteral("\"tavrin\""));
    QVERIFY2(seen.captionWhole, qPrintable(QStringLiteral("a title bar of %1 × %2 pixels does not "
                                                          "show \"tavrin\" whole")
                                               .arg(seen.titleBar.width())
                                               .arg(seen.titleBar.height())));
}

void TestTitleBars::windowCaptionReadsWhole()
{
    const QImage caption = fullCaption(QStringLiteral("Tavrin"));
    WindowFixture fixture;
    const TitleBarSeen seen = lookAt(fixture.window.get(), caption);
    QCOMPARE(seen.name, QStringLiteral("\"Tavrin\""));
    QVERIFY(seen.captionWhole);
}

TAVRIN_TEST_MAIN(TestTitleBars)
#include "tst_titlebars.moc"

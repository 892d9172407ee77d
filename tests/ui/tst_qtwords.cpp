// SPDX-License-Identifier: MIT
// The words that Qt itself puts before the player, in Italian as the rest of the interface is,
// whatever the locale the program starts in: the suite runs this test under several.
#include "windowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <optional>

#include "testmain.h"

class TestQtWords : public QObject
{
    Q_OBJECT

private slots:
    void counterMenu();
};

namespace {

// The texts of the popup menu that the action opens, read while it is open, then closed; none
// when no menu opens.
std::optional<QStringList> menuOpenedBy(const std::function<void()> &open)
{
    QStringList texts;
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        seen = true;
        for (const QAction *action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                texts.append(action->text());
        }
        menu->close();
    });
    poll.start();
    open();
    if (!QTest::qWaitFor([&] { return seen; }, 30000))
        return std::nullopt;
    return texts;
}

} // namespace

void TestQtWords::counterMenu()
{
    WindowFixture fixture;
    QLineEdit *counter = fixture.counter();

    const std::optional<QStringList> texts = menuOpenedBy([&] {
        QTest::mouseClick(fixture.window->windowHandle(), Qt::RightButton, {},
                          counter->mapTo(fixture.window.get(), counter->rect().center()));
    });

    // The counter is read-only: its menu copies and selects, with the keys' names beside.
    QVERIFY2(texts, "no menu opened");
    QCOMPARE(*texts, QStringList({QStringLiteral("&Copia\tCtrl+C"),
                                  QStringLiteral("Seleziona tutto\tCtrl+A")}));
}

TAVRIN_TEST_MAIN(TestQtWords)
#include "tst_qtwords.moc"

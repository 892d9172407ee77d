// SPDX-License-Identifier: MIT
// The real main window, opened on test pictures.
#include "windowfixture.h"

#include "board.h"
#include "platform/tilebutton.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

namespace {

// Qt's test library does not wait for activation on Wayland, where the compositor activates the
// window when it maps it; the window learns it from the compositor as elsewhere. On X, openbox now
// and then leaves a new window's map request unhandled until some other event reaches it, so a
// window still inactive after a while sends it one. A window that is mapped asks for activation,
// as a pager would; one that is not is shown again, since Qt holds an activation request back
// until the window is mapped, and the new map request is the event. Neither asks for anything
// the test does not wait for anyway.
bool becameActive(QWidget *window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 30000);
    for (int request = 0; request < 6; ++request) {
        if (QTest::qWaitForWindowActive(window, 5000))
            return true;
        if (window->windowHandle()->isExposed()) {
            window->activateWindow();
        } else {
            window->hide();
            window->show();
        }
    }
    return false;
}

} // namespace

WindowFixture::WindowFixture(QList<double> shuffle, double then)
    : random(std::move(shuffle), then)
{
    window = std::make_unique<Tavrin>(random);
    window->show();
    if (!becameActive(window.get()))
        qFatal("the window did not become active in 30 s (exposed: %s)",
               window->windowHandle()->isExposed() ? "yes" : "no");
}

TileButton *WindowFixture::b(int index) const
{
    return window->findChild<TileButton *>(QStringLiteral("b(%1)").arg(index));
}

QLineEdit *WindowFixture::counter() const
{
    return window->findChild<QLineEdit *>(QStringLiteral("TotMosse"));
}

QAction *WindowFixture::action(const QString &name) const
{
    return window->findChild<QAction *>(name);
}

QString WindowFixture::board() const
{
    QStringList labels;
    for (int i = 0; i < Game::cellCount; ++i)
        labels.append(b(i)->tag());
    return Board::format(labels);
}

void WindowFixture::click(QWidget *widget) const
{
    // The handle expects window coordinates, so the widget must lie inside this window.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window.get(), widget->rect().center()));
}

void WindowFixture::choose(const QString &command) const
{
    QMenuBar *bar = window->menuBar();
    // An action is not a widget; the bar knows its rectangle only if the action sits directly in
    // it.
    const QPoint centre = bar->actionGeometry(action(command)).center();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, bar->mapTo(window.get(), centre));
}

void WindowFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

void WindowFixture::click(int tile) const
{
    click(static_cast<QWidget *>(b(tile)));
}

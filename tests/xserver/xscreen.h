// SPDX-License-Identifier: MIT
// What the X server shows the player, read from the server itself: window properties as the
// window manager keeps them (through xprop and xwininfo) and the pixels on the screen (through
// ImageMagick's import); and the pointer and keys a player uses (through xdotool). Nothing here
// asks a widget about itself.
#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace XScreen {

// True on an X server with a window manager running: what these tests need.
bool isManagedDesktop();

// The text of a window's property as xprop prints it after "=", or empty when it is not set.
QString property(WId window, const QString &name);
// The window's client area on the screen.
QRect geometry(WId window);
// The border the window manager's frame adds around the window (_NET_FRAME_EXTENTS), or none.
QMargins frameExtents(WId window);
// The window the window manager has activated (_NET_ACTIVE_WINDOW).
WId activeWindow();
// The windows the window manager manages for the process (_NET_CLIENT_LIST, _NET_WM_PID).
QList<WId> windowsOf(qint64 process);

// Where a part of a widget stands on the screen, from its window's place as the X server has it.
QRect onScreen(const QWidget *widget, const QRect &part);
inline QRect onScreen(const QWidget *widget)
{
    return onScreen(widget, widget->rect());
}

// The pixels of an area of the screen.
QImage grab(const QRect &area);
// The frame's title bar above the window, across the frame's whole width.
QImage titleBar(WId window);

// The window's own title bar drawn with and without its caption differ in exactly the caption's
// pixels: this is that part of the first, cut to their bounding box; null when they do not differ.
QImage captionPixels(const QImage &withCaption, const QImage &withoutCaption);
// Where the part first occurs in the picture, each pixel within a small tolerance.
std::optional<QPoint> find(const QImage &picture, const QImage &part);
// True when the part occurs in the picture at some place, each pixel within a small tolerance.
bool contains(const QImage &picture, const QImage &part);

// Runs xdotool with the arguments given: the X server's own pointer and keyboard, as a player's.
// A run that ends in an error ends the test, since it may leave a key held on the server.
void xdotool(const QStringList &arguments);

// Polls until the condition holds or the time is up; true when it held. The time is a guard
// against a hang, long enough that a loaded machine never runs out of it.
bool waitFor(const std::function<bool()> &condition, int milliseconds = 30000);

} // namespace XScreen

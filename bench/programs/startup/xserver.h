// SPDX-License-Identifier: MIT
// The start-up benchmark's X server: a private Xvfb, and the one connection that watches it for
// top-level windows being mapped and for what is drawn in a window.
#pragma once

#include "processes.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

extern xcb_connection_t *x;
extern xcb_window_t root;
// The event the DAMAGE extension reports a drawing with.
extern uint8_t damageEvent;

// Starts a private Xvfb on a display no one uses and returns the display's name.
std::string startServer();
// Connects to the display, watching its root window for windows being mapped.
void connect(const std::string &display);

struct Rectangle
{
    int left, top, width, height;
    bool contains(int px, int py) const
    {
        return px >= left && px < left + width && py >= top && py < top + height;
    }
};

// What one wait on the server saw.
struct Seen
{
    xcb_window_t mapped = 0;        // a top-level window of a usable size was mapped
    std::optional<Rectangle> drawn; // something was drawn in the watched window
    bool timedOut = false;
};

Seen waitForEvent(Clock::time_point deadline);
void dropPendingEvents();
// The next top-level window of a usable size to be mapped; 0 if none is by the deadline.
xcb_window_t waitForMainWindow(Clock::time_point deadline);

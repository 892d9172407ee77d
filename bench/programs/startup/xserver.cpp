// SPDX-License-Identifier: MIT
// The start-up benchmark's X server.
#include "xserver.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

// Starts Xvfb as a child process, learns its display number through a pipe, and keeps one XCB
// connection in globals that the other functions share. The name startServer returns is in the
// form connect takes, and connect must have set x and damageEvent before anything waits for
// events. waitForEvent condenses raw X events into one Seen per call, and waitForMainWindow
// repeats it until a window is mapped or the deadline passes.
extern char **environ;

xcb_connection_t *x = nullptr;
xcb_window_t root = 0;
uint8_t damageEvent = 0;

// Not scripts/xserver.sh: bench_startup also runs on its own, and ends its server on any way out.
std::string startServer()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        die("no pipe");
    const std::string fd = std::to_string(pipeFds[1]);
    std::vector<std::string> words{"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                   "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char *> argv = nullTerminated(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t server = 0;
    const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        die("cannot start Xvfb");
    // Registered before the blocking read below, so that die() ends the server if no number
    // arrives.
    setServer(server);
    // With this copy of the write end left open, the read below would never reach end of file if
    // Xvfb exited without answering.
    close(pipeFds[1]);
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
        die("Xvfb gave no display");
    return ":" + number;
}

// One connection watches the whole run, so the server never sees its last client go. It sees
// every top-level window mapped, and can watch what is drawn in one window and press the mouse.
void connect(const std::string &display)
{
    // Xvfb names its display a moment before it takes connections.
    for (int attempt = 0; attempt < 100; ++attempt) {
        x = xcb_connect(display.c_str(), nullptr);
        if (!xcb_connection_has_error(x))
            break;
        // xcb_connect returns an object even when it fails, and that must be released too. 100
        // attempts 50 ms apart allow about 5 s.
        xcb_disconnect(x);
        x = nullptr;
        std::this_thread::sleep_for(50ms);
    }
    if (!x)
        die("cannot reach the X server " + display);
    root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(x, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present)
        die("the X server lacks the DAMAGE or XTEST extension");
    // Extension event codes are assigned by the server, so the number is known only at run time.
    damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    xcb_flush(x);
}

Seen waitForEvent(Clock::time_point deadline)
{
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            Seen seen;
            // The top bit marks events sent by another client; clearing it leaves the plain event
            // code.
            const uint8_t type = event->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                // Menus and tooltips usually set override_redirect, and don't count as a program's
                // window.
                if (!map->override_redirect) {
                    xcb_get_geometry_reply_t *geometry =
                        xcb_get_geometry_reply(x, xcb_get_geometry(x, map->window), nullptr);
                    // The reply is null if the window has already gone; such a mapping is passed
                    // over.
                    if (geometry && geometry->width >= 100 && geometry->height >= 100)
                        seen.mapped = map->window;
                    std::free(geometry);
                }
            } else if (type == damageEvent) {
                const xcb_rectangle_t area =
                    reinterpret_cast<xcb_damage_notify_event_t *>(event)->area;
                seen.drawn = Rectangle{area.x, area.y, area.width, area.height};
            }
            std::free(event);
            if (seen.mapped || seen.drawn)
                return seen;
        }
        // Checked once the queue is empty, because polling returns null both for no event and for
        // a broken connection.
        if (xcb_connection_has_error(x))
            die("lost the X server");
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return Seen{0, std::nullopt, true};
        pollfd waiting{xcb_get_file_descriptor(x), POLLIN, 0};
        // The cast above truncates, so 7.6 ms left becomes 7 and waits 8 rather than waking early.
        poll(&waiting, 1, int(std::min<long>(left.count() + 1, 50)));
    }
}

void dropPendingEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(x))
        std::free(event);
}

xcb_window_t waitForMainWindow(Clock::time_point deadline)
{
    while (true) {
        // Drawings reported meanwhile are consumed and lost to later calls.
        const Seen seen = waitForEvent(deadline);
        if (seen.timedOut)
            return 0;
        if (seen.mapped)
            return seen.mapped;
    }
}

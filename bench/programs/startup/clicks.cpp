// SPDX-License-Identifier: MIT
// A click's latency.
#include "clicks.h"

#include "processes.h"
#include "xserver.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <array>
#include <cstdlib>
#include <optional>

namespace {

// Where Tavrin's tiles are, in its client area: the layout is fixed, below the menu bar.
constexpr int tileLeft = 40, tileTop = 32, tilePitch = 40, tileSide = 41, clientHeight = 262;

struct Board
{
    xcb_window_t window;
    int rootLeft, rootTop, menuHeight;

    int centreX(int cell) const { return tileLeft + tilePitch * (cell % 4) + tileSide / 2; }
    int centreY(int cell) const
    {
        return menuHeight + tileTop + tilePitch * (cell / 4) + tileSide / 2;
    }
};

// A small square of the picture at a cell's centre, as the X server shows it.
std::vector<uint8_t> pictureAt(const Board &board, int cell)
{
    constexpr int side = 9;
    xcb_get_image_reply_t *image =
        xcb_get_image_reply(x,
                            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, board.window,
                                          int16_t(board.centreX(cell) - side / 2),
                                          int16_t(board.centreY(cell) - side / 2), side, side, ~0u),
                            nullptr);
    if (!image)
        die("cannot read the window's pixels");
    const uint8_t *data = xcb_get_image_data(image);
    std::vector<uint8_t> pixels(data, data + xcb_get_image_data_length(image));
    std::free(image);
    return pixels;
}

// Waits until nothing has been drawn for a while, so that the next click starts from rest.
void settle()
{
    const Clock::time_point deadline = Clock::now() + 2s;
    while (Clock::now() < deadline && !waitForEvent(Clock::now() + 150ms).timedOut) {
    }
}

void pointAt(const Board &board, int cell)
{
    xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        int16_t(board.rootLeft + board.centreX(cell)),
                        int16_t(board.rootTop + board.centreY(cell)), 0);
    xcb_flush(x);
    settle();
}

void click()
{
    xcb_test_fake_input(x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(x);
}

bool besides(int a, int b)
{
    return (a / 4 == b / 4 && std::abs(a - b) == 1) || std::abs(a - b) == 4;
}

// The time from a click on the tile in cell from to the tile being drawn in cell to, the gap;
// nothing if it never is.
std::optional<double> timeMove(const Board &board, int from, int to)
{
    pointAt(board, from);
    const std::vector<uint8_t> tile = pictureAt(board, from);
    const Clock::time_point start = Clock::now();
    click();
    while (true) {
        const Seen seen = waitForEvent(start + 2s);
        if (seen.timedOut || seen.mapped)
            return std::nullopt;
        if (seen.drawn && seen.drawn->contains(board.centreX(to), board.centreY(to)) &&
            pictureAt(board, to) == tile) {
            const double milliseconds = since(start);
            settle();
            return milliseconds;
        }
    }
}

} // namespace

std::vector<double> measureClicks(const Subject &tavrin, const std::string &display, int clicks)
{
    dropPendingEvents();
    const pid_t pid = spawn({tavrin.command}, tavrin.folder, display);
    const xcb_window_t window = waitForMainWindow(Clock::now() + 30s);
    if (!window)
        die(tavrin.name + " showed no window within 30 seconds");
    waitUntilIdle(pid, Clock::now() + 30s);

    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
    if (!geometry || !place)
        die("cannot find tavrin's window");
    const Board board{window, place->dst_x, place->dst_y, geometry->height - clientHeight};
    std::free(geometry);
    std::free(place);

    const uint32_t damage = xcb_generate_id(x);
    xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(x);
    settle();

    // A tile has moved when its picture and the gap's have changed places.
    int from = -1, to = -1;
    for (int cell = 0; cell < 16 && from < 0; ++cell) {
        std::array<std::vector<uint8_t>, 16> before;
        for (int i = 0; i < 16; ++i)
            before[i] = pictureAt(board, i);
        pointAt(board, cell);
        click();
        settle();
        for (int other = 0; other < 16; ++other) {
            if (besides(cell, other) && before[cell] != before[other] &&
                pictureAt(board, other) == before[cell] &&
                pictureAt(board, cell) == before[other]) {
                from = other;
                to = cell;
            }
        }
    }
    std::vector<double> milliseconds;
    for (int i = 0; from >= 0 && i < clicks; ++i) {
        const std::optional<double> move = timeMove(board, from, to);
        if (!move)
            break;
        milliseconds.push_back(*move);
        std::swap(from, to);
    }
    xcb_damage_destroy(x, damage);
    end(pid);
    return milliseconds;
}

// The start-up benchmark. On one private X server it runs Tavrin, the toolkit's floor and, when
// given one, a peer (another build of Tavrin, to compare a change) and prints, for each: the time
// from exec to its main window being mapped, its memory (resident, proportional and private) half a
// second later, the instructions it executes from exec to its first paint, its wake-ups while idle,
// and for Tavrin a click's latency to the tile moving on screen. It prints figures and judges
// nothing. Run it through bench/startup.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Memory
{
    double resident = 0, proportional = 0, unique = 0; // MB
};

struct Subject
{
    Subject(std::string name, std::string command, std::string folder)
        : name(std::move(name))
        , command(std::move(command))
        , folder(std::move(folder))
    {}

    std::string name;
    std::string command;
    std::string folder;
    std::vector<double> milliseconds;
    std::vector<Memory> memory;
    std::vector<double> instructionsToPaint;
    std::vector<double> instructionsToIdle;
    long wakeUps = -1;
};

// What must be ended on every way out: the private X server and a subject still running.
pid_t server = 0;
std::vector<pid_t> running;
std::string scratchFolder;

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    for (pid_t pid : running)
        kill(pid, SIGKILL);
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    if (!scratchFolder.empty())
        std::filesystem::remove_all(scratchFolder);
    std::exit(1);
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- Processes ----------------------------------------------------------------------------

// The subjects' environment: this one's, on the private display, with a private runtime folder
// and a session bus address that fails at once. Without a bus Qt would fork a bus launcher from
// a thread of its own at every start, which costs time the window does not wait for and differs
// from one machine to the next.
std::vector<std::string> subjectEnvironment(const std::string &display)
{
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "XDG_RUNTIME_DIR" && name != "DBUS_SESSION_BUS_ADDRESS" &&
            name != "QT_QPA_PLATFORM" && name != "WAYLAND_DISPLAY")
            environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + display);
    environment.push_back("XDG_RUNTIME_DIR=" + scratchFolder);
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + scratchFolder + "/no-bus");
    return environment;
}

pid_t spawn(std::vector<std::string> words, const std::string &folder, const std::string &display)
{
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = subjectEnvironment(display);
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        die("cannot run " + words[0]);
    running.push_back(pid);
    return pid;
}

void end(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    running.erase(std::remove(running.begin(), running.end(), pid), running.end());
}

// Fields of /proc/PID/smaps_rollup, in kB.
Memory memoryOf(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    std::string name;
    // The first line names the address range the figures cover.
    rollup.ignore(256, '\n');
    double kilobytes;
    while (rollup >> name >> kilobytes) {
        if (name == "Rss:")
            memory.resident += kilobytes / 1024;
        else if (name == "Pss:")
            memory.proportional += kilobytes / 1024;
        else if (name == "Private_Clean:" || name == "Private_Dirty:")
            memory.unique += kilobytes / 1024;
        rollup.ignore(256, '\n');
    }
    return memory;
}

// User and system time of the whole process, in clock ticks.
long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::atol(field.c_str());
    }
    return ticks;
}

// Every time one of the process's threads was put on a processor, summed over its threads.
long switchesOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long switches = 0;
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                switches += std::atol(line.c_str() + line.find(':') + 1);
        }
    }
    return switches;
}

// Waits until the process has used no processor time for a second.
void waitUntilIdle(pid_t pid, Clock::time_point deadline)
{
    long before = cpuTicks(pid);
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(1s);
        const long now = cpuTicks(pid);
        if (now == before)
            return;
        before = now;
    }
    die("a subject never went idle");
}

// ---- The X server -------------------------------------------------------------------------

xcb_connection_t *x = nullptr;
xcb_window_t root = 0;
uint8_t damageEvent = 0;

// Starts a private Xvfb on a display no one uses and returns the display's name.
std::string startServer()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        die("no pipe");
    const std::string fd = std::to_string(pipeFds[1]);
    std::vector<std::string> words{"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                   "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        die("cannot start Xvfb");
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
    damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    xcb_flush(x);
}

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

Seen waitForEvent(Clock::time_point deadline)
{
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            Seen seen;
            const uint8_t type = event->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    xcb_get_geometry_reply_t *geometry =
                        xcb_get_geometry_reply(x, xcb_get_geometry(x, map->window), nullptr);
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
        if (xcb_connection_has_error(x))
            die("lost the X server");
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return Seen{0, std::nullopt, true};
        pollfd waiting{xcb_get_file_descriptor(x), POLLIN, 0};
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
        const Seen seen = waitForEvent(deadline);
        if (seen.timedOut)
            return 0;
        if (seen.mapped)
            return seen.mapped;
    }
}

// Starts a subject and waits for its window.
pid_t openWindow(const Subject &subject, const std::string &display)
{
    dropPendingEvents();
    const pid_t pid = spawn({subject.command}, subject.folder, display);
    if (!waitForMainWindow(Clock::now() + 30s))
        die(subject.name + " showed no window within 30 seconds");
    return pid;
}

// ---- Start-up time and memory ---------------------------------------------------------------

void measureStart(Subject &subject, const std::string &display)
{
    dropPendingEvents();
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({subject.command}, subject.folder, display);
    if (!waitForMainWindow(start + 30s))
        die(subject.name + " showed no window within 30 seconds");
    subject.milliseconds.push_back(since(start));
    std::this_thread::sleep_for(500ms);
    subject.memory.push_back(memoryOf(pid));
    end(pid);
}

// ---- Instructions to the first paint --------------------------------------------------------

double instructionsIn(const std::filesystem::path &dump)
{
    std::ifstream file(dump);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("totals:", 0) == 0)
            return std::strtod(line.c_str() + 7, nullptr);
    }
    die("no totals in " + dump.string());
}

// Runs the subject under callgrind, which writes its counts each time a frame has been handed to
// the window system: the first of those dumps holds every instruction from exec to the first
// paint. Once the subject has gone idle it is ended, and all its dumps together hold everything
// it did to get there.
void measureInstructions(Subject &subject, const std::string &display)
{
    const std::string dumps = scratchFolder + "/callgrind";
    std::filesystem::create_directory(dumps);
    dropPendingEvents();
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({"valgrind", "--tool=callgrind", "--dump-after=QBackingStore::flush*",
                             "--callgrind-out-file=" + dumps + "/out.%p",
                             "--log-file=" + dumps + "/log.%p", subject.command},
                            subject.folder, display);
    if (!waitForMainWindow(start + 300s))
        die(subject.name + " showed no window under callgrind within 300 seconds");
    const std::filesystem::path firstPaint = dumps + "/out." + std::to_string(pid) + ".1";
    while (!std::filesystem::exists(firstPaint)) {
        if (Clock::now() > start + 300s)
            die(subject.name + " never painted under callgrind");
        std::this_thread::sleep_for(100ms);
    }
    waitUntilIdle(pid, start + 300s);
    end(pid);

    double total = 0;
    const std::string last = "out." + std::to_string(pid);
    for (const auto &entry : std::filesystem::directory_iterator(dumps)) {
        const std::string name = entry.path().filename().string();
        if (name == last || name.rfind(last + ".", 0) == 0)
            total += instructionsIn(entry.path());
    }
    subject.instructionsToPaint.push_back(instructionsIn(firstPaint) / 1e6);
    subject.instructionsToIdle.push_back(total / 1e6);
    std::filesystem::remove_all(dumps);
}

// ---- Idle ---------------------------------------------------------------------------------

// Starts every subject, lets them settle, then counts their wake-ups together over the period.
void measureIdle(std::vector<Subject> &subjects, const std::string &display,
                 std::chrono::seconds period)
{
    std::vector<pid_t> pids;
    for (const Subject &subject : subjects)
        pids.push_back(openWindow(subject, display));
    std::this_thread::sleep_for(2s);
    std::vector<long> before;
    for (pid_t pid : pids)
        before.push_back(switchesOf(pid));
    std::this_thread::sleep_for(period);
    for (size_t i = 0; i < subjects.size(); ++i) {
        subjects[i].wakeUps = switchesOf(pids[i]) - before[i];
        end(pids[i]);
    }
}

// ---- A click on a tile --------------------------------------------------------------------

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

// Clicks Tavrin's tiles until one moves, then moves it back and forth, timing every move.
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

// ---- Figures ------------------------------------------------------------------------------

struct Spread
{
    double min, median, max;
};

Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

template <typename Field>
double medianOf(const std::vector<Memory> &memory, Field field)
{
    std::vector<double> values;
    for (const Memory &sample : memory)
        values.push_back(sample.*field);
    return spreadOf(values).median;
}

void printSpread(const char *name, const Spread &spread, const char *unit)
{
    std::printf("  %-8s %9.2f %9.2f %9.2f  %s\n", name, spread.min, spread.median, spread.max,
                unit);
}

int number(const char *text)
{
    return std::max(1, std::atoi(text));
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 31;
    int instructionRuns = 3;
    int clicks = 21;
    int idleSeconds = 20;
    std::string display;
    std::string peer;
    std::string peerFolder = "/";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--runs" && valued)
            runs = number(argv[++i]);
        else if (argument == "--instruction-runs" && valued)
            instructionRuns = number(argv[++i]);
        else if (argument == "--clicks" && valued)
            clicks = number(argv[++i]);
        else if (argument == "--idle-seconds" && valued)
            idleSeconds = number(argv[++i]);
        else if (argument == "--display" && valued)
            display = argv[++i];
        else if (argument == "--peer" && valued)
            peer = argv[++i];
        else if (argument == "--peer-folder" && valued)
            peerFolder = argv[++i];
        else
            die("usage: bench_startup [--runs N] [--instruction-runs N] [--clicks N] "
                "[--idle-seconds N] [--display :D] [--peer COMMAND] [--peer-folder FOLDER]");
    }

    char folderTemplate[] = "/tmp/bench_startup.XXXXXX";
    if (!mkdtemp(folderTemplate))
        die("cannot make a scratch folder");
    scratchFolder = folderTemplate;
    if (display.empty())
        display = startServer();
    connect(display);

    std::vector<Subject> subjects{{"tavrin", TAVRIN_COMMAND, TAVRIN_TILES_FOLDER},
                                  {"floor", FLOOR_COMMAND, "/"}};
    if (!peer.empty())
        subjects.push_back({"peer", peer, peerFolder});
    Subject &tavrin = subjects[0];
    Subject &floor = subjects[1];

    // A second, idle instance of every subject runs beside the measured ones, so that the pages
    // of their libraries count as shared whatever else the machine runs: without it USS would
    // take in every library page that no other process happens to map at that moment.
    std::vector<pid_t> companions;
    for (const Subject &subject : subjects)
        companions.push_back(openWindow(subject, display));
    for (int run = 0; run < runs; ++run) {
        // Interleaved, and in a turning order, so that no subject always comes first.
        for (size_t k = 0; k < subjects.size(); ++k)
            measureStart(subjects[(k + size_t(run)) % subjects.size()], display);
    }
    for (pid_t pid : companions)
        end(pid);
    for (int run = 0; run < instructionRuns; ++run) {
        measureInstructions(run % 2 ? floor : tavrin, display);
        measureInstructions(run % 2 ? tavrin : floor, display);
    }
    measureIdle(subjects, display, std::chrono::seconds(idleSeconds));
    const std::vector<double> clickTimes = measureClicks(tavrin, display, clicks);

    xcb_disconnect(x);
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    std::filesystem::remove_all(scratchFolder);

    std::printf("On X display %s; %d runs of each subject, interleaved.\n", display.c_str(), runs);
    std::printf("\nexec to main window mapped       min    median       max\n");
    for (const Subject &subject : subjects)
        printSpread(subject.name.c_str(), spreadOf(subject.milliseconds), "ms");

    std::printf("\nmemory 0.5 s later, medians     RSS       PSS       USS\n");
    for (const Subject &subject : subjects) {
        std::printf("  %-8s %9.2f %9.2f %9.2f  MB\n", subject.name.c_str(),
                    medianOf(subject.memory, &Memory::resident),
                    medianOf(subject.memory, &Memory::proportional),
                    medianOf(subject.memory, &Memory::unique));
    }

    std::printf("\ninstructions from exec to the first paint (callgrind, %d runs each)\n",
                instructionRuns);
    std::printf("                              min    median       max\n");
    for (const Subject *subject : {&tavrin, &floor})
        printSpread(subject->name.c_str(), spreadOf(subject->instructionsToPaint), "M");
    std::printf("  and on until idle, medians: tavrin %.2f M, floor %.2f M\n",
                spreadOf(tavrin.instructionsToIdle).median,
                spreadOf(floor.instructionsToIdle).median);

    std::printf("\nwake-ups in %d s of idle:  tavrin %ld, floor %ld", idleSeconds, tavrin.wakeUps,
                floor.wakeUps);
    if (subjects.size() > 2)
        std::printf(", peer %ld", subjects[2].wakeUps);
    std::printf("\n");
    const Spread click = spreadOf(clickTimes);
    if (clickTimes.empty())
        std::printf("click on a tile beside the gap: no tile moved\n");
    else
        std::printf("click on a tile beside the gap to the tile drawn in the gap, %zu clicks:\n"
                    "  min %.2f, median %.2f, max %.2f ms\n",
                    clickTimes.size(), click.min, click.median, click.max);

    const auto ratio = [](const std::vector<double> &a, const std::vector<double> &b) {
        return spreadOf(a).median / spreadOf(b).median;
    };
    const auto memoryRatio = [&](double Memory::*field) {
        return medianOf(tavrin.memory, field) / medianOf(floor.memory, field);
    };
    std::printf("\nratios of the medians (goal in brackets)\n");
    std::printf("  instructions to first paint, tavrin / floor  %.3f  (at most 1.05)\n",
                ratio(tavrin.instructionsToPaint, floor.instructionsToPaint));
    std::printf("  start-up, tavrin / floor                     %.3f  (at most 1.03)\n",
                ratio(tavrin.milliseconds, floor.milliseconds));
    if (subjects.size() > 2)
        std::printf("  start-up, tavrin / peer                      %.3f\n",
                    ratio(tavrin.milliseconds, subjects[2].milliseconds));
    std::printf("  USS, tavrin / floor                          %.3f  (at most 1.05)\n",
                memoryRatio(&Memory::unique));
    std::printf("  PSS, tavrin / floor                          %.3f\n",
                memoryRatio(&Memory::proportional));
    std::printf("  RSS, tavrin / floor                          %.3f\n",
                memoryRatio(&Memory::resident));
    std::printf("goals that are not ratios: 0 wake-ups in %d s of idle; a click's tile drawn in "
                "at most 3 ms\n",
                idleSeconds);
    std::printf("tavrin adds %.2f M instructions, %.1f ms and %.2f MB of USS to the floor\n",
                spreadOf(tavrin.instructionsToPaint).median -
                    spreadOf(floor.instructionsToPaint).median,
                spreadOf(tavrin.milliseconds).median - spreadOf(floor.milliseconds).median,
                medianOf(tavrin.memory, &Memory::unique) - medianOf(floor.memory, &Memory::unique));
    return 0;
}

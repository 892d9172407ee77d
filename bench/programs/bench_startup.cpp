// The start-up benchmark: the time from exec to a subject's main window being mapped, and its
// resident memory half a second later, for Tavrin, the toolkit's floor and a peer game, run in
// turn on one X server. It prints figures and judges nothing. Run it through bench/startup.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Subject
{
    std::string name;
    std::string command;
    std::string folder;
    std::vector<double> milliseconds;
    std::vector<double> megabytes;
};

struct Sample
{
    double milliseconds;
    double megabytes;
};

// The private X server, ended on every way out.
pid_t server = 0;

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    std::exit(1);
}

// Starts a private X server and returns its display name.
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
    if (posix_spawnp(&server, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
        die("cannot start Xvfb");
    close(pipeFds[1]);
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
        die("Xvfb gave no display");
    // Xvfb names its display a moment before it takes connections.
    const std::string display = ":" + number;
    for (int attempt = 0; attempt < 100; ++attempt) {
        xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
        const bool reached = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (reached)
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    die("cannot reach the X server " + display);
}

double residentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0.0;
}

// Waits for the first ordinary top-level window of a usable size to be mapped.
bool waitForMainWindow(xcb_connection_t *connection, Clock::time_point deadline)
{
    const int fd = xcb_get_file_descriptor(connection);
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            bool found = false;
            if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) {
                    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
                        connection, xcb_get_geometry(connection, map->window), nullptr);
                    found = geometry && geometry->width >= 100 && geometry->height >= 100;
                    std::free(geometry);
                }
            }
            std::free(event);
            if (found)
                return true;
        }
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, 50);
    }
    return false;
}

// One connection watches the whole run, so the server never sees its last client go.
xcb_connection_t *watch(const std::string &display)
{
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection))
        die("cannot reach the X server " + display);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return connection;
}

void dropPendingEvents(xcb_connection_t *connection)
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);
}

std::optional<Sample> measure(const Subject &subject, const std::string &display,
                              xcb_connection_t *connection)
{
    dropPendingEvents(connection);

    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0)
            environment.emplace_back(*variable);
    }
    environment.push_back("DISPLAY=" + display);
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string command = subject.command;
    char *argv[] = {command.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, subject.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    pid_t pid;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, command.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        die("cannot run " + subject.command);

    std::optional<Sample> sample;
    if (waitForMainWindow(connection, start + std::chrono::seconds(30))) {
        const double milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sample = Sample{milliseconds, residentMegabytes(pid)};
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return sample;
}

struct Spread
{
    double min, median, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    std::string display;
    std::string peer = "/usr/games/sgt-fifteen";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--display" && i + 1 < argc)
            display = argv[++i];
        else if (argument == "--peer" && i + 1 < argc)
            peer = argv[++i];
        else
            die("usage: bench_startup [--runs N] [--display :D] [--peer COMMAND]");
    }

    if (display.empty())
        display = startServer();
    xcb_connection_t *connection = watch(display);

    std::vector<Subject> subjects{{"tavrin", TAVRIN_COMMAND, TAVRIN_TILES_FOLDER, {}, {}},
                                  {"floor", FLOOR_COMMAND, "/", {}, {}},
                                  {"peer", peer, "/", {}, {}}};
    for (int run = 0; run < runs; ++run) {
        // Interleaved, and in a turning order, so that no subject always comes first.
        for (size_t k = 0; k < subjects.size(); ++k) {
            Subject &subject = subjects[(k + size_t(run)) % subjects.size()];
            const std::optional<Sample> sample = measure(subject, display, connection);
            if (!sample)
                die(subject.name + " showed no window within 30 seconds");
            subject.milliseconds.push_back(sample->milliseconds);
            subject.megabytes.push_back(sample->megabytes);
        }
    }
    xcb_disconnect(connection);
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }

    std::printf("%d runs of each, interleaved, on X display %s\n\n", runs, display.c_str());
    std::printf("%-8s %28s   %28s\n", "", "exec to window mapped (ms)",
                "resident 0.5 s later (MB)");
    std::printf("%-8s %9s %9s %9s   %9s %9s %9s\n", "subject", "min", "median", "max", "min",
                "median", "max");
    for (const Subject &subject : subjects) {
        const Spread time = spreadOf(subject.milliseconds);
        const Spread memory = spreadOf(subject.megabytes);
        std::printf("%-8s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f\n", subject.name.c_str(), time.min,
                    time.median, time.max, memory.min, memory.median, memory.max);
    }
    const double tavrinTime = spreadOf(subjects[0].milliseconds).median;
    const double floorTime = spreadOf(subjects[1].milliseconds).median;
    const double peerTime = spreadOf(subjects[2].milliseconds).median;
    const double tavrinMemory = spreadOf(subjects[0].megabytes).median;
    const double floorMemory = spreadOf(subjects[1].megabytes).median;
    std::printf("\nratios of the medians (goal in brackets)\n");
    std::printf("  start-up, tavrin / floor   %.3f  (at most 1.05)\n", tavrinTime / floorTime);
    std::printf("  start-up, tavrin / peer    %.3f  (at most 0.65)\n", tavrinTime / peerTime);
    std::printf("  memory,   tavrin / floor   %.3f  (at most 1.05)\n", tavrinMemory / floorMemory);
    std::printf("  tavrin adds %.1f ms and %.2f MB to the floor\n", tavrinTime - floorTime,
                tavrinMemory - floorMemory);
    return 0;
}

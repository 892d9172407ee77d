// SPDX-License-Identifier: MIT
// The start-up benchmark's processes.
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace {

// What must be ended on every way out: the private X server and a subject still running.
pid_t server = 0;
std::vector<pid_t> running;
std::string scratch;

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
    environment.push_back("XDG_RUNTIME_DIR=" + scratch);
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + scratch + "/no-bus");
    return environment;
}

} // namespace

std::vector<char *> nullTerminated(std::vector<std::string> &words)
{
    std::vector<char *> list;
    for (std::string &word : words)
        list.push_back(word.data());
    list.push_back(nullptr);
    return list;
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void setScratchFolder(const std::string &folder)
{
    scratch = folder;
}

const std::string &scratchFolder()
{
    return scratch;
}

void setServer(pid_t pid)
{
    server = pid;
}

void endServer()
{
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = 0;
    }
}

void die(const std::string &message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    for (pid_t pid : running)
        kill(pid, SIGKILL);
    endServer();
    if (!scratch.empty())
        std::filesystem::remove_all(scratch);
    std::exit(1);
}

pid_t spawn(std::vector<std::string> words, const std::string &folder, const std::string &display)
{
    std::vector<char *> argv = nullTerminated(words);
    std::vector<std::string> environment = subjectEnvironment(display);
    std::vector<char *> envp = nullTerminated(environment);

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

// User and system time of the whole process, in clock ticks.
static long cpuTicks(pid_t pid)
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
Switches switchesOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    Switches switches;
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        long count = 0;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                count += std::atol(line.c_str() + line.find(':') + 1);
        }
        switches[std::atoi(task.path().filename().c_str())] = count;
    }
    return switches;
}

long wakeUpsBetween(const Switches &before, const Switches &after)
{
    long wakeUps = 0;
    for (const auto &[thread, count] : after) {
        const auto earlier = before.find(thread);
        wakeUps += count - (earlier == before.end() ? 0 : earlier->second);
    }
    for (const auto &[thread, count] : before) {
        if (!after.contains(thread))
            ++wakeUps;
    }
    return wakeUps;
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

// SPDX-License-Identifier: MIT
// The start-up benchmark. On one private X server it runs Tavrin, the toolkit's floor, the floor
// with the least reading of the game's pictures (floor+jpg) and, when given one, a peer (another
// build of Tavrin, to compare a change) and prints, for each: the time
// from exec to its main window being mapped, its memory (resident, proportional, private and its
// peak so far) half a second later, the instructions it executes from exec to its first paint, its
// wake-ups while idle, and for Tavrin a click's latency to the tile moving on screen. It prints
// figures and judges nothing. Run it through bench/startup.
#include "callgrind.h"
#include "clicks.h"
#include "processes.h"
#include "procmemory.h"
#include "statistics.h"
#include "subject.h"
#include "xserver.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts a subject and waits for its window.
pid_t openWindow(const Subject &subject, const std::string &display)
{
    dropPendingEvents();
    const pid_t pid = spawn({subject.command}, subject.folder, display);
    if (!waitForMainWindow(Clock::now() + 30s))
        die(subject.name + " showed no window within 30 seconds");
    return pid;
}

// One start: the time to the window, and the memory half a second later.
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

// Starts every subject, lets them settle, then counts their wake-ups together over the period.
void measureIdle(std::vector<Subject> &subjects, const std::string &display,
                 std::chrono::seconds period)
{
    std::vector<pid_t> pids;
    for (const Subject &subject : subjects)
        pids.push_back(openWindow(subject, display));
    std::this_thread::sleep_for(2s);
    std::vector<Switches> before;
    for (pid_t pid : pids)
        before.push_back(switchesOf(pid));
    std::this_thread::sleep_for(period);
    for (size_t i = 0; i < subjects.size(); ++i) {
        subjects[i].wakeUps = wakeUpsBetween(before[i], switchesOf(pids[i]));
        end(pids[i]);
    }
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
    // Qt's own timers wake an idle window about every 30 s: a shorter period misses them.
    int idleSeconds = 60;
    std::string display;
    std::string peer;
    std::string peerFolder = "/";
    std::string folder = TAVRIN_TILES_FOLDER;
    bool timesOnly = false;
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
        else if (argument == "--folder" && valued)
            folder = argv[++i];
        else if (argument == "--times-only")
            timesOnly = true;
        else
            die("usage: bench_startup [--runs N] [--instruction-runs N] [--clicks N] "
                "[--idle-seconds N] [--display :D] [--peer COMMAND] [--peer-folder FOLDER] "
                "[--folder FOLDER] [--times-only]");
    }

    char folderTemplate[] = "/tmp/bench_startup.XXXXXX";
    if (!mkdtemp(folderTemplate))
        die("cannot make a scratch folder");
    setScratchFolder(folderTemplate);
    if (display.empty())
        display = startServer();
    connect(display);

    std::vector<Subject> subjects{{"tavrin", TAVRIN_COMMAND, folder},
                                  {"floor", FLOOR_COMMAND, "/"},
                                  {"floor+jpg", FLOOR_PICTURES_COMMAND, folder}};
    if (!peer.empty())
        subjects.push_back({"peer", peer, peerFolder});
    Subject &tavrin = subjects[0];
    Subject &floor = subjects[1];
    Subject &floorPictures = subjects[2];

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
    if (timesOnly) {
        xcb_disconnect(x);
        endServer();
        std::filesystem::remove_all(scratchFolder());
        std::printf("exec to main window mapped, %d runs     min    median       max\n", runs);
        for (const Subject &subject : subjects)
            printSpread(subject.name.c_str(), spreadOf(subject.milliseconds), "ms");
        std::printf("peak RSS, median of the runs\n");
        for (const Subject &subject : subjects)
            std::printf("  %-9s %9.2f MB\n", subject.name.c_str(),
                        medianOf(subject.memory, &Memory::peakResident));
        return 0;
    }
    const std::vector<Subject *> counted{&tavrin, &floor, &floorPictures};
    for (int run = 0; run < instructionRuns; ++run) {
        // In a turning order, as the starts are.
        for (size_t k = 0; k < counted.size(); ++k)
            measureInstructions(*counted[(k + size_t(run)) % counted.size()], display);
    }
    measureIdle(subjects, display, std::chrono::seconds(idleSeconds));
    const std::vector<double> clickTimes = measureClicks(tavrin, display, clicks);

    xcb_disconnect(x);
    endServer();
    std::filesystem::remove_all(scratchFolder());

    std::printf("On X display %s; %d runs of each subject, interleaved.\n", display.c_str(), runs);
    std::printf("\nexec to main window mapped        min    median       max\n");
    for (const Subject &subject : subjects)
        printSpread(subject.name.c_str(), spreadOf(subject.milliseconds), "ms");

    std::printf("\nmemory 0.5 s later, medians      RSS       PSS       USS  peak RSS\n");
    for (const Subject &subject : subjects) {
        std::printf("  %-9s %9.2f %9.2f %9.2f %9.2f  MB\n", subject.name.c_str(),
                    medianOf(subject.memory, &Memory::resident),
                    medianOf(subject.memory, &Memory::proportional),
                    medianOf(subject.memory, &Memory::unique),
                    medianOf(subject.memory, &Memory::peakResident));
    }

    std::printf("\ninstructions from exec to the first paint (callgrind, %d runs each)\n",
                instructionRuns);
    std::printf("                               min    median       max\n");
    for (const Subject *subject : counted)
        printSpread(subject->name.c_str(), spreadOf(subject->instructionsToPaint), "M");
    std::printf("  and on until idle, medians: tavrin %.2f M, floor %.2f M, floor+jpg %.2f M\n",
                spreadOf(tavrin.instructionsToIdle).median,
                spreadOf(floor.instructionsToIdle).median,
                spreadOf(floorPictures.instructionsToIdle).median);

    std::printf("\nwake-ups in %d s of idle:", idleSeconds);
    for (size_t i = 0; i < subjects.size(); ++i)
        std::printf("%s %s %ld", i ? "," : "", subjects[i].name.c_str(), subjects[i].wakeUps);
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
    const auto memoryRatio = [&](double Memory::*field, const Subject *reference) {
        return medianOf(tavrin.memory, field) / medianOf(reference->memory, field);
    };
    std::printf("\nratios of the medians (goal in brackets)\n");
    std::printf("  instructions to first paint, tavrin / floor      %.3f  (at most 1.03)\n",
                ratio(tavrin.instructionsToPaint, floor.instructionsToPaint));
    std::printf("  instructions to first paint, tavrin / floor+jpg  %.3f\n",
                ratio(tavrin.instructionsToPaint, floorPictures.instructionsToPaint));
    std::printf("  start-up, tavrin / floor                         %.3f  (at most 1.03)\n",
                ratio(tavrin.milliseconds, floor.milliseconds));
    std::printf("  start-up, tavrin / floor+jpg                     %.3f\n",
                ratio(tavrin.milliseconds, floorPictures.milliseconds));
    if (subjects.size() > 3)
        std::printf("  start-up, tavrin / peer                          %.3f\n",
                    ratio(tavrin.milliseconds, subjects[3].milliseconds));
    std::printf("  USS, tavrin / floor                              %.3f  (at most 1.03)\n",
                memoryRatio(&Memory::unique, &floor));
    std::printf("  USS, tavrin / floor+jpg                          %.3f\n",
                memoryRatio(&Memory::unique, &floorPictures));
    std::printf("  PSS, tavrin / floor                              %.3f\n",
                memoryRatio(&Memory::proportional, &floor));
    std::printf("  RSS, tavrin / floor                              %.3f\n",
                memoryRatio(&Memory::resident, &floor));
    std::printf("  peak RSS, tavrin / floor                         %.3f\n",
                memoryRatio(&Memory::peakResident, &floor));
    std::printf("goals that are not ratios: no more wake-ups in %d s of idle than the floor's %ld; "
                "a click's tile drawn in at most 3 ms\n",
                idleSeconds, floor.wakeUps);
    for (const Subject *reference : {&floor, &floorPictures}) {
        std::printf("tavrin adds %.2f M instructions, %.1f ms and %.2f MB of USS to the %s\n",
                    spreadOf(tavrin.instructionsToPaint).median -
                        spreadOf(reference->instructionsToPaint).median,
                    spreadOf(tavrin.milliseconds).median - spreadOf(reference->milliseconds).median,
                    medianOf(tavrin.memory, &Memory::unique) -
                        medianOf(reference->memory, &Memory::unique),
                    reference->name.c_str());
    }
    return 0;
}

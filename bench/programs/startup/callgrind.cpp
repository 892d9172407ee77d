// SPDX-License-Identifier: MIT
// Instructions from exec to the first paint, counted by callgrind.
#include "callgrind.h"

#include "processes.h"
#include "xserver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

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

} // namespace

// Runs the subject under callgrind, which writes its counts each time a frame has been handed to
// the window system: the first of those dumps holds every instruction from exec to the first
// paint. Once the subject has gone idle it is ended, and all its dumps together hold everything
// it did to get there.
void measureInstructions(Subject &subject, const std::string &display)
{
    const std::string dumps = scratchFolder() + "/callgrind";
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

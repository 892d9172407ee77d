// SPDX-License-Identifier: MIT
// A process's memory as /proc tells it.
#include "procmemory.h"

#include <fstream>
#include <string>

// Both files give their figures in kB.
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
    // The status file gives the peak as "VmHWM:  N kB".
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            memory.peakResident = std::stod(line.substr(6)) / 1024;
    }
    return memory;
}

// SPDX-License-Identifier: MIT
// A process's memory as /proc tells it.
#pragma once

#include <sys/types.h>

// In MB.
struct Memory
{
    double resident = 0, proportional = 0, unique = 0;
    // The most the process has held resident at any moment so far.
    double peakResident = 0;
};

// From /proc/PID/smaps_rollup and /proc/PID/status.
Memory memoryOf(pid_t pid);

// SPDX-License-Identifier: MIT
// Runs a piece of work in a child process of its own, under a limit of CPU time and memory,
// and says how it ended and what it cost. POSIX only: it forks.
#pragma once

#include <QByteArray>

#include <functional>

namespace LimitedRun {

struct Limits
{
    double cpuSeconds = 1.0;
    qint64 memoryBytes = 100 * 1024 * 1024;
    // A child that takes no CPU time for this long is waiting on something, and is ended. What
    // counts is the child's own CPU time, so a child that a busy machine only slows is never
    // taken for one that waits.
    int idleSeconds = 20;
};

struct Outcome
{
    enum class End { Finished, Crashed, OverCpu, OverMemory, Hung };
    End end = End::Crashed;
    // The signal that ended a child that crashed, or minus the status it exited with.
    int signal = 0;
    // What the work returned, when it finished.
    QByteArray answer;
    // What the child wrote on its standard error.
    QByteArray errors;
    double cpuSeconds = 0;
    // The most memory the child held beyond what it held when the work began.
    qint64 peakBytes = 0;

    // "finished", or how it failed, with the figures.
    QByteArray describe() const;
};

// The limits this build is held to: an unoptimised or sanitized build costs time and memory
// of its own.
Limits scaledForThisBuild(Limits limits);

// Runs the work in a child; the answer comes back through a pipe. The child has only the
// calling thread: the caller must not have set Qt's thread pool going, as a conversion of a
// large QImage does, or the child would wait on threads it does not have. In a build without
// AddressSanitizer the child's address space is capped too, a little above the memory limit,
// so that a runaway allocation fails instead of taking the machine.
Outcome run(const std::function<QByteArray()> &work, const Limits &limits);

} // namespace LimitedRun

// SPDX-License-Identifier: MIT
// Runs a piece of work in a child process under limits.
#include "limitedrun.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature, so both are asked.
#define TAVRIN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_UNDER_ASAN 1
#endif
#endif

namespace LimitedRun {

namespace {

// The fields of statm count pages: 0 is the whole address space, 1 the resident part. Multiplying
// by the page size gives bytes. A file that cannot be read, or a field that is not there, gives 0.
qint64 statmField(int field)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > field ? fields[field].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// A pipe may take only part of the bytes at once, so the rest is offered again from where the last
// write stopped. An interrupted write is repeated; on another error the remainder is dropped, and
// run() judges the child by what arrived.
void writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += count;
    }
}

// The CPU time a process has taken so far, in clock ticks, or -1 once it is gone.
qint64 cpuTicks(pid_t process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The name in parentheses may hold spaces; the user and system times are the 12th and
    // 13th fields after it.
    const QByteArray line = stat.readAll();
    // The state letter is field 0 after the name, which puts the user time at index 11 and the
    // system time at 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

[[noreturn]] void runChild(int descriptor, const std::function<QByteArray()> &work,
                           const Limits &limits)
{
    // Read before the work starts, since the peak reported at the end is measured from here.
    const qint64 residentBefore = statmField(1);
#ifndef TAVRIN_UNDER_ASAN
    // The cap counts from the address space already mapped at the fork, with 64 MB to spare over
    // the limit. Work that goes slightly over can thus still finish and be reported as over
    // memory. AddressSanitizer reserves a vast address space for itself, so no cap is set under
    // it.
    const rlim_t addressSpace = rlim_t(statmField(0) + limits.memoryBytes + 64 * 1024 * 1024);
    const rlimit memory{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &memory);
#endif
    // The kernel counts this limit in whole seconds, so a fraction is rounded up: 1.2 becomes 2.
    // The soft limit sends SIGXCPU, the hard one a second later SIGKILL. Work that took 1.5 s
    // against 1.2 ends by itself and is caught by the comparison in run().
    const rlim_t cpu = rlim_t(limits.cpuSeconds + 0.999);
    const rlimit time{cpu, cpu + 1};
    setrlimit(RLIMIT_CPU, &time);

    QByteArray answer;
    // An exception must not unwind into the caller's copy of the test run in the child.
    try {
        answer = work();
    } catch (const std::exception &error) {
        // The text travels as the answer, so work that throws is not counted as crashed.
        answer = QByteArray("exception: ") + error.what();
    } catch (...) {
        answer = "exception";
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Linux gives ru_maxrss in kilobytes.
    const qint64 peak = qint64(usage.ru_maxrss) * 1024 - residentBefore;
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.6f %lld\n", cpuSeconds, static_cast<long long>(peak));
    // The figures come first and end in a newline, so run() can split at the first newline and the
    // answer may hold any bytes, newlines included.
    writeAll(descriptor, QByteArray(figures) + answer);
    ::close(descriptor);
    // _exit skips the exit handlers and static destructors, which belong to the parent's test run,
    // and it does not flush stdio either, so that is done by hand first.
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

QByteArray Outcome::describe() const
{
    const QByteArray figures = QByteArray::number(cpuSeconds, 'f', 3) + " s of CPU, " +
                               QByteArray::number(peakBytes / (1024.0 * 1024.0), 'f', 1) + " MB";
    switch (end) {
    case End::Finished:
        return "finished (" + figures + ")";
    case End::Crashed:
        // A status is stored negated, so -3 reads as "ended with status 3".
        return signal > 0 ? "crashed with signal " + QByteArray::number(signal)
                          : "ended with status " + QByteArray::number(-signal);
    case End::OverCpu:
        return "over the CPU limit (" + figures + ")";
    case End::OverMemory:
        return "over the memory limit (" + figures + ")";
    case End::Hung:
        return "hung, waiting on something";
    }
    return {};
}

// With the default limits, an unoptimised build gets 20 s of CPU instead of 1, and one under
// AddressSanitizer 300 MB instead of 100.
Limits scaledForThisBuild(Limits limits)
{
    // The limits are the release build's. An unoptimised build runs the reader's own loops
    // many times slower, and AddressSanitizer keeps freed memory aside for a while.
#ifndef __OPTIMIZE__
    limits.cpuSeconds *= 20;
#endif
#ifdef TAVRIN_UNDER_ASAN
    limits.memoryBytes *= 3;
#endif
    return limits;
}

Outcome run(const std::function<QByteArray()> &work, const Limits &limits)
{
    int answerPipe[2];
    int errorPipe[2];
    if (::pipe(answerPipe) != 0 || ::pipe(errorPipe) != 0)
        qFatal("cannot make a pipe");
    // Text still buffered at the fork would be copied into the child and printed twice, once by
    // each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        qFatal("cannot fork");
    if (child == 0) {
        ::close(answerPipe[0]);
        ::close(errorPipe[0]);
        ::dup2(errorPipe[1], STDERR_FILENO);
        ::close(errorPipe[1]);
        // Never returns, so the lines below run in the parent alone. The parent has to close its
        // copies of the write ends, or the reads would never meet the end of the file.
        runChild(answerPipe[1], work, limits);
    }
    ::close(answerPipe[1]);
    ::close(errorPipe[1]);
    // Both pipes are drained together, so that a child with much to say never waits on one.
    QByteArray report;
    Outcome outcome;
    pollfd ends[2] = {{answerPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
    QByteArray *targets[2] = {&report, &outcome.errors};
    int open = 2;
    qint64 ticks = 0;
    QElapsedTimer sinceTicked;
    sinceTicked.start();
    bool hung = false;
    while (open > 0) {
        // The wait ends after 250 ms even when nothing arrives, so that a silent child's CPU time
        // is still looked at.
        const int ready = ::poll(ends, 2, 250);
        if (ready < 0 && errno != EINTR)
            break;
        if (const qint64 now = cpuTicks(child); now != ticks) {
            ticks = now;
            // Any change in the ticks starts the idle time anew; only a child whose count stands
            // still for idleSeconds is killed. The loop then goes on until the pipes close.
            sinceTicked.restart();
        } else if (!hung && sinceTicked.hasExpired(qint64(limits.idleSeconds) * 1000)) {
            ::kill(child, SIGKILL);
            hung = true;
        }
        if (ready <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            // poll() skips a negative descriptor and leaves its revents at 0, so a finished pipe
            // can keep its place in the array.
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t count = ::read(ends[i].fd, chunk, sizeof chunk);
            if (count > 0) {
                targets[i]->append(chunk, count);
            } else if (count == 0 || errno != EINTR) {
                ::close(ends[i].fd);
                // Reached at the end of the file or on a real error; an interrupted read leaves
                // the pipe open for the next round.
                ends[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        // The flag is asked first, because the kill for idleness and the hard CPU limit both show
        // as SIGKILL. A child ended by a signal gives no figures, so cpuSeconds and peakBytes stay
        // 0.
        outcome.end = hung ? Outcome::End::Hung
                      : outcome.signal == SIGXCPU || outcome.signal == SIGKILL
                          ? Outcome::End::OverCpu
                          : Outcome::End::Crashed;
        return outcome;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.signal = WIFEXITED(status) ? -WEXITSTATUS(status) : 0;
        return outcome;
    }
    const qsizetype newline = report.indexOf('\n');
    const QList<QByteArray> figures = report.left(newline).split(' ');
    // An incomplete report leaves the end at its default, Crashed, with signal 0.
    if (newline < 0 || figures.size() != 2)
        return outcome;
    outcome.cpuSeconds = figures[0].toDouble();
    outcome.peakBytes = figures[1].toLongLong();
    outcome.answer = report.mid(newline + 1);
    // CPU time is compared first, so work over both limits is reported as over CPU.
    outcome.end = outcome.cpuSeconds > limits.cpuSeconds   ? Outcome::End::OverCpu
                  : outcome.peakBytes > limits.memoryBytes ? Outcome::End::OverMemory
                                                           : Outcome::End::Finished;
    return outcome;
}

} // namespace LimitedRun

// SPDX-License-Identifier: MIT
// The start-up benchmark's processes: starting a subject in its own environment, ending it, and
// reading from /proc how much processor time it takes and how often it wakes; and the one way out
// on an error, which ends every process the benchmark started.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Milliseconds since start.
double since(Clock::time_point start);

// The folder the subjects' runtime folders and the benchmark's scratch files go in; removed on
// every way out.
void setScratchFolder(const std::string &folder);
const std::string &scratchFolder();
// The private X server, ended on every way out.
void setServer(pid_t pid);
void endServer();

// Prints the message, ends every subject still running and the private X server, removes the
// scratch folder and ends the benchmark.
[[noreturn]] void die(const std::string &message);

// The words as exec takes them, pointing into words.
std::vector<char *> nullTerminated(std::vector<std::string> &words);
// Runs the words as a command in the folder, on the display, with its output dropped.
pid_t spawn(std::vector<std::string> words, const std::string &folder, const std::string &display);
void end(pid_t pid);

// How many times each of the process's threads has been put on a processor, by thread id.
using Switches = std::map<pid_t, long>;
Switches switchesOf(pid_t pid);
// The times the process's threads were put on a processor from one count to the next. A thread
// that ended in between, as an idle thread pool's does after 30 s, takes its count with it; it
// woke at least once, to end.
long wakeUpsBetween(const Switches &before, const Switches &after);
// Waits until the process has used no processor time for a second.
void waitUntilIdle(pid_t pid, Clock::time_point deadline);

// SPDX-License-Identifier: MIT
// One program the start-up benchmark runs, and the figures it gathers for it.
#pragma once

#include "procmemory.h"

#include <string>
#include <utility>
#include <vector>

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

// SPDX-License-Identifier: MIT
// The start-up benchmark's figures: the spread of a set of measurements.
#pragma once

#include "procmemory.h"

#include <vector>

struct Spread
{
    double min, median, max;
};

Spread spreadOf(std::vector<double> values);

template <typename Field>
double medianOf(const std::vector<Memory> &memory, Field field)
{
    std::vector<double> values;
    for (const Memory &sample : memory)
        values.push_back(sample.*field);
    return spreadOf(values).median;
}

// One line of a table: the name, then the minimum, median and maximum in the unit.
void printSpread(const char *name, const Spread &spread, const char *unit);

// SPDX-License-Identifier: MIT
// The start-up benchmark's figures.
#include "statistics.h"

#include <algorithm>
#include <cstdio>

// Reduces measurements to minimum, median and maximum, sorting its own copy so the caller's order
// stays, and formats such a triple as a table row.
Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For 1, 2, 4, 10 this gives (2 + 4) / 2 = 3.
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

void printSpread(const char *name, const Spread &spread, const char *unit)
{
    std::printf("  %-9s %9.2f %9.2f %9.2f  %s\n", name, spread.min, spread.median, spread.max,
                unit);
}

// SPDX-License-Identifier: MIT
// The random source the player gets: a 64-bit Mersenne Twister seeded from the clock.
#pragma once

#include "platform/randomsource.h"

#include <cstdint>
#include <random>

class ClockRandom final : public RandomSource
{
public:
    // A clock's reading in nanoseconds.
    using Clock = std::uint64_t (*)();
    static std::uint64_t systemNanoseconds();

    // Every reseed takes its seed from the reading of clock: so two games started at two
    // moments are shuffled apart.
    explicit ClockRandom(Clock clock = &systemNanoseconds);

    void reseedFromClock() override;
    double next() override;

private:
    Clock m_clock;
    std::mt19937_64 m_engine;
};

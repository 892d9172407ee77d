// The random source the player gets: a 64-bit Mersenne Twister seeded from the clock.
#pragma once

#include "platform/randomsource.h"

#include <random>

class ClockRandom final : public RandomSource
{
public:
    void reseedFromClock() override;
    double next() override;

private:
    std::mt19937_64 m_engine;
};

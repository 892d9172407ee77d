// SPDX-License-Identifier: MIT
// The random source the player gets.
#include "platform/clockrandom.h"

#include <chrono>

std::uint64_t ClockRandom::systemNanoseconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::nanoseconds(now).count());
}

ClockRandom::ClockRandom(Clock clock)
    : m_clock(clock)
{}

void ClockRandom::reseedFromClock()
{
    m_engine.seed(m_clock());
}

double ClockRandom::next()
{
    // The top 53 bits fill a double's mantissa exactly, so the value can never round up to 1.
    return double(m_engine() >> 11) * 0x1.0p-53;
}

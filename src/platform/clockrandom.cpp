// The random source the player gets.
#include "platform/clockrandom.h"

#include <chrono>

void ClockRandom::reseedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    m_engine.seed(static_cast<std::uint64_t>(std::chrono::nanoseconds(now).count()));
}

double ClockRandom::next()
{
    // The top 53 bits fill a double's mantissa exactly, so the value can never round up to 1.
    return double(m_engine() >> 11) * 0x1.0p-53;
}

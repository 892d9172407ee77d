// SPDX-License-Identifier: MIT
// Where the game's randomness comes from: passed in, so that a test can give a fixed sequence.
#pragma once

class RandomSource
{
public:
    virtual ~RandomSource() = default;

    virtual void reseedFromClock() = 0;
    // The next value r, with 0 <= r < 1.
    virtual double next() = 0;
};

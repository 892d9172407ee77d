// SPDX-License-Identifier: MIT
// A random source that gives a fixed list of values, then one value for ever after; it can also
// fail, so that a test can follow a run-time error raised inside a handler.
#pragma once

#include "platform/randomsource.h"
#include "platform/runtimeerror.h"

#include <QList>
#include <QString>

#include <utility>

class SequenceRandom final : public RandomSource
{
public:
    explicit SequenceRandom(QList<double> values = {}, double then = 0.0)
        : m_values(std::move(values))
        , m_then(then)
    {}

    void reseedFromClock() override
    {
        ++reseeds;
        if (!reseedError.isEmpty())
            throw RuntimeError(reseedError);
    }
    double next() override
    {
        ++drawn;
        return m_next < m_values.size() ? m_values[m_next++] : m_then;
    }

    // The value that makes a shuffle draw the given cell on a 4 × 4 board.
    static double drawing(int cell) { return (cell + 0.5) / 100.0; }

    // When not empty, every reseed raises a RuntimeError with this message.
    QString reseedError;
    int reseeds = 0;
    int drawn = 0;

private:
    QList<double> m_values;
    qsizetype m_next = 0;
    double m_then;
};

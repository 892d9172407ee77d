// A random source that gives a fixed list of values, then one value for ever after.
#pragma once

#include "platform/randomsource.h"

#include <QList>

#include <utility>

class SequenceRandom final : public RandomSource
{
public:
    explicit SequenceRandom(QList<double> values = {}, double then = 0.0)
        : m_values(std::move(values))
        , m_then(then)
    {}

    void reseedFromClock() override { ++reseeds; }
    double next() override
    {
        ++drawn;
        return m_next < m_values.size() ? m_values[m_next++] : m_then;
    }

    // The value that makes a shuffle draw the given cell on a 4 × 4 board.
    static double drawing(int cell) { return (cell + 0.5) / 100.0; }

    int reseeds = 0;
    int drawn = 0;

private:
    QList<double> m_values;
    qsizetype m_next = 0;
    double m_then;
};

// Sizing text to a fixed layout.
#include "platform/fontfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace FontFit {

namespace {

bool fits(const QFont &font, const QString &text, QSize room)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

QFont atPixelSize(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return font;
}

// Integer metrics are what QFontMetrics rounds its fractional ones to: halves go up.
int rounded(double value)
{
    return int(std::floor(value + 0.5));
}

bool isWhole(double value)
{
    return value == std::floor(value);
}

// Each size a font is measured at costs a font-database match and a font engine, so the sizes
// that cannot fit are told from the metrics of the size at hand. A scalable font's advances,
// kerning and line heights grow in proportion to its pixel size, each kept to the nearest 1/64
// pixel at either size; an engine that hints rounds them to whole pixels instead, which the bound
// allows for, looser, where the size at hand shows whole-pixel metrics. The bound is a floor: a
// size it rules out cannot fit, and a size it leaves in is measured.
class Prediction
{
public:
    Prediction(const QFont &font, const QString &text)
    {
        const QFontMetricsF metrics(font);
        m_pixelSize = QRawFont::fromFont(font).pixelSize();
        m_width = metrics.horizontalAdvance(text);
        m_ascent = metrics.ascent();
        m_descent = metrics.descent();
        m_glyphs = int(text.size());
        QSet<QChar> distinct(text.cbegin(), text.cend());
        m_wholeAdvances = std::all_of(distinct.cbegin(), distinct.cend(), [&](QChar c) {
            return isWhole(metrics.horizontalAdvance(c));
        });
        m_wholeHeights = isWhole(m_ascent) && isWhole(m_descent);
    }

    bool usable() const { return m_pixelSize > 0; }

    bool cannotFit(int pixelSize, QSize room) const
    {
        const double scale = pixelSize / m_pixelSize;
        const double widthSlack = m_glyphs * (1 + scale) * (m_wholeAdvances ? 1 : 1.0 / 64);
        const double width = m_width * scale - widthSlack;
        const int height =
            rounded(heightFloor(m_ascent, scale)) + rounded(heightFloor(m_descent, scale));
        return rounded(width) > room.width() || height > room.height();
    }

private:
    double heightFloor(double atHand, double scale) const
    {
        // A whole-pixel ascent or descent may have been rounded up from the pixel below it.
        return m_wholeHeights ? (atHand - 1) * scale - 0.5 : atHand * scale - 1.0 / 32;
    }

    double m_pixelSize = 0;
    double m_width = 0;
    double m_ascent = 0;
    double m_descent = 0;
    int m_glyphs = 0;
    bool m_wholeAdvances = false;
    bool m_wholeHeights = false;
};

} // namespace

QFont largestFitting(const QFont &font, const QString &text, QSize room, int smallestPixelSize)
{
    if (fits(font, text, room))
        return font;

    const int start = QFontInfo(font).pixelSize();
    const Prediction prediction(font, text);
    int size = start - 1;
    if (prediction.usable()) {
        while (size > smallestPixelSize && prediction.cannotFit(size, room))
            --size;
    }
    while (size > smallestPixelSize && !fits(atPixelSize(font, size), text, room))
        --size;
    return atPixelSize(font, qMax(size, smallestPixelSize));
}

} // namespace FontFit

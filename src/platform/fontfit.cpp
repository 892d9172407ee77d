// SPDX-License-Identifier: MIT
// Sizing text to a fixed layout.
#include "platform/fontfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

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

// The advances QTextLayout gives a run of plain glyphs, from the engine's own: an engine that
// cannot place glyphs between pixels has them rounded.
enum class Advances { asTheEngineGives, rounded };

// The glyphs of a text shaped in a font, when the text is one left-to-right run of the font's
// own glyphs whose places follow from their advances alone: no fallback font, kerning, mark or
// spacing moves them. Then a smaller size of the same engine places and measures them as a
// smaller font would, and each size costs a copy of the engine instead of a font-database match.
struct PlainRun
{
    QRawFont rawFont;
    QList<quint32> glyphs;
    Advances advances = Advances::asTheEngineGives;
};

std::optional<PlainRun> plainRun(const QString &text, const QFont &font)
{
    // Tabs and line breaks are laid out by more than their glyphs.
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\t') || font.underline() ||
        font.overline() || font.strikeOut())
        return std::nullopt;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.textLength() != text.size())
        return std::nullopt;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const QRawFont own = QRawFont::fromFont(font);
    if (runs.size() != 1 || runs[0].isRightToLeft() || runs[0].rawFont() != own)
        return std::nullopt;

    PlainRun run{own, runs[0].glyphIndexes()};
    const QList<QPointF> positions = runs[0].positions();
    const QList<QPointF> advances = own.advancesForGlyphIndexes(run.glyphs);
    if (run.glyphs.contains(0) || positions.size() != run.glyphs.size())
        return std::nullopt;
    for (Advances kind : {Advances::asTheEngineGives, Advances::rounded}) {
        qreal x = positions[0].x();
        bool follows = true;
        for (qsizetype i = 0; i < positions.size() && follows; ++i) {
            follows = positions[i].x() == x;
            x += kind == Advances::rounded ? std::round(advances[i].x()) : advances[i].x();
        }
        if (follows) {
            run.advances = kind;
            return run;
        }
    }
    return std::nullopt;
}

// The glyph run of a plain run at another pixel size, and whether it fits the room as
// QFontMetrics would measure the text at that size.
struct SizedRun
{
    QGlyphRun glyphRun;
    bool fits = false;
};

SizedRun sized(const PlainRun &run, int pixelSize, QSize room)
{
    QRawFont rawFont = run.rawFont;
    rawFont.setPixelSize(pixelSize);
    const QList<QPointF> advances = rawFont.advancesForGlyphIndexes(run.glyphs);
    QList<QPointF> positions;
    qreal x = 0;
    for (const QPointF &advance : advances) {
        positions.append(QPointF(x, 0));
        x += run.advances == Advances::rounded ? std::round(advance.x()) : advance.x();
    }
    SizedRun result;
    result.glyphRun.setRawFont(rawFont);
    result.glyphRun.setGlyphIndexes(run.glyphs);
    result.glyphRun.setPositions(positions);
    // QFontMetrics rounds the ascent and the descent each on its own.
    const int height = rounded(rawFont.ascent()) + rounded(rawFont.descent());
    result.fits = rounded(x) <= room.width() && height <= room.height();
    return result;
}

// Any other text is measured in a font of each size, and each costs a font-database match and a
// font engine, so the sizes that cannot fit are told from the metrics of the size at hand. A
// scalable font's advances, kerning and line heights grow in proportion to its pixel size, each
// kept to the nearest 1/64 pixel at either size; an engine that hints rounds them to whole pixels
// instead, which the bound allows for, looser, where the size at hand shows whole-pixel metrics.
// The bound is a floor: a size it rules out cannot fit, and a size it leaves in is measured.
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

Fitted largestFitting(const QFont &font, const QString &text, QSize room, int smallestPixelSize)
{
    if (fits(font, text, room))
        return {font, std::nullopt};

    int size = QFontInfo(font).pixelSize() - 1;
    if (const std::optional<PlainRun> run = plainRun(text, font)) {
        SizedRun candidate = sized(*run, qMax(size, smallestPixelSize), room);
        while (size > smallestPixelSize && !candidate.fits)
            candidate = sized(*run, --size, room);
        return {atPixelSize(font, qMax(size, smallestPixelSize)), candidate.glyphRun};
    }

    const Prediction prediction(font, text);
    if (prediction.usable()) {
        while (size > smallestPixelSize && prediction.cannotFit(size, room))
            --size;
    }
    while (size > smallestPixelSize && !fits(atPixelSize(font, size), text, room))
        --size;
    return {atPixelSize(font, qMax(size, smallestPixelSize)), std::nullopt};
}

} // namespace FontFit

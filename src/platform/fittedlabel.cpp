// A one-line label whose text is drawn whole in a fixed room.
#include "platform/fittedlabel.h"

#include "platform/fontfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>

namespace {

// The advances QTextLayout gives a run of plain glyphs, from the engine's own: an engine that
// cannot place glyphs between pixels has them rounded.
enum class Advances { asTheEngineGives, rounded };

// The glyphs of a text shaped in a font, when the text is one left-to-right run of the font's
// own glyphs whose places follow from their advances alone: no fallback font, kerning, mark or
// spacing moves them. Then a smaller size of the same engine places them as a smaller font would.
struct PlainRun
{
    QRawFont rawFont;
    QList<quint32> glyphs;
    Advances advances = Advances::asTheEngineGives;
};

std::optional<PlainRun> plainRun(const QString &text, const QFont &font)
{
    // A label lays out tabs and line breaks.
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

// The glyph run of a plain run at another pixel size, its glyphs placed from the baseline's start,
// and whether it fits the room as QFontMetrics would measure the text at that size.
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
    // QFontMetrics rounds the width and the height, halves upwards.
    const int width = int(std::floor(x + 0.5));
    const int height = int(std::floor(rawFont.ascent() + rawFont.descent() + 0.5));
    result.fits = width <= room.width() && height <= room.height();
    return result;
}

QFont atPixelSize(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

FittedLabel::FittedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QFont FittedLabel::drawnFont() const
{
    return fitted().drawnFont;
}

QRect FittedLabel::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

const FittedLabel::Fitted &FittedLabel::fitted() const
{
    const QSize room = textRect().size();
    if (!m_fitted || m_fitted->text != text() || m_fitted->font != font() || m_fitted->room != room)
        m_fitted = fit(text(), font(), room);
    return *m_fitted;
}

FittedLabel::Fitted FittedLabel::fit(const QString &text, const QFont &font, QSize room)
{
    Fitted fitted{text, font, room, font, std::nullopt};
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height())
        return fitted;

    // Each new pixel size of a font costs a font-database match and an engine of its own; a
    // plain run is measured and drawn from a copy of the engine at hand instead, which keeps its
    // hinting and antialiasing.
    if (const std::optional<PlainRun> run = plainRun(text, font)) {
        int size = QFontInfo(font).pixelSize() - 1;
        SizedRun candidate = sized(*run, qMax(size, FontFit::legiblePixelSize), room);
        while (size > FontFit::legiblePixelSize && !candidate.fits)
            candidate = sized(*run, --size, room);
        size = qMax(size, FontFit::legiblePixelSize);
        fitted.drawnFont = atPixelSize(font, size);
        fitted.run = candidate.glyphRun;
        return fitted;
    }
    fitted.drawnFont = FontFit::largestFitting(font, text, room);
    return fitted;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    const Fitted &current = fitted();
    const QRect room = textRect();
    // Laid out as a label lays out plain text with no buddy: in the text's own direction, and
    // aligned by it.
    const bool rightToLeft = current.text.isRightToLeft();
    const Qt::Alignment aligned =
        QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment());
    if (!current.run || rightToLeft || !(aligned & Qt::AlignLeft)) {
        painter.setFont(current.drawnFont);
        const int direction = rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
        style()->drawItemText(&painter, room, int(aligned) | direction, option.palette, isEnabled(),
                              current.text, foregroundRole());
        return;
    }

    // Placed as QPainter::drawText places one line: its height is the font's ascent and descent,
    // and its top is not rounded to a pixel.
    const QRawFont rawFont = current.run->rawFont();
    const qreal height = rawFont.ascent() + rawFont.descent();
    qreal top = room.top();
    if (aligned & Qt::AlignBottom)
        top += room.height() - height;
    else if (aligned & Qt::AlignVCenter)
        top += (room.height() - height) / 2;
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    painter.drawGlyphRun(QPointF(room.left(), top + rawFont.ascent()), *current.run);
}

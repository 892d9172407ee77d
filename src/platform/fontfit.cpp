// Sizing text to a fixed layout.
#include "platform/fontfit.h"

#include <QFontInfo>
#include <QFontMetrics>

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

} // namespace

QFont largestFitting(const QFont &font, const QString &text, QSize room, int smallestPixelSize)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    if (width <= room.width() && height <= room.height())
        return font;

    // Text grows almost in proportion to the pixel size, so a guess from the present size lands
    // within a step of the answer; each size tried costs a font engine at start-up.
    const int start = QFontInfo(font).pixelSize();
    const double scale =
        qMin(double(room.width()) / qMax(width, 1), double(room.height()) / qMax(height, 1));
    int size = qBound(smallestPixelSize, int(std::floor(start * scale)), start - 1);
    while (size > smallestPixelSize && !fits(atPixelSize(font, size), text, room))
        --size;
    while (size + 1 < start && fits(atPixelSize(font, size + 1), text, room))
        ++size;
    return atPixelSize(font, size);
}

} // namespace FontFit

// Sizing text to a fixed layout.
#include "fontfit.h"

#include <QFontMetrics>

namespace FontFit {

namespace {

constexpr int smallestPixelSize = 6;

bool fits(const QFont &font, const QString &text, QSize room)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

} // namespace

QFont largestFitting(const QFont &font, const QString &text, QSize room)
{
    if (fits(font, text, room))
        return font;
    QFont sized = font;
    const int start = QFontMetrics(font).height();
    for (int pixelSize = start; pixelSize > smallestPixelSize; --pixelSize) {
        sized.setPixelSize(pixelSize);
        if (fits(sized, text, room))
            return sized;
    }
    sized.setPixelSize(smallestPixelSize);
    return sized;
}

} // namespace FontFit

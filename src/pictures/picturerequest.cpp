// SPDX-License-Identifier: MIT
// Which part of a picture its reader is asked for.
#include "pictures/picturerequest.h"

#include <utility>

namespace {

// The start and length kept of one side: the centre, as long as side or one more, so that
// what is cut off on each end is the same.
std::pair<int, int> centreOf(int length, int side)
{
    if (length <= side + 1)
        return {0, length};
    const int kept = side + (length - side) % 2;
    return {(length - kept) / 2, kept};
}

} // namespace

PictureRequest::PictureRequest(int centreSide, int shortSideAtLeast, bool square)
    : m_centreSide(centreSide)
    , m_shortSideAtLeast(shortSideAtLeast)
    , m_square(square)
{}

PictureRequest PictureRequest::whole(int shortSideAtLeast)
{
    return PictureRequest(0, shortSideAtLeast, false);
}

PictureRequest PictureRequest::square(int sideAtLeast)
{
    Q_ASSERT(sideAtLeast > 0);
    return PictureRequest(0, sideAtLeast, true);
}

PictureRequest PictureRequest::centre(int side)
{
    Q_ASSERT(side > 0);
    return PictureRequest(side, 0, false);
}

int PictureRequest::reductionFor(QSize size, int largest) const
{
    if (m_shortSideAtLeast <= 0)
        return 1;
    const int shortSide = qMin(size.width(), size.height());
    int factor = 1;
    while (factor < largest && (shortSide + 2 * factor - 1) / (2 * factor) >= m_shortSideAtLeast)
        factor *= 2;
    return factor;
}

QRect PictureRequest::keptPart(QSize size) const
{
    if (m_square) {
        const int side = qMin(size.width(), size.height());
        return QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    }
    if (!isCentre())
        return QRect(QPoint(0, 0), size);
    const auto [x, width] = centreOf(size.width(), m_centreSide);
    const auto [y, height] = centreOf(size.height(), m_centreSide);
    return QRect(x, y, width, height);
}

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

PictureRequest::PictureRequest(int centreSide, int shortSideAtLeast)
    : m_centreSide(centreSide)
    , m_shortSideAtLeast(shortSideAtLeast)
{}

PictureRequest PictureRequest::whole(int shortSideAtLeast)
{
    return PictureRequest(0, shortSideAtLeast);
}

PictureRequest PictureRequest::centre(int side)
{
    Q_ASSERT(side > 0);
    return PictureRequest(side, 0);
}

int PictureRequest::reductionFor(QSize size) const
{
    const int shortSide = qMin(size.width(), size.height());
    for (const int factor : {8, 4, 2}) {
        if (m_shortSideAtLeast > 0 && (shortSide + factor - 1) / factor >= m_shortSideAtLeast)
            return factor;
    }
    return 1;
}

QRect PictureRequest::keptPart(QSize size) const
{
    if (!isCentre())
        return QRect(QPoint(0, 0), size);
    const auto [x, width] = centreOf(size.width(), m_centreSide);
    const auto [y, height] = centreOf(size.height(), m_centreSide);
    return QRect(x, y, width, height);
}

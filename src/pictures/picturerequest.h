// Which part of a picture its reader is asked for, and at what scale.
#pragma once

#include <QRect>
#include <QSize>

class PictureRequest
{
public:
    // The whole picture; when shortSideAtLeast is above 0, the reader may scale it down by a
    // power of two as long as its shorter side stays at least that long.
    static PictureRequest whole(int shortSideAtLeast = 0);
    // Only the centre of the picture, at its own scale, about side pixels a side: what a button
    // that shows the picture centred on a face smaller than side can ever show.
    static PictureRequest centre(int side);

    int shortSideAtLeast() const { return m_shortSideAtLeast; }
    // By how much a picture of the given size may come smaller: 8, 4, 2 or 1.
    int reductionFor(QSize size) const;
    bool isCentre() const { return m_centreSide > 0; }

    // The part kept of a picture of the given size. A centre keeps the parity of each side,
    // so that centring the part on a face puts every pixel where centring the whole would.
    QRect keptPart(QSize size) const;

private:
    PictureRequest(int centreSide, int shortSideAtLeast);

    int m_centreSide = 0;
    int m_shortSideAtLeast = 0;
};

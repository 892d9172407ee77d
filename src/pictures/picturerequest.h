// SPDX-License-Identifier: MIT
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
    // The centred square of the picture, as large as its shorter side, scaled down by a power of
    // two as long as that side stays at least sideAtLeast long: all that a set cut from a photo
    // shows of it.
    static PictureRequest square(int sideAtLeast);
    // Only the centre of the picture, at its own scale, about side pixels a side: what a button
    // that shows the picture centred on a face smaller than side can ever show.
    static PictureRequest centre(int side);

    int shortSideAtLeast() const { return m_shortSideAtLeast; }
    // True when the picture may come smaller: read so, a JPEG may be larger than the reader's
    // limit for pictures read at their own size.
    bool isReduced() const { return m_shortSideAtLeast > 0; }
    // By how much a picture of the given size may come smaller: a power of two, 1 up to largest.
    int reductionFor(QSize size, int largest = 8) const;
    bool isCentre() const { return m_centreSide > 0; }
    bool isSquare() const { return m_square; }

    // The part kept of a picture of the given size. A centre keeps the parity of each side,
    // so that centring the part on a face puts every pixel where centring the whole would.
    QRect keptPart(QSize size) const;

private:
    PictureRequest(int centreSide, int shortSideAtLeast, bool square);

    int m_centreSide = 0;
    int m_shortSideAtLeast = 0;
    bool m_square = false;
};

// What a decoder made of a file: the part of the picture asked for, or why there is none.
#pragma once

#include "pictures/pictureproblem.h"

#include <QImage>
#include <QSize>

struct DecodedPicture
{
    // The part asked for, as the picture is meant to be seen; null when refused.
    QImage image;
    // The whole picture's size as it is meant to be seen, at the scale read; empty when the
    // file never said.
    QSize size;
    PictureProblem problem;
};

// SPDX-License-Identifier: MIT
// What the decode stage made of a file: the picture, or why there is none.
#pragma once

#include "pictures/pictureproblem.h"

#include <QImage>
#include <QSize>

struct DecodedPicture
{
    // The picture as it is meant to be seen, whole or only the part asked for; null when
    // refused.
    QImage image;
    // The whole picture's size as it is meant to be seen, at the scale read; empty when the
    // file never said.
    QSize size;
    PictureProblem problem;
};

// A refusal of the file for the reason given, with the picture's size where the file said it.
inline DecodedPicture refused(PictureProblem problem, QSize size = {})
{
    return {QImage(), size, problem};
}

// What a walk through a file's structure found, before any decoder is trusted with the file.
#pragma once

#include "pictures/pictureproblem.h"

#include <QByteArrayView>
#include <QList>
#include <QSize>

struct StructureCheck
{
    // The picture's size as its header gives it.
    QSize size;
    // None when the file holds the whole picture its header announces.
    PictureProblem problem;
    // The parts of the file, in order, that the decoder is to see; the whole file when empty.
    QList<QByteArrayView> parts;
};

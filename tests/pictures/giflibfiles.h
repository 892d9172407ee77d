// SPDX-License-Identifier: MIT
// GIFs written and read by giflib, the format's own library, for the decoder to be compared with.
#pragma once

#include <QByteArray>
#include <QImage>

#include <random>

namespace GiflibFiles {

struct Written
{
    QByteArray gif;
    // What kind of file it is, in a few words.
    QByteArray what;
};

// A GIF of a random kind: 1 to 8 bits a pixel, a global palette, a local one or both, a frame
// covering its screen or on part of it, interlaced or not, with or without a transparent
// colour, with or without a later frame.
Written randomGif(std::mt19937 &random);

// The first frame as giflib reads it, drawn on the logical screen as a viewer shows a GIF's
// first frame: transparent where the frame does not reach or its transparent colour stands.
// Null when giflib refuses the file.
QImage read(const QByteArray &gif);

} // namespace GiflibFiles

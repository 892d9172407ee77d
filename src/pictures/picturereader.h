// SPDX-License-Identifier: MIT
// Reads a picture file for the game and for tavrin-tiles alike: the same formats, the same
// limits, the same verdicts and the same Italian reasons in both.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QByteArrayView>
#include <QPixmap>
#include <QString>

namespace PictureReader {

// How much of a large picture's centre a tile keeps. A tile button shows its picture centred
// on a face of 41 pixels at the picture's own size, so it never shows more than this.
inline constexpr int keptSide = 64;

// The format the bytes begin like, found by content alone: a player's PNG, GIF or BMP may well
// be named .jpg. Unknown for anything else, SVG included.
PictureProblem::Format formatOf(QByteArrayView bytes);

// The part asked for of the picture in the bytes, or why the bytes hold no whole picture that
// fits the limits. Every file's bytes go through here, whichever file they came from.
DecodedPicture decode(QByteArrayView bytes, const PictureRequest &request);

// The most memory, in bytes, that decode() takes beside the bytes themselves, told cheaply from
// the header: the picture's size, and for a JPEG how it is coded.
qint64 memoryCost(QByteArrayView bytes, const PictureRequest &request);

// The same for the file, named relative to the current folder or in full.
DecodedPicture decodeFile(const QString &fileName, const PictureRequest &request);

// The report of a refused file: it names the file, its folder and the reason.
QString refusal(const QString &fileName, const PictureProblem &problem);

// The part asked for of the picture in the file; a RuntimeError with the refusal otherwise.
QImage read(const QString &fileName, const PictureRequest &request);

// A tile's picture: the centre of the picture in the file that a tile button can show.
QPixmap load(const QString &fileName);

} // namespace PictureReader

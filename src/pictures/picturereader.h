// Reads a picture file for the game and for tavrin-tiles alike: the same formats, the same
// limits, the same verdicts and the same Italian reasons in both.
#pragma once

#include "pictures/decodedpicture.h"
#include "pictures/picturerequest.h"

#include <QString>

namespace PictureReader {

// The part asked for of the picture in the file, named relative to the current folder or in
// full, or why the file holds no whole picture that fits the limits.
DecodedPicture decodeFile(const QString &fileName, const PictureRequest &request);

// The report of a refused file: it names the file, its folder and the reason.
QString refusal(const QString &fileName, const PictureProblem &problem);

// The part asked for of the picture in the file; a RuntimeError with the refusal otherwise.
QImage read(const QString &fileName, const PictureRequest &request);

} // namespace PictureReader

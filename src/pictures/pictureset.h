// SPDX-License-Identifier: MIT
// Reads the game's picture files together: one after another while they are small, on several
// threads once one is large, within a memory budget, with the verdicts and pictures of reading
// them one after another.
#pragma once

#include "pictures/pictureproblem.h"
#include "pictures/picturerequest.h"

#include <QImage>
#include <QList>
#include <QStringList>

class PictureSet
{
public:
    struct Options
    {
        // The most files decoded at once.
        int threads;
        // The size of file from which on the files left are read in parallel: below it a file
        // decodes in about the time starting the threads takes.
        qint64 parallelFrom;
        // The most bytes the files in parallel hold at once, their bytes and their decoders'
        // memory, beside the one file whose bytes are being read. A file alone always goes.
        qint64 budget;
    };
    // min(idealThreadCount, 16) threads from 64 KB on, and a budget that keeps the game's
    // start-up within 400 MB for any files the reader takes.
    static Options defaults();

    struct Result
    {
        // One picture a file, in their order, when every file was read whole.
        QList<QImage> images;
        // The first file refused in their order, or -1, and why.
        int refused = -1;
        PictureProblem problem;
        // How many files were opened, and how many of them decoded: none after a refusal that
        // was known before a later file's turn came.
        int filesOpened = 0;
        int filesDecoded = 0;
    };
    static Result read(const QStringList &fileNames, const PictureRequest &request,
                       const Options &options = defaults());
};

// SPDX-License-Identifier: MIT
// GIFs written and read by giflib.
#include "giflibfiles.h"

#include <QRect>

#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace GiflibFiles {

namespace {

// Makes random GIFs through giflib and reads GIFs back into images, all in memory through the two
// callbacks that stand in for file access. The choices for a file are drawn first, then its
// palettes, then each frame's pixels, from the caller's one generator, so an added or moved draw
// changes what later ones give. A limit passed to the drawing helper has to be above zero.
int below(std::mt19937 &random, int limit)
{
    return int(random() % quint32(limit));
}

// UserData is the pointer given to EGifOpen, here the array being filled. Returning less than
// length would count as a failed write.
int writeToBytes(GifFileType *file, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

struct Reading
{
    const QByteArray *bytes;
    qsizetype at = 0;
};

int readFromBytes(GifFileType *file, GifByteType *data, int length)
{
    auto *reading = static_cast<Reading *>(file->UserData);
    // Near the end fewer bytes are given than asked, say 10 of 255, and at the end none, which
    // giflib takes for a failed read.
    const int count = int(qMin<qsizetype>(length, reading->bytes->size() - reading->at));
    std::memcpy(data, reading->bytes->constData() + reading->at, size_t(count));
    reading->at += count;
    return count;
}

ColorMapObject *randomPalette(std::mt19937 &random, int bits)
{
    std::vector<GifColorType> colours(size_t(1) << bits);
    for (GifColorType &colour : colours)
        colour = {GifByteType(below(random, 256)), GifByteType(below(random, 256)),
                  GifByteType(below(random, 256))};
    // giflib copies the colours, so the vector may go, and it accepts only a power of two as their
    // number. The caller frees the map.
    return GifMakeMapObject(int(colours.size()), colours.data());
}

// Rows of indices below colours: noise, which fills the code table and has it cleared, or runs,
// which make long strings and codes that grow without a clear.
std::vector<GifPixelType> randomPixels(std::mt19937 &random, QSize size, int colours)
{
    std::vector<GifPixelType> pixels(size_t(size.width()) * size_t(size.height()));
    const bool noise = below(random, 2) == 0;
    for (size_t i = 0; i < pixels.size();) {
        const GifPixelType index = GifPixelType(below(random, colours));
        const size_t run = noise ? 1 : size_t(below(random, 50) + 1);
        for (size_t j = 0; j < run && i < pixels.size(); ++j)
            pixels[i++] = index;
    }
    return pixels;
}

// The rows in the order a frame stores them: interlaced, every eighth from the first, every
// eighth from the fifth, every fourth from the third, then every second from the second.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    const auto pass = [&](int first, int step) {
        for (int row = first; row < height; row += step)
            rows.push_back(row);
    };
    // Ten interlaced rows come out as 0 8, then 4, then 2 6, then 1 3 5 7 9; in a low frame some
    // passes add nothing.
    if (interlaced) {
        pass(0, 8);
        pass(4, 8);
        pass(2, 4);
        pass(1, 2);
    } else {
        pass(0, 1);
    }
    return rows;
}

QSize randomSize(std::mt19937 &random)
{
    // A quarter of the sizes are tiny, 1 to 8 a side, a quarter are 200 to 319 by 150 to 249, and
    // the rest are 9 to 88 a side.
    switch (below(random, 4)) {
    case 0:
        return QSize(below(random, 8) + 1, below(random, 8) + 1);
    case 1:
        return QSize(below(random, 120) + 200, below(random, 100) + 150);
    default:
        return QSize(below(random, 80) + 9, below(random, 80) + 9);
    }
}

} // namespace

Written randomGif(std::mt19937 &random)
{
    Written written;
    const int bits = below(random, 8) + 1;
    const QSize screen = randomSize(random);
    QRect frame(QPoint(0, 0), screen);
    if (below(random, 3) == 0) {
        // setLeft and setTop move one edge and keep the opposite one, so the size is set after
        // them, from what remains of the screen: at left 7 of 10 the width is 1 to 3.
        frame.setLeft(below(random, screen.width()));
        frame.setTop(below(random, screen.height()));
        frame.setWidth(below(random, screen.width() - frame.left()) + 1);
        frame.setHeight(below(random, screen.height() - frame.top()) + 1);
    }
    // 0: a global palette; 1: a local one only; 2: both, the local one of another size.
    const int palettes = below(random, 3);
    // The bits of whichever palette the frame uses, so that its pixels and the transparent index
    // stay within that palette.
    const int localBits = palettes == 2 ? below(random, 8) + 1 : bits;
    const bool interlaced = below(random, 2) == 0;
    const int transparent = below(random, 3) == 0 ? below(random, 1 << localBits) : -1;
    const bool later = below(random, 4) == 0;

    written.what = QByteArray::number(bits) + " bits, screen " +
                   QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
    if (frame.size() != screen)
        written.what += ", frame " + QByteArray::number(frame.width()) + 'x' +
                        QByteArray::number(frame.height()) + " at " +
                        QByteArray::number(frame.left()) + ',' + QByteArray::number(frame.top());
    written.what += palettes == 0   ? ", global palette"
                    : palettes == 1 ? ", local palette only"
                                    : ", local palette of " + QByteArray::number(localBits) +
                                          " bits over the global";
    if (interlaced)
        written.what += ", interlaced";
    if (transparent >= 0)
        written.what += ", transparent " + QByteArray::number(transparent);
    if (later)
        written.what += ", a later frame";

    int error = 0;
    GifFileType *file = EGifOpen(&written.gif, writeToBytes, &error);
    Q_ASSERT(file);
    // The graphics control extension belongs to GIF89a, and the version is written along with the
    // screen descriptor, so it is set before that.
    EGifSetGifVersion(file, true);
    ColorMapObject *global = palettes == 1 ? nullptr : randomPalette(random, bits);
    ColorMapObject *local = palettes == 0 ? nullptr : randomPalette(random, localBits);
    bool ok = EGifPutScreenDesc(file, screen.width(), screen.height(), 8, 0, global) == GIF_OK;
    // Once a write fails, ok stays false and the remaining giflib writes are skipped. The control
    // block goes ahead of the image descriptor because it applies to the image that follows.
    const auto putFrame = [&](bool withTransparency) {
        if (withTransparency) {
            GraphicsControlBlock control{};
            control.DisposalMode = DISPOSAL_UNSPECIFIED;
            control.TransparentColor = transparent;
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            ok = ok && EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(file, frame.left(), frame.top(), frame.width(), frame.height(),
                                    interlaced, local) == GIF_OK;
        std::vector<GifPixelType> pixels = randomPixels(random, frame.size(), 1 << localBits);
        // EGifPutLine stores rows in the order it is given them, even for an interlaced frame, so
        // that order is made here.
        for (const int row : rowOrder(frame.height(), interlaced))
            ok = ok && EGifPutLine(file, &pixels[size_t(row) * size_t(frame.width())],
                                   frame.width()) == GIF_OK;
    };
    putFrame(transparent >= 0);
    if (later)
        putFrame(false);
    // The close stands first in the condition so that it runs even after an earlier failure.
    ok = EGifCloseFile(file, &error) == GIF_OK && ok;
    Q_ASSERT(ok);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return written;
}

QImage read(const QByteArray &gif)
{
    Reading reading{&gif};
    int error = 0;
    GifFileType *file = DGifOpen(&reading, readFromBytes, &error);
    if (!file)
        return {};
    QImage image;
    // DGifSlurp reads the whole file, so damage in a later frame leaves the image null too.
    if (DGifSlurp(file) == GIF_OK && file->ImageCount > 0) {
        const SavedImage &first = file->SavedImages[0];
        const GifImageDesc &frame = first.ImageDesc;
        const ColorMapObject *palette = frame.ColorMap ? frame.ColorMap : file->SColorMap;
        GraphicsControlBlock control{};
        // A file without a control block leaves this value in place, and being -1 it matches no
        // index.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(file, 0, &control);
        image = QImage(file->SWidth, file->SHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < frame.Height; ++y) {
            for (int x = 0; x < frame.Width; ++x) {
                // DGifSlurp has already put interlaced rows in order. In a frame 5 wide at (3, 4),
                // pixel (2, 1) is read from index 7 and drawn at (5, 5).
                const int index = first.RasterBits[y * frame.Width + x];
                if (index == control.TransparentColor)
                    continue;
                const GifColorType colour = palette->Colors[index];
                image.setPixel(frame.Left + x, frame.Top + y,
                               qRgb(colour.Red, colour.Green, colour.Blue));
            }
        }
    }
    DGifCloseFile(file, &error);
    return image;
}

} // namespace GiflibFiles

// SPDX-License-Identifier: MIT
// The start-up benchmark's second reference: the floor's window with the least work the game's
// pictures need. It reads 0.jpg to 15.jpg from the folder it is started in with as few libjpeg
// calls as decoding their centres takes (crop and skip, no checks of its own, no threads), reads
// each file to its end as the game must to find one cut off, and shows each on its button. What
// Tavrin spends beyond it is what its own reading and game cost.
#include "floorwindow.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

// What the game keeps of a picture: its centre, about this many pixels a side.
constexpr int kept = 64;

// The start and length kept of one side, as the game's reader keeps them.
std::pair<int, int> centreOf(int length)
{
    if (length <= kept + 1)
        return {0, length};
    const int side = kept + (length - kept) % 2;
    return {(length - side) / 2, side};
}

// The centre of a JPEG; libjpeg's own error handling ends the program on a broken file. The file
// is read whole into one buffer that every file reuses: libjpeg decodes its data fastest when it
// holds more than a few kilobytes of it at once, and the buffer's pages are made once.
QImage centreOfFile(const char *fileName, std::vector<unsigned char> &bytes)
{
    std::FILE *file = std::fopen(fileName, "rb");
    if (!file || std::fseek(file, 0, SEEK_END) != 0) {
        std::fprintf(stderr, "bench_floor_pictures: cannot open %s\n", fileName);
        std::exit(1);
    }
    const long size = std::ftell(file);
    std::rewind(file);
    if (size_t(size) > bytes.size())
        bytes.resize(size_t(size));
    if (std::fread(bytes.data(), 1, size_t(size), file) != size_t(size)) {
        std::fprintf(stderr, "bench_floor_pictures: cannot read %s\n", fileName);
        std::exit(1);
    }
    std::fclose(file);
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const auto [x, width] = centreOf(int(info.output_width));
    const auto [y, height] = centreOf(int(info.output_height));
    JDIMENSION left = JDIMENSION(x);
    JDIMENSION cropped = JDIMENSION(width);
    if (cropped < info.output_width)
        jpeg_crop_scanline(&info, &left, &cropped);
    if (y > 0)
        jpeg_skip_scanlines(&info, JDIMENSION(y));
    std::vector<JSAMPLE> row(size_t(cropped) * 4);
    QImage image(width, height, QImage::Format_RGB32);
    for (int line = 0; line < height; ++line) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::copy_n(row.data() + (size_t(x) - left) * 4, size_t(width) * 4, image.scanLine(line));
    }
    // The game refuses a file cut off anywhere, so it decodes the data below the centre too:
    // skipping to the very end would mark the image read without reading it.
    const JDIMENSION rest = info.output_height - info.output_scanline;
    if (rest > 1)
        jpeg_skip_scanlines(&info, rest - 1);
    if (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    std::vector<unsigned char> bytes;
    showFloorWindow(window, QStringLiteral("Floor with pictures"), [&](QPushButton *button, int i) {
        const QImage picture = centreOfFile(qPrintable(QStringLiteral("%1.jpg").arg(i)), bytes);
        button->setIconSize(picture.size());
        button->setIcon(QIcon(QPixmap::fromImage(picture)));
    });
    return application.exec();
}

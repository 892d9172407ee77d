#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes a photo as a camera would, with Pillow, and the sixteen tiles that Pillow cuts from it:
the centred square, turned as its Exif orientation says, scaled to the board's 140 pixels and
cut into 35-pixel squares, row by row.

    cameraphoto.py WIDTH HEIGHT KIND PHOTO TILES_FOLDER [REDUCTION]

With REDUCTION, the folder gets instead square.png: the centred square of the photo decoded whole
and reduced that many times, each pixel the mean of the block it stands for, the blocks at the
right and bottom edges holding what is left.

KIND is baseline, portrait-by-exif (stored as given, shown turned a quarter), 444 (no chroma
subsampling), progressive or png. The picture is smooth colour ramps: red grows to the right,
green downwards, blue from the centre out, so that a wrong crop, a wrong turn or a wrong scale
moves every tile's colours, while the scalers' own ways of blending stay within a few levels.
"""
import os
import sys

from PIL import Image, ImageOps

Image.MAX_IMAGE_PIXELS = None


def ramps(width, height):
    across = Image.linear_gradient("L").rotate(90).transpose(Image.FLIP_LEFT_RIGHT)
    down = Image.linear_gradient("L")
    centre = Image.radial_gradient("L")
    size = (width, height)
    return Image.merge(
        "RGB",
        [
            across.resize(size, Image.BILINEAR),
            down.resize(size, Image.BILINEAR),
            centre.resize(size, Image.BILINEAR),
        ],
    )


def main():
    width, height, kind, photo, tiles = sys.argv[1:6]
    reduction = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    picture = ramps(int(width), int(height))
    if kind == "png":
        picture.save(photo, "PNG")
    elif kind == "progressive":
        picture.save(photo, "JPEG", quality=90, progressive=True)
    elif kind == "444":
        picture.save(photo, "JPEG", quality=90, subsampling=0)
    elif kind == "portrait-by-exif":
        exif = Image.Exif()
        exif[0x0112] = 6
        picture.save(photo, "JPEG", quality=90, exif=exif.tobytes())
    else:
        picture.save(photo, "JPEG", quality=90)
    del picture

    seen = ImageOps.exif_transpose(Image.open(photo)).convert("RGB")
    os.makedirs(tiles, exist_ok=True)
    if reduction:
        reduced = seen.reduce(reduction)
        side = min(reduced.size)
        left = (reduced.width - side) // 2
        top = (reduced.height - side) // 2
        reduced.crop((left, top, left + side, top + side)).save(os.path.join(tiles, "square.png"))
        return
    side = min(seen.size)
    left = (seen.width - side) // 2
    top = (seen.height - side) // 2
    board = seen.crop((left, top, left + side, top + side)).resize((140, 140), Image.BOX)
    for i in range(16):
        x, y = i % 4 * 35, i // 4 * 35
        board.crop((x, y, x + 35, y + 35)).save(os.path.join(tiles, "%d.png" % i))


main()

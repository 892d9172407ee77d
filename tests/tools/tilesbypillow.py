# SPDX-License-Identifier: MIT
# What a set cut from a photo should hold, worked out by Pillow from the photo alone, and how far
# the set that tavrin-tiles wrote is from it. Usage: tilesbypillow.py PHOTO SET [--read-numbers]
#
# One line a picture of the set: its number (0 to 15), the mean difference per colour sample from
# Pillow's own cut outside the number's corner, the same inside the corner, and with
# --read-numbers (for a photo of one plain colour) the number its corner reads as.
import sys

from PIL import Image, ImageDraw, ImageFont, ImageOps

SIDE = 35
BOARD = 4 * SIDE
# The corner where a tile's number is drawn, from its left and from its top.
CORNER = (20, 14)
# The gap's picture is the bottom-right piece under black at an opacity of 150 in 255.
DIMMED = (255 - 150) / 255


def board_of(photo_file):
    photo = ImageOps.exif_transpose(Image.open(photo_file)).convert("RGB")
    square = min(photo.size)
    left = (photo.width - square) // 2
    top = (photo.height - square) // 2
    centre = photo.crop((left, top, left + square, top + square))
    return centre.resize((BOARD, BOARD), Image.Resampling.BOX)


def expected_piece(board, index):
    row, column = divmod(index, 4)
    piece = board.crop((column * SIDE, row * SIDE, (column + 1) * SIDE, (row + 1) * SIDE))
    if index == 15:
        piece = piece.point(lambda value: round(value * DIMMED))
    return piece


def mean_differences(actual, expected):
    away = [0, 0]
    corner = [0, 0]
    for y in range(SIDE):
        for x in range(SIDE):
            a = actual.getpixel((x, y))
            e = expected.getpixel((x, y))
            sums = corner if x < CORNER[0] and y < CORNER[1] else away
            sums[0] += sum(abs(a[i] - e[i]) for i in range(3))
            sums[1] += 3
    return away[0] / away[1], corner[0] / corner[1]


# The number's white fill, as a tile draws it: DejaVu Sans Bold of 10 pixels, its baseline 10
# pixels down, 2 in from the left. Only what is brighter than the plain photo counts, so the dark
# edge around the digits does not.
def brightness_above(image, background):
    grey = image.convert("L")
    return [max(0, grey.getpixel((x, y)) - background)
            for y in range(CORNER[1]) for x in range(CORNER[0])]


def drawn(text, background):
    canvas = Image.new("L", (SIDE, SIDE), background)
    font = ImageFont.truetype("DejaVuSans-Bold.ttf", 10)
    ImageDraw.Draw(canvas).text((2, 10), text, fill=255, font=font, anchor="ls")
    return brightness_above(canvas, background)


def reading(actual, background, candidates):
    seen = brightness_above(actual, background)
    return min(candidates,
               key=lambda text: sum(abs(a - b) for a, b in zip(seen, candidates[text])))


def main():
    photo_file, set_folder = sys.argv[1], sys.argv[2]
    read_numbers = "--read-numbers" in sys.argv[3:]
    board = board_of(photo_file)
    background = board.convert("L").getpixel((BOARD // 2, BOARD // 2))
    candidates = {str(n): drawn(str(n), background) for n in range(0, 17)}
    candidates["none"] = drawn("", background)
    for index in range(16):
        actual = Image.open(f"{set_folder}/{index}.jpg").convert("RGB")
        if actual.size != (SIDE, SIDE):
            print(index, "size", *actual.size)
            continue
        away, corner = mean_differences(actual, expected_piece(board, index))
        line = f"{index} {away:.2f} {corner:.2f}"
        if read_numbers:
            line += " " + reading(actual, background, candidates)
        print(line)


main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a screenshot of Tavrin's window back: the sixteen pictures of a folder must stand on
the board, each once, one to a cell of the 40-pixel grid. Exits 1, saying why, when they do not.

usage: check-board.py SCREENSHOT PICTURE-FOLDER
"""
import pathlib
import subprocess
import sys

CELLS = 16
PER_ROW = 4
PITCH = 40
# Two JPEG decoders may round a pixel differently; a wrong picture is far further away.
MOST_DISTANCE = 12


class Picture:
    def __init__(self, path):
        ppm = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        fields, at = [], 0
        while len(fields) < 4:
            while ppm[at:at + 1].isspace():
                at += 1
            start = at
            while not ppm[at:at + 1].isspace():
                at += 1
            fields.append(ppm[start:at])
        if fields[0] != b"P6" or fields[3] != b"255":
            sys.exit(f"check-board: {path} did not convert to an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[at + 1:]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return self.pixels[at:at + 3]


def distance(shot, x, y, picture, step=1):
    """The mean difference per channel between the picture and the screen at x, y."""
    total, count = 0, 0
    for py in range(0, picture.height, step):
        for px in range(0, picture.width, step):
            a, b = shot.pixel(x + px, y + py), picture.pixel(px, py)
            total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
            count += 3
    return total / count


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    shot = Picture(sys.argv[1])
    folder = pathlib.Path(sys.argv[2])
    pictures = [Picture(folder / f"{i}.jpg") for i in range(CELLS)]
    side = pictures[0].width
    gap = pictures[CELLS - 1]

    # The gap first: a coarse look at every place, then a close look at the best.
    places = [(x, y) for y in range(shot.height - side + 1) for x in range(shot.width - side + 1)]
    if not places:
        sys.exit("check-board: the screenshot is smaller than a tile")
    coarse = sorted(places, key=lambda p: distance(shot, p[0], p[1], gap, step=7))[:20]
    gx, gy = min(coarse, key=lambda p: distance(shot, p[0], p[1], gap))
    if distance(shot, gx, gy, gap) > MOST_DISTANCE:
        sys.exit("check-board: the gap's picture is nowhere on the screen")

    # The gap may stand in any cell: the board is the grid through it that fits the screen.
    for cell in range(CELLS):
        left = gx - PITCH * (cell % PER_ROW)
        top = gy - PITCH * (cell // PER_ROW)
        right = left + PITCH * (PER_ROW - 1) + side
        bottom = top + PITCH * (PER_ROW - 1) + side
        if left < 0 or top < 0 or right > shot.width or bottom > shot.height:
            continue
        shown = []
        for c in range(CELLS):
            x, y = left + PITCH * (c % PER_ROW), top + PITCH * (c // PER_ROW)
            best = min(range(CELLS), key=lambda i: distance(shot, x, y, pictures[i]))
            if distance(shot, x, y, pictures[best]) <= MOST_DISTANCE:
                shown.append(best)
        if sorted(shown) == list(range(CELLS)):
            print(f"check-board: the sixteen pictures stand on the board at {left}, {top}")
            return 0
    sys.exit("check-board: the board does not show the sixteen pictures, each once")


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes BMPs through encoders no one on Tavrin wrote (Pillow, ImageMagick's convert, netpbm's
# ppmtobmp), and beside each the pixels an independent decoder reads in it, for
# tst_bmpdecoder to compare with Tavrin's own. The shapes no tool writes (top-down rows, 16 bits
# without bit fields, the 108-byte header, deltas in run-length codes, 2 bits a pixel) are made
# from a tool's file by changing its header, or written here field by field.
#
# bmpfixtures.py FOLDER CONVERT PPMTOBMP BMPTOPPM writes FOLDER/NAME.bmp and FOLDER/NAME.rgba
# (8-bit RGBA, rows top to bottom) for every case, and FOLDER/cases.txt with one line a case:
# NAME WIDTH HEIGHT DECODER UNSET, UNSET being the colour (RRGGBB) that the decoder gives the
# pixels that run-length deltas jump over, or "-". The cases come from a fixed seed: the same
# files on every run.
#
# Where two decoders disagree the one chosen is named with the case: ImageMagick widens 5 and 6
# bits of a colour by repeating their top bits, Pillow scales them, as Tavrin does; where Pillow
# reads no such file, ImageMagick's values are taken back to their bits and scaled. Pillow reads
# the reserved byte of a 32-bit pixel as nothing, as Tavrin does, ImageMagick as alpha. Pillow
# reads no deltas and no 2-bit rows; ImageMagick no 2-bit rows.
import io
import random
import struct
import subprocess
import sys

from PIL import Image

folder, convert, ppmtobmp, bmptoppm = sys.argv[1:5]
rng = random.Random(27)
cases = []


def colours(count):
    return [tuple(rng.randrange(256) for _ in range(3)) for _ in range(count)]


def runs_of(count, width, height):
    """Palette indices in runs of random lengths, so that run-length coders have runs to find."""
    indices = []
    while len(indices) < width * height:
        indices += [rng.randrange(count)] * rng.choice([1, 1, 2, 3, 7, 40])
    return indices[: width * height]


def ppm(width, height, pixels):
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(c for p in pixels for c in p)


def noise(width, height):
    return [tuple(rng.randrange(256) for _ in range(3)) for _ in range(width * height)]


def run(command, data=None):
    done = subprocess.run(command, input=data, capture_output=True, check=False)
    if done.returncode != 0:
        sys.exit("%s failed: %s" % (command[0], done.stderr.decode(errors="replace")))
    return done.stdout


def by_pillow(bmp):
    return Image.open(io.BytesIO(bmp)).convert("RGBA").tobytes()


def by_magick(bmp):
    return run([convert, "bmp:-", "-depth", "8", "rgba:-"], bmp)


def by_netpbm(bmp):
    decoded = run([bmptoppm], bmp)
    image = Image.open(io.BytesIO(decoded))
    return image.convert("RGBA").tobytes()


def by_magick_widened(bits):
    """ImageMagick's reading of a picture of the given bits of red, green, blue and alpha, each
    channel taken back to its bits and widened by scaling, as Pillow widens 5 and 6 bits:
    ImageMagick shifts 4 bits and 1 bit up unfilled and repeats the top bits of 5. No alpha
    bits is opaque, whatever ImageMagick makes of the bytes after a 52-byte header."""

    def widened(value, count):
        return 255 if count == 0 else (value >> (8 - count)) * 255 // ((1 << count) - 1)

    def decode(bmp):
        pixels = bytearray(by_magick(bmp))
        for i, byte in enumerate(pixels):
            pixels[i] = widened(byte, bits[i % 4])
        return bytes(pixels)

    return decode


decoders = {
    "pillow": by_pillow,
    "imagemagick": by_magick,
    "imagemagick-4444": by_magick_widened((4, 4, 4, 4)),
    "imagemagick-5551": by_magick_widened((5, 5, 5, 1)),
    "imagemagick-5550": by_magick_widened((5, 5, 5, 0)),
    "netpbm": by_netpbm,
}


def add(name, bmp, width, height, decoder, unset="-"):
    pixels = decoders[decoder](bmp)
    if len(pixels) != width * height * 4:
        sys.exit("%s: %s read %d bytes for %d x %d" % (name, decoder, len(pixels), width, height))
    with open("%s/%s.bmp" % (folder, name), "wb") as out:
        out.write(bmp)
    with open("%s/%s.rgba" % (folder, name), "wb") as out:
        out.write(pixels)
    cases.append("%s %d %d %s %s" % (name, width, height, decoder, unset))


def magick(source, *options):
    return run([convert, "ppm:-", *options], source)


# The header's fields, by their offsets in the file.
def u16(bmp, at):
    return struct.unpack_from("<H", bmp, at)[0]


def u32(bmp, at):
    return struct.unpack_from("<I", bmp, at)[0]


def i32(bmp, at):
    return struct.unpack_from("<i", bmp, at)[0]


def with_u32(bmp, at, value, form="<I"):
    out = bytearray(bmp)
    struct.pack_into(form, out, at, value)
    return bytes(out)


def top_down(bmp):
    """The same picture with its rows stored from the top, as the negative height says."""
    offset, width, height, bits = u32(bmp, 10), i32(bmp, 18), i32(bmp, 22), u16(bmp, 28)
    stride = (width * bits + 31) // 32 * 4
    rows = [bmp[offset + i * stride : offset + (i + 1) * stride] for i in range(height)]
    flipped = bmp[:offset] + b"".join(reversed(rows)) + bmp[offset + height * stride :]
    return with_u32(flipped, 22, -height, "<i")


def without_masks(bmp):
    """A 40-byte-header BMP of bit fields with its three masks dropped and its compression
    plain: 16 bits a pixel read with the default masks."""
    out = bytearray(bmp[:54] + bmp[66:])
    struct.pack_into("<I", out, 2, len(out))
    struct.pack_into("<I", out, 10, u32(bmp, 10) - 12)
    struct.pack_into("<I", out, 30, 0)
    return bytes(out)


def shorter_header(bmp, size):
    """A 124-byte-header BMP with its header cut to the given size (108 for version 4, 56 or 52
    for the bit-field headers between 40 and 108): the fields dropped are the colour profile's
    and, at 52, the alpha mask."""
    cut = 124 - size
    out = bytearray(bmp[: 14 + size] + bmp[14 + 124 :])
    struct.pack_into("<I", out, 2, len(out))
    struct.pack_into("<I", out, 10, u32(bmp, 10) - cut)
    struct.pack_into("<I", out, 14, size)
    return bytes(out)


def header(width, height, bits, compression, palette, data, used=None):
    rgbx = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    used = len(palette) if used is None else used
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(data), 2835,
                       2835, used, 0)
    offset = 14 + len(info) + len(rgbx)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + rgbx + data


def delta(right, down):
    """Deltas that move the given distance, each at most 255 along."""
    out = bytearray()
    while True:
        step = min(right, 255)
        out += bytes([0, 2, step, down])
        right -= step
        down = 0
        if right == 0:
            return bytes(out)


def run_length(width, height, indices, four_bits):
    """Run-length codes for the indices, bottom row first, with encoded runs, absolute runs and
    deltas: a delta jumps over each row's pixels of index 0, which the palette keeps unused
    otherwise. Index 0 at the end of the last row ends the picture with a delta onto its last
    pixel; index 0 of the row below the last delta target is left to the next rows."""
    out = bytearray()
    row_of = lambda y: indices[(height - 1 - y) * width : (height - y) * width]
    y = 0
    x = 0
    while y < height:
        row = row_of(y)
        if x >= width:
            out += b"\0\0"
            y += 1
            x = 0
            continue
        if row[x] == 0:
            # A delta over this row's run of skipped pixels, maybe into the next row.
            end = x
            while end < width and row[end] == 0:
                end += 1
            if end == width and y + 1 < height:
                next_row = row_of(y + 1)
                down_x = 0
                while down_x < x and next_row[down_x] == 0:
                    down_x += 1
                if down_x == x and rng.random() < 0.5:
                    out += delta(0, 1)
                    y += 1
                    continue
            if end == width and y + 1 == height:
                out += delta(end - x - 1, 0)
                x = end - 1
                # The last pixel is drawn in index 1 after all, so the end is filled.
                indices[(height - 1 - y) * width + x] = 1
                out += bytes([1, 0x11 if four_bits else 1])
                x += 1
                continue
            out += delta(end - x, 0)
            x = end
            continue
        end = x
        while end < width and row[end] != 0 and end - x < 255:
            end += 1
        pixels = row[x:end]
        if len(pixels) >= 3 and rng.random() < 0.5:
            # An absolute run, padded to a 16-bit word.
            if four_bits:
                packed = bytes(
                    (pixels[i] << 4) | (pixels[i + 1] if i + 1 < len(pixels) else 0)
                    for i in range(0, len(pixels), 2))
            else:
                packed = bytes(pixels)
            out += bytes([0, len(pixels)]) + packed + b"\0" * (len(packed) % 2)
        else:
            # Encoded runs: in four bits a run alternates the two indices of its byte.
            i = 0
            while i < len(pixels):
                first = pixels[i]
                second = pixels[i + 1] if four_bits and i + 1 < len(pixels) else first
                length = 1
                while (i + length < len(pixels) and
                       pixels[i + length] == (first if length % 2 == 0 or not four_bits
                                              else second)):
                    length += 1
                out += bytes([length, (first << 4 | second) if four_bits else first])
                i += length
        x = end
    out += b"\0\1"
    return bytes(out)


def palette_picture(width, height, count):
    palette = colours(count)
    indices = runs_of(count, width, height)
    return palette, indices, ppm(width, height, [palette[i] for i in indices])


# Pillow's writer: 1 bit, 8 bits of grey, 8 bits with palettes of any length, 24 bits, and
# 32 bits with the reserved byte set.
for width in (1, 3, 7, 9, 13, 31, 33, 65):
    height = rng.randrange(1, 12)
    picture = Image.frombytes("RGB", (width, height), ppm(width, height, noise(width, height))[
        len(b"P6\n%d %d\n255\n" % (width, height)):])
    for mode in ("1", "L", "RGB", "RGBA"):
        image = picture.convert(mode)
        if mode == "RGBA":
            image.putalpha(Image.frombytes("L", image.size, bytes(
                rng.randrange(256) for _ in range(width * height))))
        out = io.BytesIO()
        image.save(out, "BMP")
        add("pillow-%s-%dx%d" % (mode, width, height), out.getvalue(), width, height, "pillow")
    for count in (2, 3, 16, 17, 100, 256):
        palette, indices, _ = palette_picture(width, height, count)
        image = Image.new("P", (width, height))
        image.putpalette([c for colour in palette for c in colour])
        image.putdata(indices)
        out = io.BytesIO()
        image.save(out, "BMP")
        add("pillow-P%d-%dx%d" % (count, width, height), out.getvalue(), width, height, "pillow")

# ImageMagick's writer: the OS/2 header (bmp2), the 40-byte one (bmp3) and the 124-byte one
# (bmp), palettes of 1, 4 and 8 bits, plain or run-length coded, 24 bits, 32 bits with alpha,
# and 16 bits in its four subtypes.
for width in (1, 2, 5, 11, 17, 300):
    height = rng.randrange(1, 9)
    for count in (2, 5, 16, 17, 200):
        _, _, source = palette_picture(width, height, count)
        for kind in ("bmp2", "bmp3", "bmp"):
            for compression in ("none", "RLE"):
                if kind == "bmp2" and compression == "RLE":
                    continue
                bmp = magick(source, "-compress", compression, "%s:-" % kind)
                add("magick-%s-%s-P%d-%dx%d" % (kind, compression, count, width, height), bmp,
                    width, height, "imagemagick")
    source = ppm(width, height, noise(width, height))
    for kind in ("bmp2", "bmp3", "bmp"):
        add("magick-%s-24-%dx%d" % (kind, width, height), magick(source, "%s:-" % kind), width,
            height, "imagemagick")
    alpha = ["-seed", "27", "-alpha", "set", "-channel", "A", "-fx", "rand()", "+channel"]
    translucent_source = run([convert, "ppm:-", *alpha, "miff:-"], source)
    bmp = run([convert, "miff:-", "bmp:-"], translucent_source)
    add("magick-bmp-32-alpha-%dx%d" % (width, height), bmp, width, height, "imagemagick")
    add("magick-bmp3-32-reserved-%dx%d" % (width, height),
        run([convert, "miff:-", "-define", "bmp3:alpha=true", "bmp3:-"], translucent_source),
        width, height, "pillow")
    for subtype in ("RGB555", "RGB565"):
        bmp = magick(source, "-define", "bmp:subtype=%s" % subtype, "bmp:-")
        add("magick-%s-%dx%d" % (subtype, width, height), bmp, width, height, "pillow")
    add("magick-ARGB4444-%dx%d" % (width, height),
        run([convert, "miff:-", "-define", "bmp:subtype=ARGB4444", "bmp:-"], translucent_source),
        width, height, "imagemagick-4444")
    masked = run([convert, "ppm:-", "-seed", "27", "-alpha", "set", "-channel", "A",
                  "-fx", "rand()>0.5",
                  "+channel", "-define", "bmp:subtype=ARGB1555", "bmp:-"],
                 source)
    add("magick-ARGB1555-%dx%d" % (width, height), masked, width, height, "imagemagick-5551")

# netpbm's writer, in Windows' header and OS/2's, at each depth it writes.
for width in (1, 3, 6, 13, 29):
    height = rng.randrange(1, 9)
    for bits, count in ((1, 2), (4, 3), (4, 16), (8, 17), (8, 256), (24, 40)):
        _, _, source = palette_picture(width, height, min(count, width * height))
        for kind in ("-windows", "-os2"):
            bmp = run([ppmtobmp, kind, "-bpp=%d" % bits], source)
            add("netpbm%s-%d-P%d-%dx%d" % (kind, bits, count, width, height), bmp, width, height,
                "netpbm")

# Shapes no tool here writes, made from a tool's file.
for width in (3, 10, 21):
    height = rng.randrange(2, 9)
    for count in (2, 16, 200):
        _, _, source = palette_picture(width, height, count)
        bmp = magick(source, "-compress", "none", "bmp3:-")
        add("top-down-P%d-%dx%d" % (count, width, height), top_down(bmp), width, height,
            "imagemagick")
    source = ppm(width, height, noise(width, height))
    add("top-down-24-%dx%d" % (width, height), top_down(magick(source, "bmp3:-")), width, height,
        "imagemagick")
    add("top-down-RGB565-%dx%d" % (width, height),
        top_down(magick(source, "-define", "bmp:subtype=RGB565", "bmp:-")), width, height, "pillow")
    v5 = magick(source, "bmp:-")
    for size in (108, 56):
        add("header-%d-24-%dx%d" % (size, width, height), shorter_header(v5, size), width, height,
            "imagemagick")
    v5_555 = magick(source, "-define", "bmp:subtype=RGB555", "bmp:-")
    add("header-108-RGB555-%dx%d" % (width, height), shorter_header(v5_555, 108), width, height,
        "pillow")
    add("header-56-RGB555-%dx%d" % (width, height), shorter_header(v5_555, 56), width, height,
        "imagemagick-5550")
    add("header-52-RGB555-%dx%d" % (width, height), shorter_header(v5_555, 52), width, height,
        "imagemagick-5550")
    bitfields_40 = shorter_header(v5_555, 52)
    # The 40-byte header with its masks after it, then without them: 16 bits, 5-5-5 by default.
    with_following_masks = with_u32(bitfields_40, 14, 40)
    add("header-40-RGB555-masks-following-%dx%d" % (width, height), with_following_masks, width,
        height, "pillow")
    add("plain-16-%dx%d" % (width, height), without_masks(with_following_masks), width, height,
        "pillow")

# Run-length codes with deltas, in 8 and 4 bits, read by ImageMagick: it gives the pixels a
# delta jumps over the palette's first colour, which no run uses.
for four_bits in (False, True):
    for width, height in ((1, 1), (4, 3), (9, 5), (33, 7), (300, 4)):
        count = 16 if four_bits else 60
        palette = [(1, 2, 3)] + colours(count - 1)
        indices = runs_of(count, width, height)
        data = run_length(width, height, indices, four_bits)
        bmp = header(width, height, 4 if four_bits else 8, 2 if four_bits else 1, palette, data)
        add("rle%d-deltas-%dx%d" % (4 if four_bits else 8, width, height), bmp, width, height,
            "imagemagick", "010203")

# Two bits a pixel, read by netpbm, with a palette of four colours and one of three.
for width in (1, 5, 15, 16, 17):
    height = rng.randrange(1, 6)
    for count in (4, 3):
        palette = colours(count)
        indices = [rng.randrange(count) for _ in range(width * height)]
        stride = (width * 2 + 31) // 32 * 4
        data = bytearray()
        for y in reversed(range(height)):
            row = bytearray(stride)
            for x in range(width):
                row[x // 4] |= indices[y * width + x] << (6 - 2 * (x % 4))
            data += row
        add("two-bits-P%d-%dx%d" % (count, width, height),
            header(width, height, 2, 0, palette, bytes(data)), width, height, "netpbm")

with open("%s/cases.txt" % folder, "w") as out:
    out.write("\n".join(cases) + "\n")

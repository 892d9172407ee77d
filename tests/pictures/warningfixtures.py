#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes the JPEGs and PNGs that libjpeg and libpng read with a warning and go on: files that
# Pillow wrote, with stray bytes, extra compressed data or a broken checksum put in here. For
# tst_decoderwarnings, which holds Tavrin's verdict on each to the rule that a warning is shown
# only where every pixel is still as the file's encoder meant it.
#
# warningfixtures.py FOLDER CONVERT writes FOLDER/NAME.jpg or FOLDER/NAME.png for every case;
# beside each file whose pixels are all there, FOLDER/NAME.rgba (8-bit RGBA, rows top to bottom),
# the pixels that Pillow reads in the very file (ImageMagick's convert where Pillow reads no such
# file), and FOLDER/NAME.size ("WIDTH HEIGHT"). Before it writes them it checks that they are
# the pixels Pillow reads in the file before the change: a file said to be whole that is read
# otherwise is the fixture's fault, and fails it.
import io
import os
import struct
import subprocess
import sys
import zlib

from PIL import Image

folder, convert = sys.argv[1:3]


def photo(width, height):
    """Smooth shading with a few hard edges, as a photo has, so that every scan has data."""
    picture = Image.new("RGB", (width, height))
    picture.putdata(
        [
            ((x * 5 + y) % 256, (y * 7) % 256, 255 if (x // 8 + y // 8) % 2 else (x * y) % 256)
            for y in range(height)
            for x in range(width)
        ]
    )
    return picture


def by_pillow(data):
    picture = Image.open(io.BytesIO(data))
    picture.load()
    return picture.convert("RGBA").tobytes()


def by_magick(data):
    done = subprocess.run([convert, "-", "-depth", "8", "rgba:-"], input=data,
                          capture_output=True, check=False)
    if done.returncode != 0:
        sys.exit("convert failed: %s" % done.stderr.decode(errors="replace"))
    return done.stdout


def write(name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def whole(name, data, original, reader=by_pillow):
    """A file whose pixels are all there: read the same as Pillow reads the original."""
    pixels = reader(data)
    if pixels != by_pillow(original):
        sys.exit("%s: its pixels are read otherwise than in the file it was made from" % name)
    write(name, data)
    stem = os.path.splitext(name)[0]
    write(stem + ".rgba", pixels)
    write(stem + ".size", b"%d %d" % Image.open(io.BytesIO(original)).size)


def jpeg(picture, **options):
    out = io.BytesIO()
    picture.save(out, "JPEG", quality=90, **options)
    return out.getvalue()


def segments_end(data):
    """Where the first scan's data begins: just past its SOS segment."""
    at = data.index(b"\xff\xda")
    return at + 2 + struct.unpack(">H", data[at + 2 : at + 4])[0]


def next_marker(data, at):
    """The first marker at or after at, past the bytes stuffed after 0xFF in scan data."""
    while not (data[at] == 0xFF and data[at + 1] not in (0x00, 0xFF)):
        at += 1
    return at


stray = bytes(range(1, 17))
baseline = jpeg(photo(96, 64))
progressive = jpeg(photo(96, 64), progressive=True)
exif = Image.Exif()
exif[0x010F] = "Tavrin"
with_exif = jpeg(photo(96, 64), exif=exif.tobytes())

# Stray bytes among the header's segments, before any of the image data.
quantisation = baseline.index(b"\xff\xdb")
whole("stray bytes before the quantisation tables.jpg",
      baseline[:quantisation] + stray[:5] + baseline[quantisation:], baseline)
scan = baseline.index(b"\xff\xda")
whole("stray bytes before the scan header.jpg", baseline[:scan] + stray[:3] + baseline[scan:],
      baseline)
app1 = with_exif.index(b"\xff\xe1")
after_exif = app1 + 2 + struct.unpack(">H", with_exif[app1 + 2 : app1 + 4])[0]
whole("zero bytes after the Exif segment.jpg",
      with_exif[:after_exif] + bytes(16) + with_exif[after_exif:], with_exif)
first_scan = progressive.index(b"\xff\xda")
whole("progressive, stray bytes before the first scan header.jpg",
      progressive[:first_scan] + stray[:7] + progressive[first_scan:], progressive)

# Bytes after a scan's data, which a decoder thrown out of step by damage also leaves.
write("stray bytes between the scan data and the end.jpg", baseline[:-2] + stray + baseline[-2:])
second_scan = next_marker(progressive, segments_end(progressive))
write("progressive, stray bytes between two scans.jpg",
      progressive[:second_scan] + stray + progressive[second_scan:])
# One grey block whose data is 40 bits of 1 (0xFF, stuffed with 0x00): no Huffman code is all
# 1 bits, and libjpeg, taking 0 for the block's DC and an end of block for its AC codes, uses up
# 34 of them and finds nothing else amiss.
grey = Image.new("L", (8, 8), 90)
block = jpeg(grey)
write("a block of codes no Huffman table has.jpg",
      block[: segments_end(block)] + b"\xff\x00" * 5 + b"\xff\xd9")
middle = segments_end(baseline) + (len(baseline) - segments_end(baseline)) // 2
while baseline[middle - 1] == 0xFF:
    middle += 1
write("scan data cut off before the end marker.jpg", baseline[:middle] + b"\xff\xd9")


def chunks(png):
    at = 8
    while at < len(png):
        length = struct.unpack(">I", png[at : at + 4])[0]
        yield png[at + 4 : at + 8], png[at + 8 : at + 8 + length]
        at += 12 + length


def chunk(kind, data, checksum_wrong=False):
    checksum = zlib.crc32(kind + data) ^ (1 if checksum_wrong else 0)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", checksum)


def png_with(original, idats=None, before_end=b"", wrong_checksum=None):
    """The PNG with its image data in the IDAT chunks given, a chunk added before IEND, or the
    checksum of a chunk wrong."""
    out = b"\x89PNG\r\n\x1a\n"
    written = False
    for kind, data in chunks(original):
        if kind == b"IDAT" and idats is not None:
            if not written:
                out += b"".join(chunk(b"IDAT", data) for data in idats)
                written = True
            continue
        if kind == b"IEND":
            out += before_end
        out += chunk(kind, data, checksum_wrong=kind == wrong_checksum)
    return out


def png(picture, **options):
    out = io.BytesIO()
    picture.save(out, "PNG", **options)
    return out.getvalue()


rgb = png(photo(40, 30))
compressed = b"".join(data for kind, data in chunks(rgb) if kind == b"IDAT")
rows = zlib.decompress(compressed)
# The rows in a stream flushed to a whole byte, and then in the same stream a row more.
stream = zlib.compressobj(9)
rows_part = stream.compress(rows) + stream.flush(zlib.Z_FULL_FLUSH)
row_more_part = stream.compress(bytes(1 + 40 * 3)) + stream.flush()
# The last 4 bytes of a zlib stream are the checksum of what it inflates to.
checksum_wrong = compressed[:-1] + bytes([compressed[-1] ^ 1])
# A block of type 3, which deflate does not have: its first byte's bits 1 and 2 both set.
broken_block = bytes([row_more_part[0] | 0x06]) + row_more_part[1:]

whole("bytes after the compressed data's end.png", png_with(rgb, [compressed + stray[:5]]), rgb)
whole("a row more compressed than the picture has.png",
      png_with(rgb, [rows_part + row_more_part]), rgb)
# Pillow checks the checksum of every chunk it reads, so ImageMagick, which reads with libpng,
# stands for it here: the chunk is one that no pixel comes from.
whole("a text chunk whose checksum is wrong.png",
      png_with(rgb, before_end=chunk(b"tEXt", b"Comment\x00made by Pillow", checksum_wrong=True)),
      rgb, reader=by_magick)

write("the compressed data's checksum wrong, after the last row.png",
      png_with(rgb, [checksum_wrong[:-4], checksum_wrong[-4:]]))
write("compressed data broken after the last row.png",
      png_with(rgb, [rows_part, broken_block]))

palette = Image.new("P", (20, 10))
palette.putpalette([0, 0, 0, 250, 20, 20, 20, 250, 20, 20, 20, 250])
palette.putdata([(x // 3 + y) % 4 for y in range(10) for x in range(20)])
transparent = png(palette, transparency=1)
transparent_data = b"".join(data for kind, data in chunks(transparent) if kind == b"IDAT")
whole("transparent, bytes after the compressed data's end.png",
      png_with(transparent, [transparent_data + stray[:5]]), transparent)
write("a transparency chunk whose checksum is wrong.png",
      png_with(transparent, wrong_checksum=b"tRNS"))

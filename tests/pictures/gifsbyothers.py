# SPDX-License-Identifier: MIT
# Writes GIFs through Pillow and through ImageMagick, on a fixed seed, each beside its maker's
# own reading of its first frame, for the GIF decoder's tests to compare with pixel by pixel.
#
#   gifsbyothers.py SEED FOLDER
#
# For each file NAME.gif it writes NAME.rgba, the first frame as the logical screen shows it,
# 4 bytes a pixel in rows from the top, and a line "NAME WIDTH HEIGHT" in FOLDER/files.
import os
import random
import subprocess
import sys

from PIL import Image

seed = int(sys.argv[1])
folder = sys.argv[2]
random_source = random.Random(seed)
listed = []


def indices(width, height, colours, kind):
    """Pixels as palette indices: noise fills the code table and makes the encoder clear it,
    runs and stripes make long strings and so codes that grow without a clear."""
    if kind == "noise":
        return [random_source.randrange(colours) for _ in range(width * height)]
    if kind == "runs":
        pixels = []
        while len(pixels) < width * height:
            pixels += [random_source.randrange(colours)] * random_source.randrange(1, 40)
        return pixels[: width * height]
    return [(x // 3 + y) % colours for y in range(height) for x in range(width)]


def paletted(width, height, colours, kind):
    picture = Image.new("P", (width, height))
    picture.putpalette([random_source.randrange(256) for _ in range(3 * colours)])
    picture.putdata(indices(width, height, colours, kind))
    return picture


def keep(name, read):
    """Lists the file with its maker's reading of the first frame."""
    width, height, rgba = read(os.path.join(folder, name + ".gif"))
    with open(os.path.join(folder, name + ".rgba"), "wb") as out:
        out.write(rgba)
    listed.append(f"{name} {width} {height}")


def read_by_pillow(path):
    with Image.open(path) as picture:
        picture.seek(0)
        rgba = picture.convert("RGBA")
        return rgba.width, rgba.height, rgba.tobytes()


def read_by_imagemagick(path):
    # The first frame covers the logical screen, whose size the header gives.
    with open(path, "rb") as gif:
        header = gif.read(10)
    rgba = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    return header[6] | header[7] << 8, header[8] | header[9] << 8, rgba


def size():
    # Some tall enough for every pass of an interlaced frame, some tiny, a few large enough
    # that 256 colours of noise fill the code table many times over.
    shape = random_source.randrange(4)
    if shape == 0:
        return random_source.randrange(1, 9), random_source.randrange(1, 9)
    if shape == 3:
        return random_source.randrange(200, 320), random_source.randrange(150, 260)
    return random_source.randrange(9, 90), random_source.randrange(9, 90)


kinds = ["noise", "runs", "stripes"]

for number in range(40):
    width, height = size()
    colours = random_source.choice([2, 3, 4, 7, 8, 16, 31, 64, 128, 200, 256])
    picture = paletted(width, height, colours, random_source.choice(kinds))
    options = {"interlace": random_source.random() < 0.5, "optimize": False}
    if random_source.random() < 0.4:
        options["transparency"] = random_source.randrange(colours)
    if random_source.random() < 0.3:
        later = paletted(width, height, colours, random_source.choice(kinds))
        options.update(save_all=True, append_images=[later], duration=100)
    name = f"pillow-{number:02}"
    picture.save(os.path.join(folder, name + ".gif"), **options)
    keep(name, read_by_pillow)

for number in range(30):
    width, height = size()
    colours = random_source.choice([2, 4, 5, 8, 16, 32, 64, 100, 256])
    source = os.path.join(folder, f"source-{number:02}.png")
    paletted(width, height, colours, random_source.choice(kinds)).convert("RGB").save(source)
    command = ["convert", source]
    if random_source.random() < 0.5:
        command += ["-interlace", "GIF"]
    if random_source.random() < 0.4:
        # One of the picture's own colours becomes the transparent one.
        with Image.open(source) as opened:
            red, green, blue = opened.getpixel((0, 0))
        command += ["-transparent", f"rgb({red},{green},{blue})"]
    if random_source.random() < 0.3:
        later = os.path.join(folder, f"later-{number:02}.png")
        paletted(width, height, colours, "noise").convert("RGB").save(later)
        command += [later]
    name = f"imagemagick-{number:02}"
    subprocess.run(command + [os.path.join(folder, name + ".gif")], check=True)
    keep(name, read_by_imagemagick)

with open(os.path.join(folder, "files"), "w") as out:
    out.write("\n".join(listed) + "\n")

"""Writes 8-bit BMP files with Pillow, then reads each back with Pillow and
writes what the library reports: <name>.bmp, <name>.pixels (one index per
pixel, top row first) and <name>.palette (red, green, blue per entry).

Usage: pil_bitmaps.py <folder>
"""
import random
import sys
from pathlib import Path

from PIL import Image


def cases():
    rng = random.Random(7)
    # A 16-colour palette: Pillow stores only the entries it has.
    small = Image.new("P", (5, 3))
    small.putpalette([(i * 37 + 11) % 256 for i in range(16 * 3)])
    small.putdata([i % 16 for i in range(15)])
    yield "small_palette", small
    # Widths that need row padding, with a full random palette.
    for width, height in ((1, 4), (3, 2), (13, 7), (64, 33)):
        image = Image.new("P", (width, height))
        image.putpalette([rng.randrange(256) for _ in range(768)])
        image.putdata([rng.randrange(256) for _ in range(width * height)])
        yield f"random_{width}x{height}", image
    # Greyscale is written as an 8-bit bitmap with a grey ramp.
    grey = Image.new("L", (6, 5))
    grey.putdata([rng.randrange(256) for _ in range(30)])
    yield "greyscale", grey


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, image in cases():
        path = folder / f"{name}.bmp"
        image.save(path, "BMP")
        with Image.open(path) as back:
            (folder / f"{name}.pixels").write_bytes(back.tobytes())
            palette = back.getpalette() if back.mode == "P" else []
            if back.mode == "L":
                palette = [v for i in range(256) for v in (i, i, i)]
            (folder / f"{name}.palette").write_bytes(bytes(palette))
            print(name, back.mode, back.size)


if __name__ == "__main__":
    main()

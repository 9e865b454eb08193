"""Samples a picture nearest-neighbour at pixel centres with Pillow's affine
transform, as an independent account of how the canvas draws it.

Usage: pillow_affine.py <folder> <width> <height> then lines on stdin of
"<name> <canvas width> <canvas height> <a> <c> <e> <f>", each mapping output
pixel centre (X + 0.5, Y + 0.5) to source (a × (X + 0.5) + c, e × (Y + 0.5) + f).

Writes <folder>/source.rgba (a seeded random picture with transparent holes)
and <folder>/<name>.rgba (the transformed canvas; alpha 0 where no source
pixel lands), both raw RGBA rows.
"""
import random
import sys
from pathlib import Path

from PIL import Image


def main():
    folder = Path(sys.argv[1])
    width, height = int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(11)
    source = Image.new("RGBA", (width, height))
    pixels = []
    for _ in range(width * height):
        alpha = 0 if rng.random() < 0.15 else 255
        pixels.append((rng.randrange(1, 256), rng.randrange(256), rng.randrange(256), alpha))
    source.putdata(pixels)
    (folder / "source.rgba").write_bytes(source.tobytes())
    for line in sys.stdin:
        if not line.strip():
            continue
        name, cw, ch, a, c, e, f = line.split()
        out = source.transform(
            (int(cw), int(ch)),
            Image.Transform.AFFINE,
            (float(a), 0.0, float(c), 0.0, float(e), float(f)),
            resample=Image.Resampling.NEAREST,
        )
        (folder / f"{name}.rgba").write_bytes(out.tobytes())


main()

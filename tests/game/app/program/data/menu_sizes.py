"""Front-end shots of one screen at several window sizes, scaled back to the
menu's 800 x 600 canvas and compared with the 800 x 600 shot.

menu_sizes.py REFERENCE OTHER... [--unclicked PNG --box X,Y,W,H] [--varied X,Y,W,H]

Every OTHER, its menu area cut out (the canvas is scaled by the smaller of
width / 800 and height / 600 and centred) and scaled back, must look like
REFERENCE: the texts are drawn at a whole-pixel scale, so a small difference
is allowed. With --unclicked, the box (a control a click replayed by the
shot changed) must differ between REFERENCE and the unclicked shot, and each
OTHER's box must match REFERENCE's. The boxes are compared in cells of 8 x 8
pixels averaged: a text drawn at a whole-pixel scale is a few pixels wider or
narrower than the canvas's scale makes it, and its glyphs land on other
pixels, while a control opened elsewhere, or not at all, still moves its ink
from cell to cell. With --varied, that region of every shot must hold more
than a few colours (a picture was drawn there).
"""

import sys

from PIL import Image, ImageChops, ImageStat

# The side of the squares the clicked control is compared in.
CELL = 8


def canvas(path):
    image = Image.open(path).convert("RGB")
    width, height = image.size
    f = min(width / 800, height / 600)
    g = (width - 800 * f) / 2
    h = (height - 600 * f) / 2
    box = (round(g), round(h), round(g + 800 * f), round(h + 600 * f))
    return image.crop(box).resize((800, 600), Image.NEAREST)


def mean_difference(a, b):
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def cells(image, box):
    cut = image.crop(box)
    width, height = cut.size
    return cut.resize((max(1, width // CELL), max(1, height // CELL)), Image.BOX)


def region(text):
    x, y, w, h = (int(v) for v in text.split(","))
    return (x, y, x + w, y + h)


def main(argv):
    args = argv[1:]
    unclicked = box = varied = None
    while len(args) >= 2 and args[-2].startswith("--"):
        flag, value = args[-2], args[-1]
        args = args[:-2]
        if flag == "--unclicked":
            unclicked = canvas(value)
        elif flag == "--box":
            box = region(value)
        elif flag == "--varied":
            varied = region(value)
    reference_path, others = args[0], args[1:]
    reference = canvas(reference_path)
    failures = []
    for path in others:
        shot = canvas(path)
        whole = mean_difference(reference, shot)
        print(f"{path}: mean difference {whole:.2f}")
        if whole > 10:
            failures.append(f"{path} differs from {reference_path} by {whole:.2f}")
        if box and unclicked:
            clicked = mean_difference(cells(reference, box), cells(shot, box))
            print(f"{path}: the clicked control differs by {clicked:.2f}")
            if clicked > 12:
                failures.append(f"{path}: the clicked control differs by {clicked:.2f}")
    if box and unclicked:
        changed = mean_difference(cells(reference, box), cells(unclicked, box))
        print(f"the click changed its control by {changed:.2f}")
        if changed < 12:
            failures.append(f"the click did not change the control ({changed:.2f})")
    if varied:
        for path in [reference_path] + others:
            colours = canvas(path).crop(varied).getcolors(1 << 20)
            if colours is None or len(colours) < 4:
                failures.append(f"{path}: nothing drawn in {varied}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

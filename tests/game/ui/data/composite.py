"""Composites the game screen interface's backgrounds with Pillow.

Arguments: a folder holding base.rgba (the frame before the interface, as
raw RGBA rows), one NAME.rgba per picture with NAME.size ("w h"), and
layout.txt ("width height zoom l ox bx full mode"); writes want.rgba. The
pictures are pasted by the game screen's placing rules, at a whole-number
zoom, with their transparent pixels left out.
"""

import os
import sys

from PIL import Image


def load(folder, name):
    path = os.path.join(folder, name + ".rgba")
    if not os.path.exists(path):
        return None
    with open(os.path.join(folder, name + ".size")) as f:
        w, h = (int(v) for v in f.read().split())
    with open(path, "rb") as f:
        return Image.frombytes("RGBA", (w, h), f.read())


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "layout.txt")) as f:
        fields = f.read().split()
    width, height, z, l, ox, bx = (int(v) for v in fields[:6])
    full = fields[6] == "1"
    mode = fields[7]
    with open(os.path.join(folder, "base.rgba"), "rb") as f:
        canvas = Image.frombytes("RGBA", (width, height), f.read())

    def paste(picture, wx, wy, box=None):
        if picture is None:
            return
        if box is not None:
            picture = picture.crop(box)
        if picture.width == 0 or picture.height == 0:
            return
        scaled = picture.resize((picture.width * z, picture.height * z), Image.NEAREST)
        canvas.paste(scaled, (wx, wy), scaled)

    def frame_at(picture, x, y):
        paste(picture, (ox + x) * z, y * z)

    def bar_at(picture, x, y):
        paste(picture, bx + x * z, y * z)

    field = load(folder, "game_field_fs" if full else "game_field")
    w = field.width
    paste(field, (ox + 0) * z, 0, (0, 0, min(100, w), 600))
    position = 100
    while w > 200 and position < l - 100:
        part = min(l - 100 - position, w - 200)
        paste(field, (ox + position) * z, 0, (100, 0, 100 + part, 600))
        position += part
    paste(field, (ox + l - 100) * z, 0, (w - 100, 0, w, 600))
    frame_at(load(folder, "money_back"), max(l - 106, 0), 527)
    frame_at(load(folder, "rose_wind"), 3, 527)
    frame_at(load(folder, "medit_fs" if full else "medit"), 107, 568)
    if not full:
        bar_at(load(folder, "ctrlbar"), 0, 0)
        bar_at(load(folder, "lmap_back"), 4, 4)
        if mode == "one":
            bar_at(load(folder, "obj_back"), 3, 206)
            bar_at(load(folder, "clear_defaults_0"), 0, 366)
        elif mode == "group":
            bar_at(load(folder, "group_back"), 3, 206)
        else:
            bar_at(load(folder, "clear_back"), 0, 206)
    with open(os.path.join(folder, "want.rgba"), "wb") as f:
        f.write(canvas.tobytes())


if __name__ == "__main__":
    main()

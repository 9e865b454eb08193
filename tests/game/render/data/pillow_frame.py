"""Reads a rendered frame with Pillow and reports, for one colour, the
bounding box of its pixels within a box of the frame and how many there are:
"<left> <top> <right> <bottom> <count>" (right and bottom exclusive), or
"none".

Usage: pillow_frame.py <png> <colour as RRGGBB> <x0> <y0> <x1> <y1>
"""
import sys

from PIL import Image, ImageChops


def main():
    path, colour = sys.argv[1], int(sys.argv[2], 16)
    box = tuple(int(v) for v in sys.argv[3:7])
    frame = Image.open(path).convert("RGB").crop(box)
    wanted = Image.new("RGB", frame.size, ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255))
    # Black where the pixel is the colour, then inverted to a mask.
    difference = ImageChops.difference(frame, wanted).convert("L")
    mask = difference.point(lambda v: 255 if v == 0 else 0)
    found = mask.getbbox()
    if found is None:
        print("none")
        return
    count = sum(1 for v in mask.getdata() if v)
    print(box[0] + found[0], box[1] + found[1], box[0] + found[2], box[1] + found[3], count)


main()

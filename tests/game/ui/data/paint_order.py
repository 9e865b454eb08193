"""Paints the map object layer's items as the engine should order them.

Reads lines "rect x y w h rrggbb depth" (a part centred at (x, y)) and
"line x0 y0 x1 y1 depth" (the dotted link line in palette colour
`line_colour`) in the order the items were appended, reverses them, sorts
them stably by depth from the largest down, paints them into a numpy
canvas in that order, then paints the lines "top rect ..." (items drawn over
the whole list) in their own order, and writes it as raw 0RGB words.
"""

import math
import sys

import numpy as np


def toward_zero(a, b):
    return a // b if a >= 0 else -((-a) // b)


def main():
    width, height, line_colour, out = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3], 16), sys.argv[4]
    canvas = np.zeros((height, width), dtype=np.uint32)
    items = []
    tops = []
    for text in sys.stdin:
        parts = text.split()
        if parts and parts[0] == "top":
            tops.append(parts[1:])
        elif parts:
            items.append(parts)
    items.reverse()
    items = sorted(items, key=lambda p: -int(p[-1]))  # sorted() is stable
    for p in items + tops:
        if p[0] == "rect":
            cx, cy, w, h = float(p[1]), float(p[2]), int(p[3]), int(p[4])
            left = math.floor(cx - w / 2 + 0.5)
            top = math.floor(cy - h / 2 + 0.5)
            x0, y0 = max(left, 0), max(top, 0)
            x1, y1 = min(left + w, width), min(top + h, height)
            if x0 < x1 and y0 < y1:
                canvas[y0:y1, x0:x1] = int(p[5], 16)
        else:
            ax, ay, bx, by = (int(v) for v in p[1:5])
            dx, dy = bx - ax, by - ay
            steps = max(abs(dx), abs(dy), 1)
            for i in range(steps + 1):
                # Division toward zero, as the engine's integers do.
                x = ax + toward_zero(dx * i, steps)
                y = ay + toward_zero(dy * i, steps)
                if 0 <= x < width and 0 <= y < height:
                    canvas[y, x] = line_colour
    canvas.astype("<u4").tofile(out)


if __name__ == "__main__":
    main()

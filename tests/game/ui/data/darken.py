"""The interface's darkening with numpy: every colour part c of the pixels in
the rectangle (cut to the canvas) becomes floor(3 * floor(3c / 4) / 4).

Arguments: width height x y w h in.raw out.raw (raw little-endian 0RGB words).
"""

import sys

import numpy as np


def main():
    width, height, x, y, w, h = (int(v) for v in sys.argv[1:7])
    canvas = np.fromfile(sys.argv[7], dtype="<u4").reshape(height, width)
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x0 + w, width), min(y0 + h, height)
    if x0 < x1 and y0 < y1:
        part = canvas[y0:y1, x0:x1]
        r, g, b = (part >> 16) & 0xFF, (part >> 8) & 0xFF, part & 0xFF
        r, g, b = (3 * (3 * c // 4) // 4 for c in (r, g, b))
        canvas[y0:y1, x0:x1] = (r << 16) | (g << 8) | b
    canvas.astype("<u4").tofile(sys.argv[8])


if __name__ == "__main__":
    main()

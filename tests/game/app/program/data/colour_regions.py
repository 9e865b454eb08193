# Counts, in a grabbed window, the pixels of given colours inside given
# rectangles, and says which rectangles hold fewer than they should.
# Arguments: the PNG, then one check each: "name x0 y0 x1 y1 colours least"
# with the colours as hex RGB joined by commas, x1 and y1 exclusive, and
# `least` the share (0 to 1) of the rectangle's pixels, or with a leading
# "-" the greatest share allowed.
import sys

import numpy as np
from PIL import Image

image = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=np.int32)
failures = []
args = sys.argv[2:]
for k in range(0, len(args), 7):
    name, x0, y0, x1, y1, colours, bound = args[k : k + 7]
    x0, y0, x1, y1 = (max(int(v), 0) for v in (x0, y0, x1, y1))
    area = image[y0:y1, x0:x1].reshape(-1, 3)
    if area.size == 0:
        failures.append(f"{name}: the rectangle is off the window")
        continue
    hit = np.zeros(len(area), dtype=bool)
    for c in colours.split(","):
        v = int(c, 16)
        hit |= (area == np.array([v >> 16, (v >> 8) & 255, v & 255])).all(axis=1)
    share = float(hit.mean())
    most = bound.startswith("-")
    limit = float(bound.lstrip("-"))
    if (most and share > limit) or (not most and share < limit):
        failures.append(f"{name}: {share:.1%} of ({x0},{y0})-({x1},{y1}) in {colours}")
if failures:
    print("\n".join(failures))
    sys.exit(1)

# Region labels from scipy's connected components (eight neighbours): each
# input line is "width height" and the cells (0 free, 255 blocked); each
# output line the labels, row by row.
import sys

import numpy as np
from scipy import ndimage

for line in sys.stdin:
    values = [int(v) for v in line.split()]
    w, h = values[0], values[1]
    grid = np.array(values[2:], dtype=np.int32).reshape(h, w)
    labels, _ = ndimage.label(grid == 0, structure=np.ones((3, 3), dtype=int))
    print(" ".join(str(v) for v in labels.flatten()))

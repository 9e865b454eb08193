# Whether a window grab shows a picture: exit 0 when at least the share
# `least` of the picture's pixels, placed at column `x` of the grab, are
# the grab's. Arguments: the grab, the picture, least, x.
import sys

import numpy as np
from PIL import Image

grab = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=np.int32)
picture = np.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=np.int32)
least, x = float(sys.argv[3]), int(sys.argv[4])
h, w = picture.shape[:2]
area = grab[:h, x : x + w]
sys.exit(0 if area.shape == picture.shape and (area == picture).all(axis=2).mean() >= least else 1)

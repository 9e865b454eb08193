# Grabs the window until it shows a picture, for up to a time limit, and
# keeps the last grab as a PNG; exit 0 once it shows. A grab shows the
# picture when at least the share `least` of the picture's pixels, placed
# at column `x`, are the grab's. A screen may show for a frame before a
# film or its fade-in covers it again, so it must show twice, `settle`
# seconds apart. The grab is the whole display's ($DISPLAY, named so that
# Pillow asks no screenshot tool), cut to the window.
# Arguments: the PNG, the picture, least, x, settle, seconds, and the
# window's X, Y, WIDTH and HEIGHT.
import os
import sys
import time

import numpy as np
from PIL import Image, ImageGrab

out, picture_path = sys.argv[1], sys.argv[2]
least, x = float(sys.argv[3]), int(sys.argv[4])
settle, seconds = float(sys.argv[5]), float(sys.argv[6])
left, top, width, height = (int(a) for a in sys.argv[7:11])
picture = np.asarray(Image.open(picture_path).convert("RGB"), dtype=np.uint8)
h, w = picture.shape[:2]


def grab():
    box = (left, top, left + width, top + height)
    return ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"]).convert("RGB")


def shows(image):
    area = np.asarray(image, dtype=np.uint8)[:h, x : x + w]
    return area.shape == picture.shape and (area == picture).all(axis=2).mean() >= least


end = time.monotonic() + seconds
while True:
    image = grab()
    if shows(image):
        time.sleep(settle)
        image = grab()
        if shows(image):
            break
    if time.monotonic() > end:
        break
    time.sleep(0.05)
image.save(out)
sys.exit(0 if shows(image) else 1)

# Watches the name field's caret on the connection screen of the window
# given: grabs a quarter of a second apart must show one thin box that
# changes and nothing else, in two states; then, in either state, a key
# (End, which leaves the text and the caret's place as they are) must show
# the caret at once, in the same state both times. Prints a line for each
# finding that held; exits 1 with the reason on the first that did not.
# Arguments: the window's id and the folder for grabs.
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image, ImageGrab

window, out = sys.argv[1], sys.argv[2]
shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                       capture_output=True, text=True, check=True).stdout
geometry = dict(line.split("=", 1) for line in shell.split())
left, top = int(geometry["X"]), int(geometry["Y"])
width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])


def fail(text):
    print(text)
    sys.exit(1)


def grab():
    box = (left, top, left + width, top + height)
    image = ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"]).convert("RGB")
    return np.asarray(image, dtype=np.int16)


frames = []
for i in range(8):
    frames.append(grab())
    time.sleep(0.25)
changed = np.zeros(frames[0].shape[:2], dtype=bool)
for a, b in zip(frames, frames[1:]):
    changed |= (a != b).any(axis=2)
if not changed.any():
    fail("the caret never blinked")
ys, xs = np.nonzero(changed)
x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
if x1 - x0 > 4 or not 8 <= y1 - y0 <= 30:
    fail(f"more than a caret changed: {x1 - x0} x {y1 - y0} at ({x0}, {y0})")
states = []
for frame in frames:
    crop = frame[y0:y1, x0:x1]
    if not any((crop == s).all() for s in states):
        states.append(crop)
if len(states) != 2:
    fail(f"the caret's box showed {len(states)} states, not two")
print(f"the caret blinks in a box {x1 - x0} x {y1 - y0}")


def after_key_from(state):
    end = time.monotonic() + 3
    while not (grab()[y0:y1, x0:x1] == state).all():
        if time.monotonic() > end:
            fail("the caret stopped blinking")
    subprocess.run(["xdotool", "key", "--window", window, "End"], check=True)
    time.sleep(0.12)
    return grab()[y0:y1, x0:x1]


keyed = [after_key_from(s) for s in states]
if not (keyed[0] == keyed[1]).all():
    fail("a key did not bring the caret back to one state")
shown = next(i for i, s in enumerate(states) if (s == keyed[0]).all())

Image.fromarray(frames[0].astype(np.uint8)).save(os.path.join(out, "caret_field.png"))
print(f"a key shows the caret at once (state {shown + 1} of the blink)")

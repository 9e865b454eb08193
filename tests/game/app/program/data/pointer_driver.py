# What the game-screen drivers share: the plan, the window's id and place,
# the folder for grabs, and the pointer, keys and grabs of that window.
# Arguments of the driver: the plan (JSON), the window's id and the folder
# for grabs.
import json
import os
import subprocess
import sys
import time

import numpy as np
from PIL import ImageGrab

plan = json.load(open(sys.argv[1]))
window, out = sys.argv[2], sys.argv[3]
shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                       capture_output=True, text=True, check=True).stdout
geometry = dict(line.split("=", 1) for line in shell.split())
left, top = int(geometry["X"]), int(geometry["Y"])
width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
saves = plan["saves"]


def fail(text):
    print(text)
    sys.exit(1)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)


def move(p):
    xdo("mousemove", "--window", window, str(round(p[0])), str(round(p[1])))
    time.sleep(0.25)


def click(p, settle=0.6):
    move(p)
    xdo("click", "1")
    time.sleep(settle)


def key(name, settle=0.7):
    xdo("key", "--window", window, name)
    time.sleep(settle)


def grab(name=None):
    box = (left, top, left + width, top + height)
    image = ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"]).convert("RGB")
    if name:
        image.save(os.path.join(out, name + ".png"))
    return np.asarray(image, dtype=np.uint8)

# One session of the game program in the virtual display, played as a
# person would, each step checked on the grabbed window and on the quick
# saves it writes. The C++ test computes every position from the window size
# and the screen layout and hands them over in a JSON file; this script only
# presses, waits and reads.
# Arguments: the plan's JSON file. Prints one line per step; exit 0 when all
# held, else 1 after the failing step's line.
import gzip
import json
import os
import subprocess
import sys
import time

import numpy as np
from PIL import ImageGrab

plan = json.load(open(sys.argv[1]))
home = plan["home"]
quick = os.path.join(plan["world"], "saves", "quick.json")


def fail(message):
    print("FAILED:", message, flush=True)
    if program.poll() is None:
        program.kill()
    program.wait()
    sys.exit(1)


def step(message):
    print(message, flush=True)


def xdo(*words):
    return subprocess.run(["xdotool", *words], capture_output=True, text=True, timeout=60).stdout


def key(name):
    xdo("key", name)
    time.sleep(0.4)


def click(x, y):
    xdo("mousemove", "--window", window, str(round(x)), str(round(y)))
    time.sleep(0.3)
    xdo("click", "1")
    time.sleep(0.5)


def grab(name=None):
    """The window as shown; a named grab is kept as <name>.png in the folder
    that SALTMARCH_GRABS names, when it names one."""
    box = (geometry["X"], geometry["Y"], geometry["X"] + geometry["WIDTH"],
           geometry["Y"] + geometry["HEIGHT"])
    image = ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"]).convert("RGB")
    if name and os.environ.get("SALTMARCH_GRABS"):
        image.save(os.path.join(os.environ["SALTMARCH_GRABS"], name + ".png"))
    return np.asarray(image, dtype=np.int32)


def mean(image, rect):
    x, y, w, h = (int(v) for v in rect)
    return float(image[y:y + h, x:x + w].mean())


def darkened(image, plain):
    """Whether the patch of the overlay's margin is darker in `image` than in
    `plain`, the same map without the overlay: the overlay darkens what it
    covers to about nine sixteenths."""
    return mean(image, plan["overlay"]) < 0.75 * mean(plain, plan["overlay"])


def read_save():
    b = open(quick, "rb").read()
    if b[:2] == b"\x1f\x8b":
        b = gzip.decompress(b)
    return json.loads(b)


def quick_ticks():
    """Ctrl+S, then the ticks of the quick save it wrote."""
    if os.path.exists(quick):
        os.remove(quick)
    for _ in range(40):
        key("ctrl+s")
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            if os.path.exists(quick):
                time.sleep(0.3)
                try:
                    return read_save()["ticks"]
                except (ValueError, KeyError, OSError):
                    pass
            time.sleep(0.1)
    fail("no quick save was written")


def end():
    """Ends the program from outside, as a window manager would."""
    program.terminate()
    try:
        program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()


def running():
    return program.poll() is None


def camera_pixels(image):
    """The pixels of the camera's frame on the bar's overview map, which only
    the frame has, from the box's corner."""
    x, y, w, h = (int(v) for v in plan["overview"])
    box = image[y:y + h, x:x + w]
    r, g, b = plan["camera_colour"]
    return np.nonzero((box[:, :, 0] == r) & (box[:, :, 1] == g) & (box[:, :, 2] == b))


def camera_rect(image):
    """The centre of the camera's frame on the overview map."""
    ys, xs = camera_pixels(image)
    if len(xs) == 0:
        return None
    return float(xs.mean()), float(ys.mean())


arguments = [plan["program"], "--data", plan["world"], "--no-intro", "--mission", plan["mission"]]
if plan.get("window"):
    arguments += ["--window", plan["window"]]
# Without the fog the map shows the same before the first tick as after it.
if plan.get("no_fog"):
    arguments += ["--no-fog"]
out = open(os.path.join(home, "stdout"), "w")
err = open(os.path.join(home, "stderr"), "w")
# A program started from a script ignores SIGINT, and SDL keeps a signal it
# finds ignored: the default comes back.
program = subprocess.Popen(["env", "--default-signal=INT", *arguments], stdout=out, stderr=err,
                           stdin=subprocess.DEVNULL)
found = subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--pid",
                        str(program.pid)], capture_output=True, text=True).stdout.split()
if not found:
    fail("no window")
window = found[0]
geometry = {}
for line in xdo("getwindowgeometry", "--shell", window).splitlines():
    name, _, value = line.partition("=")
    if name in ("X", "Y", "WIDTH", "HEIGHT"):
        geometry[name] = int(value)
step("window %dx%d" % (geometry["WIDTH"], geometry["HEIGHT"]))
# Without a window manager no window has the keyboard until given it.
subprocess.run(["timeout", "5", "xdotool", "windowfocus", "--sync", window])

if plan["walk"] == "fits":
    screen = plan["screen"]
    if geometry["WIDTH"] > screen[0] or geometry["HEIGHT"] > screen[1]:
        fail("the window is larger than the screen")
    if geometry["X"] < 0 or geometry["Y"] < 0 or geometry["X"] + geometry["WIDTH"] > screen[0] \
            or geometry["Y"] + geometry["HEIGHT"] > screen[1]:
        fail("the window reaches past the screen: %s" % geometry)
    aspect = plan["aspect"]
    if abs(geometry["WIDTH"] / geometry["HEIGHT"] - aspect) > 0.02:
        fail("the window's aspect %.3f is not %.3f" % (geometry["WIDTH"] / geometry["HEIGHT"],
                                                      aspect))
    step("the window fits the screen")
    end()
    sys.exit(0)

if [geometry["WIDTH"], geometry["HEIGHT"]] != plan["size"]:
    fail("the window is not the size the layout was computed for")

# The mission waits under its begin overlay: no tick runs.
if quick_ticks() != 0:
    fail("the mission ran before it was begun")
time.sleep(1.0)
if quick_ticks() != 0:
    fail("the mission ran under its begin overlay")
shown = grab("shown")
step("waits under the overlay")

if plan["walk"] == "begin":
    # A click on the map begins, and does nothing else.
    click(*plan["view_centre"])
    begun = grab("begun")
    # The map does not move under the overlay (no fog, no tick), so the same
    # patch tells both: darker before the click than after it.
    if not darkened(shown, begun):
        fail("the overlay's margin was not darker before the click than after it: no "
             "overlay before the click, or it stayed after it")
    step("a click begins")
    time.sleep(3.0)
    ticks = quick_ticks()
    if ticks <= 0:
        fail("no tick ran after the click")
    step("ticks %d after the click" % ticks)

    # Alt+B shows the overlay again, and the ticks stop.
    key("alt+b")
    again = grab("again")
    if not darkened(again, begun):
        fail("Alt+B did not show the overlay")
    held = quick_ticks()
    time.sleep(1.0)
    if quick_ticks() != held:
        fail("the ticks ran under the overlay shown again")
    step("Alt+B holds the ticks at %d" % held)
    key("Return")
    time.sleep(1.5)
    resumed = quick_ticks()
    if resumed <= held:
        fail("Enter did not resume")
    step("Enter resumes")

    def answer_no(what, open_box):
        before = quick_ticks()
        plain = grab()
        open_box()
        time.sleep(0.5)
        box = grab()
        if plan["box_drawn"] and mean(box, plan["no_button"]) == mean(plain, plan["no_button"]):
            fail("%s: no box was drawn" % what)
        click(*plan["no_centre"])
        time.sleep(1.0)
        if not running():
            fail("%s: No ended the program" % what)
        after = quick_ticks()
        if after <= before:
            fail("%s: the game did not go on after No" % what)
        step("%s: No keeps the game" % what)

    def open_restart():
        click(*plan["file_tab"])
        click(*plan["restart"])

    answer_no("Quit", lambda: key("alt+q"))
    answer_no("Main menu", lambda: key("alt+x"))
    answer_no("Restart", open_restart)

    # Yes restarts: the mission is new and waits under its overlay again.
    open_restart()
    time.sleep(0.5)
    click(*plan["yes_centre"])
    time.sleep(2.0)
    if quick_ticks() != 0:
        fail("Restart: Yes did not start the mission afresh")
    step("Restart: Yes starts the mission afresh")
    key("Return")
    time.sleep(1.0)
    key("alt+q")
    time.sleep(0.5)
    click(*plan["yes_centre"])
    try:
        program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fail("Quit: Yes did not end the program")
    if program.returncode != 0:
        fail("Quit: the program ended with %d" % program.returncode)
    step("Quit: Yes ends the program with 0")
    sys.exit(0)

if plan["walk"] == "arrows":
    key("Return")
    # A large map under the sanitizers draws slowly: the ticks may come late.
    end_at = time.monotonic() + 20
    while quick_ticks() <= 0:
        if time.monotonic() > end_at:
            fail("Enter did not begin")
        time.sleep(1.0)
    ys, xs = camera_pixels(grab())
    if len(xs) == 0:
        fail("no camera frame on the overview map")
    # The view opens on the player's ships: their cells lie inside the frame.
    cell = plan["overview_cell"]
    for cx, cy in plan["ships"]:
        px, py = (cx + 0.5) * cell, (cy + 0.5) * cell
        if not (xs.min() <= px <= xs.max() and ys.min() <= py <= ys.max()):
            fail("the view opens away from the ship at cell %d, %d: the frame spans %d..%d, "
                 "%d..%d" % (cx, cy, xs.min(), xs.max(), ys.min(), ys.max()))
    step("the view opens on the player's ships")
    for name, dx, dy in (("Right", 1, 0), ("Down", 0, 1), ("Left", -1, 0), ("Up", 0, -1)):
        before = camera_rect(grab())
        # Held for some frames even where the sanitizers draw slowly.
        xdo("keydown", name)
        time.sleep(0.6)
        xdo("keyup", name)
        time.sleep(0.8)
        after = camera_rect(grab())
        if before is None or after is None:
            fail("%s: the camera frame left the overview map" % name)
        moved = (after[0] - before[0], after[1] - before[1])
        if moved[0] * dx + moved[1] * dy < 3 or abs(moved[0] * dy) + abs(moved[1] * dx) > 1:
            fail("%s moved the camera frame by %.1f, %.1f" % (name, *moved))
        step("%s scrolls the view by %.1f, %.1f" % (name, *moved))
    # Alt+X and Yes lead to the main menu.
    key("alt+x")
    time.sleep(0.5)
    click(*plan["yes_centre"])
    time.sleep(2.0)
    if not running():
        fail("Main menu: Yes ended the program")
    menu = grab("menu")
    if np.abs(menu - grab()).mean() > 40:
        fail("the main menu does not stay")
    status = subprocess.run([sys.executable, plan["wait_shown"], os.path.join(home, "menu.png"),
                             plan["menu_picture"], "0.3", "0", "1", "30",
                             str(geometry["X"]), str(geometry["Y"]), str(geometry["WIDTH"]),
                             str(geometry["HEIGHT"])]).returncode
    if status != 0:
        fail("Main menu: Yes did not show the main menu")
    step("Main menu: Yes shows the main menu")
    end()
    sys.exit(0)

fail("no such walk: %s" % plan["walk"])

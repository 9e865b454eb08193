# Plays the lone voyage with the pointer at the points of the plan (worked
# out by the test from the window's size and the screen layout), grabs the
# window and reads the quick saves. Prints one line for every step that
# held; a step that fails prints why and ends the play with exit 1.
# Arguments: the plan (JSON), the window's id and the folder for grabs.
import gzip
import json
import os
import time

import numpy as np

from pointer_driver import *  # noqa: F401,F403  (plan, window, out, saves, fail, xdo, move, click, key, grab)


def part(image, rect):
    x, y, w, h = rect
    return image[y : y + h, x : x + w]


def alike(a, b):
    return float((a == b).all(axis=2).mean())


def load_save():
    raw = open(os.path.join(saves, "quick.json"), "rb").read()
    if raw[:2] == b"\x1f\x8b":
        raw = gzip.decompress(raw)
    return json.loads(raw)


def quick_save():
    path = os.path.join(saves, "quick.json")
    before = os.path.getmtime(path) if os.path.exists(path) else None
    key("ctrl+s", 0.2)
    end = time.monotonic() + 20
    while time.monotonic() < end:
        if os.path.exists(path) and os.path.getmtime(path) != before:
            time.sleep(0.3)
            return load_save()
        time.sleep(0.1)
    fail("no quick save was written")


def wait_until(test, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return
        time.sleep(0.2)
    fail(what)


view, bar = plan["view"], plan["bar"]

# The game screen, its control bar drawn.
wait_until(lambda: part(grab(), bar).std() > 0, 60, "the game screen never showed")
time.sleep(1)
# The first click begins the mission; paused, the views below keep still.
click(plan["begin"], 1.0)
key("alt+p")

# The overview pressed left of its middle and dragged to the middle and to
# the right of it: the view follows the pointer all the way. A ship seen in
# two neighbouring views shows where the plan puts it in each, and its
# place in the first view shows something else in the second.
a, marks = plan["across"], plan["marks"]


def patch(image, p):
    x, y = round(p[0]), round(p[1])
    return image[y - 3 : y + 4, x - 3 : x + 4]


move(a[0])
xdo("mousedown", "1")
time.sleep(0.6)
before = grab("drag0")
for i, p in enumerate(a[1:], 1):
    move(p)
    time.sleep(0.6)
    now = grab(f"drag{i}")
    was, comes = marks[i - 1]
    ship = patch(before, was)
    if alike(ship, patch(now, comes)) < 0.9:
        fail(f"the view did not follow the pointer to drag point {i}")
    if alike(ship, patch(now, was)) > 0.5:
        fail(f"the view stayed put at drag point {i}")
    before = now
xdo("mouseup", "1")
time.sleep(0.3)
print("the overview drag moved the view")

# The boat selected near its port and sent there with its Load button.
key("alt+p")
click(plan["boat_overview"], 0.6)
click(plan["boat"], 0.6)
key("ctrl+1")
buttons = part(grab("selected"), plan["lower_list"])
click(plan["load_button"], 0.6)
click(plan["port"], 0.6)


def alongside():
    loads = load_save().get("loads", []) if os.path.exists(os.path.join(saves, "quick.json")) else []
    return any(plan["boat_id"] in (link.get("ship"), link.get("other")) for link in loads)


def saved_alongside():
    quick_save()
    return alongside()


wait_until(saved_alongside, 90, "the boat never got alongside its port")
print("the boat is alongside its port")
time.sleep(0.5)
panel = part(grab("load_panel"), plan["lower_list"])
if alike(panel, buttons) > 0.9:
    fail("the bar still shows the command buttons")
print("the load panel is drawn")


def stock(game, holder, item):
    """The pieces of a stock item a settlement holds."""
    return game.get("garrisons", {}).get(str(holder), [0] * 9)[item]


def record(game, holder):
    return json.dumps([o for o in game["objects"] if o.get("id") == holder])


before = quick_save()
click(plan["piece"], 0.5)
click(plan["piece"], 0.8)
after = quick_save()
giver, taker = plan["holders"][plan["from"]], plan["holders"][1 - plan["from"]]
if stock(after, giver, plan["item"]) != stock(before, giver, plan["item"]) - 1:
    fail("the piece did not leave the settlement")
if record(after, taker) == record(before, taker):
    fail("the boat took nothing")
print("a piece moved across")

key("Escape", 1.0)
wait_until(lambda: not saved_alongside(), 60, "the loading never ended")
time.sleep(0.5)
if alike(part(grab("ended"), plan["lower_list"]), panel) > 0.9:
    fail("the load panel is still drawn")
print("Escape ended the loading")

# The modern mouse chosen on the settings page; a drag over the map draws
# its rectangle while the button is held and none after.
click(plan["settings_tab"])
click(plan["modern_box"])
click(plan["object_tab"])
d0, d1 = plan["drag"]
move(d0)
xdo("mousedown", "1")
time.sleep(0.2)
steps = 8
for i in range(1, steps + 1):
    move([d0[0] + (d1[0] - d0[0]) * i / steps, d0[1] + (d1[1] - d0[1]) * i / steps])
time.sleep(0.5)
held = grab("rectangle")
xdo("mouseup", "1")
time.sleep(0.6)
released = grab("released")
colour = np.array(plan["drag_colour"], dtype=np.uint8)
x0, x1 = round(min(d0[0], d1[0])), round(max(d0[0], d1[0]))
y0, y1 = round(min(d0[1], d1[1])), round(max(d0[1], d1[1]))
edges = [held[y0, x0 + 4 : x1 - 4], held[y1, x0 + 4 : x1 - 4],
         held[y0 + 4 : y1 - 4, x0], held[y0 + 4 : y1 - 4, x1]]
for edge in edges:
    if (edge == colour).all(axis=1).mean() < 0.95:
        fail("no rectangle along the drag")
if (released[y0, x0 + 4 : x1 - 4] == colour).all(axis=1).mean() > 0.5:
    fail("the rectangle stayed after the release")
print("the drag rectangle is drawn")

# The boat, kept as group 1 when it was selected, recalled in the view
# the loading began in and given two waypoints with Shift and the right
# button; dropped and recalled again, it shows its plan only while Shift
# holds it up for view. The sea's colours cycle: the colours seen in the
# waypoints' cells for a while without Shift are all the sea shows, and
# holding Shift brings others.
key("Escape")
click(plan["boat_overview"], 0.6)
key("1", 0.5)
xdo("keydown", "shift")
time.sleep(0.3)
for w in plan["waypoints"]:
    move(w)
    xdo("click", "3")
    time.sleep(0.4)
xdo("keyup", "shift")
time.sleep(0.3)
key("Escape")
key("1", 0.5)


def cell_colours(seconds, name):
    seen = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        image = grab(name)
        for box in plan["waypoint_boxes"]:
            seen.extend(map(tuple, part(image, box).reshape(-1, 3)))
        time.sleep(0.05)
    return seen


plain = set(cell_colours(1.5, "unmarked"))
xdo("keydown", "shift")
time.sleep(0.4)
marked = cell_colours(1.5, "marked")
xdo("keyup", "shift")
if sum(1 for c in marked if c not in plain) < 20:
    fail("holding Shift shows no plan of the group")
print("holding Shift marks the group's plan")

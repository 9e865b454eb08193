# Plays the lone voyage's town on the object panel at the points of the plan
# (worked out by the test from the window's size and the screen layout): the
# town selected on the map, its first stock heading opened, the Sell button
# armed and a piece of the heading sold. Reads the quick saves. Prints one
# line for every step that held; a step that fails prints why and ends the
# play with exit 1. Arguments: the plan (JSON), the window's id and the
# folder for grabs.
import gzip
import json
import os
import time

from pointer_driver import *  # noqa: F401,F403  (plan, window, out, saves, fail, xdo, move, click, key, grab)


def bar_shown():
    image = grab()
    x, y, w, h = plan["bar"]
    return image[y : y + h, x : x + w].std() > 0


def quick_save():
    path = os.path.join(saves, "quick.json")
    before = os.path.getmtime(path) if os.path.exists(path) else None
    key("ctrl+s", 0.2)
    end = time.monotonic() + 20
    while time.monotonic() < end:
        if os.path.exists(path) and os.path.getmtime(path) != before:
            time.sleep(0.3)
            raw = open(path, "rb").read()
            if raw[:2] == b"\x1f\x8b":
                raw = gzip.decompress(raw)
            return json.loads(raw)
        time.sleep(0.1)
    fail("no quick save was written")


def stock(game):
    return game.get("garrisons", {}).get(str(plan["town_id"]), [0] * 9)[plan["item"]]


end = time.monotonic() + 60
while not bar_shown():
    if time.monotonic() > end:
        fail("the game screen never showed")
    time.sleep(0.2)
time.sleep(1)
# The first click begins the mission; its first steps run (their orders
# wait for the next step) before the town is selected and its first stock
# heading opened, and the Sell button armed. Then the game is paused, so
# that the town's stock keeps still while the sale applies at once.
click(plan["begin"], 2.0)
click(plan["town_overview"])
click(plan["town"])
grab("town")
click(plan["heading"])
grab("heading")
click(plan["sell"])
grab("sell")
key("alt+p")
before = quick_save()
click(plan["piece"], 0.8)
grab("sold")
after = quick_save()
if stock(after) != stock(before) - 1:
    fail(f"the town's stock went from {stock(before)} to {stock(after)}")
print("an armed Sell on the object panel sold a piece of the town's stock")

# Checks the window grabs of a walk through the menus against the world's
# own backgrounds and interface pictures. Arguments: the folder of the
# grabs, the folder of the exported entries.
import pathlib
import sys

import numpy as np
from PIL import Image

grabs = pathlib.Path(sys.argv[1])
entries = pathlib.Path(sys.argv[2])
failures = []


def rgb(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.int32)


def exported(stem):
    found = sorted(entries.glob(stem + ".*.png"))
    if not found:
        failures.append(f"{stem} was not exported")
        return np.zeros((600, 800, 3), dtype=np.int32)
    return rgb(found[0])


def same(a, b):
    return float((a == b).all(axis=2).mean()) if a.shape == b.shape else 0.0


backgrounds = {n: exported(f"0M_BKGND_{n:02}") for n in (0, 2, 5)}
# Each screen of the walk and the background it is drawn on; the share of
# pixels it must keep from that background (the rest are its texts and
# pictures and our pointer).
screens = [("main", 0, 0.85), ("best", 2, 0.85), ("back", 0, 0.85), ("briefing", 5, 0.6)]
for name, background, least in screens:
    grab = rgb(grabs / f"{name}.png")
    if grab.shape != (600, 800, 3):
        failures.append(f"{name}: grabbed {grab.shape}")
        continue
    kept = same(grab, backgrounds[background])
    if kept < least:
        failures.append(f"{name}: {kept:.1%} of background {background}")
    for other in backgrounds:
        if other != background and same(grab, backgrounds[other]) > 0.3:
            failures.append(f"{name}: still shows background {other}")

game = rgb(grabs / "game.png")
bar = exported("0GAME_CTRLBAR")
body = tuple(bar[300, 100])
if game.shape != (600, 800, 3):
    failures.append(f"game: grabbed {game.shape}")
else:
    on = lambda area: float((area == np.array(body)).all(axis=2).mean())
    if on(game[:, 592:]) < 0.2:
        failures.append(f"game: the control bar's {body} covers {on(game[:, 592:]):.1%}")
    if on(game[100:500, 0:7]) < 0.9:
        failures.append("game: the game field's frame is not left of the view")
    if any(same(game, b) > 0.05 for b in backgrounds.values()):
        failures.append("game: a menu background is still shown")

if failures:
    print("\n".join(failures))
    sys.exit(1)

# Checks what the program's screenshots show, against the world's own
# pictures exported by the extractor (the menu's background and buttons). Arguments: the main menu's shot, the
# game screen's shot (800 x 600, no fog, camera on the west island), the
# folder of the exported entries, the world palette as lines "r g b".
import pathlib
import sys

import numpy as np
from PIL import Image

menu_png, game_png, entries, palette_txt = sys.argv[1:5]
entries = pathlib.Path(entries)
failures = []


def rgb(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.int32)


def exported(stem):
    found = sorted(entries.glob(stem + ".*.png"))
    if not found:
        failures.append(f"{stem} was not exported")
        return np.zeros((1, 1, 4), dtype=np.int32)
    return np.asarray(Image.open(found[0]).convert("RGBA"), dtype=np.int32)


def colours(picture):
    """The opaque colours of an exported picture, as a set of (r, g, b)."""
    flat = picture.reshape(-1, 4)
    return {tuple(c[:3]) for c in flat[flat[:, 3] == 255]}


def share(area, wanted):
    flat = area.reshape(-1, 3)
    hit = np.zeros(len(flat), dtype=bool)
    for c in wanted:
        hit |= (flat == np.array(c)).all(axis=1)
    return float(hit.mean())


# ---- the main menu: background 0 under the labels and the title lines ----
menu = rgb(menu_png)
background = exported("0M_BKGND_00")[:, :, :3]
if menu.shape != (600, 800, 3) or background.shape != (600, 800, 3):
    failures.append(f"menu {menu.shape}, background {background.shape}")
else:
    differs = (menu != background).any(axis=2)
    buttons = set()
    for found in sorted(entries.glob("0M_BUT*.png")):
        buttons |= colours(np.asarray(Image.open(found).convert("RGBA"), dtype=np.int32))
    if not buttons:
        failures.append("no button picture was exported")
    if differs.mean() > 0.1:
        failures.append(f"{differs.mean():.1%} of the menu is not its background")
    # Rows the drawing may write on: the version line, the six buttons of
    # the staircase (each 52 rows below the last, their pictures 36 rows
    # high) and the two notice lines.
    allowed = np.zeros((600, 800), dtype=bool)
    allowed[:30, :] = True
    allowed[555:, :] = True
    for i in range(6):
        top = 232 + 52 * i
        allowed[top - 4 : top + 40, :] = True
        band = differs[top - 4 : top + 40, :]
        if band.sum() < 20:
            failures.append(f"button {i}: {band.sum()} pixels of label or picture")
        # The label's inks: what is neither background nor button picture.
        inks = {tuple(c) for c in menu[top - 4 : top + 40][band]} - buttons
        if len(inks) > 12:
            failures.append(f"button {i}: {len(inks)} colours where a label is drawn")
    if (differs & ~allowed).any():
        y, x = np.argwhere(differs & ~allowed)[0]
        failures.append(f"the menu differs from its background off the labels at ({x}, {y})")
    if differs[:30, :200].sum() < 20:
        failures.append("no version line at the top left")
    if differs[555:, :].sum() < 100:
        failures.append("no notice lines at the bottom")

# ---- the game screen: terrain in the view, the control bar beside it ----
game = rgb(game_png)
world = {tuple(int(v) for v in line.split()) for line in open(palette_txt) if line.strip()}
sea = colours(exported("b_sea00_001"))
land = colours(exported("b_land00_001"))
bar_picture = exported("0GAME_CTRLBAR")
if game.shape != (600, 800, 3) or bar_picture.shape != (600, 208, 4):
    failures.append(f"game {game.shape}, control bar {bar_picture.shape}")
else:
    body, rim = tuple(bar_picture[300, 100, :3]), tuple(bar_picture[300, 3, :3])
    # The view's hole above the bottom strip, as the game field leaves it.
    view = game[12:527, 10:580]
    if share(view, world) < 0.97:
        failures.append(f"only {share(view, world):.1%} of the view in the world's palette")
    if len(sea) != 8 or share(view, sea) < 0.2:
        failures.append(f"sea {sorted(sea)}: {share(view, sea):.1%} of the view")
    if len(land) != 1 or share(view, land) < 0.1:
        failures.append(f"land {sorted(land)}: {share(view, land):.1%} of the view")
    for c in sea:
        if share(view, {c}) == 0:
            failures.append(f"the sea's colour {c} is not in the view")
    bar = game[:, 592:800]
    if share(bar, {body}) < 0.2:
        failures.append(f"the control bar's body {body} covers {share(bar, {body}):.1%}")
    # Above the tab row, whose pictures cover the bar's foot, and left of
    # the command buttons' faces, which begin one column further in.
    if share(game[380:558, 594:595], {rim}) != 1.0:
        failures.append(f"the control bar's rim {rim} is not along its left edge")
    overview = game[6:198, 600:792]
    if share(overview, sea) < 0.2 or share(overview, land) == 0:
        failures.append("the overview shows no sea or no land")
    if share(game[:, 580:592], {body}) < 0.5:
        failures.append("the game field's frame is not right of the view")

if failures:
    print("\n".join(failures))
    sys.exit(1)

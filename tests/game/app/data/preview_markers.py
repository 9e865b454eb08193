# Checks the mission preview's seat markers against numpy and Pillow: the
# game palette mapped to the nearest colour of the menu background's palette
# (lowest index on ties), the marker sheets' frames as the extractor exports
# them composited over the unmarked picture without their key colour, and the
# drawn frames showing that overlay in the preview box. Arguments: the folder
# of the test's files (case.json, the pictures and frames it names), the
# folder of the exported entries.
import json
import pathlib
import sys

import numpy as np
from PIL import Image

here = pathlib.Path(sys.argv[1])
entries = pathlib.Path(sys.argv[2])
case = json.loads((here / "case.json").read_text())
failures = []


def rgb(name):
    return np.asarray(Image.open(here / name).convert("RGB"), dtype=np.int64)


def packed(colours):
    c = np.asarray(colours, dtype=np.int64)
    return (c[..., 0] << 16) | (c[..., 1] << 8) | c[..., 2]


def nearest(game, menu):
    """The menu colour nearest each game colour; argmin keeps the first."""
    g = np.asarray(game, dtype=np.int64)
    m = np.asarray(menu, dtype=np.int64)
    distance = ((g[:, None, :] - m[None, :, :]) ** 2).sum(axis=2)
    return m[distance.argmin(axis=1)], distance


# A table built to tie: the product's mapping of it against numpy's.
ties = case["ties"]
want, distance = nearest(ties["game"], ties["menu"])
tied = sum(
    len({tuple(ties["menu"][j]) for j in np.flatnonzero(row == row.min())}) > 1 for row in distance
)
if tied == 0:
    failures.append("the tie table has no game colour equally near two menu colours")
if not np.array_equal(packed(want), packed(ties["mapped"])):
    bad = np.flatnonzero(packed(want) != packed(ties["mapped"]))
    failures.append(f"tie table: {len(bad)} colours mapped otherwise, first index {bad[0]}")

mapped, _ = nearest(case["game"], case["menu"])
mapped_packed = packed(mapped)


def sheet_indices(stem, side):
    found = sorted(entries.glob(stem + ".*.png"))
    if not found:
        failures.append(f"{stem} was not exported")
        return None
    pixels = packed(np.asarray(Image.open(found[0]).convert("RGB"), dtype=np.int64))
    table = {int(c): i for i, c in enumerate(packed(case["sheet"]))}
    if len(table) != 256:
        failures.append("the sheets' colour table repeats a colour")
    unknown = {int(c) for c in np.unique(pixels)} - table.keys()
    if unknown:
        failures.append(f"{stem} holds colours outside its table: {sorted(unknown)[:4]}")
        return None
    if pixels.shape[1] != side:
        failures.append(f"{stem} is {pixels.shape[1]} wide, not {side}")
    return np.vectorize(table.get)(pixels)


sheets = {4: sheet_indices("LMAP16X16", 16), 0: sheet_indices("LMAP8X8", 8)}

picture = packed(rgb(case["picture"]))
if not np.isin(picture, mapped_packed).all():
    failures.append("the unmarked picture has colours outside the mapped palette")
if not np.isin(mapped_packed, packed(case["menu"])).all():
    failures.append("the mapping left the menu background's palette")


def composite(with_seats):
    out = picture.copy()
    height, width = out.shape
    present = set()
    for nation, player, kind in case["seats"]:
        if kind != 0 and nation * 4 + player < 20:
            present.add(nation * 4 + player)
    only = None
    header = case["header"]
    if with_seats and header[0] != 0 and header[1] == 0:
        humans = [(n, p) for n, p, kind in case["seats"] if kind == 2]
        only = humans[0] if humans else (-1, -1)
    marked = 0
    for o in case["objects"]:
        if o["type"] != 1 or not o["visible"]:
            continue
        slot = o["nation"] * 4 + o["player"]
        if with_seats and slot not in present:
            continue
        if only is not None and (o["nation"], o["player"]) != only:
            continue
        side = 16 if o["size"] == 4 else 8
        sheet = sheets[4 if side == 16 else 0]
        if sheet is None:
            continue
        frame = 16 if o["nation"] == 4 else slot
        if (frame + 1) * side > sheet.shape[0]:
            continue
        x0 = o["x"] // 8 if o["x"] // 8 >= 1 else 0
        y0 = o["y"] // 8 if o["y"] // 8 >= 1 else 0
        cells = sheet[frame * side : (frame + 1) * side, :side]
        for y in range(side):
            for x in range(side):
                i = cells[y, x]
                if i != o["key"] and y0 + y < height and x0 + x < width:
                    out[y0 + y, x0 + x] = mapped_packed[i]
        marked += 1
    return out, marked


expected = {}
for overlay in case["overlays"]:
    want, marked = composite(overlay["seats"])
    expected[overlay["name"]] = want
    if marked != overlay["marked"]:
        failures.append(f"{overlay['name']}: {marked} objects marked, the test expects "
                        f"{overlay['marked']}")
    got = packed(rgb(overlay["png"]))
    if got.shape != want.shape:
        failures.append(f"{overlay['name']}: overlay {got.shape}, picture {want.shape}")
        continue
    if not np.array_equal(got, want):
        bad = np.argwhere(got != want)
        failures.append(f"{overlay['name']}: {len(bad)} overlay pixels differ from the "
                        f"composite, first (y, x) {tuple(bad[0])}")

# The frames: the box at (10, 30) of at most 152 x 152 shows the overlay
# from its source corner, scaled by whole pixels.
for frame in case["frames"]:
    got = rgb(frame["png"])
    s = frame["scale"]
    bx, by, bw, bh = frame["box"]
    sx, sy = frame["source"]
    shown = expected[frame["overlay"]][sy : sy + bh, sx : sx + bw]
    h, w = shown.shape
    rgb_shown = np.stack([(shown >> 16) & 255, (shown >> 8) & 255, shown & 255], axis=2)
    scaled = Image.fromarray(rgb_shown.astype(np.uint8), "RGB").resize((w * s, h * s),
                                                                       Image.NEAREST)
    want = np.asarray(scaled, dtype=np.int64)
    region = got[by * s : by * s + h * s, bx * s : bx * s + w * s]
    if not np.array_equal(region, want):
        bad = np.argwhere((region != want).any(axis=2))
        failures.append(f"{frame['png']}: {len(bad)} preview pixels differ, first (y, x) "
                        f"{tuple(bad[0])}")

if failures:
    print("\n".join(failures))
    sys.exit(1)

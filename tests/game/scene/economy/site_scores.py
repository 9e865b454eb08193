# Site scoring grids by brute force with numpy, written from the rules of the
# scoring map: each input line is one case as JSON (map size, open-water
# values, objects, profile, window, column bound, searcher, excluded cells);
# each output line the W x H scores, row by row. Creature lairs are left to
# the hand-made cases.
import json
import sys

import numpy as np
from scipy import ndimage


def distance(dx, dy):
    dx, dy = np.abs(dx), np.abs(dy)
    return np.maximum(dx, dy) + np.minimum(dx, dy) // 2


def solve(case):
    w, h = case["w"], case["h"]
    sea = np.array(case["sea"], dtype=np.int64).reshape(h, w)
    prof = case["profile"]
    side = tuple(case["side"])
    bound = case["bound"]
    wx, wy, ww, wh = case["window"]
    excluded = {tuple(c) for c in case["excluded"]}
    ys, xs = np.mgrid[0:h, 0:w]
    score = np.zeros((h, w), dtype=np.int64)
    water, _ = ndimage.label(sea != 0, structure=np.ones((3, 3), dtype=int))

    def in_window(x, y):
        return (max(0, wx) <= x < min(w, wx + ww) and max(0, wy) <= y < min(h, wy + wh)
                and (x, y) not in excluded)

    def disc(cx, cy, base, radius, falloff):
        if base == 0:
            return
        dx, dy = xs - cx, ys - cy
        inside = dx * dx + dy * dy <= radius * radius
        score[inside] += (base - falloff * distance(dx, dy))[inside]

    objects = case["objects"]
    # The footprint grid: later objects cover earlier ones.
    top = {}
    for n, o in enumerate(objects):
        if o["kind"] in ("building", "barbarian", "castle", "nest"):
            size = 2 if o["kind"] == "building" and o["type"] in (50, 51) else 1
            for dy in range(size):
                for dx in range(size):
                    x, y = o["cell"][0] + dx, o["cell"][1] + dy
                    if 0 <= x < w and 0 <= y < h:
                        top[(x, y)] = n
    resource = {}
    lava = {}
    for n, o in enumerate(objects):
        f = o.get("fields", [])
        if o["kind"] == "amber" and len(f) > 7:
            if 0 <= f[6] < w and 0 <= f[7] < h:
                resource[(f[6], f[7])] = prof[15:18]
        if o["kind"] == "fish" and len(f) > 7:
            zw = max(1, f[8] if len(f) > 8 else 1)
            zh = max(1, f[9] if len(f) > 9 else 1)
            for y in range(f[7], f[7] + zh):
                for x in range(f[6], f[6] + zw):
                    if 0 <= x < w and 0 <= y < h:
                        resource[(x, y)] = prof[18:21]
        if o["kind"] == "lava" and 0 <= f[6] < w and 0 <= f[7] < h:
            lava[(f[6], f[7])] = n

    for n, o in enumerate(objects):
        kind = o["kind"]
        if kind in ("building", "barbarian", "castle", "nest"):
            cells = [c for c, m in top.items() if m == n]
            if not any(in_window(*c) for c in cells):
                continue
            cx, cy = o["cell"]
            if kind == "building":
                owner = o.get("owner")
                if owner is None:
                    continue
                if tuple(owner) == side:
                    disc(cx, cy, *prof[0:3])
                elif o["type"] in (50, 51):
                    disc(cx, cy, *prof[3:6])
                elif 52 <= o["type"] <= 54:
                    disc(cx, cy, *prof[6:9])
                else:
                    disc(cx, cy, *prof[9:12])
            elif kind == "barbarian":
                disc(cx, cy, *prof[6:9])
            elif kind == "castle":
                disc(cx, cy, *prof[28:31])
            elif prof[25] != 0:
                f = o.get("fields", [])
                hx = f[7] + 1 if len(f) > 7 else 2
                hy = f[8] + 1 if len(f) > 8 else 2
                box = (np.abs(xs - cx) <= hx) & (np.abs(ys - cy) <= hy) & (xs > bound)
                score[box] += (prof[25] - prof[27] * distance(xs - cx, ys - cy))[box]
        elif kind in ("ship", "monster"):
            cx, cy = o["cell"]
            if not (0 <= cx < w and 0 <= cy < h) or not in_window(cx, cy):
                continue
            if kind == "ship":
                owner = o.get("owner")
                if owner is not None and tuple(owner) != side:
                    disc(cx, cy, *prof[12:15])
            elif o["type"] in (506, 509):
                disc(cx, cy, *prof[31:34])
            elif o["type"] == 507 and prof[31] != 0:
                f = o.get("fields", [])
                if len(f) > 12 and f[11] >= 1 and f[12] >= 1:
                    box = (np.abs(xs - cx) <= f[11]) & (np.abs(ys - cy) <= f[12])
                    score[box] += prof[31]
                else:
                    score += prof[31]

    for (cx, cy), (base, radius, falloff) in resource.items():
        if base == 0 or not in_window(cx, cy):
            continue
        if sea[cy, cx] != 0:
            bodies = {water[cy, cx]}
        else:
            bodies = set()
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    x, y = cx + dx, cy + dy
                    if (dx or dy) and 0 <= x < w and 0 <= y < h and water[y, x] != 0:
                        bodies.add(water[y, x])
        d = distance(xs - cx, ys - cy)
        reached = (sea != 0) & np.isin(water, list(bodies))
        own = (xs == cx) & (ys == cy)
        hit = (d <= radius) & (reached | own)
        score[hit] += (base - falloff * d)[hit]

    for (cx, cy), n in lava.items():
        f = objects[n]["fields"]
        if not in_window(cx, cy) or len(f) < 9:
            continue
        half = f[9] if len(f) > 9 else 0
        if f[8] != 0 and prof[34] != 0:
            box = (np.abs(xs - cx) <= half) & (np.abs(ys - cy) <= half)
            score[box] += f[8] * prof[34]
    return score


if __name__ == "__main__":
    for line in sys.stdin:
        grid = solve(json.loads(line))
        print(" ".join(str(int(v)) for v in grid.flatten()))

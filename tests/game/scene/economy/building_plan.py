# Where a settlement puts a new building, written from the planner's rules on
# top of the region labels and the quicksort transcription beside it. Each
# input line is one case as JSON: the map (open-water values, layer-0 tiles,
# the tile sets of the overlay layers), the objects, the settlement index
# (building id to settlement id), the settlement and the building kind; each
# output line "x y facing" or "none".
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from candidate_sort import by_score, quicksort  # noqa: E402
from site_choice import passage, regions  # noqa: E402

STEPS = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]
FOREIGN, BLOCKED, COAST, INLAND, DOCK, OWN = 0, 1, 3, 4, 8, 11


def word(fields, i):
    return fields[i] if i < len(fields) else 0


def occupied(objects):
    cells, lava = set(), set()
    for o in objects:
        f = o["fields"]
        if o["kind"] in ("whirlpool", "reef"):
            cells.add((word(f, 5), word(f, 6)))
        elif o["kind"] == "lava":
            x, y = word(f, 6), word(f, 7)
            cells.add((x, y))
            lava.update({(x + dx, y + dy) for dx in (0, 1) for dy in (0, 1)})
        elif o["kind"] == "treasure":
            cells.add(tuple(math.floor(v / 64) for v in o["pixel"]))
        elif o["kind"] == "sheep":
            cells.add((word(f, 4), word(f, 5)))
    return cells, lava


def plan(case):
    w, h = case["w"], case["h"]
    sea, tiles, overlays = case["sea"], case["tiles"], case["overlays"]
    objects = case["objects"]
    on = lambda x, y: 0 <= x < w and 0 <= y < h  # noqa: E731
    at = lambda x, y: x + y * w  # noqa: E731

    home = next((o for o in objects if o["id"] == case["settlement"]), None)
    if home is None or home["owner"] is None or home["cell"] is None:
        return None
    owner = home["owner"]
    town_of = {b: s for b, s in case["of"]}

    footprint = [None] * (w * h)
    amber = [False] * (w * h)
    for n, o in enumerate(objects):
        if o["kind"] == "building" and o["cell"] is not None:
            size = 2 if o["type"] in (50, 51) else 1
            for dy in range(size):
                for dx in range(size):
                    x, y = o["cell"][0] + dx, o["cell"][1] + dy
                    if on(x, y):
                        footprint[at(x, y)] = n
        elif o["amber_left"]:
            x, y = o["cell"] or [math.floor(v / 64) for v in o["pixel"]]
            if on(x, y):
                amber[at(x, y)] = True
    cells, lava = occupied(objects)

    cls = [BLOCKED] * (w * h)
    pas = [255] * (w * h)
    for y in range(h):
        for x in range(w):
            i = at(x, y)
            if sea[i] != 0 or any(s in (26, 48) for s in overlays[i]) or (x, y) in lava:
                continue
            pas[i] = passage(tiles[i])
            if (x, y) in cells:
                continue
            if footprint[i] is None:
                cls[i] = INLAND if pas[i] == 0 else COAST
                continue
            b = objects[footprint[i]]
            mine = b["owner"] == owner and (
                (b["id"] == home["id"] and b["type"] in (50, 51))
                or (52 <= b["type"] <= 62 and town_of.get(b["id"]) == home["id"]))
            cls[i] = OWN if mine else FOREIGN
    for o in objects:
        if o["kind"] != "building" or not 57 <= o["type"] <= 59 or o["cell"] is None:
            continue
        if len(o["fields"]) <= 10 or o["fields"][10] not in (0, 2, 4, 6):
            continue
        dx, dy = STEPS[o["fields"][10]]
        x, y = o["cell"][0] + dx, o["cell"][1] + dy
        if on(x, y) and sea[at(x, y)] == 1:
            cls[at(x, y)] = DOCK

    labels = regions(pas, w, h)
    hx, hy = home["cell"]
    if not on(hx, hy) or labels[at(hx, hy)] == 0:
        return None
    region = labels[at(hx, hy)]

    def around(x, y):
        return [(cx, cy) for cy in range(y - 1, y + 2) for cx in range(x - 1, x + 2) if on(cx, cy)]

    def facing_of(x, y, byte):
        dirs = [d for d in (6, 2, 4, 0) if byte >> d & 1]
        for d in dirs:
            nx, ny = x + STEPS[d][0], y + STEPS[d][1]
            if on(nx, ny) and sea[at(nx, ny)] == 1 and cls[at(nx, ny)] != DOCK:
                return d
        for d in dirs:
            nx, ny = x + STEPS[d][0], y + STEPS[d][1]
            if on(nx, ny) and sea[at(nx, ny)] != 0:
                return d
        return None

    def stands(c, types):
        n = footprint[at(*c)]
        return n is not None and objects[n]["type"] in types

    kind = case["kind"]
    moorage, fort = 57 <= kind <= 59, 52 <= kind <= 54

    def judge(x, y):
        i = at(x, y)
        v, t = cls[i], tiles[i]
        if not moorage and not fort:
            if v != INLAND:
                return None
            coast = sum(1 for c in around(x, y) if labels[at(*c)] == region and cls[at(*c)] == COAST)
            return -1, 30 * coast + (100 if t == 1 else 0)
        if moorage:
            if v != COAST:
                return None
            d = facing_of(x, y, pas[i])
            if d is None:
                return None
            wx, wy = x + STEPS[d][0], y + STEPS[d][1]
            score = -100 if cls[at(wx, wy)] == DOCK else 0
            for c in around(wx, wy):
                k = at(*c)
                if labels[k] != 0 and cls[k] == BLOCKED:
                    score -= 20 if stands(c, (57, 58, 59)) else 0
                    score -= 15 if amber[k] else 0
                elif labels[k] == 0:
                    score += -100 if cls[k] == DOCK else 10
            return d, score
        if v not in (COAST, INLAND) or t == 1:
            return None
        d = facing_of(x, y, pas[i])
        score = 130 if 22 <= t <= 29 or t in (42, 43) else 50
        for c in around(x, y):
            n = footprint[at(*c)]
            if n is None or objects[n]["owner"] != owner:
                continue
            typ = objects[n]["type"]
            score += -50 if 52 <= typ <= 54 else 75 if typ in (50, 51) else 50 if 57 <= typ <= 59 else 0
        for dy in range(-6, 7):
            for dx in range(-6, 7):
                if 2 * max(abs(dx), abs(dy)) + min(abs(dx), abs(dy)) >= 14:
                    continue
                if on(x + dx, y + dy) and sea[at(x + dx, y + dy)] != 0:
                    score += 5
        return (0 if d is None else d), score

    seen = [False] * (w * h)
    found = []
    for y in range(h):
        for x in range(w):
            if cls[at(x, y)] != OWN or labels[at(x, y)] != region:
                continue
            for c in around(x, y):
                k = at(*c)
                if labels[k] != region or seen[k]:
                    continue
                seen[k] = True
                judged = judge(*c)
                if judged is not None:
                    found.append((c, judged))
    if not found:
        return None
    items = [(n, [score]) for n, (_, (_, score)) in enumerate(found)]
    first = quicksort(items, by_score)[0][0]
    (x, y), (d, _) = found[first]
    return x, y, d & 0xFF


if __name__ == "__main__":
    for line in sys.stdin:
        site = plan(json.loads(line))
        print("none" if site is None else "%d %d %d" % site)

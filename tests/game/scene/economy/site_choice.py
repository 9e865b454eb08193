# A new settlement's site, written from the rules of the site choice on top
# of the brute-force scores and the quicksort transcription beside it. Each
# input line is one case as JSON (the scoring case plus the layer-0 tiles and
# an optional reference cell "near"); each output line "x y" or "none".
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from candidate_sort import by_score, quicksort  # noqa: E402
from site_scores import solve  # noqa: E402

STEPS = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]


def water_bits(tile):
    for low, high, bits in ((2, 6, 9), (7, 11, 3), (12, 16, 12), (17, 21, 6), (30, 31, 8),
                            (32, 33, 2), (34, 36, 1), (37, 41, 4)):
        if low <= tile <= high:
            return bits
    return 0


def passage(tile):
    return {9: 28, 3: 7, 12: 112, 6: 193, 8: 16, 2: 1, 1: 4, 4: 64}.get(water_bits(tile), 0)


def regions(grid, w, h):
    labels = [0] * (w * h)
    counter = 0
    for start in range(w * h):
        if grid[start] == 255 or labels[start]:
            continue
        counter += 1
        labels[start] = counter
        stack = [start]
        while stack:
            c = stack.pop()
            x, y = c % w, c // w
            for k, (dx, dy) in enumerate(STEPS):
                nx, ny = x + dx, y + dy
                if not (0 <= nx < w and 0 <= ny < h):
                    continue
                i = nx + ny * w
                if grid[i] == 255 or labels[i]:
                    continue
                if grid[c] >> k & 1 or grid[i] >> (k ^ 4) & 1:
                    continue
                labels[i] = counter
                stack.append(i)
    return labels


def choose(case):
    w, h = case["w"], case["h"]
    sea, tiles = case["sea"], case["tiles"]
    taken = set()
    for o in case["objects"]:
        if o["kind"] in ("building", "barbarian", "castle", "nest"):
            size = 2 if o["kind"] == "building" and o["type"] in (50, 51) else 1
            for dy in range(size):
                for dx in range(size):
                    taken.add((o["cell"][0] + dx, o["cell"][1] + dy))
        f = o.get("fields", [])
        word = lambda i: f[i] if i < len(f) else 0  # noqa: E731
        if o["kind"] == "lava":
            taken.update({(word(6) + dx, word(7) + dy) for dx in (0, 1) for dy in (0, 1)})
        elif o["kind"] in ("whirlpool", "reef"):
            taken.add((word(5), word(6)))
        elif o["kind"] == "sheep":
            taken.add((word(4), word(5)))
        elif o["kind"] == "treasure":
            taken.add(tuple(math.floor(v / 64) for v in o["pixel"]))
    grid = [255] * (w * h)
    for y in range(h):
        for x in range(w):
            if not sea[x + y * w] and (x, y) not in taken:
                grid[x + y * w] = passage(tiles[x + y * w])
    labels = regions(grid, w, h)

    def free_inland(x, y):
        return labels[x + y * w] and grid[x + y * w] == 0

    sites = []
    for y in range(h - 1):
        for x in range(w - 1):
            if not all(free_inland(x + dx, y + dy) for dx in (0, 1) for dy in (0, 1)):
                continue
            if any(0 <= cx < w and 0 <= cy < h and labels[cx + cy * w] and grid[cx + cy * w]
                   for cy in range(y - 1, y + 3) for cx in range(x - 1, x + 3)):
                sites.append((x, y))
    scoring = dict(case, window=[0, 0, w - 1, h - 1], bound=0, excluded=sites)
    scores = solve(scoring)
    inland, coast = {}, {}
    for i, label in enumerate(labels):
        if label:
            counts = inland if grid[i] == 0 else coast
            counts[label] = counts.get(label, 0) + 1
    kept = [(x, y) for x, y in sites
            if inland.get(labels[x + y * w], 0) >= 9 and coast.get(labels[x + y * w], 0) >= 2]

    def start(v, size):
        return max(min(0 if v < 5 else v - 4, size - 10), 0)

    scored = []
    for x, y in kept:
        top, left = start(y, h), start(x, w)
        total = int(scores[top:min(top + 10, h), left:min(left + 10, w)].sum())
        scored.append(((x, y), [total]))
    if not scored:
        return None
    ordered = [site for _, (site, _) in quicksort(list(enumerate(scored)), lambda a, b: by_score(a[1], b[1]))]
    near = case.get("near")
    if near is None:
        return ordered[0]
    owners = {tuple(o["owner"]) for o in case["objects"] if o.get("owner") is not None}
    radius = math.isqrt(w * h // max(1, len(owners)) - 1) + 1 if w * h // max(1, len(owners)) else 0
    for x, y in ordered:
        dx, dy = abs(x - near[0]), abs(y - near[1])
        if max(dx, dy) + min(dx, dy) // 2 <= radius:
            return (x, y)
    return ordered[0]


if __name__ == "__main__":
    for line in sys.stdin:
        site = choose(json.loads(line))
        print("none" if site is None else "%d %d" % site)

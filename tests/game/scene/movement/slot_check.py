"""The slot rules of the formation layout, written out on their own, for a
differential check of the C++ assignment.

Input, one case after another:
  case W H TX TY MX MY CX CY TWO N
  W*H reach values, W*H centre-field values, and when TWO is 1 W*H values of
  the marked big-ship grid (each as one line of numbers);
  N lines "x y band big";
  for each band 0..9: "main blocked K" then K lines "x y centre_distance".
Prints one line per case: "fail KIND" or "x y role" per ship, space-joined.
"""
import sys

STEPS = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def octant(p, q):
    dx, dy = q[0] - p[0], q[1] - p[1]
    ax, ay = abs(dx), abs(dy)
    if ax == 0 and ay == 0:
        return 127
    if ax >= 2 * ay:
        return 0 if dx > 0 else 4
    if 2 * ax <= ay:
        return 2 if dy < 0 else 6
    if dy < 0:
        return 1 if dx > 0 else 3
    return 7 if dx > 0 else 5


def turn_cell(h, dx, dy):
    if h in (3, 4):
        return dx, dy
    if h in (1, 2):
        return dy, -dx
    if h in (5, 6):
        return -dy, dx
    return -dx, -dy  # 0 and 7


def turn_ship(h, dx, dy):
    if h in (1, 2):
        return -dy, dx
    if h in (3, 4):
        return -dx, -dy
    if h in (5, 6):
        return dy, -dx
    return dx, dy  # 0, 7 and above


def key(h, off, table):
    x, y = (turn_cell if table == "cell" else turn_ship)(h, off[0], off[1])
    if h % 2 == 0:
        return 2 * y
    return tdiv(4 * (y - x) - 1, 3)


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def middle(vals, toward):
    vals = sorted(vals)
    n = len(vals)
    if n % 2 == 1:
        return vals[n // 2]
    s = vals[n // 2 - 1] + vals[n // 2]
    if s % 2 != 0 and tdiv(s, 2) < toward:
        s += 1
    return tdiv(s, 2)


def heading(frm, prefer, w, h, value):
    best, best_v = None, None
    for d, (sx, sy) in enumerate(STEPS):
        x, y = frm[0] + sx, frm[1] + sy
        if not (0 <= x < w and 0 <= y < h):
            continue
        v = value(x, y)
        if v is None:
            continue
        v += d % 2
        if v >= 30000:
            continue
        if best is None or v < best_v:
            best, best_v = d, v
        elif v == best_v and d == prefer:
            best = d
    return best


def solve(w, h, target, median, centre, two, reach, cfield, big, ships, bands):
    cells = [c for b in bands for c in b["cells"]]
    cm = (middle([c[0] for c in cells], target[0]), middle([c[1] for c in cells], target[1]))
    h1 = heading(centre, octant(centre, cm), w, h,
                 lambda x, y: (reach[y * w + x] & 0x7FFF) or None)
    if h1 is None:
        return "fail 1"
    h2 = heading(cm, octant(cm, centre), w, h,
                 lambda x, y: s16(cfield[y * w + x]) if s16(cfield[y * w + x]) > 0 else None)
    if h2 is None:
        return "fail 1"
    for b in bands:
        for c in b["cells"]:
            c[3] = key(h2, (c[0] - cm[0], c[1] - cm[1]), "cell")
        b["cells"] = sorted(b["cells"], key=lambda c: (c[3], -c[2]))
    for b in bands:
        if len(b["ships"]) >= 2:
            b["ships"] = sorted(
                b["ships"],
                key=lambda i: (key(h1, (ships[i][0] - median[0], ships[i][1] - median[1]), "ship"),
                               reach[ships[i][1] * w + ships[i][0]] & 0x7FFF))
    flat = [(bi, m, c[3]) for bi, b in enumerate(bands) for m, c in enumerate(b["cells"])]
    order = sorted(range(len(flat)), key=lambda k: flat[k][2])
    place = {}
    for r, k in enumerate(order):
        place[(flat[k][0], flat[k][1])] = r
    if two:
        for b in bands:
            cl = b["cells"]
            blocked = lambda c: s16(big[c[1] * w + c[0]]) == -1
            main_left, blocked_left = b["main"], b["blocked"]
            for m in range(len(cl)):
                is_big = ships[b["ships"][m]][3] == 1
                if blocked(cl[m]):
                    if not is_big:
                        main_left -= 1
                        blocked_left -= 1
                    else:
                        k = next((k for k in range(m + 1, len(cl)) if not blocked(cl[k])), None)
                        if k is None:
                            return "fail 0"
                        cl.insert(m, cl.pop(k))
                elif not is_big:
                    if blocked_left >= main_left:
                        k = next((k for k in range(m + 1, len(cl)) if blocked(cl[k])), None)
                        if k is None:
                            return "fail 0"
                        cl.insert(m, cl.pop(k))
                        blocked_left -= 1
                    main_left -= 1
    n = len(ships)
    third = n // 3
    wing = (n - third) // 2
    out = [None] * n
    for bi, b in enumerate(bands):
        for m, i in enumerate(b["ships"]):
            r = place[(bi, m)]
            role = 1 if r < third else (3 if r >= n - wing else 2)
            out[i] = "%d %d %d" % (b["cells"][m][0], b["cells"][m][1], role)
    return " ".join(out)


def main():
    words = sys.stdin.read().split()
    pos = 0

    def take(k=1):
        nonlocal pos
        vals = [int(v) for v in words[pos:pos + k]]
        pos += k
        return vals

    while pos < len(words):
        assert words[pos] == "case"
        pos += 1
        w, h, tx, ty, mx, my, cx, cy, two, n = take(10)
        reach = take(w * h)
        cfield = take(w * h)
        big = take(w * h) if two else []
        ships = [take(4) for _ in range(n)]
        bands = []
        for _ in range(10):
            main_count, blocked, k = take(3)
            cells = [take(3) + [0] for _ in range(k)]
            bands.append({"main": main_count, "blocked": blocked, "cells": cells, "ships": []})
        for i, s in enumerate(ships):
            bands[max(s[2], 0)]["ships"].append(i)
        print(solve(w, h, (tx, ty), (mx, my), (cx, cy), two, reach, cfield, big, ships, bands))


main()

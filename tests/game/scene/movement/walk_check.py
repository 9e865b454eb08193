"""Checks the wave's cost fields and paths against networkx's Dijkstra.

Input, one record after another:
  wave W H SX SY, then H rows of the grid after the wave (negative blocked,
      0 unreached, positive the cost written);
  exact|near W H SX SY GX GY NEAR REACHED N, then H rows of the grid before the
      search (0 free, -1 blocked), then N points "x y dir" (N = -1: no path).
Prints one line per fault, then "checked R missed M": M counts goals that
Dijkstra reaches but the search did not.
"""
import sys
import networkx as nx

STEPS = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]


def graph(w, h, free):
    g = nx.Graph()
    for y in range(h):
        for x in range(w):
            if not free[y][x]:
                continue
            g.add_node((x, y))
            for dx, dy in STEPS:
                nx_, ny = x + dx, y + dy
                if 0 <= nx_ < w and 0 <= ny < h and free[ny][nx_]:
                    g.add_edge((x, y), (nx_, ny), weight=3 if dx and dy else 2)
    return g


def main():
    tokens = sys.stdin.read().split()
    pos = 0

    def take(n=1):
        nonlocal pos
        out = tokens[pos:pos + n]
        pos += n
        return out

    faults = []
    checked = missed = 0
    while pos < len(tokens):
        kind = take()[0]
        checked += 1
        exact = kind == "exact"
        if kind == "wave":
            w, h, sx, sy = map(int, take(4))
            cells = [list(map(int, take(w))) for _ in range(h)]
            free = [[v >= 0 for v in row] for row in cells]
            dist = nx.single_source_dijkstra_path_length(graph(w, h, free), (sx, sy))
            if cells[sy][sx] != 1:
                faults.append(f"record {checked}: source holds {cells[sy][sx]}")
            for y in range(h):
                for x in range(w):
                    v = cells[y][x]
                    if v <= 0 or (x, y) == (sx, sy):
                        continue
                    if (x, y) not in dist:
                        faults.append(f"record {checked}: ({x},{y}) cost {v} unreachable")
                        continue
                    if v - 1 < dist[(x, y)]:
                        faults.append(f"record {checked}: ({x},{y}) cost {v} below {dist[(x, y)] + 1}")
                    # A real path: some neighbour written with exactly the step's cost less.
                    ok = False
                    for dx, dy in STEPS:
                        nx_, ny = x + dx, y + dy
                        if 0 <= nx_ < w and 0 <= ny < h and cells[ny][nx_] > 0:
                            if cells[ny][nx_] + (3 if dx and dy else 2) == v:
                                ok = True
                    if not ok:
                        faults.append(f"record {checked}: ({x},{y}) cost {v} has no writer")
        else:
            w, h, sx, sy, gx, gy, near, reached, n = map(int, take(9))
            cells = [list(map(int, take(w))) for _ in range(h)]
            points = [tuple(map(int, take(3))) for _ in range(max(n, 0))]
            free = [[v == 0 for v in row] for row in cells]
            g = graph(w, h, free)
            reachable = nx.has_path(g, (sx, sy), (gx, gy))
            if n < 0:
                if reachable:
                    missed += 1
                continue
            if exact and not reachable:
                faults.append(f"record {checked}: path to an unreachable goal")
            if points[0][:2] != (sx, sy):
                faults.append(f"record {checked}: path starts at {points[0][:2]}")
            if exact and points[-1][:2] != (gx, gy):
                faults.append(f"record {checked}: path ends at {points[-1][:2]}")
            ex, ey = points[-1][:2]
            ax, ay = abs(ex - gx), abs(ey - gy)
            # A straight line counts an offset of (2, 2) as 2 and reports it
            # reached; the wave's end cell is judged by the octagonal distance.
            octagonal = (2 * max(ax, ay) + min(ax, ay)) // 2
            corner = (ax, ay) == (2, 2) and near == 2
            if bool(reached) != (octagonal <= near) and not (corner and reached):
                faults.append(f"record {checked}: reached {reached} but ends at {points[-1][:2]}")
            if reachable and octagonal > near and not corner:
                missed += 1
            for (ax, ay, _), (bx, by, d) in zip(points, points[1:]):
                if (ax, ay) == (bx, by):
                    continue
                if (bx - ax, by - ay) != STEPS[d]:
                    faults.append(f"record {checked}: step ({ax},{ay})->({bx},{by}) dir {d}")
                if not free[by][bx]:
                    faults.append(f"record {checked}: ({bx},{by}) blocked")
    for f in faults[:50]:
        print(f)
    print(f"checked {checked} missed {missed}")


main()

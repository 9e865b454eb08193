# An independent transcription of the grouping of enemy cells: a dense grid
# over the cells' bounding box, visited row by row. Reads cases
# "n r" followed by n lines "x y"; prints per case the count and the labels.
import sys


def distance(dx, dy):
    a, b = sorted((abs(dx), abs(dy)))
    return (a + 2 * b) // 2


def cluster(cells, r):
    xs = [c[0] for c in cells]
    ys = [c[1] for c in cells]
    x0, y0 = min(xs), min(ys)
    w, h = max(xs) - x0 + 1, max(ys) - y0 + 1
    grid = [[None] * w for _ in range(h)]
    for x, y in cells:
        grid[y - y0][x - x0] = 0
    count = 0

    def ahead(x, y):
        for k in range(1, r + 1):
            if x + k < w:
                yield x + k, y
        for row in range(y + 1, min(y + r, h - 1) + 1):
            for col in range(max(x - r, 0), min(x + r, w - 1) + 1):
                if distance(col - x, row - y) <= r:
                    yield col, row

    for y in range(h):
        for x in range(w):
            if grid[y][x] is None:
                continue
            if grid[y][x] == 0:
                for cx, cy in ahead(x, y):
                    if grid[cy][cx]:
                        grid[y][x] = grid[cy][cx]
                        break
                if grid[y][x] == 0:
                    count += 1
                    grid[y][x] = count
            for cx, cy in ahead(x, y):
                if grid[cy][cx] == 0:
                    grid[cy][cx] = grid[y][x]
    return count, [grid[y - y0][x - x0] for x, y in cells]


def main():
    words = sys.stdin.read().split()
    i = 0
    out = []
    while i < len(words):
        n, r = int(words[i]), int(words[i + 1])
        i += 2
        cells = []
        for _ in range(n):
            cells.append((int(words[i]), int(words[i + 1])))
            i += 2
        count, labels = cluster(cells, r)
        out.append(" ".join(str(v) for v in [count] + labels))
    print("\n".join(out))


main()

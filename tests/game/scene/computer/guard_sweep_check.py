# An independent transcription of the guard-spot ring sweep. Reads cases:
#   "W H x y w h n k" (k mask words, or -1 for no mask),
#   H lines of W characters ('1' open water, '0' not),
#   a line of k mask words (absent when k is -1).
# Prints per case the spots taken, "x,y" separated by spaces.
import sys


def half(a):
    # Division by 2 truncating toward zero, as the game divides.
    return -((-a) // 2) if a < 0 else a // 2


def ring_cells(L, T, R, B, out):
    right_out, top_out, left_out, bottom_out = out
    cells = []
    if not right_out:
        start = B if bottom_out or (L == R and T == B) else B - 1
        cells += [(R, row) for row in range(start, T - 1, -1)]
    if not top_out:
        start = R if right_out else R - 1
        cells += [(col, T) for col in range(start, L - 1, -1)]
    if not left_out:
        start = T if top_out else T + 1
        cells += [(L, row) for row in range(start, B + 1)]
    if not bottom_out:
        start = L if left_out else L + 1
        cells += [(col, B) for col in range(start, R + 1)]
    return cells


def sweep(W, H, water, x, y, w, h, n, mask):
    spots = []
    if n == 0:
        return spots

    def water_at(cx, cy):
        return 0 <= cx < W and 0 <= cy < H and water[cy][cx]

    def take(cx, cy, masked):
        if masked and mask is not None:
            i = cy * w + cx
            if i < 0 or i >= len(mask) or mask[i] == -1:
                return False
        if not water_at(cx, cy):
            return False
        spots.append((cx, cy))
        return len(spots) >= n

    L, R = x + half(w - 1), x + half(w)
    T, B = y + half(h - 1), y + half(h)
    while True:
        out = (R > x + w - 1, T < y, L < x, B > y + h - 1)
        R = min(R, x + w - 1)
        T = max(T, y)
        L = max(L, x)
        B = min(B, y + h - 1)
        if all(out):
            break
        for cx, cy in ring_cells(L, T, R, B, out):
            if take(cx, cy, True):
                return spots
        L, T, R, B = L - 1, T - 1, R + 1, B + 1
    while True:
        L, T, R, B = L - 1, T - 1, R + 1, B + 1
        out = (R >= W, T < 0, L < 0, B >= H)
        R = min(R, W - 1)
        T = max(T, 0)
        L = max(L, 0)
        B = min(B, H - 1)
        if all(out):
            return spots
        for cx, cy in ring_cells(L, T, R, B, out):
            if take(cx, cy, False):
                return spots


def main():
    lines = iter(sys.stdin.read().splitlines())
    for head in lines:
        if not head.strip():
            continue
        W, H, x, y, w, h, n, k = map(int, head.split())
        water = [[c == "1" for c in next(lines)] for _ in range(H)]
        mask = None
        if k >= 0:
            mask = [int(v) for v in next(lines).split()]
            assert len(mask) == k
        spots = sweep(W, H, water, x, y, w, h, n, mask)
        print(" ".join(f"{cx},{cy}" for cx, cy in spots))


main()

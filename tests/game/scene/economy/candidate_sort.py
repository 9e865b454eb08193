# An independent transcription of the placement quicksort and its three
# orders. Each input line names the order ("score", "flotilla" or "ranked")
# and holds the records' words, one, six or five a record; each output line
# the records' original positions in sorted order.
import sys


def by_score(a, b):
    return a[0] > b[0]


def flotilla(a, b):
    # word 4 up, word 2 up, word 3 down, then non-zero word 5 (up) before 0
    ka = (a[4], a[2], -a[3], 0 if a[5] else 1, a[5])
    kb = (b[4], b[2], -b[3], 0 if b[5] else 1, b[5])
    return ka < kb


def ranked(a, b):
    if (a[3] != 0) != (b[3] != 0):
        return a[3] != 0
    if a[3] == 0:
        return False
    return (-a[4], a[3], -a[0]) < (-b[4], b[3], -b[0])


RULES = {"score": (1, by_score), "flotilla": (6, flotilla), "ranked": (5, ranked)}


def quicksort(items, before):
    def goes_before(a, b):
        return before(a[1], b[1])

    n = len(items)
    if n <= 1:
        return items
    stack = []
    first, last = 0, n - 1
    while True:
        if last - first + 1 <= 8:
            end = last
            while end > first:
                m = first
                for j in range(first + 1, end + 1):
                    if goes_before(items[m], items[j]):
                        m = j
                items[m], items[end] = items[end], items[m]
                end -= 1
            if not stack:
                return items
            first, last = stack.pop()
            continue
        p = first + (last - first + 1) // 2
        items[first], items[p] = items[p], items[first]
        pivot = items[first]
        i, k = first, last + 1
        while True:
            i += 1
            while i <= last and not goes_before(pivot, items[i]):
                i += 1
            k -= 1
            while k > first and not goes_before(items[k], pivot):
                k -= 1
            if k < i:
                break
            items[i], items[k] = items[k], items[i]
        items[first], items[k] = items[k], items[first]
        left = (first, k - 1)
        right = (i, last)
        left_len = k - first
        right_len = last - i + 1
        nxt = None
        if left_len >= right_len:
            if left_len >= 2:
                stack.append(left)
            if right_len >= 2:
                nxt = right
        else:
            if right_len >= 2:
                stack.append(right)
            if left_len >= 2:
                nxt = left
        if nxt is not None:
            first, last = nxt
            continue
        if not stack:
            return items
        first, last = stack.pop()


if __name__ == "__main__":
    for line in sys.stdin:
        name, *words = line.split()
        size, before = RULES[name]
        values = [int(v) for v in words]
        records = [values[i:i + size] for i in range(0, len(values), size)]
        out = quicksort(list(enumerate(records)), before)
        print(" ".join(str(pos) for pos, _ in out))

# An independent transcription of the placement quicksort: each input line
# holds scores; each output line the original positions in sorted order,
# highest score first.
import sys


def goes_before(a, b):
    return a[1] > b[1]


def quicksort(items):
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


for line in sys.stdin:
    scores = [int(v) for v in line.split()]
    out = quicksort(list(enumerate(scores)))
    print(" ".join(str(pos) for pos, _ in out))

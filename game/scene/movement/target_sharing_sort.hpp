#pragma once
// The quicksort of the target sharing. Ranges of more than 8 take their middle
// element as pivot; smaller ones are sorted by moving the largest (the first
// among equals) to the end, again and again. Elements equal to the pivot that
// both scans pass stay between the two sides.

#include <cstddef>
#include <utility>
#include <vector>

namespace saltmarch {

template <typename T, typename Key>
void game_quicksort(std::vector<T>& items, Key key) {
    if (items.size() < 2) return;
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, items.size() - 1}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (hi <= lo) continue;
        if (hi - lo + 1 <= 8) {
            while (hi > lo) {
                std::size_t max = lo;
                for (std::size_t p = lo + 1; p <= hi; ++p)
                    if (key(items[p]) > key(items[max])) max = p;
                std::swap(items[max], items[hi]);
                --hi;
            }
            continue;
        }
        std::swap(items[lo + (hi - lo + 1) / 2], items[lo]);
        const auto pivot = key(items[lo]);
        std::size_t left = lo;
        std::size_t right = hi + 1;
        for (;;) {
            do
                ++left;
            while (left <= hi && !(key(items[left]) > pivot));
            do
                --right;
            while (right > lo && !(key(items[right]) < pivot));
            if (right < left) break;
            std::swap(items[left], items[right]);
        }
        std::swap(items[lo], items[right]);
        // The sides: [lo, right − 1] and [left, hi]; each sorts on its own, so
        // the order they are taken in does not change the result.
        if (right > lo + 1) ranges.push_back({lo, right - 1});
        if (left < hi) ranges.push_back({left, hi});
    }
}

} // namespace saltmarch

#pragma once
// The placement code's own quicksort. Candidates with equal keys end where
// these exact steps put them, the same on every machine; a library sort
// would order them differently and change every site choice.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// A cell proposed for a building: x, y, a facing (or a spare 0) and a score.
struct SiteCandidate {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t facing = 0;
    std::int32_t score = 0;
    bool operator==(const SiteCandidate&) const = default;
};

// before(a, b): a goes before b.
template <typename T, typename Before>
void sort_candidates(std::span<T> list, Before before) {
    const std::size_t n = list.size();
    if (n <= 1) return;
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    std::size_t first = 0;
    std::size_t last = n - 1;
    for (;;) {
        if (last - first + 1 <= 8) {
            for (std::size_t end = last; end > first; --end) {
                std::size_t m = first;
                for (std::size_t j = first + 1; j <= end; ++j)
                    if (before(list[m], list[j])) m = j;
                std::swap(list[m], list[end]);
            }
            if (stack.empty()) return;
            std::tie(first, last) = stack.back();
            stack.pop_back();
            continue;
        }
        std::swap(list[first], list[first + (last - first + 1) / 2]);
        std::size_t i = first;
        std::size_t k = last + 1;
        for (;;) {
            do
                ++i;
            while (i <= last && !before(list[first], list[i]));
            do
                --k;
            while (k > first && !before(list[k], list[first]));
            if (k < i) break;
            std::swap(list[i], list[k]);
        }
        std::swap(list[first], list[k]);
        // Left part first .. k - 1, right part i .. last.
        const std::size_t left = k - first;
        const std::size_t right = last + 1 - i;
        std::pair<std::size_t, std::size_t> l{first, k == 0 ? 0 : k - 1};
        std::pair<std::size_t, std::size_t> r{i, last};
        bool go_on = false;
        if (left >= right) {
            if (left >= 2) stack.push_back(l);
            if (right >= 2) {
                std::tie(first, last) = r;
                go_on = true;
            }
        } else {
            if (right >= 2) stack.push_back(r);
            if (left >= 2) {
                std::tie(first, last) = l;
                go_on = true;
            }
        }
        if (go_on) continue;
        if (stack.empty()) return;
        std::tie(first, last) = stack.back();
        stack.pop_back();
    }
}

// Highest score first.
inline void sort_by_score(std::span<SiteCandidate> list) {
    sort_candidates(
        list, [](const SiteCandidate& a, const SiteCandidate& b) { return a.score > b.score; });
}

// The flotilla planner's records: word 4 ascending, word 2 ascending, word 3
// descending, then a non-zero word 5 (ascending) before a zero one.
using FlotillaRecord = std::array<std::int32_t, 6>;
inline bool flotilla_record_before(const FlotillaRecord& a, const FlotillaRecord& b) {
    if (a[4] != b[4]) return a[4] < b[4];
    if (a[2] != b[2]) return a[2] < b[2];
    if (a[3] != b[3]) return a[3] > b[3];
    if ((a[5] != 0) != (b[5] != 0)) return a[5] != 0;
    return a[5] != 0 && a[5] < b[5];
}
inline void sort_flotilla_records(std::span<FlotillaRecord> list) {
    sort_candidates(list, flotilla_record_before);
}

// The five-word records of a computer player: those with a non-zero word 3
// first, by word 4 descending, then word 3 ascending, then word 0
// descending; all records with a zero word 3 are equal.
using RankedRecord = std::array<std::int32_t, 5>;
inline bool ranked_record_before(const RankedRecord& a, const RankedRecord& b) {
    if ((a[3] != 0) != (b[3] != 0)) return a[3] != 0;
    if (a[3] == 0) return false;
    if (a[4] != b[4]) return a[4] > b[4];
    if (a[3] != b[3]) return a[3] < b[3];
    return a[0] > b[0];
}
inline void sort_ranked_records(std::span<RankedRecord> list) {
    sort_candidates(list, ranked_record_before);
}

} // namespace saltmarch

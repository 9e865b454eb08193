/*
 * Keeps answers to route questions so that an equal question can be answered without another
 * search. route_tag folds a question into 64 bits; find follows the tag through an open-addressed
 * index and compares the whole question before giving an answer. After a miss, keep stores the new
 * answer under the same tag; it does not look for an equal entry itself. Once the capacity is
 * reached, a hand going round the entries picks the one to replace, sparing those found since it
 * last passed. An index place holds the entry's number plus one, 0 meaning free.
 */
#include "game/scene/movement/route_question.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace saltmarch {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t mix_cell(std::uint64_t h, Cell c) {
    // Each coordinate is made unsigned 32-bit before widening, so a negative row cannot spread its
    // sign over the column's half.
    return mix(h, (std::uint64_t{static_cast<std::uint32_t>(c.x)} << 32) |
                      std::uint64_t{static_cast<std::uint32_t>(c.y)});
}

// The hash a tag's search in the index starts from, and the place it
// starts at.
std::uint32_t hash_of(std::uint64_t tag) {
    return static_cast<std::uint32_t>((tag * 0x9E3779B97F4A7C15ULL) >> 32);
}
// Masking stands in for a remainder only because the index size is a power of two: with 16 places,
// hash 35 has home 3.
std::size_t home_of(std::uint32_t hash, std::size_t mask) {
    return std::size_t{hash} & mask;
}

} // namespace

std::uint64_t route_tag(const RouteAsk& ask) {
    std::uint64_t h = static_cast<std::uint64_t>(ask.search);
    h = mix_cell(h, ask.start);
    h = mix_cell(h, ask.goal);
    h = mix(h, ask.clear_water ? 1U : 0U);
    h = mix(h, static_cast<std::uint32_t>(ask.near));
    // The lengths go in ahead of the lists, so moving a cell from the blocked to the hazards
    // changes what is hashed.
    h = mix(h, ask.blocked.size());
    for (const Cell& c : ask.blocked)
        h = mix_cell(h, c);
    h = mix(h, ask.hazards.size());
    for (const Cell& c : ask.hazards)
        h = mix_cell(h, c);
    return h;
}

// At least one entry, so make_room has something to give up; the upper bound keeps an entry's
// number plus one within 32 bits.
RouteMemo::RouteMemo(std::size_t capacity)
    : capacity_(std::clamp<std::size_t>(capacity, 1, std::size_t{1} << 30)) {}

// A copy takes the capacity alone and starts with no answers.
RouteMemo::RouteMemo(const RouteMemo& other) : capacity_(other.capacity_) {}

RouteMemo& RouteMemo::operator=(const RouteMemo& other) {
    if (this != &other) {
        capacity_ = other.capacity_;
        input_.forget();
        drop();
    }
    return *this;
}

RouteMemo::RouteMemo(RouteMemo&& other) noexcept
    : capacity_(other.capacity_), input_(std::move(other.input_)),
      entries_(std::move(other.entries_)), asked_(std::move(other.asked_)), hand_(other.hand_),
      index_(std::move(other.index_)), grids_(std::move(other.grids_)) {
    // The source is left an empty memo of the same capacity, with its hand back at 0.
    other.input_.forget();
    other.drop();
}

RouteMemo& RouteMemo::operator=(RouteMemo&& other) noexcept {
    if (this != &other) {
        capacity_ = other.capacity_;
        input_ = std::move(other.input_);
        entries_ = std::move(other.entries_);
        asked_ = std::move(other.asked_);
        hand_ = other.hand_;
        index_ = std::move(other.index_);
        grids_ = std::move(other.grids_);
        other.input_.forget();
        other.drop();
    }
    return *this;
}

// Both lists lie joined in the entry's cells, so the blocked count must match as well as the
// total. Order counts: the same cells arranged differently are another question.
bool RouteMemo::same(const Entry& entry, const RouteAsk& ask) {
    return entry.start == ask.start && entry.goal == ask.goal && entry.search == ask.search &&
           entry.clear_water == ask.clear_water && entry.near == ask.near &&
           entry.blocked == ask.blocked.size() &&
           entry.cells.size() == ask.blocked.size() + ask.hazards.size() &&
           std::equal(ask.blocked.begin(), ask.blocked.end(), entry.cells.begin()) &&
           std::equal(ask.hazards.begin(), ask.hazards.end(),
                      entry.cells.begin() + static_cast<std::ptrdiff_t>(entry.blocked));
}

// The index is emptied along with the entries, so the next insert sizes it from the capacity then
// in force.
void RouteMemo::drop() {
    entries_.clear();
    asked_.clear();
    index_.clear();
    for (SearchGrid& grid : grids_)
        grid.clean = false;
    hand_ = 0;
}

// With flags 1, 0, 1 and the hand at 0, the first flag is cleared, entry 1 is returned and the
// hand rests at 2. Flags are cleared in passing, so the loop ends within one round and a step.
std::uint32_t RouteMemo::make_room() {
    const auto n = static_cast<std::uint32_t>(entries_.size());
    for (;;) {
        const std::uint32_t at = hand_;
        hand_ = at + 1 == n ? 0 : at + 1;
        if (asked_[at] == 0) return at;
        asked_[at] = 0;
    }
}

// The entry must be in the index: the walk does not stop at free places.
std::size_t RouteMemo::index_place(std::uint64_t tag, std::uint32_t entry) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t p = home_of(hash_of(tag), mask);
    while (index_[p].entry != entry + 1)
        p = (p + 1) & mask;
    return p;
}

void RouteMemo::index_insert(std::uint32_t entry) {
    // Never more than half full, so a free place is always found.
    if (index_.empty()) index_.assign(std::bit_ceil(2 * capacity_), Place{});
    const std::size_t mask = index_.size() - 1;
    const std::uint32_t hash = hash_of(entries_[entry].tag);
    std::size_t p = home_of(hash, mask);
    while (index_[p].entry != 0)
        p = (p + 1) & mask;
    index_[p] = {hash, entry + 1};
}

// Linear probing's deletion: the entries after the hole that may stand in
// it move back, so that every search from its home still meets no free
// place before its entry.
void RouteMemo::index_erase(std::uint32_t entry) {
    const std::size_t mask = index_.size() - 1;
    std::size_t hole = index_place(entries_[entry].tag, entry);
    for (std::size_t p = (hole + 1) & mask; index_[p].entry != 0; p = (p + 1) & mask) {
        const std::size_t home = home_of(index_[p].hash, mask);
        // An entry may fill the hole only if its home is not past it. With the hole at 3 and p at
        // 5, home 2 gives 3 >= 2 and moves; home 4 gives 1 and stays.
        if (((p - home) & mask) >= ((p - hole) & mask)) {
            index_[hole] = index_[p];
            hole = p;
        }
    }
    index_[hole] = Place{};
}

// The answer pointed to is good only until the next keep or drop.
const RouteAnswer* RouteMemo::find(std::uint64_t tag, const RouteAsk& ask) {
    if (index_.empty()) return nullptr;
    const std::size_t mask = index_.size() - 1;
    const std::uint32_t hash = hash_of(tag);
    for (std::size_t p = home_of(hash, mask); index_[p].entry != 0; p = (p + 1) & mask) {
        if (index_[p].hash != hash) continue;
        const std::uint32_t at = index_[p].entry - 1;
        const Entry& entry = entries_[at];
        if (entry.tag != tag || !same(entry, ask)) continue;
        asked_[at] = 1;
        return &entries_[at].answer;
    }
    return nullptr;
}

const RouteAnswer& RouteMemo::keep(std::uint64_t tag, const RouteAsk& ask, RouteAnswer answer) {
    std::uint32_t at = 0;
    if (entries_.size() < capacity_) {
        at = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        asked_.push_back(0);
    } else {
        at = make_room();
        // The old tag leads to the index place, so this must come before the entry is overwritten.
        index_erase(at);
    }
    Entry& entry = entries_[at];
    entry.tag = tag;
    entry.search = ask.search;
    entry.start = ask.start;
    entry.goal = ask.goal;
    entry.clear_water = ask.clear_water;
    entry.near = ask.near;
    entry.blocked = ask.blocked.size();
    entry.cells.assign(ask.blocked.begin(), ask.blocked.end());
    entry.cells.insert(entry.cells.end(), ask.hazards.begin(), ask.hazards.end());
    entry.answer = std::move(answer);
    // Inserting reads the entry's tag, so the tag has to be set by now.
    index_insert(at);
    return entry.answer;
}

} // namespace saltmarch

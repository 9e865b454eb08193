#pragma once
// Walks over the object list that read a few fields of every object. An
// object is over two kilobytes, farther apart than the processor's own
// fetching ahead follows, and a walk's tests branch on what each object
// holds, so every field read would otherwise be a wait of its own. These ask
// for the lines such a walk reads some objects before it gets there; they
// are hints only and change nothing that is read.

#include "game/scene/part_holders.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace saltmarch {

// How many objects ahead a walk asks for the lines it will read: a fetch
// from the shared cache takes about as long as a walk's work on that many.
inline constexpr std::size_t fetch_distance = 8;

inline void fetch_line(const void* at) {
    __builtin_prefetch(at);
}

// The line with an optional part's flag, which lies after the value: the
// test of whether an object has the part.
template <typename T>
void fetch_flag(const std::optional<T>& part) {
    fetch_line(reinterpret_cast<const char*>(&part) + sizeof(part) - 1);
}

// The line with a held part's flag, which lies ahead of the value.
template <typename T>
void fetch_flag(const Held<T>& part) {
    fetch_line(&part);
}

// The line with an optional part's first fields, engaged or not.
template <typename T>
void fetch_head(const std::optional<T>& part) {
    fetch_line(&part);
}
template <typename T>
void fetch_head(const Held<T>& part) {
    fetch_line(&part);
}

// A walk over the ships alone, in list order, from the list's kept ship
// places: `ahead` is given the ship some ships before `visit` is, to ask for
// the lines the visit will read, and `visit` the ship and its place in the
// list. Neither may add, remove or move an object.
// A walk whose lines come from the shared cache at every step may ask for
// them `Distance` ships ahead instead, as far as they take to come.
template <std::size_t Distance = fetch_distance, typename List, typename Ahead, typename Visit>
[[gnu::always_inline]] inline void walk_ships(List& objects, Ahead&& ahead, Visit&& visit) {
    const std::span<const std::size_t> places = objects.ship_places();
    const std::size_t n = places.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + Distance < n) ahead(objects[places[k + Distance]]);
        visit(objects[places[k]], places[k]);
    }
}

// Twice the usual distance, for the walks whose objects' lines come from the
// shared cache, several lines an object.
inline constexpr std::size_t far_fetch_distance = 2 * fetch_distance;

// The same over the objects without a ship part, from the list's kept
// places of them.
template <typename List, typename Ahead, typename Visit>
[[gnu::always_inline]] inline void walk_others(List& objects, Ahead&& ahead, Visit&& visit) {
    const std::span<const std::size_t> places = objects.other_places();
    const std::size_t n = places.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + fetch_distance < n) ahead(objects[places[k + fetch_distance]]);
        visit(objects[places[k]], places[k]);
    }
}

} // namespace saltmarch

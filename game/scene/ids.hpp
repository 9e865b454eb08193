#pragma once
// The id by which orders, saved games and messages name an object for its
// whole life; a new object takes the largest id in the scene plus one.

#include <compare>
#include <concepts>
#include <cstdint>

namespace saltmarch {

struct ObjectId {
    std::uint32_t value = 0;

    constexpr ObjectId() = default;
    // Explicit: a number becomes an id only where the code says so, and
    // nothing converts back but `.value`.
    explicit constexpr ObjectId(std::uint32_t v) : value(v) {}

    friend constexpr auto operator<=>(ObjectId, ObjectId) = default;
};

// Printed as its number (test failures, logs); the stream's header is the
// caller's.
template <typename Out, std::same_as<ObjectId> Id>
auto operator<<(Out& out, Id id) -> decltype(out << id.value) {
    return out << id.value;
}

// The id no object has: the "none" of records that hold a plain id.
inline constexpr ObjectId no_object{};

// The id after `id`, wrapping modulo 2^32: a new object takes the one after
// the largest id in the scene.
constexpr ObjectId id_after(ObjectId id) {
    return ObjectId{id.value + 1U};
}

// id × factor modulo 2^32: where the objects' own generators start from their
// id, the one place an id takes part in arithmetic.
constexpr std::uint32_t id_seed(ObjectId id, std::uint32_t factor) {
    return id.value * factor;
}

} // namespace saltmarch

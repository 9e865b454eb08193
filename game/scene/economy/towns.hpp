#pragma once
// Which settlement every building belongs to.

#include "game/scene/ids.hpp"
#include "game/scene/object_list.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace saltmarch {

// The buildings the towns phase last found standing with an owner, a bit
// by id, with the object list's roster as it was then: while the roster stays the same none of them
// can have left the list or changed hands, so the phase need not look at their objects again. Live
// only: never saved, equal in every comparison, and a copy or a move starts empty, since the roster
// it was read against is another list's. `whole` says more: at the last look every building of the
// towns' lists stood, and none has been added to them since, so while the roster holds the phase
// need not walk the lists at all. The writer that adds a building not yet looked at,
// link_settlement, calls `added`.
struct StandingBuildings {
    // Ids from this one on are always looked at: a few words cover the ids
    // of any scene, and an id read from a file cannot make them many.
    static constexpr std::uint32_t id_limit = 1U << 16;

    // None while nothing is held.
    std::optional<ObjectList::Roster> held;
    bool whole = false;
    std::vector<std::uint64_t> bits;

    StandingBuildings() = default;
    StandingBuildings(const StandingBuildings&) noexcept {}
    StandingBuildings(StandingBuildings&&) noexcept {}
    ~StandingBuildings() = default;
    StandingBuildings& operator=(const StandingBuildings&) noexcept {
        forget();
        return *this;
    }
    StandingBuildings& operator=(StandingBuildings&&) noexcept {
        forget();
        return *this;
    }
    void forget() noexcept {
        held.reset();
        whole = false;
        std::fill(bits.begin(), bits.end(), 0);
    }
    bool has(ObjectId id) const noexcept {
        const std::size_t word = id.value / 64;
        return word < bits.size() && ((bits[word] >> (id.value % 64)) & 1U) != 0;
    }
    void note(ObjectId id) {
        if (id.value >= id_limit) return;
        const std::size_t word = id.value / 64;
        if (word >= bits.size()) bits.resize(word + 1, 0);
        bits[word] |= std::uint64_t{1} << (id.value % 64);
    }
    void added() noexcept { whole = false; }
    bool operator==(const StandingBuildings&) const noexcept { return true; }
};

struct Towns {
    // Building to its Settlement or Town.
    std::map<ObjectId, ObjectId> of;
    // Buildings not yet in their settlement's member list.
    std::set<ObjectId> pending;
    // Each settlement's members in the order they joined.
    std::map<ObjectId, std::vector<ObjectId>> lists;
    // Small, Medium and Big Fortresses placed for a settlement and not yet
    // joined.
    std::map<ObjectId, std::array<std::uint32_t, 3>> going_up;
    // Live only: for step_towns.
    StandingBuildings standing{};

    bool operator==(const Towns&) const = default;
};

} // namespace saltmarch

#pragma once
// A sea or war castle that casts spells from time to time, by its id.

#include "game/scene/ids.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace saltmarch {

// A castle is Unstarted until its first step.
enum class CastleState : std::uint8_t { Unstarted = 0, Waiting = 1, Casting = 4 };

struct Castle {
    CastleState state{};
    // The tick from which it casts its next spell.
    std::uint32_t next = 0;
    // 0 for none.
    ObjectId attacker = no_object;
    std::uint32_t attacked = 0;
    std::uint32_t sound = 0;
    std::int32_t frame = 0;
    std::int32_t drawn = 0;
    std::uint32_t last = 0;
    bool stepped = false;
    // Damage picture 1 to 3, 3 the least damaged.
    std::uint8_t level = 0;
    // The state and level of the loaded picture; never saved.
    std::optional<std::pair<CastleState, std::uint8_t>> loaded_for;

    bool operator==(const Castle&) const = default;
};

using Castles = std::map<ObjectId, Castle>;

} // namespace saltmarch

#pragma once
// What a won campaign mission hands to the next one: the human side's ships
// and what it learnt.

#include "game/scene/combat/combatant.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/permits.hpp"
#include "game/scene/ship.hpp"
#include "game/scene/treasure.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

// One object that passes to the next mission.
struct Carried {
    std::uint32_t class_id = 0;
    // Where it starts in the next mission.
    Cell cell{};
    std::uint32_t facing = 0;
    std::optional<Ship> ship;
    std::optional<Combatant> combat;
    std::vector<Treasure> treasures;

    bool operator==(const Carried&) const = default;
};

struct Carry {
    // The human side's research levels.
    Levels levels;
    Magic magic;
    // Bit n set when permit n is granted.
    uint128 permits = 0;
    std::uint64_t score = 0;
    std::vector<Carried> objects;
    // Hero number and where the hero goes.
    std::vector<std::pair<std::uint8_t, HeroPlace>> heroes;

    bool operator==(const Carry&) const = default;
};

} // namespace saltmarch

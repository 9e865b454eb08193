#pragma once
// The saved form of one map object: what remakes it from its map record, and
// the state it gathered in play.

#include "game/scene/combat/combatant.hpp"
#include "game/scene/economy/deposit.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/ship.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct SavedObject {
    ObjectId id = no_object;
    std::uint32_t class_id = 0;
    // The words of the map record the object was made from.
    std::vector<std::uint32_t> fields{};
    float x = 0.0F;
    float y = 0.0F;
    std::string label{};
    std::optional<Side> owner{};
    std::optional<Ship> ship{};
    std::optional<Deposit> deposit{};
    std::optional<std::pair<Deposit, float>> dormant{};
    std::optional<Combatant> combat{};
    std::optional<float> asleep{};
    std::optional<std::int32_t> made_depth{};

    bool operator==(const SavedObject&) const = default;
};

} // namespace saltmarch

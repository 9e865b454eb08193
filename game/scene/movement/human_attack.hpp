#pragma once
// The human player's attack-zone command: the ships that attack what is found
// in a rectangle of map cells, the candidate targets and each ship's place.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

inline constexpr std::uint32_t all_mask_bits = 0xFFFFFFFFU;

// A human attack is Made, Approaching until its ships have gathered, then
// Attacking. Nothing sets Holding; an attack saved in it keeps its ships on
// their places.
enum class AttackMode : std::uint8_t { Made = 0, Approaching = 1, Attacking = 2, Holding = 3 };

// The approach: New, sailing on to a formation point on the way, or formed
// up around the main target.
enum class AttackPhase : std::uint8_t { New = 0, OnTheWay = 10, AtTarget = 11 };

struct HumanAttack {
    // One candidate target found in the zone.
    struct Target {
        ObjectId id = no_object;
        // 200 + ship class for a ship, else the object's type number.
        std::uint32_t class_ = 0;
        // Fire power as the computer players weigh it; 0 but for ships and forts.
        std::int32_t strength = 0;
        // Where it stood when the targets were last found or refreshed.
        Cell cell{};
        // Its worth in the choice of targets.
        std::int32_t value = 0;

        bool operator==(const Target&) const = default;
    };
    // One ship's place.
    struct Slot {
        ObjectId ship = no_object;
        // The target assigned; 0 while the place is new.
        ObjectId target = no_object;
        // The target the ship was ordered to attack: the same as `target`
        // except for a Fire Rammer, which is sent to the target's cell.
        ObjectId target_id = no_object;
        Cell cell{};

        bool operator==(const Slot&) const = default;
    };

    // Drawn from the saved game's zone serial or taken over from the
    // command the ships had before.
    std::uint32_t serial = 0;
    std::optional<Side> owner{};
    std::vector<ObjectId> ships{};
    std::vector<Notice> notices{};
    // Advanced every tick, set back to 0 by the step's periodic pass.
    std::uint32_t elapsed = 0;
    // The target filter handed to every ship.
    std::uint32_t players = 0;
    std::uint32_t classes = all_mask_bits;
    std::uint32_t third = all_mask_bits;
    // The tick the command was made or last renewed.
    std::uint32_t made = 0;
    // x, y, width, height in cells, both corners included.
    CellRect rect{};
    AttackMode mode{};
    AttackPhase phase{};
    // The cell of the target it goes for.
    Cell goal{};
    // The cell around which the places were laid out.
    Cell formation{};
    std::vector<Target> targets{};
    std::vector<Slot> slots{};
    std::uint32_t replan_at = 0;
    std::uint32_t flag = 0;
    std::int16_t kind = -1;
    // The filter the zone's candidates are chosen with.
    std::uint32_t area_players = 0;
    std::uint32_t area_classes = all_mask_bits;
    // Ships with a nonzero strength, and their summed strength, counted when
    // the command is made or renewed.
    std::int32_t armed = 0;
    std::int32_t strength = 0;
    std::optional<Route> route{};

    bool operator==(const HumanAttack&) const = default;
};

} // namespace saltmarch

#pragma once
// A gathering command: ships gather one resource from the deposits inside an
// area and deliver it to ports. The human player, the mission scripts' fleets
// and the computer players' flotillas all run theirs through it.

#include "game/scene/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/job.hpp"
#include "game/scene/movement/route.hpp"
#include "game/scene/movement/target_filter.hpp"
#include "game/scene/resource.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace saltmarch {

// The flags the human player's gathering orders give a zone. While the upper
// 16 bits hold 1 the zone is never marked done.
inline constexpr std::uint32_t human_gather_flags = 65536;

// An escort is New when first sent after its ward, then Following it or
// Attacking whoever attacked it.
enum class EscortState : std::uint8_t { New = 0, Following = 10, Attacking = 11 };

struct GatherZone {
    // An instruction for one ship, kept until it is with the zone again
    // (notice 300); at most one per ship.
    struct Deferred {
        ObjectId ship = no_object;
        // The deposit to gather from, 0 for none, and its class id (400 to 402).
        ObjectId a = no_object;
        std::uint32_t class_ = 0;
        // The port to deliver to.
        ObjectId b = no_object;
        // 31 unloads at `b`; anything else gathers at `a` for `b`.
        std::uint32_t code = 0;

        bool operator==(const Deferred&) const = default;
    };
    // A warship escorting one of the zone's ships.
    struct Escort {
        ObjectId ship = no_object;
        ObjectId ward = no_object;
        EscortState state{};
        // Whoever attacked the ward; 0 for none.
        ObjectId target = no_object;

        bool operator==(const Escort&) const = default;
    };

    ZoneGroup group{};
    // The side of the first ship that has one, taken at every step.
    std::optional<Side> owner{};
    // Left cell, top cell, width, height.
    CellRect rect{};
    Resource class_ = Resource::Amber;
    std::uint32_t flags = 0;
    // Only the first usable deposit is worked at a time.
    bool first_only = false;
    std::vector<ObjectId> deposits{};
    std::optional<std::vector<ObjectId>> ports{};
    std::vector<ObjectId> ships{};
    std::vector<Notice> notices{};
    std::vector<Escort> escorts{};
    // Cell indices (x + y × map width) that notices 307 reported; passed on
    // to the ships as Remember orders.
    std::vector<std::uint32_t> wrecks{};
    std::optional<Route> route{};
    std::vector<Deferred> deferred{};
    // Past 85 with ships in the zone, a step resets it and reviews deposits.
    std::uint32_t elapsed = 0;
    bool done = false;
    // What a joining ship of a human zone is given with BehaviourCommand;
    // zeros when absent.
    std::optional<TargetFilter> behaviour{};

    bool operator==(const GatherZone&) const = default;
};

// A zone of the human player's ships rather than a computer player's.
inline bool human_zone(const GatherZone& zone) {
    return std::holds_alternative<ZoneGroup::Human>(zone.group.value);
}

} // namespace saltmarch

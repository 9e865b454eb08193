#pragma once
// The founding task: a fleet's ships found settlements and forts at a list
// of sites, one after the other. A human expedition with a route first
// sails it and founds at its end.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/fleet_views.hpp"
#include "game/scene/refusal.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;
struct HumanFound;

// An identical site stays; one of the same area moves to the end with the
// new values; any other is appended.
void add_found_site(std::vector<FoundSite>& sites, const FoundSite& site);

struct FoundingStatus {
    // 500 going on, 501 finished.
    std::uint32_t code = 500;
    // With 501: 10 everything founded, 1 no ship left.
    std::uint32_t detail = 0;
    bool operator==(const FoundingStatus&) const = default;
};
FoundingStatus founding_status(const Scene& scene, const std::vector<ObjectId>& ships,
                               const std::optional<FoundBlock>& block);

// The building type an Order::FleetFound code stands for.
std::uint32_t founding_type_of_code(std::uint8_t code);

void start_founding(Scene& scene, FoundingFleet& fleet, std::uint32_t class_id,
                    const CellRect& area);
void fleet_found_step(Scene& scene, FoundingFleet& fleet);
// Whether the fleet's step would only count it: no notices to take, and no
// pass over the ships due (its time not come, or no found block). The
// computers' fleet tick asks it to count such steps in place.
bool found_step_only_counts(FoundingFleet& fleet);
// The human group-command step's entry.
void fleet_found_step(Scene& scene, HumanFound& found);

// The handler of Order::FleetFound.
Refusal order_fleet_found(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                          std::int32_t y, std::uint8_t code, std::uint8_t keys);

} // namespace saltmarch

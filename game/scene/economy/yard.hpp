#pragma once
// The launch cell in front of a shipyard and whether a ship can be launched
// there now, the yards near a site, and the orders that start or cancel a
// ship.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// The cell a ship stands on, none when it does not occupy one (a ship lying
// at a dock for repair).
std::optional<Cell> occupied_cell(const Object& object);
// The anchor cell plus the facing's step, for a finished building (more than
// ten frames) whose facing (record word 10) is 0 to 8.
std::optional<Cell> building_front_cell(const std::vector<Object>& objects, std::size_t index);
// 0 a ship can be launched now, -1 not, -5 the yard is still going up (or,
// with the depth check, the cell is too shallow for the class).
std::int32_t yard_launch_state(const Scene& scene, std::size_t yard, bool depth_check,
                               std::uint32_t ship_class);
std::int32_t yard_launch_state_by_id(const Scene& scene, ObjectId id);
std::vector<ObjectId> yards_near(const Scene& scene, ObjectId site, Side side);
// What a ship ordered at a site reads of every object, read in one walk:
// yards_near's yards, and the cells the ships stand on around them, which
// the launch check of each of those yards asks.
struct YardSiteView {
    std::vector<ObjectId> yards;
    // occupied_cell of each object standing within `occupied_reach` of the
    // centre, in list order.
    std::vector<Cell> occupied;
    // None when the site is not on the list.
    std::optional<Cell> centre;
};
// A near yard lies within 4 of the centre and its front one further.
inline constexpr std::int64_t occupied_reach = 5;
// Writes the view afresh into `view`, whose lists keep their room: a
// computer's requests ask for one view after another.
void view_yard_site(const Scene& scene, ObjectId site, Side side, YardSiteView& view);
// yard_launch_state with the ships' cells taken from the view, which stays
// true while nothing moves, joins or leaves the list.
std::int32_t yard_launch_state(const Scene& scene, std::size_t yard, bool depth_check,
                               std::uint32_t ship_class, const YardSiteView& view);
Refusal order_cancel_ship(Scene& scene, ObjectId site, std::uint8_t kind);
// With pay the class must also be affordable; without it only allowed.
Refusal order_build_ship(Scene& scene, ObjectId site, std::uint8_t kind, bool pay, bool arm);
// One Argo for each arrival of Argus at the acting side's town.
Refusal order_build_argo(Scene& scene, ObjectId site);
// A barbarian stronghold's ship, free and unchecked; the launch drops it when
// its cell is not usable.
void order_structure_ship(Scene& scene, ObjectId site, std::uint8_t kind);

} // namespace saltmarch

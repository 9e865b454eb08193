#pragma once
// Which settlement each building belongs to: the scene's `Towns` record, how
// it is derived from the objects and kept up to date, and the questions the
// rest of the economy asks of it.

#include "game/scene/building_type.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

bool is_building_of(const Object& object, std::uint32_t type);
bool is_building_of(const Object& object, BuildingType type);

// A Building of type 50 or 51.
bool is_settlement(const std::vector<Object>& objects, std::size_t index);

void rebuild_towns(Scene& scene);
void adopt_neighbours(Scene& scene, std::size_t centre, ObjectId settlement, std::int32_t low,
                      std::int32_t high);
void link_settlement(Scene& scene, std::size_t building);
void assign_settlement(Scene& scene, ObjectId building, ObjectId settlement);
void join_settlement(Scene& scene, ObjectId building);
void adjust_going_up(Scene& scene, ObjectId settlement, std::uint32_t fort_type,
                     std::int32_t delta);
// True when one more fort of the type would bring the settlement's forts,
// those going up included, to 16 points or more.
bool settlement_fort_counts(const Scene& scene, ObjectId settlement, std::uint32_t new_fort_type);
std::uint32_t count_settlement_buildings(const Scene& scene, ObjectId settlement,
                                         std::uint32_t type);
std::vector<std::size_t> member_indices(const Scene& scene, const std::vector<ObjectId>& ids);
// Calls `visit` with the place of each id the list holds, in the ids' order,
// until it answers false: the one walk every question about a settlement's
// members asks, without a list of their places made, as the computer players
// ask them many times a step.
template <typename Visit>
void visit_member_places(const Scene& scene, const std::vector<ObjectId>& ids, Visit&& visit) {
    for (ObjectId id : ids)
        if (const auto i = find_object(scene.objects, id))
            if (!visit(*i)) return;
}
// Whether one of the eight cells around `cell` is covered by the settlement
// itself or by one of its outbuildings, standing for the side `owner`.
bool next_to_settlement(const Scene& scene, std::optional<Side> owner, ObjectId settlement,
                        Cell cell);

// The settlement a building serves: itself for a Settlement or Town, else its
// `of` entry; none when that object is missing or has no owner.
std::optional<ObjectId> serving_settlement(const Scene& scene, ObjectId building);
// The settlement's member list (empty when it has none).
const std::vector<ObjectId>& settlement_members(const Scene& scene, ObjectId settlement);
// A building that may work on what it makes or studies: it exists, has an
// owner (unless none is needed), stands finished, is not being sold and is
// not under quick lime. Work that may not go on stands still; its record
// stays.
bool site_may_work(const Scene& scene, ObjectId id, bool owner_needed = true);
// A building under quick lime: its making, studies and refits stand still.
bool is_limed(const Object& object);

// The towns phase of a tick: buildings gone or without owner leave the
// tables; finished buildings waiting to join do.
void step_towns(Scene& scene);

} // namespace saltmarch

#pragma once
// The selections a step of the tick takes before it works: fresh lists of
// ids, cells or small records made in one pass over the object list (or a
// table), so that no step walks a list that it changes. Each is made at its
// step and dropped at its end; the step looks every id up again and passes
// over the ones whose object has gone.

#include "game/scene/arms.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

using Selection = std::vector<ObjectId>;

// ---- Ids ----

Selection ship_ids(const std::vector<Object>& objects);
// Any task; the callers test the variant.
Selection tasked_ship_ids(const std::vector<Object>& objects);
Selection selling_ship_ids(const std::vector<Object>& objects);
Selection repairing_ship_ids(const std::vector<Object>& objects);
Selection founding_ship_ids(const std::vector<Object>& objects);
// Gathering ships on their way to port or unloading there.
Selection returning_gatherer_ids(const std::vector<Object>& objects);
Selection ships_being_built(const std::vector<Object>& objects);
Selection ships_on_load_run(const std::vector<Object>& objects);
Selection hazard_object_ids(const std::vector<Object>& objects);
Selection whale_zone_ids(const std::vector<Object>& objects);
Selection summoned_monster_ids(const std::vector<Object>& objects);
// Buildings under quick lime (lime above 0; NaN is not).
Selection limed_building_ids(const std::vector<Object>& objects);
Selection charmed_object_ids(const std::vector<Object>& objects,
                             const std::map<ObjectId, Charm>& charmed);
Selection siren_gorgon_ids(const std::vector<Object>& objects,
                           const std::map<ObjectId, Siren>& sirens,
                           const std::map<ObjectId, Gorgon>& gorgons);
Selection shooting_non_walker_ids(const std::vector<Object>& objects,
                                  const std::vector<Walker>& walkers);

// Removes every entry whose key is not in the selection (which is in
// ascending order only by accident of the list; it is searched whole).
template <typename T>
void cut_to(std::map<ObjectId, T>& table, const Selection& keep) {
    std::erase_if(table, [&](const auto& entry) {
        for (ObjectId id : keep)
            if (id == entry.first) return false;
        return true;
    });
}

// ---- With payload ----

struct SheepFlock {
    Cell cell{};
    ObjectId id = no_object;
    // 1 to 16.
    std::uint32_t size = 0;
    bool operator==(const SheepFlock&) const = default;
};
std::vector<SheepFlock> sheep_flocks(const std::vector<Object>& objects);

// Id and record word 8.
std::vector<std::pair<ObjectId, std::int32_t>> lava_objects(const std::vector<Object>& objects);

// The cells around a volcano's 2 x 2 footprint, row by row, out to its reach
// (record words 6, 7 and 9). The reach is limited to the larger side of the
// map: the word comes from the mission file.
std::vector<Cell> volcano_ring_cells(const Object& volcano, std::uint32_t map_width,
                                     std::uint32_t map_height);

struct HazardCell {
    Cell cell{};
    bool reef = false;
    bool operator==(const HazardCell&) const = default;
};
// Whirlpools and reefs whose hazard is missing or not checking (state 3).
std::vector<HazardCell> hazard_cells_with_flag(const std::vector<Object>& objects,
                                               const std::map<ObjectId, Hazard>& hazards);
std::vector<Cell> active_hazard_cells(const std::vector<Object>& objects,
                                      const std::map<ObjectId, Hazard>& hazards);
// Whirlpools and waterspouts (reef type 602), whatever their state.
std::vector<Cell> whirl_cells(const std::vector<Object>& objects);
std::vector<Cell> hero_ships_on_whirls(const std::vector<Object>& objects,
                                       std::span<const Cell> whirls);
std::vector<Cell> human_building_cells(const Scene& scene);

struct HeldFort {
    ObjectId fort = no_object;
    bool holds_15 = false;
    // The amount of the last item of kind 15 or 16.
    float amount = 0.0F;
    bool operator==(const HeldFort&) const = default;
};
// None when the fortress holds no item of kind 15 or 16.
std::optional<HeldFort> last_held_of_kinds(const std::vector<std::pair<ObjectId, Treasure>>& held,
                                           const Object& fortress);
std::vector<HeldFort> forts_with_held_items(const std::vector<Object>& objects,
                                            const std::vector<std::pair<ObjectId, Treasure>>& held);

struct IndexedTask {
    std::size_t index = 0;
    Task task{};
    bool operator==(const IndexedTask&) const = default;
};
// Scouting and patrolling ships whose route is used up.
std::vector<IndexedTask> scout_patrol_tasks(const std::vector<Object>& objects);

struct ZoneTask {
    std::array<float, 4> rect{};
    std::size_t index = 0;
    bool attack = false;
    bool operator==(const ZoneTask&) const = default;
};
std::vector<ZoneTask> zone_tasks(const std::vector<Object>& objects);

struct ConvoyTask {
    std::size_t index = 0;
    ObjectId ward = no_object;
    std::uint8_t range = 0;
    bool operator==(const ConvoyTask&) const = default;
};
std::vector<ConvoyTask> convoy_tasks(const std::vector<Object>& objects);

std::vector<std::pair<Task::Board, ObjectId>> board_tasks(const std::vector<Object>& objects);

struct FetchTask {
    ObjectId ship = no_object;
    ObjectId site = no_object;
    std::uint8_t item = 0;
    bool operator==(const FetchTask&) const = default;
};
std::vector<FetchTask> fetch_tasks(const std::vector<Object>& objects);

// One category number per unit, categories in order.
std::vector<std::uint8_t> fort_arms_units(const ArmsConditions& conditions);
// Squads and light weapons (category / 3 of 0 or 1) weigh 1, the rest 2.
std::uint32_t weighted_unit_count(std::span<const std::uint8_t> units);

struct ScoredCandidate {
    std::uint32_t score = 0;
    std::uint32_t weight = 0;
};
std::vector<std::uint32_t> top_scored_weights(std::span<const ScoredCandidate> candidates);

// Ships by position cell: whether the ship there stands (no route, stalled,
// or grappled); the later ship of a shared cell decides.
std::map<Cell, bool> standing_ships(const std::vector<Object>& objects);
std::vector<Cell> keep_standing_cells(std::span<const Cell> remembered,
                                      const std::map<Cell, bool>& standing);

// The cells at exactly Chebyshev distance d, column by column, that pass the
// cell test.
std::vector<Cell> ring_cells(Cell centre, std::int32_t d,
                             const std::function<bool(Cell)>& free_cell);

} // namespace saltmarch

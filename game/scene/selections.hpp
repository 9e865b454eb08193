#pragma once
// The selections a step of the tick takes before it works: fresh lists of
// ids, cells or small records made in one pass over the object list (or a
// table), so that no step walks a list that it changes. Each is made at its
// step and dropped at its end; the step looks every id up again and passes
// over the ones whose object has gone. Where a step lists several things
// in one walk for speed (the ships of the zone and firing step, the convoy,
// zone, scout and patrol ships, the boarding ships, the ships at the docks,
// the amber gatherers and unloaders), that walk is the only list, and its
// comment says which lists it makes.

#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

using Selection = std::vector<ObjectId>;

// ---- Ids ----

Selection ships_on_load_run(const ObjectList& objects);
Selection hazard_object_ids(const ObjectList& objects);
Selection whale_zone_ids(const ObjectList& objects);
Selection summoned_monster_ids(const ObjectList& objects);
// Buildings under quick lime (lime above 0; NaN is not).
Selection limed_building_ids(const std::vector<Object>& objects);
Selection charmed_object_ids(const std::vector<Object>& objects,
                             const std::map<ObjectId, Charm>& charmed);
Selection siren_gorgon_ids(const std::vector<Object>& objects,
                           const std::map<ObjectId, Siren>& sirens,
                           const std::map<ObjectId, Gorgon>& gorgons);
// The objects other than ships whose arms shoot and that are not walkers,
// written over `ids`, whose storage the caller keeps, and each one's place
// in the list over `places`.
void shooting_non_walker_ids(const ObjectList& objects, const std::vector<Walker>& walkers,
                             Selection& ids, std::vector<std::size_t>& places);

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
std::vector<SheepFlock> sheep_flocks(const ObjectList& objects);

// Id and record word 8.
std::vector<std::pair<ObjectId, std::int32_t>> lava_objects(const ObjectList& objects);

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
std::vector<HazardCell> hazard_cells_with_flag(const ObjectList& objects,
                                               const std::map<ObjectId, Hazard>& hazards);
std::vector<Cell> active_hazard_cells(const ObjectList& objects,
                                      const std::map<ObjectId, Hazard>& hazards);
// Whirlpools and waterspouts (reef type 602), whatever their state.
std::vector<Cell> whirl_cells(const ObjectList& objects);
std::vector<Cell> hero_ships_on_whirls(const ObjectList& objects, std::span<const Cell> whirls);

struct FetchTask {
    ObjectId ship = no_object;
    ObjectId site = no_object;
    std::uint8_t item = 0;
    bool operator==(const FetchTask&) const = default;
};

} // namespace saltmarch

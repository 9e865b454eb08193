/*
 * Turns raw mission data into scene values and filters lists against the current objects. Research
 * levels come from mission descriptors and treasures from the fields of an object record, both
 * brought into range on the way. The other helpers drop planks whose ship has stopped gathering
 * and pick the owned yards out of a list of places.
 */
#include "game/scene/list_helpers.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

namespace saltmarch {

std::vector<std::pair<Side, Levels>>
levels_from_descriptors(std::span<const MissionDescriptor> descriptors) {
    std::vector<std::pair<Side, Levels>> result;
    auto cap = [](std::uint8_t v) { return std::min<std::uint8_t>(v, 2); };
    auto cap3 = [&](const std::array<std::uint8_t, 3>& a) {
        return std::array<std::uint8_t, 3>{cap(a[0]), cap(a[1]), cap(a[2])};
    };
    auto zero3 = [](const std::array<std::uint8_t, 3>& a) {
        return a == std::array<std::uint8_t, 3>{};
    };
    for (const MissionDescriptor& d : descriptors) {
        // The test reads the raw levels, before capping: a descriptor whose one nonzero level is a
        // weapons level of 1 still gets an entry, with every level 0.
        if (d.armour_level == 0 && d.ram_level == 0 && zero3(d.armour_kind_levels) &&
            zero3(d.ram_kind_levels) && d.weapons_level == 0 && zero3(d.rate_levels) &&
            zero3(d.reach_levels) && zero3(d.arms_levels))
            continue;
        Levels levels{};
        // Weapons have a single step, reached from 2 up: 0 and 1 give 0, 2 and 3 give 1.
        levels.weapons = d.weapons_level > 1 ? 1 : 0;
        levels.ram = cap(d.ram_level);
        levels.armour = cap(d.armour_level);
        levels.arms = cap3(d.arms_levels);
        levels.rate = cap3(d.rate_levels);
        levels.reach = cap3(d.reach_levels);
        levels.armour_kinds = cap3(d.armour_kind_levels);
        levels.ram_kinds = cap3(d.ram_kind_levels);
        result.push_back({{d.nation, d.player}, levels});
    }
    return result;
}

std::vector<Treasure> read_treasure_entries(const ObjectRecord& record, std::size_t start,
                                            std::size_t first, std::size_t end) {
    std::vector<Treasure> treasures;
    const auto& w = record.fields;
    for (std::size_t k = first; k < end; ++k) {
        // Entries are five fields long and begin one past `start`: with start 10, entry 2 takes
        // fields 21 to 25, so at least 26 fields must exist.
        std::size_t at = start + 1 + 5 * k;
        if (at + 4 >= w.size()) break;
        // The first entry that fails ends the reading, even if later ones would pass; the bound of
        // 28 also keeps the cast to a byte lossless.
        if (w[at] >= 28 || w[at + 1] != 0xFFFFFFFFU) break;
        treasures.push_back({static_cast<std::uint8_t>(w[at]), w[at + 3], w[at + 4]});
    }
    return treasures;
}

namespace {

// Whether the plank goes: its ship (the first object with its id) is gone or
// no longer collects, or collects fish.
bool plank_goes(const Object* object) {
    if (object == nullptr || !object->ship || !object->ship->task) return true;
    const auto* gather = std::get_if<Task::Gather>(&object->ship->task->value);
    return gather == nullptr ||
           !std::holds_alternative<GatherPhase::Collecting>(gather->phase.value) ||
           object->ship->cargo_kind == Resource::Fish;
}

} // namespace

void retain_gathering_planks(std::vector<Plank>& planks, const ObjectList& objects) {
    std::erase_if(planks, [&](const Plank& plank) {
        const auto at = objects.find(plank.ship);
        return plank_goes(at ? &objects[*at] : nullptr);
    });
}

std::vector<std::size_t> yard_indices(const std::vector<Object>& objects,
                                      std::span<const std::size_t> indices) {
    std::vector<std::size_t> yards;
    for (std::size_t i : indices) {
        // Places past the end of the list are skipped before the object is read, as are objects
        // without an owner.
        if (i >= objects.size() || !objects[i].owner) continue;
        auto type = building_type(objects[i]);
        if (kind_index(objects[i]) == 1 && type && is_yard(*type)) yards.push_back(i);
    }
    return yards;
}

} // namespace saltmarch

/*
 * Brings a saved brain up to the present numbering of its mission script. A fleet's number is the
 * index of its step in the script, so a step added to the script shifts every later fleet.
 * `upgrade_brain_layout` looks up the steps a mission gained, finds their positions in the current
 * script, and has `insert_fleet` open an empty place at each and raise the stored numbers. It then
 * stamps the layout, so a second call changes nothing.
 */
#include "game/saved/brain_upgrade.hpp"

#include "game/scene/script/jobs.hpp"
#include "game/scene/script/registry.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// `version` is the first layout that already has the steps; `count` says how many entries of
// `steps` are in use.
struct Renumbering {
    std::string_view mission;
    std::uint32_t version = 0;
    std::array<ScriptStepKey, 2> steps{};
    std::size_t count = 0;
};

// The steps each script gained after its first saved numbering.
constexpr std::array<Renumbering, 4> renumberings{{
    {"miss002", 1, {{{1, 8}}}, 1},
    {"miss003", 1, {{{0, 4}}}, 1},
    {"miss004", 1, {{{0, 6}, {2, 4}}}, 2},
    {"miss005", 1, {{{1, 5}}}, 1},
}};

// Must be no lower than the highest version in the table, or an upgraded brain would be upgraded
// again.
constexpr std::uint32_t current_layout = 1;

// With `from` 2, fleet 3 becomes 4 and fleet 1 stays.
void raise(std::uint64_t& fleet, std::uint64_t from) {
    if (fleet >= from) ++fleet;
}

// The map's entries keyed anew: every step index at or above the inserted
// step grows by one.
template <typename V>
void renumber_steps(std::map<std::uint64_t, V>& map, std::uint64_t from) {
    // A new map is built because keys cannot change in place. Keys 1, 2, 3 raised from 2 become 1,
    // 3, 4; they stay distinct, so no entry is lost.
    std::map<std::uint64_t, V> raised;
    for (auto& [key, value] : map)
        raised.emplace(key >= from ? key + 1 : key, std::move(value));
    map = std::move(raised);
}

// A fleet without ships or blocks takes place `index`; every fleet number at
// or above it moves up by one.
void insert_fleet(Brain& brain, std::uint64_t index) {
    brain.fleets.insert(brain.fleets.begin() + static_cast<std::ptrdiff_t>(index), Fleet{});
    if (brain.served) raise(*brain.served, index);
    for (auto& request : brain.requests)
        raise(request.fleet, index);
    for (auto& entry : brain.building)
        raise(entry.fleet, index);
    // Of the jobs, just these two kinds have a fleet number raised; a new kind that holds one
    // needs a branch here.
    for (auto& job : brain.jobs) {
        if (auto* full = std::get_if<brain::Job::FullTown>(&job.value))
            raise(full->fleet, index);
        else if (auto* repair = std::get_if<brain::Job::Repair>(&job.value))
            raise(repair->fleet, index);
    }
    for (auto& fleet : brain.side)
        raise(fleet, index);
    renumber_steps(brain.casts, index);
    renumber_steps(brain.lands, index);
    for (auto& fleet : brain.fleets)
        if (fleet.build) raise(fleet.build->fleet, index);
}

} // namespace

// The positions follow the order of `keys`, not of the script, and a key the script lacks is
// skipped.
std::vector<std::uint64_t> fleet_positions_for_keys(std::span<const ScriptStepKey> keys,
                                                    std::span<const ScriptStepKey> script) {
    std::vector<std::uint64_t> positions;
    for (const ScriptStepKey& key : keys) {
        const auto step = std::find(script.begin(), script.end(), key);
        if (step != script.end())
            positions.push_back(static_cast<std::uint64_t>(step - script.begin()));
    }
    return positions;
}

void upgrade_brain_layout(Brain& brain, std::span<const ScriptStepKey> script) {
    if (!campaign_number(brain.mission)) return;
    const auto* entry =
        std::find_if(renumberings.begin(), renumberings.end(),
                     [&](const Renumbering& r) { return r.mission == brain.mission; });
    if (entry != renumberings.end() && brain.layout < entry->version) {
        std::vector<std::uint64_t> indexes = fleet_positions_for_keys(
            std::span<const ScriptStepKey>(entry->steps.data(), entry->count), script);
        // The positions count in the finished numbering, so the lowest must go in first. With new
        // steps at 5 and 9, old fleet 8 moves to 9 and then to 10; the other way round it would
        // end at 9.
        std::sort(indexes.begin(), indexes.end());
        // An index equal to the size appends a fleet; a larger one is passed over, as the
        // insertion needs a position within the list.
        for (std::uint64_t index : indexes)
            if (index <= brain.fleets.size()) insert_fleet(brain, index);
    }
    brain.layout = current_layout;
}

} // namespace saltmarch

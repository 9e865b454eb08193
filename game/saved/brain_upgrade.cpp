#include "game/saved/brain_upgrade.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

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

constexpr std::uint32_t current_layout = 1;

bool is_campaign_mission(std::string_view mission) {
    if (mission.size() != 7 || mission.substr(0, 4) != "miss") return false;
    for (char c : mission.substr(4))
        if (c < '0' || c > '9') return false;
    const int number = (mission[4] - '0') * 100 + (mission[5] - '0') * 10 + (mission[6] - '0');
    return number <= 13;
}

void raise(std::uint64_t& fleet, std::uint64_t from) {
    if (fleet >= from) ++fleet;
}

template <typename V>
void raise_keys(std::map<std::uint64_t, V>& map, std::uint64_t from) {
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
    for (auto& job : brain.jobs) {
        if (auto* full = std::get_if<brain::Job::FullTown>(&job.value))
            raise(full->fleet, index);
        else if (auto* repair = std::get_if<brain::Job::Repair>(&job.value))
            raise(repair->fleet, index);
    }
    for (auto& fleet : brain.side)
        raise(fleet, index);
    raise_keys(brain.casts, index);
    raise_keys(brain.lands, index);
    for (auto& fleet : brain.fleets)
        if (fleet.build) raise(fleet.build->fleet, index);
}

} // namespace

void renumber_brain_fleets(Brain& brain, std::span<const ScriptStepKey> script) {
    if (!is_campaign_mission(brain.mission)) return;
    const auto* entry =
        std::find_if(renumberings.begin(), renumberings.end(),
                     [&](const Renumbering& r) { return r.mission == brain.mission; });
    if (entry != renumberings.end() && brain.layout < entry->version) {
        std::vector<std::uint64_t> indexes;
        for (std::size_t i = 0; i < entry->count; ++i) {
            const auto step = std::find(script.begin(), script.end(), entry->steps[i]);
            if (step != script.end())
                indexes.push_back(static_cast<std::uint64_t>(step - script.begin()));
        }
        std::sort(indexes.begin(), indexes.end());
        for (std::uint64_t index : indexes)
            if (index <= brain.fleets.size()) insert_fleet(brain, index);
    }
    brain.layout = current_layout;
}

LandFleet& brain_fleet_land(Brain& brain, std::uint64_t fleet) {
    auto [place, made] = brain.lands.try_emplace(fleet);
    if (made) {
        // The last run cycle strictly before the current tick.
        place->second.last = brain.tick == 0 ? 0 : (brain.tick - 1) / 50 * 50;
    }
    return place->second;
}

void carry_brain_jobs(Brain& brain) {
    const auto jobs = std::exchange(brain.jobs, {});
    const auto casts = std::exchange(brain.casts, {});
    for (const auto& job : jobs) {
        const auto* repair = std::get_if<brain::Job::Repair>(&job.value);
        if (!repair) continue;
        auto& queue = brain_fleet_land(brain, repair->fleet).queue;
        const AgendaEntry entry{1, computer::Job{computer::Job::Ask{
                                       {96, 1, 0, std::nullopt}, 0, JobState::New, {}, {}}}};
        const auto first_zero = std::find_if(queue.begin(), queue.end(),
                                             [](const AgendaEntry& e) { return e.prio == 0; });
        queue.insert(first_zero, entry);
    }
    for (const auto& [fleet, cast_queue] : casts) {
        auto& land = brain_fleet_land(brain, fleet);
        if (land.queue.empty()) {
            land.last = cast_queue.last;
            land.started = cast_queue.started;
            land.woken = cast_queue.woken;
        }
        for (const auto& [ask, tries] : cast_queue.entries)
            land.queue.push_back(AgendaEntry{
                0,
                computer::Job{computer::Job::Cast{ask, std::nullopt, JobState::New, tries, true}}});
    }
}

} // namespace saltmarch

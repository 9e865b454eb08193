/*
 * Gives the human side a start town in campaign missions that need one, and answers small lookups
 * on names, sites and ships. ensure_start_town leaves a scene alone if it already has a human
 * settlement; otherwise it takes a cell from the table, or searches for one in miss011, and places
 * the town through the same route as objects carried over from an earlier mission. It then reads
 * the site list again to learn the new town's id.
 */
#include "game/scene/script/mission_setup.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/story.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace saltmarch {

namespace {

struct TownCell {
    std::string_view mission;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

constexpr std::array<TownCell, 7> start_towns{{
    {"miss002", 0, 2},
    {"miss005", 32, 34},
    {"miss006", 53, 67},
    {"miss007", 52, 1},
    {"miss009", 2, 37},
    {"miss010", 2, 40},
    {"miss012", 43, 1},
}};

// Table cells are used as they stand. For miss011 the rows 26 to 34 are scanned from column 48 to
// the map's east edge, one row after the other, and the first cell that site_rules accepts for
// type 50 is taken; if none fits, there is no town.
std::optional<std::pair<std::uint32_t, std::uint32_t>> start_town_cell(const Scene& scene) {
    const std::string& mission = scene.mission.mission;
    for (const TownCell& town : start_towns)
        if (town.mission == mission) return std::pair{town.x, town.y};
    if (mission != "miss011") return std::nullopt;
    for (std::uint32_t y = 26; y <= 34; ++y)
        for (std::uint32_t x = 48; x < scene.width(); ++x)
            if (site_rules(scene, 50, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                           false))
                return std::pair{x, y};
    return std::nullopt;
}

} // namespace

bool is_campaign_name(std::string_view mission) {
    // The length test comes first so that begin() + 4 is in range: "miss012" passes, "miss12" and
    // "miss0123" do not.
    if (mission.size() != 7 || !mission.starts_with("miss")) return false;
    return std::all_of(mission.begin() + 4, mission.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<ObjectId> human_start_sites(const Scene& scene) {
    std::vector<ObjectId> sites;
    if (!scene.has_human()) return sites;
    for (const Object& object : scene.objects) {
        auto type = building_type(object);
        if (kind_index(object) == 1 && type && is_settlement(*type) && scene.is_human(object.owner))
            sites.push_back(object.id);
    }
    return sites;
}

StartTown ensure_start_town(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // A default result, not placed and without a site, means a settlement was there already, no
    // cell was found, or the placement produced none. A second call therefore reports `placed` as
    // false.
    if (!human_start_sites(scene).empty()) return {};
    auto cell = start_town_cell(scene);
    if (!cell) return {};
    Carry carry{};
    // Permits and magic are copied from the scene so that the carry holds the current values
    // instead of empty ones.
    carry.permits = scene.mission.permits;
    carry.magic = scene.combat.magic;
    carry.objects.push_back(Carried{
        .class_id = 51,
        .cell = {static_cast<std::int32_t>(cell->first), static_cast<std::int32_t>(cell->second)},
        .facing = 0,
        .ship = std::nullopt,
        .combat = std::nullopt,
        .treasures = {}});
    // The town comes without the heroes of earlier missions.
    std::vector<std::uint8_t> heroes = std::exchange(scene.mission.start_heroes, {});
    place_carried_ships(scene, carry, data, sprites);
    // The list must be put back before any return, or the mission would lose its start heroes.
    scene.mission.start_heroes = std::move(heroes);
    auto sites = human_start_sites(scene);
    if (sites.empty()) return {};
    // There were no human sites before the placement, so the first one now is the new town.
    return {true, sites.front()};
}

// The result is an index into `objects`, not an id, and goes stale when the list is reordered or
// shortened.
std::optional<std::size_t> first_ship_of(const std::vector<Object>& objects,
                                         std::optional<Side> side) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ship && objects[i].owner == side) return i;
    return std::nullopt;
}

} // namespace saltmarch

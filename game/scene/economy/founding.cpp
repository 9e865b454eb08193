#include "game/scene/economy/founding.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/movement/dig_step.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/party.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace saltmarch {

namespace {

struct LandingRow {
    Cell water;
    Cell land;
};

// Rows 1 to 16 land on the ring around the 2 × 2 footprint from one cell
// further out; rows 17 to 24 use the ring's corners as water.
constexpr std::array<LandingRow, 24> settlement_landings{{
    {{-1, -2}, {-1, -1}}, {{0, -2}, {0, -1}}, {{1, -2}, {1, -1}}, {{2, -2}, {2, -1}},
    {{-2, -1}, {-1, -1}}, {{3, -1}, {2, -1}}, {{-2, 0}, {-1, 0}}, {{3, 0}, {2, 0}},
    {{-2, 1}, {-1, 1}},   {{3, 1}, {2, 1}},   {{-2, 2}, {-1, 2}}, {{3, 2}, {2, 2}},
    {{-1, 3}, {-1, 2}},   {{0, 3}, {0, 2}},   {{1, 3}, {1, 2}},   {{2, 3}, {2, 2}},
    {{-1, -1}, {0, -1}},  {{2, -1}, {2, 0}},  {{2, 2}, {1, 2}},   {{-1, 2}, {-1, 1}},
    {{-1, -1}, {-1, 0}},  {{2, -1}, {1, -1}}, {{2, 2}, {2, 1}},   {{-1, 2}, {0, 2}},
}};

struct FortArming {
    std::vector<std::uint8_t> items;
    std::uint32_t room;
};

FortArming unseated_fort_arming(std::uint32_t class_id) {
    switch (class_id) {
    case 52:
        return {{4, 5, 6}, 4};
    case 53:
        return {{0, 4, 4, 6, 7}, 7};
    default:
        return {{0, 1, 4, 5, 6, 7, 8}, 10};
    }
}

bool is_land(const Scene& scene, std::int32_t x, std::int32_t y) {
    return (terrain_word(scene, x, y) & 8U) != 0;
}

std::uint32_t family(const Scene& scene, std::int32_t x, std::int32_t y) {
    return (terrain_word(scene, x, y) >> 4) & 15U;
}

std::int64_t landing_distance(Cell a, Cell b) {
    std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    return (std::min(dx, dy) + 2 * std::max(dx, dy)) / 2;
}

bool seated(const Scene& scene, Side side) {
    if (scene.is_human(side)) return true;
    for (const Seat& seat : scene.sides.seats)
        if (Side{seat.descriptor.nation, seat.descriptor.player} == side) return true;
    return false;
}

std::uint32_t& amber_store(Scene& scene, Side side) {
    if (scene.is_human(side)) return scene.sides.amber;
    return scene.sides.purses[side].amber;
}

void take(std::uint32_t& from, std::uint32_t amount) {
    from = from > amount ? from - amount : 0;
}

void take_site_treasure(Scene& scene, const LandingJob& job, const GameData& data,
                        SpriteTables& sprites) {
    auto ship = find_object(scene.objects, job.target);
    if (!ship || !scene.objects[*ship].ship) return;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (kind_index(o) != 15) continue;
        Cell cell = is_building_like(o) ? o.cell : position_cell(o);
        if (cell != job.site) continue;
        const Ship& s = *scene.objects[*ship].ship;
        bool full =
            s.kind > 11 || s.treasures.size() >= ship_class_table[s.kind % 12].treasure_rooms;
        std::uint8_t kind = o.treasure ? o.treasure->kind : 0;
        if (full && (kind == 6 || kind == 7 || kind > 8)) return;
        treasure_step(scene, *ship, i, data, sprites);
        return;
    }
}

} // namespace

bool cell_taken(const Scene& scene, std::int32_t x, std::int32_t y) {
    for (const Object& o : scene.objects) {
        if (footprint_covers(o, x, y) && (!o.combat || o.combat->hull > 0.0F)) return true;
    }
    for (const Jam& jam : scene.combat.jams)
        if (jam.cell == Cell{x, y}) return true;
    for (const Object& o : scene.objects) {
        if (!o.ship) continue;
        // Cut toward zero, not floored: a ship a little off the left edge
        // counts on column 0.
        Cell c{saturating_cast<std::int32_t>(o.x / 64.0F),
               saturating_cast<std::int32_t>(o.y / 64.0F)};
        if (c == Cell{x, y}) return true;
    }
    return false;
}

std::optional<LandingCells> landing_cell_for_site(const Scene& scene, std::size_t ship,
                                                  std::uint32_t class_id, std::int32_t cx,
                                                  std::int32_t cy) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return std::nullopt;
    const Object& s = scene.objects[ship];
    Cell at = position_cell(s);
    bool waited = s.ship->waited > 0.0F;
    bool large = s.ship->kind == 2 || s.ship->kind == 3 || s.ship->kind == 5;
    std::optional<LandingCells> best;
    std::int64_t best_distance = 0;
    auto offer = [&](Cell berth, Cell land) {
        std::int64_t d = landing_distance(at, berth);
        if (!best || d < best_distance) {
            best = LandingCells{berth, land};
            best_distance = d;
        }
    };
    if (is_fortress(class_id)) {
        const Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (Cell step : steps) {
            std::int64_t x = std::int64_t{cx} + step.x;
            std::int64_t y = std::int64_t{cy} + step.y;
            if (!in_map(scene, x, y)) continue;
            auto bx = static_cast<std::int32_t>(x);
            auto by = static_cast<std::int32_t>(y);
            std::uint32_t f = family(scene, bx, by);
            if (is_land(scene, bx, by) || (f >= 4 && f <= 6)) continue;
            if (waited && (cell_taken(scene, bx, by) || (large && f == 3))) continue;
            offer({bx, by}, {cx, cy});
        }
        return best;
    }
    if (!is_type(class_id, BuildingType::Settlement)) return std::nullopt;
    const std::int64_t half = std::int64_t{scene.width()} / 2;
    for (const LandingRow& row : settlement_landings) {
        std::int64_t wx = std::int64_t{cx} + row.water.x;
        std::int64_t wy = std::int64_t{cy} + row.water.y;
        std::int64_t lx = std::int64_t{cx} + row.land.x;
        std::int64_t ly = std::int64_t{cy} + row.land.y;
        if (!in_map(scene, wx, wy) || std::abs(wx - cx) > half) continue;
        if (is_land(scene, static_cast<std::int32_t>(wx), static_cast<std::int32_t>(wy))) continue;
        if (!in_map(scene, lx, ly)) continue;
        auto lxi = static_cast<std::int32_t>(lx);
        auto lyi = static_cast<std::int32_t>(ly);
        if (!is_land(scene, lxi, lyi) || cell_taken(scene, lxi, lyi)) continue;
        offer({static_cast<std::int32_t>(wx), static_cast<std::int32_t>(wy)}, {lxi, lyi});
    }
    return best;
}

Refusal order_found(Scene& scene, ObjectId ship, std::int32_t cx, std::int32_t cy,
                    std::uint32_t class_id) {
    auto index = find_object(scene.objects, ship);
    if (!index) return refuse(texts::no_such_ship);
    if (!scene.objects[*index].ship) return refuse("Only ships can found settlements");
    if (!is_type(class_id, BuildingType::Settlement) && !is_fortress(class_id))
        return refuse("Ships found settlements and forts");
    // The expedition sails to its site: only the site itself is tested here.
    SiteVerdict site = site_rules(scene, class_id, cx, cy, true);
    if (!site) return site.error();
    auto cells = landing_cell_for_site(scene, *index, class_id, cx, cy);
    scene.objects[*index].ship->waited = 0.0F;
    if (!cells) return refuse("There is no water to land from");
    const Object& s = scene.objects[*index];
    auto route =
        plan_route(scene, *index, s.x, s.y, static_cast<float>(cells->berth.x) * 64.0F + 32.0F,
                   static_cast<float>(cells->berth.y) * 64.0F + 32.0F, {}, RouteMode::ToCell, 0);
    if (!route) return refuse(texts::cannot_sail);
    scene.objects[*index].ship->task =
        Task{Task::Found{cx, cy, class_id, cells->berth, cells->land}};
    set_route(scene, *index, std::move(*route));
    return std::nullopt;
}

LandingJob landing_job_of(const Party& party) {
    LandingJob job;
    job.kind = party.take ? 1 : 0;
    job.target = party.take.value_or(no_object);
    job.side = party.owner;
    job.site = party.site;
    job.class_id = party.class_id;
    return job;
}

void complete_founding(Scene& scene, const LandingJob& job, const GameData& data,
                       SpriteTables& sprites) {
    if (job.kind == 1) {
        take_site_treasure(scene, job, data, sprites);
        return;
    }
    const std::uint32_t c = job.class_id;
    const bool settlement = is_type(c, BuildingType::Settlement);
    if (!settlement && !is_fortress(c)) return;
    if (cell_taken(scene, job.site.x, job.site.y)) return;
    const std::uint32_t price = building_price(c);
    const bool is_seated = seated(scene, job.side);
    const bool free = settlement && !is_seated;
    if (!free && purse_of(scene, job.side).amber < price) return;
    std::vector<std::uint32_t> words(66, 0);
    words[0] = c;
    words[1] = 1;
    words[2] = job.side.nation;
    words[3] = job.side.player;
    words[4] = 1;
    words[5] = static_cast<std::uint32_t>(job.site.x);
    words[6] = static_cast<std::uint32_t>(job.site.y);
    words[7] = 100;
    if (!settlement) words[8] = 255;
    ObjectId id = ObjectId{1};
    for (const Object& o : scene.objects)
        id = std::max(id, id_after(o.id));
    auto made = new_object(tick_animations(scene), ObjectRecord{std::move(words), id.value, c});
    if (!made || !*made) return;
    Object building = std::move(**made);
    building.id = id;
    if (free) {
        if (scene.is_human(job.side) || scene.sides.purses.contains(job.side))
            take(amber_store(scene, job.side), price);
    } else {
        take(amber_store(scene, job.side), price);
    }
    if (!settlement && !is_seated) {
        FortArming arming = unseated_fort_arming(c);
        ArmsConditions lists{};
        std::uint32_t used = 0;
        std::uint32_t amber = 0;
        std::uint32_t fish = 0;
        for (std::uint8_t item : arming.items) {
            std::uint32_t places = item >= 6 ? 2 : 1;
            if (used + places <= arming.room) {
                lists[item].push_back(100);
                used += places;
            }
            // Every listed item is paid for, whether it found room or not.
            if (item <= 2) {
                amber += 30;
                fish += item_fish(item);
            } else {
                amber += item <= 5 ? 50 : 70;
            }
        }
        set_fort_arms(building, lists);
        Purse& purse = scene.sides.purses[job.side];
        take(purse.amber, amber);
        take(purse.fish, fish);
    }
    scene.objects.push_back(std::move(building));
    sort_objects(scene.objects);
    Construction site;
    site.site = id;
    scene.economy.constructions.push_back(site);
}

} // namespace saltmarch

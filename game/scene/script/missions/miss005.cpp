// miss005: barbarians in the south-west (camp, support fleet, merchant and a
// war fleet that strikes the human fortresses it finds in three watched
// boxes, or a human town); Persians (3, 3) in the north (home, merchants,
// guards and two strike fleets that lie in wait, found a fortress each once
// their landmarks are gone, and raid human towns with spells cast on their
// ships first).

#include "game/scene/kinds.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/jobs.hpp"
#include "game/scene/script/missions/casters.hpp"
#include "game/scene/script/missions/missions.hpp"
#include "game/scene/script/missions/steps.hpp"
#include "game/scene/script/object_queries.hpp"
#include "game/scene/script/shared_steps.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace saltmarch {

namespace {

using namespace missions;

constexpr std::uint32_t attack_state = 20;
constexpr std::size_t fleet_count = 12;
constexpr std::array<CellRect, 3> boxes{{CellRect::from_size(11, 18, 6, 6),
                                         CellRect::from_size(13, 25, 9, 7),
                                         CellRect::from_size(9, 32, 8, 4)}};
constexpr CellRect whole_map = CellRect::from_size(0, 0, 35, 35);
constexpr CellRect south_east = CellRect::from_size(27, 28, 9, 8);

StepAction same_state() {
    return {StepAction::Decide{keep_state}};
}

std::size_t count_classes(Scene& scene, std::size_t i,
                          std::initializer_list<std::uint8_t> classes) {
    std::size_t n = 0;
    for (ObjectId id : brain_of(scene).fleets[i].ships) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->ship) continue;
        if (std::find(classes.begin(), classes.end(), object->ship->kind) != classes.end()) ++n;
    }
    return n;
}

bool in_rect(Cell cell, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    return cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1;
}

bool armed_human_in(const Scene& scene, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                    std::int32_t y1) {
    const std::vector<Cell> cells = human_armed_cells(scene);
    return std::any_of(cells.begin(), cells.end(),
                       [&](Cell c) { return in_rect(c, x0, x1, y0, y1); });
}

// Something still stands on the cell: a building-like object whose
// footprint covers it, unarmed or not yet sunk.
bool stands_on(const Scene& scene, std::int32_t x, std::int32_t y) {
    for (const Object& object : scene.objects) {
        if (!is_building_like(object)) continue;
        const auto type = building_type(object);
        const bool town = kind_index(object) == 1 && type && (*type == 50 || *type == 51);
        const std::int64_t size = town ? 2 : 1;
        if (x < object.cell.x || y < object.cell.y || x >= std::int64_t{object.cell.x} + size ||
            y >= std::int64_t{object.cell.y} + size)
            continue;
        if (!object.combat || object.combat->hull > 0.0F) return true;
    }
    return false;
}

std::optional<std::size_t> home_step() {
    const auto& steps = miss005_script().steps;
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].group == 1 && steps[k].order == 0) return k;
    return std::nullopt;
}

// The spell the fleet's pending cast kind names is queued on its ships;
// fleet `cleared`'s cast kind is emptied whatever it was.
void strike_fleet_spells(Scene& scene, std::size_t fleet, std::size_t cleared) {
    Brain& brain = brain_of(scene);
    if (fleet >= brain.fleets.size() || cleared >= brain.fleets.size()) return;
    const std::optional<SpellKind> spell = script_spell(brain.fleets[fleet].vars[2]);
    if (spell) {
        const auto home = home_step();
        queue_ship_spells(scene, {3, 3}, home.has_value(), home.value_or(0),
                          fleet_ships(scene, fleet), *spell, false);
    }
    brain_of(scene).fleets[cleared].vars[2] = 0;
}

void draw_strike_wait(Scene& scene, std::size_t i, bool flag) {
    Brain& brain = brain_of(scene);
    const bool east = i == 10;
    const std::uint32_t base = by_difficulty(scene, east ? std::array<std::uint32_t, 3>{8, 7, 5}
                                                         : std::array<std::uint32_t, 3>{7, 6, 4});
    const std::uint32_t r1 = draw(brain.rng);
    const std::uint32_t r2 = draw(brain.rng);
    Fleet& fleet = brain.fleets[i];
    fleet.vars[0] = (base + (r1 & 3)) * 1500;
    if (!flag) {
        constexpr std::array<std::uint32_t, 4> first{9, 15, 12, 9};
        constexpr std::array<std::uint32_t, 4> second{9, 12, 9, 15};
        fleet.vars[2] = (east ? first : second)[r2 & 3];
    } else {
        constexpr std::array<std::uint32_t, 5> first{9, 0, 12, 9, 15};
        constexpr std::array<std::uint32_t, 5> second{9, 12, 9, 0, 15};
        fleet.vars[2] = (east ? first : second)[r2 % 5];
    }
}

// The camp's wait after serving, drawn once per round.
void camp_wait(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    if (i >= brain.fleets.size() || brain.fleets[i].vars[0] != 0) return;
    const std::uint32_t r = draw(brain.rng);
    brain.fleets[i].vars[0] = (r % 41) * 25 + by_difficulty(scene, {1500, 1000, 750});
}

std::uint32_t camp_reset(Scene& scene, std::size_t i) {
    Fleet& fleet = brain_of(scene).fleets[i];
    fleet.vars[0] = 0;
    fleet.build.reset();
    return 0;
}

StepAction camp(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::ServeRequestsAfter{camp_wait, 11}};
    case 11:
        return {StepAction::WaitVar{0, 12}};
    default:
        return {StepAction::Decide{camp_reset}};
    }
}

void watched_box(CellRect& zone, Scene& scene, std::size_t) {
    zone = boxes[std::min<std::uint32_t>(brain_of(scene).fields[4], 2)];
}

bool support_complete(Scene& scene, std::size_t i) {
    return count_classes(scene, i, {2, 4, 5}) == by_difficulty(scene, {2, 3, 3});
}

Triggers support_s() {
    return {human_in(CellRect::from_size(3, 24, 7, 10), attack_state)};
}

StepAction support(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5: {
        static const StepAction post{StepAction::MoveTo{support_s(), 7, 29, 7, 7, 1, 0}};
        static const StepAction goto_6{StepAction::Goto{6}};
        return {StepAction::Branch{support_complete, &post, &goto_6}};
    }
    case 6:
        return {StepAction::MoveTo{support_s(), 7, 29, 0, 0, 1, 0}};
    case 7:
        return {StepAction::Watch{support_s(), 0, 7500}};
    case attack_state:
        return attack_own_area({}, 1500, 0);
    case 50:
        return {StepAction::Attack{ZoneTarget::Computed, {}, watched_box, {}, 0, 0, 4500}};
    default:
        return same_state();
    }
}

Triggers war_w() {
    return {human_in(CellRect::from_size(3, 24, 7, 10), attack_state),
            human_in(CellRect::from_size(7, 20, 8, 9), attack_state),
            human_in(CellRect::from_size(7, 29, 6, 7), attack_state)};
}

Triggers war_w_and(StepTrigger last) {
    Triggers t = war_w();
    t.push_back(last);
    return t;
}

std::uint32_t war_start(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    brain.fields[0] = 0;
    brain.fields[1] = 0;
    brain.fields[3] = 0;
    const std::uint32_t r = draw(brain.rng);
    brain.fleets[i].vars[0] = ((r & 3) + by_difficulty(scene, {7, 6, 4})) * 1500;
    return 5;
}

bool war_short(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    brain.fields[3] = brain.fields[2];
    return count_classes(scene, i, {2, 5}) < 3;
}

bool war_engages(Scene& scene, std::size_t i) {
    const Fleet& fleet = brain_of(scene).fleets[i];
    const bool inner = fleet.area == CellRect::from_size(7, 20, 8, 9) ||
                       fleet.area == CellRect::from_size(7, 29, 6, 7);
    return !inner || count_classes(scene, i, {2, 5}) == 3;
}

void draw_approach(Scene& scene) {
    Brain& brain = brain_of(scene);
    brain.fields[1] = draw(brain.rng) & 1;
}

// Whether the war fleet strikes the watched box where a human fortress
// was found; the support fleet is sent there on the first draw.
bool choose_strike(Scene& scene, std::size_t) {
    Brain& brain = brain_of(scene);
    std::uint32_t a = brain.fields[0];
    if (a == 0) {
        a = draw(brain.rng) & 3;
        brain.fields[0] = a;
        if (brain.fields[3] == 0) {
            draw_approach(scene);
            return false;
        }
        set_brain_fleet_state(scene, 1, 50);
    } else if (brain.fields[3] == 0) {
        draw_approach(scene);
        return false;
    }
    if (a < 2) return true;
    draw_approach(scene);
    return false;
}

bool first_approach(Scene& scene, std::size_t) {
    return brain_of(scene).fields[1] == 0;
}

void town_or_south_east(CellRect& zone, Scene& scene, std::size_t) {
    zone = pick_human_town_area(scene, whole_map).value_or(south_east);
}

StepAction war_fleet(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{war_start}};
    case 5: {
        static const StepAction wait_post{
            StepAction::MoveTo{war_w_and(ships_at_least_after(0, 1, 40)), 1, 23, 0, 0, 2, 0}};
        static const StepAction goto_6{StepAction::Goto{6}};
        return {StepAction::Branch{war_short, &wait_post, &goto_6}};
    }
    case 6: {
        Triggers t = war_w_and(ships_at_least_after(0, 1, 40));
        t.push_back(attacked_by_human(375, 30));
        return {StepAction::Patrol{
            {{7, 29, 500}, {10, 23, 750}, {13, 25, 500}, {10, 29, 875}}, t, 2, 5, 5, 0}};
    }
    case attack_state: {
        static const StepAction attack = attack_own_area({}, 1500, 0);
        static const StepAction goto_0{StepAction::Goto{0}};
        return {StepAction::Branch{war_engages, &attack, &goto_0}};
    }
    case 30:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    case 40: {
        static const StepAction strike{StepAction::Attack{
            ZoneTarget::Computed, {}, watched_box, war_w_and(ships_at_most(2, 0)), 0, 0, 6000}};
        static const StepAction goto_50{StepAction::Goto{50}};
        return {StepAction::Branch{choose_strike, &strike, &goto_50}};
    }
    case 50: {
        static const StepAction south{StepAction::MoveTo{{}, 11, 30, 60, 60, 2, 750}};
        static const StepAction east{StepAction::MoveTo{{}, 15, 24, 60, 60, 2, 750}};
        return {StepAction::Branch{first_approach, &south, &east}};
    }
    case 60:
        return {StepAction::Attack{ZoneTarget::Computed,
                                   {},
                                   town_or_south_east,
                                   war_w_and(ships_at_most(2, 0)),
                                   0,
                                   0,
                                   6000}};
    default:
        return same_state();
    }
}

std::uint32_t home_first_ask(Scene& scene, std::size_t i) {
    return brain_ask_cast(scene, i, 1, 16, std::nullopt) ? 1 : 0;
}

StepAction persian_home(std::uint32_t state) {
    switch (state) {
    case 0:
        return {StepAction::Decide{home_first_ask}};
    case 1:
        return {StepAction::ServeRequests{11}};
    case 11:
        return {StepAction::Wait{12, 1250}};
    default:
        return {StepAction::ClearBuild{0}};
    }
}

Triggers guard_g() {
    return {human_in(CellRect::from_size(2, 7, 14, 12), attack_state),
            human_in(CellRect::from_size(3, 1, 6, 3), 30), attacked_by_human(375, 40)};
}

StepAction guard(std::uint32_t state, std::vector<PatrolPoint> points) {
    switch (state) {
    case 0:
        return {StepAction::TargetAll{5}};
    case 5:
        return {StepAction::Patrol{std::move(points), guard_g(), 2, 0, 0, 4500}};
    case 30:
        return {StepAction::Attack{
            ZoneTarget::Rect, CellRect::from_size(0, 0, 8, 9), nullptr, {}, 0, 0, 1500}};
    case 40:
        return {StepAction::Attack{ZoneTarget::LastArea, {}, nullptr, {}, 0, 0, 375}};
    default:
        return attack_own_area(guard_g(), 1500, 0);
    }
}

StepAction guard_7(std::uint32_t s) {
    return guard(s, {{3, 14, 500}, {13, 14, 750}});
}
StepAction guard_8(std::uint32_t s) {
    return guard(s, {{7, 7, 500}, {16, 13, 750}});
}

// What differs between the two strike fleets.
struct Strike {
    std::vector<PatrolPoint> first_patrol;
    Triggers t;
    CellRect rect;
    Cell site;
    std::vector<PatrolPoint> second_patrol;
    Triggers u;
};

const Strike& strike_of(bool east) {
    static const Strike e{{{15, 7, 500}, {13, 0, 750}, {19, 0, 750}},
                          {human_in(CellRect::from_size(2, 7, 14, 12), attack_state),
                           human_in(CellRect::from_size(16, 0, 12, 8), attack_state),
                           human_in(CellRect::from_size(22, 4, 7, 8), attack_state)},
                          CellRect::from_size(6, 18, 7, 7),
                          {19, 16},
                          {{19, 14, 500}, {23, 14, 750}},
                          {human_in(CellRect::from_size(18, 14, 5, 8), 70),
                           human_in(CellRect::from_size(2, 7, 14, 12), 70),
                           human_in(CellRect::from_size(22, 4, 7, 8), 70),
                           human_in(CellRect::from_size(2, 7, 14, 12), 70)}};
    static const Strike w{{{1, 10, 500}, {1, 14, 750}},
                          {human_in(CellRect::from_size(2, 7, 14, 12), attack_state),
                           human_in(CellRect::from_size(16, 0, 12, 8), attack_state)},
                          CellRect::from_size(17, 12, 6, 8),
                          {8, 20},
                          {{9, 18, 500}, {11, 21, 750}},
                          {human_in(CellRect::from_size(6, 18, 7, 8), 70),
                           human_in(CellRect::from_size(2, 7, 14, 12), 70)}};
    return east ? e : w;
}

std::uint32_t strike_wait(Scene& scene, std::size_t i) {
    draw_strike_wait(scene, i, false);
    return 1;
}

std::uint32_t strike_wait_again(Scene& scene, std::size_t i) {
    draw_strike_wait(scene, i, true);
    return 51;
}

// The spells of the fleet itself, then the answer.
template <std::uint32_t Next>
std::uint32_t own_spells(Scene& scene, std::size_t i) {
    strike_fleet_spells(scene, i, i);
    return Next;
}

// Before a raid the west fleet clears the east fleet's pending cast.
template <std::uint32_t Next>
std::uint32_t raid_spells(Scene& scene, std::size_t i) {
    strike_fleet_spells(scene, i, i == 11 ? 10 : i);
    return Next;
}

std::uint32_t town_choice(Scene& scene, std::size_t i) {
    const auto town = pick_human_town_area(scene, whole_map);
    if (!town) return 39;
    set_fleet_area(scene, i, *town);
    return 37;
}

std::uint32_t strike_choice(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    const bool east = i == 10;
    const bool founded = brain.fleets[0].vars[east ? 2 : 3] != 0;
    const auto near = [&] {
        const bool armed =
            east ? armed_human_in(scene, 6, 12, 18, 24) : armed_human_in(scene, 17, 22, 12, 19);
        return armed ? 30U : 45U;
    };
    if (!east) {
        if (!brain.gone[1]) return 0;
        return founded ? town_choice(scene, i) : near();
    }
    if (brain.gone[0]) {
        if (!founded) return near();
        return brain.gone[1] ? town_choice(scene, i) : 0;
    }
    return founded && brain.gone[1] ? town_choice(scene, i) : 0;
}

std::uint32_t raid_choice(Scene& scene, std::size_t i) {
    const auto town = pick_human_town_area(scene, whole_map);
    if (!town) return 90;
    set_fleet_area(scene, i, *town);
    return 85;
}

StepTrigger site_gone(Cell site) {
    return {StepTrigger::ObjectAt{0, site.x, site.y, 53, false}};
}

Triggers raid_triggers(const Strike& s) {
    Triggers t{site_gone(s.site), ships_at_most(3, 50)};
    t.insert(t.end(), s.u.begin(), s.u.end());
    return t;
}

StepAction strike_fleet(std::uint32_t state, bool east) {
    const Strike& s = strike_of(east);
    switch (state) {
    case 0:
        return {StepAction::Decide{strike_wait}};
    case 1:
        return {StepAction::TargetAll{5}};
    case 5: {
        Triggers t = s.t;
        t.push_back(ships_at_least_after(0, 1, 25));
        return {StepAction::Patrol{s.first_patrol, t, 3, 0, 0, 0}};
    }
    case attack_state:
        if (east) return {StepAction::Decide{own_spells<21>}};
        return attack_own_area({}, 3000, 0);
    case 21:
        return attack_own_area({}, 3000, 0);
    case 25:
        return {StepAction::Decide{strike_choice}};
    case 30:
        return {StepAction::Decide{own_spells<31>}};
    case 31:
        return {StepAction::Attack{ZoneTarget::Rect, s.rect, nullptr, s.t, 0, 0, 3000}};
    case 37:
        return {StepAction::Decide{own_spells<38>}};
    case 38:
        return attack_own_area(s.t, 6000, 50);
    case 39:
        return {StepAction::Decide{own_spells<40>}};
    case 40:
        return {StepAction::Attack{ZoneTarget::Rect, south_east, nullptr, s.t, 50, 50, 6000}};
    case 45:
        return {StepAction::Found{CellRect::from_size(s.site.x, s.site.y, 1, 1), 50, 50, 53, 3000}};
    case 50:
        return {StepAction::Decide{strike_wait_again}};
    case 51:
        return {StepAction::TargetAll{60}};
    case 60: {
        Triggers t{site_gone(s.site)};
        t.insert(t.end(), s.u.begin(), s.u.end());
        t.push_back(ships_at_least_after(0, 1, 80));
        return {StepAction::Patrol{s.second_patrol, t, 3, 0, 0, 0}};
    }
    case 70:
        if (east) return {StepAction::Decide{own_spells<71>}};
        return attack_own_area({}, 3000, 50);
    case 71:
        return attack_own_area({}, 3000, 50);
    case 80:
        return {StepAction::Decide{raid_choice}};
    case 85:
        return {StepAction::Decide{raid_spells<86>}};
    case 86:
        return attack_own_area(raid_triggers(s), 6000, 50);
    case 90:
        return {StepAction::Decide{raid_spells<91>}};
    case 91:
        return {StepAction::Attack{ZoneTarget::Rect, south_east, nullptr, raid_triggers(s), 50, 50,
                                   6000}};
    default:
        return {StepAction::TargetAll{0}};
    }
}

StepAction strike_east(std::uint32_t s) {
    return strike_fleet(s, true);
}
StepAction strike_west(std::uint32_t s) {
    return strike_fleet(s, false);
}

// The first human fortress standing in a watched box, in object order.
std::optional<std::uint32_t> fortress_box(const Scene& scene) {
    for (const Object& object : scene.objects) {
        if (!scene.is_human(object.owner) || !object.combat) continue;
        const auto type = building_type(object);
        if (kind_index(object) != 1 || !type || *type < 52 || *type > 54) continue;
        for (std::uint32_t k = 0; k < boxes.size(); ++k) {
            if (boxes[k].contains(object.cell)) return k;
        }
    }
    return std::nullopt;
}

void fleet_turn(Scene& scene, std::size_t i) {
    Brain& brain = brain_of(scene);
    if (brain.fleets.size() < fleet_count) return;
    if (i == 3) {
        if (scene.objects.empty() || !scene.has_human()) return;
        if (const auto box = fortress_box(scene)) {
            brain.fields[4] = *box;
            brain.fields[2] = 1;
        } else {
            brain.fields[2] = 0;
        }
    } else if (i == 10) {
        if (brain.fleets[10].state == 45) brain.fleets[0].vars[2] = 1;
    } else if (i == 11) {
        const std::uint32_t state = brain.fleets[11].state;
        if (state == 45) brain.fleets[0].vars[3] = 1;
        if (state == 86 || state == 91) strike_fleet_spells(scene, 11, 10);
    }
}

void last_hook(Scene& scene) {
    Brain& brain = brain_of(scene);
    if (!brain.gone[0]) brain.gone[0] = !stands_on(scene, 23, 20) && !stands_on(scene, 26, 19);
    if (!brain.gone[1]) brain.gone[1] = !stands_on(scene, 3, 29);
}

void setup(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const CellRect& rect :
         {CellRect::from_size(18, 27, 1, 1), CellRect::from_size(13, 34, 1, 1),
          CellRect::from_size(35, 26, 1, 1)})
        place_script_object(scene, 400, rect, data, sprites);
    place_script_object(scene, 401, CellRect::from_size(18, 33, 2, 2), data, sprites);
    if (!scene.script.brain || scene.script.brain->fleets.size() < fleet_count) return;
    Brain& brain = *scene.script.brain;
    brain.fleets[3].vars = {15000, 3, 1, 0};
    brain.fleets[10].vars = {0, 5, 0, 2};
    brain.fleets[11].vars = {0, 3, 0, 1};
}

} // namespace

const MissionScript& miss005_script() {
    static const MissionScript script = [] {
        MissionScript s{};
        s.steps = {{{CellRect::from_size(3, 29, 1, 1)}, camp, {}, 0, 0},
                   {{}, support, {{2, {1, 2, 1}}, {3, {1, 1, 2}}}, 0, 1},
                   {{},
                    merchant_steps({CellRect::from_size(7, 21, 8, 8),
                                    1,
                                    CellRect::from_size(0, 21, 9, 8),
                                    0,
                                    {5, 23},
                                    3000}),
                    {{1, {1, 1, 1}}},
                    0,
                    2},
                   {{}, war_fleet, {{2, {2, 2, 3}}, {5, {1, 2, 2}}}, 0, 3},
                   {{CellRect::from_size(8, 11, 2, 2)}, persian_home, {}, 1, 0},
                   {{},
                    gatherer_steps({CellRect::from_size(2, 6, 8, 12), 0, 4500, {1, 9}, 3000}),
                    {{1, {1, 1, 1}}},
                    1,
                    1},
                   {{},
                    gatherer_steps({CellRect::from_size(1, 7, 14, 7), 1, 6000, {1, 8}, 1500}),
                    {{1, {1, 1, 1}}},
                    1,
                    2},
                   {{}, guard_7, {{2, {2, 2, 3}}}, 1, 3},
                   {{}, guard_8, {{2, {1, 3, 3}}}, 1, 4},
                   {{}, hold_step_0, {}, 1, 5},
                   {{}, strike_east, {{4, {2, 2, 2}}, {5, {1, 2, 2}}, {2, {1, 2, 3}}}, 1, 6},
                   {{}, strike_west, {{5, {2, 2, 2}}, {2, {1, 1, 2}}}, 1, 7}};
        s.setup = setup;
        s.turn = fleet_turn;
        s.last = last_hook;
        return s;
    }();
    return script;
}

} // namespace saltmarch

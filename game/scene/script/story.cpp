/*
 * Carries the player's progress from one mission to the next and runs the story events inside a
 * mission. build_carry reads a finished scene and copies research, magic, permits, score and, by
 * mission number, chosen objects and heroes with their cells on the next map. place_carried_ships
 * rebuilds these in the new scene, objects before heroes, because a hero needs a site or the Argo
 * to go to. ensure_argo yields the object index that place_story_events then loads with story
 * treasure. During play, hero_joins and story_item_taken turn pickups into permits, texts and
 * script state, and do nothing without a brain.
 */
#include "game/scene/script/story.hpp"

#include "formats/mission.hpp"
#include "game/assets/game_data.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/mission_score.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/sea_view.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/placing.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/fleet_ops.hpp"
#include "game/scene/script/mission_setup.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/shared_steps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <variant>

namespace saltmarch {

namespace {

// Heroes are numbered 0 to 8; a carried number from 9 up is dropped.
constexpr std::uint8_t hero_count = 9;
constexpr std::uint8_t last_ship_class = 11;
constexpr std::uint8_t royal_ship = 2;
// These three are values of Treasure::kind. The scroll and fleece numbers also go into the
// script's delivered list.
constexpr std::uint8_t scroll = 27;
constexpr std::uint8_t fleece = 16;
constexpr std::uint8_t sword = 22;

bool is_site(const Object& object) {
    auto type = building_type(object);
    return kind_index(object) == 1 && type && is_settlement(*type);
}

// Lets the carry rules test the Argo and buildings against the same rectangle.
Cell carry_cell(const Object& object) {
    return is_building_like(object) ? object.cell : position_cell(object);
}

// Both ends count, so 0 to 4 spans five cells. No arithmetic is done on the bounds, which lets
// callers pass the largest int32 as an open end.
bool in_rect(Cell cell, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    return cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1;
}

// Returns indices in list order, so callers that stop at a first match take the earliest object.
// They hold only while the object list is unchanged.
std::vector<std::size_t> human_objects(const Scene& scene) {
    std::vector<std::size_t> list;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (scene.is_human(scene.objects[i].owner)) list.push_back(i);
    return list;
}

// The held list is flat, one pair per treasure, so a holder with several treasures appears several
// times. Treasures aboard a ship are in the ship's own list instead.
std::vector<Treasure> held_treasures_of(const Scene& scene, ObjectId holder) {
    std::vector<Treasure> list;
    for (const auto& [id, treasure] : scene.script.held)
        if (id == holder) list.push_back(treasure);
    return list;
}

// A carried ship starts the next mission idle, empty and with nobody aboard:
// the heroes travel in the carry's own list.
void idle_carried_ship(Ship& ship) {
    // Kind, treasures and the argo flag are not touched and so travel with the ship; a scroll
    // aboard is still aboard in the next mission.
    ship.heroes.clear();
    ship.cargo = 0.0F;
    ship.cargo_kind.reset();
    ship.heading = 0;
    ship.speed = 0.0F;
    ship.path.clear();
    ship.rotation.reset();
    ship.pending.reset();
    ship.ahead.reset();
    ship.goal.reset();
    ship.face.reset();
    ship.move_state = MoveState::Still;
    ship.between = false;
    ship.task.reset();
    ship.landing.reset();
    ship.build.reset();
    ship.load_run.reset();
    ship.grapple.reset();
    ship.ram_run.reset();
    ship.ram_hit.reset();
    ship.closing.reset();
    ship.hunt.reset();
    ship.gathered.reset();
    ship.dock_step.reset();
    ship.slide_end = false;
    // Object ids belong to the scene being left. The next scene hands out its own, so a kept id
    // could name an unrelated object there.
    ship.home_port = no_object;
    ship.last_deposit = no_object;
    ship.picture_key.reset();
}

// Copies one object into the carry without changing the scene. The target is a cell on the next
// map, not where the object stands now.
void carry_object(const Scene& scene, std::size_t index, Cell target,
                  std::vector<Carried>& objects) {
    const Object& object = scene.objects[index];
    Carried carried{};
    carried.class_id = object.kind.class_id;
    carried.cell = target;
    // Short records have no word 10 and face 0. place_building writes the value back to the same
    // word.
    carried.facing = object.record.fields.size() >= 11 ? object.word(10) : 0;
    if (object.ship) {
        // The ship is copied first and the copy is cleared, so the finished scene keeps its ship
        // as it was.
        carried.ship = *object.ship;
        idle_carried_ship(*carried.ship);
    }
    if (object.combat) carried.combat = *object.combat;
    carried.treasures = held_treasures_of(scene, object.id);
    objects.push_back(std::move(carried));
}

void carry_site_in_rect(const Scene& scene, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                        std::int32_t y1, Cell target, Carry& carry) {
    // Only the first matching site is taken, together with the heroes staying there; the return
    // after it stops a second site from landing on the same target cell.
    for (std::size_t i : human_objects(scene)) {
        const Object& object = scene.objects[i];
        if (!is_site(object) || !in_rect(object.cell, x0, x1, y0, y1)) continue;
        carry_object(scene, i, target, carry.objects);
        if (auto heroes = scene.script.site_heroes.find(object.id);
            heroes != scene.script.site_heroes.end())
            for (std::uint8_t hero : heroes->second)
                carry.heroes.emplace_back(hero, HeroPlace{HeroPlace::Cell{target}});
        return;
    }
}

void carry_site_heroes(const Scene& scene, ObjectId site, Cell target, Carry& carry) {
    if (auto heroes = scene.script.site_heroes.find(site); heroes != scene.script.site_heroes.end())
        for (std::uint8_t hero : heroes->second)
            carry.heroes.emplace_back(hero, HeroPlace{HeroPlace::Cell{target}});
}

// Every hero of the human side: aboard its ships and staying at its sites,
// in list order.
void carry_every_hero(const Scene& scene, Cell target, Carry& carry) {
    // Heroes aboard are listed even when their ship is not carried itself, and all of them are
    // sent to the one target cell.
    for (std::size_t i : human_objects(scene)) {
        const Object& object = scene.objects[i];
        if (object.ship) {
            for (std::uint8_t hero : object.ship->heroes)
                carry.heroes.emplace_back(hero, HeroPlace{HeroPlace::Cell{target}});
        } else if (is_site(object)) {
            carry_site_heroes(scene, object.id, target, carry);
        }
    }
}

bool is_carried_building(const Object& object) {
    return !object.ship && is_building_like(object);
}

// Chooses what travels on after mission n, the one just finished. Rectangles are on the old map
// and targets on the next one. The carry keeps list order, and place_carried_ships places objects
// in that order.
void carry_by_number(const Scene& scene, std::uint32_t n, Carry& carry) {
    const std::vector<std::size_t> human = human_objects(scene);
    std::optional<std::size_t> argo;
    // The first human ship flagged argo is the one carried; without one, the Argo parts of the
    // cases below do nothing.
    for (std::size_t i : human)
        if (scene.objects[i].ship && scene.objects[i].ship->argo) {
            argo = i;
            break;
        }
    const auto carry_argo = [&](Cell target) {
        if (argo) carry_object(scene, *argo, target, carry.objects);
    };
    // Carries the Argo to one cell and a single site, with the heroes staying there, to another.
    // Heroes aboard the Argo are not listed by this path.
    const auto argo_with_site = [&](Cell argo_target, std::int32_t x0, std::int32_t x1,
                                    std::int32_t y0, std::int32_t y1, Cell target) {
        carry_argo(argo_target);
        carry_site_in_rect(scene, x0, x1, y0, y1, target, carry);
    };
    constexpr std::int32_t far = std::numeric_limits<std::int32_t>::max();
    switch (n) {
    case 0:
        for (std::size_t i : human) {
            const Object& object = scene.objects[i];
            if (!object.ship) continue;
            const auto& items = object.ship->treasures;
            // Only the first ship with a scroll aboard goes on, to the same cell where
            // place_story_events puts its boat in miss001.
            if (std::any_of(items.begin(), items.end(),
                            [](const Treasure& t) { return t.kind == scroll; })) {
                carry_object(scene, i, {1, 13}, carry.objects);
                break;
            }
        }
        break;
    case 1:
        for (std::size_t i : human) {
            const Object& object = scene.objects[i];
            // Buildings in this corner keep their cells, so both maps must agree on the
            // coordinates there.
            if (!is_carried_building(object) || !in_rect(object.cell, 0, 13, 0, 12)) continue;
            carry_object(scene, i, object.cell, carry.objects);
            if (is_site(object)) carry_site_heroes(scene, object.id, object.cell, carry);
        }
        break;
    case 2:
        carry_argo({9, 8});
        // Here the heroes aboard are bound to the ship rather than to a cell, so they board the
        // Argo again when it has been placed.
        if (argo)
            for (std::uint8_t hero : scene.objects[*argo].ship->heroes)
                carry.heroes.emplace_back(hero, HeroPlace{HeroPlace::Argo{}});
        break;
    case 3:
        argo_with_site({45, 10}, 0, 4, 40, 47, {46, 6});
        break;
    case 4:
        argo_with_site({31, 31}, 25, 27, 5, 7, {32, 34});
        break;
    case 5:
        argo_with_site({50, 64}, 0, 2, 0, 2, {53, 67});
        break;
    case 6:
        argo_with_site({49, 3}, 0, 12, 0, 8, {52, 1});
        break;
    case 7:
        carry_argo({4, 33});
        // No site is carried in this case, so these heroes find a place only if a human site in
        // the next scene already covers {0, 30}.
        carry_every_hero(scene, {0, 30}, carry);
        break;
    case 8:
        carry_argo({5, 39});
        for (std::size_t i : human) {
            const Object& object = scene.objects[i];
            if (!is_carried_building(object) || !in_rect(object.cell, 56, far, 0, 8)) continue;
            // The strip from x = 56 moves to the left edge and 37 cells down: {58, 3} becomes {2,
            // 40}.
            carry_object(scene, i, {object.cell.x - 56, object.cell.y + 37}, carry.objects);
        }
        // The heroes need a site over {2, 37} after the shift, for example one from {57, 0}, which
        // lands at {1, 37} and covers two cells each way.
        carry_every_hero(scene, {2, 37}, carry);
        break;
    case 9:
        // The Argo comes along only if it lies in the same corner as the site; elsewhere it is
        // left behind.
        if (argo && in_rect(carry_cell(scene.objects[*argo]), 60, far, 0, 6)) carry_argo({3, 37});
        carry_site_in_rect(scene, 60, far, 0, 6, {2, 40}, carry);
        break;
    case 10:
        for (std::size_t i : human) {
            const Object& object = scene.objects[i];
            // Buildings and the Argo move by the same shift and keep their layout: {50, 0} becomes
            // {48, 26}. Other ships stay behind.
            const bool wanted = is_carried_building(object) || (argo && *argo == i);
            const Cell cell = carry_cell(object);
            if (!wanted || !in_rect(cell, 50, far, 0, 8)) continue;
            const Cell target{cell.x - 2, cell.y + 26};
            carry_object(scene, i, target, carry.objects);
            if (is_site(object)) carry_site_heroes(scene, object.id, target, carry);
        }
        break;
    case 11:
        argo_with_site({47, 2}, 0, 5, 0, 5, {43, 1});
        break;
    case 12:
        argo_with_site({42, 7}, 2, 8, 48, 52, {41, 2});
        break;
    default:
        // Numbers without a case carry no objects or heroes; research, magic, permits and score
        // are already in the carry by then.
        break;
    }
}

// A carried hull as a share of the carried maximum; a share that is not a
// number (a crafted report) gives the whole hull.
float hull_share(const Combatant& carried) {
    // The floor of 1 prevents a division by zero. A hull of 30 out of 120 gives 0.25.
    const float share = carried.hull / std::max(carried.max_hull, 1.0F);
    if (!std::isfinite(share)) return 1.0F;
    return std::clamp(share, 0.0F, 1.0F);
}

std::optional<std::size_t> place_building(Scene& scene, const Carried& carried,
                                          const GameData& data, SpriteTables& sprites) {
    const Side side = scene.human_side();
    // Builds a fresh record owned by the human side: nation and player in words 2 and 3, the cell
    // in 5 and 6, the facing in 10.
    std::vector<std::uint32_t> words(66, 0);
    words[0] = carried.class_id;
    words[1] = 1;
    words[2] = side.nation;
    words[3] = side.player;
    words[5] = static_cast<std::uint32_t>(carried.cell.x);
    words[6] = static_cast<std::uint32_t>(carried.cell.y);
    words[7] = 100;
    words[10] = carried.facing;
    auto added = place_record_object(scene, carried.class_id, std::move(words), data, sprites);
    // Two failures are possible, an error from the placing and a result that says nothing was
    // added; both skip this object.
    if (!added || !added->added) return std::nullopt;
    auto index = find_object(scene.objects, added->id);
    if (!index) return std::nullopt;
    Object& object = scene.objects[*index];
    if (object.combat && carried.combat) {
        // The share is applied to the new building's own maximum: 60 of 120 carried over to a
        // maximum of 200 gives 100.
        object.combat->hull = hull_share(*carried.combat) * object.combat->max_hull;
        // A settlement takes over only its hull share and keeps the weapons it was placed with.
        if (!is_settlement(carried.class_id)) {
            object.combat->weapons = carried.combat->weapons;
            object.combat->conditions = carried.combat->conditions;
            // Conditions and reloads must be as long as the weapons list. With three weapons and
            // two carried conditions the third becomes 100, and surplus ones are cut off.
            object.combat->conditions.resize(object.combat->weapons.size(), 100);
            object.combat->reloads.assign(object.combat->weapons.size(), 0.0F);
        }
    }
    return index;
}

std::optional<std::size_t> place_ship(Scene& scene, const Carried& carried, const GameData& data,
                                      SpriteTables& sprites) {
    // The caller must have checked that carried.ship is set. Kinds above 11 are refused before any
    // record is made.
    if (carried.ship->kind > last_ship_class) return std::nullopt;
    Added added =
        new_ship(scene, scene.human_side(), carried.ship->kind, carried.cell, data, sprites);
    if (!added.added) return std::nullopt;
    auto index = find_object(scene.objects, added.id);
    if (!index) return std::nullopt;
    Object& object = scene.objects[*index];
    // new_ship supplies the id and the place in the list; the carried state then replaces the
    // fresh ship's state as a whole.
    object.ship = *carried.ship;
    // Cleared once more although carry_object did so, because a carry read from a report may hold
    // anything.
    idle_carried_ship(*object.ship);
    if (carried.combat) {
        object.combat = *carried.combat;
        Combatant& combat = *object.combat;
        // An unusable maximum becomes 0, and the hull with it, so no NaN or infinity gets into
        // combat.
        if (!std::isfinite(combat.max_hull) || combat.max_hull < 0.0F) combat.max_hull = 0.0F;
        combat.hull = hull_share(combat) * combat.max_hull;
    }
    // The label is not part of what is carried, so it is set again from the flag.
    if (object.ship->argo) object.label = "Argo";
    return index;
}

// The human site whose two cells by two cover the cell.
std::optional<std::size_t> site_covering(const Scene& scene, Cell cell) {
    for (std::size_t i : human_objects(scene)) {
        const Object& object = scene.objects[i];
        if (!is_site(object)) continue;
        // Widened to 64 bits so that adding 2 cannot overflow. A site at {46, 6} covers x 46 to 47
        // and y 6 to 7.
        const std::int64_t u = object.cell.x;
        const std::int64_t v = object.cell.y;
        if (u <= cell.x && cell.x < u + 2 && v <= cell.y && cell.y < v + 2) return i;
    }
    return std::nullopt;
}

void add_text(Scene& scene, std::uint32_t text) {
    scene.script.story_texts.push_back(text);
}

void set_permit(Scene& scene, std::uint32_t bit) {
    // The shift needs the 128-bit type, since bits as high as 80 are set here; the bit must stay
    // below 128.
    scene.mission.permits |= uint128{1} << bit;
}

// Says what a delivered scroll unlocks. The arrays have a fixed size and unused slots are 0, so
// the counts tell which entries are real.
struct ScrollRow {
    std::string_view mission;
    std::uint32_t param = 0;
    std::array<std::uint8_t, 3> permits{};
    std::size_t permit_count = 0;
    std::array<std::uint32_t, 2> texts{};
    std::size_t text_count = 0;
};

// Mission and param together form the key: miss007 has two scrolls, told apart by 11 and 12.
// Delivering param 1 in miss002 sets permits 35, 29 and 52 and shows text 2104.
constexpr std::array<ScrollRow, 9> scroll_rows{{
    {"miss001", 0, {}, 0, {2120, 2121}, 2},
    {"miss002", 1, {35, 29, 52}, 3, {2104}, 1},
    {"miss003", 3, {17, 50}, 2, {2109}, 1},
    {"miss004", 4, {25}, 1, {2110}, 1},
    {"miss005", 5, {26}, 1, {2111}, 1},
    {"miss006", 6, {53}, 1, {2116}, 1},
    {"miss007", 11, {41}, 1, {2114}, 1},
    {"miss007", 12, {30, 36, 52}, 3, {2113}, 1},
    {"miss009", 13, {46, 76}, 2, {2118}, 1},
}};

template <typename List, typename Value>
void add_once(List& list, Value value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void scroll_taken(Scene& scene, bool into_holder, std::optional<ObjectId> holder,
                  std::uint32_t param) {
    // A scroll whose mission and param have no row is ignored altogether.
    const std::string& name = scene.mission.mission;
    const ScrollRow* row = nullptr;
    for (const ScrollRow& r : scroll_rows)
        if (r.mission == name && r.param == param) row = &r;
    if (row == nullptr) return;
    auto& delivered = scene.script.delivered;
    // In miss003 the reward is given once; any later scroll there ends here without a text.
    if (name == "miss003" &&
        std::find(delivered.begin(), delivered.end(), scroll) != delivered.end())
        return;
    const Object* site = holder ? object_by_id(scene.objects, *holder) : nullptr;
    // Only a scroll brought into a settlement counts as delivered. Otherwise text 2103 is shown,
    // except in miss001, and nothing is recorded, so it can still be delivered later.
    if (!into_holder || site == nullptr || !is_settlement(site->kind.class_id)) {
        if (name != "miss001") add_text(scene, 2103);
        return;
    }
    if (name == "miss001" || name == "miss003") delivered.push_back(scroll);
    if (name != "miss001")
        for (std::size_t k = 0; k < row->permit_count; ++k)
            set_permit(scene, row->permits[k]);
    for (std::size_t k = 0; k < row->text_count; ++k)
        add_text(scene, row->texts[k]);
    const ObjectId at = site->id;
    // The delivered scroll is used up: its entry at this site is removed, while other treasures
    // and scrolls with another param stay.
    std::erase_if(scene.script.held, [&](const auto& entry) {
        return entry.first == at && entry.second.kind == scroll && entry.second.param == param;
    });
}

// The first Lava object on each of the cells erupts.
void wake_volcanoes(Scene& scene) {
    for (Cell cell : {Cell{28, 34}, Cell{32, 34}, Cell{30, 37}}) {
        for (const Object& object : scene.objects) {
            // The field count is checked first because words 6 and 7 are read next as the object's
            // cell.
            if (!std::holds_alternative<ObjectKind::Lava>(object.kind.value) ||
                object.record.fields.size() < 8)
                continue;
            if (static_cast<std::int64_t>(object.word(6)) != cell.x ||
                static_cast<std::int64_t>(object.word(7)) != cell.y)
                continue;
            // Strength 9 gives the shortest eruption. The call changes the volcano table and the
            // sound events but not the object list, so the loop may go on over it.
            set_off_volcano(scene, object.id, 9);
            break;
        }
    }
}

// The fleet of the first step of that group and order.
std::optional<std::size_t> step_fleet(const Scene& scene, std::uint32_t group,
                                      std::uint32_t order) {
    // Requires a brain, which is read below without a check; hero_joins tests for it first.
    const MissionScript* script = mission_script(scene.mission.mission);
    if (script == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < script->steps.size(); ++i)
        if (script->steps[i].group == group && script->steps[i].order == order)
            return i < scene.script.brain->fleets.size() ? std::optional(i) : std::nullopt;
    return std::nullopt;
}

} // namespace

// Turns miss007 into 7 by skipping four characters and reading the rest as decimal digits. It
// relies on is_campaign_name to turn away names of another form.
std::optional<std::uint32_t> story_number(std::string_view mission) {
    if (!is_campaign_name(mission)) return std::nullopt;
    std::uint32_t n = 0;
    for (char c : mission.substr(4))
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    return n;
}

// Reads the finished scene without changing it. Outside the campaign there is no mission number,
// so the object and hero lists stay empty.
Carry build_carry(const Scene& scene) {
    Carry carry{};
    if (scene.has_human()) {
        auto levels = scene.sides.research_levels.find(scene.human_side());
        if (levels != scene.sides.research_levels.end()) carry.levels = levels->second;
    }
    carry.magic = scene.combat.magic;
    // Whatever was being learned is dropped; the rest of the magic state travels.
    carry.magic.learning = {};
    carry.permits = scene.mission.permits;
    const Stats& stats = scene.sides.stats;
    const std::uint64_t score = mission_score(stats);
    // The sum stops at the largest 64-bit value. Comparing with the maximum minus the score avoids
    // the wrap that adding first would cause.
    carry.score = stats.earlier > std::numeric_limits<std::uint64_t>::max() - score
                      ? std::numeric_limits<std::uint64_t>::max()
                      : stats.earlier + score;
    if (auto n = story_number(scene.mission.mission)) carry_by_number(scene, *n, carry);
    return carry;
}

// Places carried buildings as well as ships. Returns true if any object or hero found a place;
// otherwise the mission's start_heroes are left untouched.
bool place_carried_ships(Scene& scene, const Carry& carry, const GameData& data,
                         SpriteTables& sprites) {
    if (!scene.has_human() || (carry.objects.empty() && carry.heroes.empty())) return false;
    bool placed = false;
    std::optional<ObjectId> argo;
    for (const Carried& carried : carry.objects) {
        // A target outside this map is skipped, and the treasures carried with that object go with
        // it.
        if (!in_map(scene, carried.cell)) continue;
        auto index = carried.ship ? place_ship(scene, carried, data, sprites)
                                  : place_building(scene, carried, data, sprites);
        if (!index) continue;
        placed = true;
        // The object has a new id in this scene, so its treasures are entered in the held list
        // under that id.
        const ObjectId id = scene.objects[*index].id;
        if (carried.ship && carried.ship->argo) argo = id;
        for (const Treasure& treasure : carried.treasures)
            scene.script.held.push_back({id, treasure});
    }
    std::vector<std::uint8_t> heroes;
    for (const auto& [hero, place] : carry.heroes) {
        // From a report file: each hero once, and only heroes there are.
        if (hero >= hero_count || std::find(heroes.begin(), heroes.end(), hero) != heroes.end())
            continue;
        if (std::holds_alternative<HeroPlace::Argo>(place.value)) {
            // Looked up by id for each hero, not kept as a pointer or index from the placing loop,
            // since the object list grew in between.
            Object* ship = argo ? object_by_id(scene.objects, *argo) : nullptr;
            if (ship == nullptr || !ship->ship) continue;
            add_hero(*ship->ship, hero);
        } else {
            auto site = site_covering(scene, std::get<HeroPlace::Cell>(place.value).cell);
            if (!site) continue;
            scene.script.site_heroes[scene.objects[*site].id].push_back(hero);
        }
        // A hero is noted only once placed. One that found no ship or site may still be placed by
        // a later entry, and is otherwise missing from start_heroes.
        heroes.push_back(hero);
    }
    if (!placed && heroes.empty()) return false;
    scene.mission.start_heroes = std::move(heroes);
    return true;
}

// Collects the heroes flagged in the missions numbered below this one: miss003 reads miss000 to
// miss002. Missions that cannot be opened or have no readable flags are passed over, and a name
// outside the campaign gives an empty list.
std::vector<std::uint8_t> heroes_before(const GameData& data, std::string_view mission) {
    std::vector<std::uint8_t> heroes;
    auto n = story_number(mission);
    if (!n) return heroes;
    for (std::uint32_t j = 0; j < *n; ++j) {
        auto archive = open_mission(data, fmt::format("miss{:03}", j));
        if (!archive) continue;
        auto flags = hero_flags(*archive);
        if (!flags) continue;
        for (std::uint8_t k = 0; k < hero_count; ++k)
            if ((*flags)[k]) add_once(heroes, k);
    }
    return heroes;
}

// Builds the record of a class 200 object for a side and cell. The side is written twice, in words
// 2 and 3 and again in 5 and 6, and the ship class is word 7. On failure the flag is false and the
// id is the one that was next.
Added new_ship(Scene& scene, Side side, std::uint8_t ship_class, Cell cell, const GameData& data,
               SpriteTables& sprites) {
    std::vector<std::uint32_t> words{200,
                                     1,
                                     side.nation,
                                     side.player,
                                     0,
                                     side.nation,
                                     side.player,
                                     ship_class,
                                     0xFFFFFFFFU,
                                     static_cast<std::uint32_t>(cell.x),
                                     static_cast<std::uint32_t>(cell.y),
                                     6,
                                     100};
    const ObjectId id = next_object_id(scene.objects);
    auto added = place_record_object(scene, 200, std::move(words), data, sprites);
    if (!added) return {false, id};
    return *added;
}

// Picks or creates the human side's Argo and returns its index, which holds only until the object
// list changes. Gives none without a human side, or when no ship qualifies and none can or may be
// made.
std::optional<std::size_t> ensure_argo(Scene& scene, const GameData& data, SpriteTables& sprites) {
    if (!scene.has_human()) return std::nullopt;
    const Side side = scene.human_side();
    // The search starts from the middle of the map: cells are 64 units wide, so 32 per cell is
    // half the size.
    float sx = static_cast<float>(scene.width()) * 32.0F;
    float sy = static_cast<float>(scene.height()) * 32.0F;
    const std::size_t view = std::size_t{side.nation} * 4 + side.player;
    if (side.nation < 5 && side.player < 4 && view < scene.mission.views.size() &&
        scene.mission.views[view]) {
        // A starting view for the side replaces the middle: a view of {10, 5} gives the point 936,
        // 583.
        sx = static_cast<float>(std::uint32_t{scene.mission.views[view]->first} * 64 + 296);
        sy = static_cast<float>(std::uint32_t{scene.mission.views[view]->second} * 64 + 263);
    }
    const auto make_argo = [&](std::size_t i) {
        scene.objects[i].ship->argo = true;
        scene.objects[i].label = "Argo";
        return std::optional(i);
    };
    std::optional<std::size_t> nearest;
    float best = 0.0F;
    bool owns_ship = false;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& object = scene.objects[i];
        if (!object.ship || object.owner != side) continue;
        owns_ship = true;
        if (object.ship->kind != royal_ship) continue;
        const float dx = object.x - sx;
        const float dy = object.y - sy;
        const float d = dx * dx + dy * dy;
        // Squared distances are enough for comparing, and on a tie the earlier ship in the list
        // stays chosen.
        if (!nearest || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest) return make_argo(*nearest);
    const std::string_view name = std::string_view(scene.mission.mission).substr(0, 7);
    // Up to miss003 a player who has ships but no royal one goes without an Argo; a player with no
    // ships gets one even there. Comparing text works because the numbers have a fixed width.
    if (owns_ship && name <= "miss003") return std::nullopt;
    const Cell start{cell_of(sx), cell_of(sy)};
    // A new ship needs water, so the start moves to the nearest open cell of the sea view; without
    // one, no Argo is made.
    auto water = nearest_open_cell(sea_view(scene), start);
    if (!water) return std::nullopt;
    Added added = new_ship(scene, side, royal_ship, *water, data, sprites);
    if (!added.added) return std::nullopt;
    auto index = find_object(scene.objects, added.id);
    if (!index || !scene.objects[*index].ship) return std::nullopt;
    return make_argo(*index);
}

void place_story_events(Scene& scene, std::optional<std::size_t> argo, const GameData& data,
                        SpriteTables& sprites) {
    const std::string& name = scene.mission.mission;
    if (name == "miss001") {
        if (!scene.has_human()) return;
        Added boat = new_ship(scene, scene.human_side(), 0, {1, 13}, data, sprites);
        if (!boat.added) return;
        // The boat is found by id, and the scroll's param of 0 matches the miss001 row in
        // scroll_rows.
        if (Object* ship = object_by_id(scene.objects, boat.id); ship != nullptr && ship->ship)
            ship->ship->treasures.push_back({scroll, 0, 0});
    } else if (name == "miss011" || name == "miss012" || name == "miss013") {
        // The index comes from the caller, so it is checked against the list and must name a ship
        // before the fleece goes aboard.
        if (!argo || *argo >= scene.objects.size() || !scene.objects[*argo].ship) return;
        scene.objects[*argo].ship->treasures.push_back({fleece, 0, 0});
    }
}

// Names the heroes who can join in each mission. Missions without a row give an empty list, which
// makes hero_joins ignore every hero there.
std::vector<std::uint8_t> mission_heroes(std::string_view mission) {
    struct Row {
        std::string_view mission;
        std::vector<std::uint8_t> heroes;
    };
    const std::array<Row, 7> rows{{{"miss001", {0}},
                                   {"miss002", {5}},
                                   {"miss003", {1}},
                                   {"miss004", {8}},
                                   {"miss005", {7}},
                                   {"miss006", {3, 2}},
                                   {"miss007", {4, 6}}}};
    for (const Row& row : rows)
        if (row.mission == mission) return row.heroes;
    return {};
}

void hero_joins(Scene& scene, std::optional<Side> taker, bool taken, std::uint8_t hero) {
    if (!taker || !scene.is_human(taker)) return;
    const std::string& name = scene.mission.mission;
    const auto heroes = mission_heroes(name);
    if (std::find(heroes.begin(), heroes.end(), hero) == heroes.end()) return;
    if (!scene.script.brain) return;
    Brain& brain = *scene.script.brain;
    // In miss002 an event that is not yet a taking only announces the hero: permit 80 is set once,
    // guarded by argus_came, and the hero does not join.
    if (name == "miss002" && !taken) {
        if (!brain.argus_came) {
            set_permit(scene, 80);
            brain.argus_came = true;
        }
        return;
    }
    // In other missions the hero joins whether taken or not, and a repeated event adds no second
    // entry.
    add_once(scene.script.joined, hero);
    if (name != "miss002") return;
    // The actual taking in miss002 also moves the fleets of group 1, orders 3 and 2, to state 70;
    // an order without a fleet is skipped.
    for (std::uint32_t order : {3U, 2U})
        if (auto fleet = step_fleet(scene, 1, order)) set_brain_fleet_state(scene, *fleet, 70);
}

void story_item_taken(Scene& scene, std::optional<Side> taker, bool into_holder,
                      std::optional<ObjectId> holder, std::uint32_t param, std::uint8_t kind,
                      bool counts) {
    if (!scene.script.brain) return;
    const std::string& name = scene.mission.mission;
    // Deliveries, texts and eruptions react to the human side only, and only when the taking
    // counts.
    if (taker && scene.is_human(taker) && counts) {
        if (kind == scroll) scroll_taken(scene, into_holder, holder, param);
        if (name == "miss003" && kind == 6) wake_volcanoes(scene);
        if (name == "miss009" && kind == 9 && param == 6) add_text(scene, 2119);
        if (name == "miss010" && kind == fleece) add_once(scene.script.delivered, fleece);
    }
    if (name == "miss007" && kind == sword) {
        // For the miss007 sword any side matters. The word is 0 when the taking does not count, 1
        // when side {4, 0} has it, and 2 for another side or no taker.
        std::uint32_t& word = scene.script.brain->fields[0];
        if (!counts)
            word = 0;
        else if (!taker)
            word = 2;
        else
            word = *taker == Side{4, 0} ? 1 : 2;
    }
}

SwitchResult miss007_switch(Scene& scene, ObjectId id, std::uint32_t kind) {
    const Object* object = object_by_id(scene.objects, id);
    // The default result is returned unless the object exists, is owned, has kind index 1 and a
    // brain is running. Owner {99, 0} and missions other than miss007 get it too.
    if (object == nullptr || kind_index(*object) != 1 || !object->owner || !scene.script.brain)
        return {};
    if (object->owner->nation == 99 && object->owner->player == 0) return {};
    if (scene.mission.mission != "miss007") return {};
    if (kind != sword) return {true, false};
    // Switching the sword clears the word that story_item_taken sets, so no side is on record as
    // having it. Other kinds set only the first flag of the result and leave the word alone.
    scene.script.brain->fields[0] = 0;
    return {true, true};
}

// Puts the same word back to 0, as a sword taking that does not count would; other kinds and
// missions are ignored.
void reset_story_item(Scene& scene, std::uint8_t kind) {
    if (!scene.script.brain || scene.mission.mission != "miss007" || kind != sword) return;
    scene.script.brain->fields[0] = 0;
}

} // namespace saltmarch

/*
 * Lands the shots that the flight step found to have arrived. step_shot_impacts takes each out of
 * the scene's list and hands it to land_shot, which settles whether it hit, shows the picture and
 * plays the sound for that outcome, and only then lets apply_hit change the target. apply_hit
 * sends the blow to the one rule that fits the object, with damage_hit as the common path. Objects
 * can vanish or move in their list during a blow, so they are looked up again by id after each
 * step that may do so.
 */
#include "game/scene/combat/shot_impacts.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/building_fires.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/combat/phases.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/gorgon_hits.hpp"
#include "game/scene/creatures/leviathans.hpp"
#include "game/scene/creatures/sirens.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace saltmarch {

namespace {

using Names = std::span<const std::string_view>;

// A name listed more than once is drawn more often: strel1 fills two of the three places in k0_3.
constexpr std::array<std::string_view, 2> k0_1{"bowla1", "strel1"};
constexpr std::array<std::string_view, 3> k0_3{"strel1", "strel1", "bowla1"};
constexpr std::array<std::string_view, 2> k1_1{"strel1", "bowla1"};
constexpr std::array<std::string_view, 3> k3_3{"bowla1", "strel1", "bas007"};
constexpr std::array<std::string_view, 2> k4_3{"gashilo", "bowla1"};
constexpr std::array<std::string_view, 3> k6_3{"hlc2", "hilac1", "hitc2"};
constexpr std::array<std::string_view, 2> k7_1{"htk1", "htk3"};
constexpr std::array<std::string_view, 5> k7_3{"hlc1", "hlc3", "hlc3", "hlc3", "hlc3"};
constexpr std::array<std::string_view, 2> k8_3{"hlc3", "htk1"};
constexpr std::array<std::string_view, 1> aas005{"aas005"};
constexpr std::array<std::string_view, 1> bowlan{"bowlan"};
constexpr std::array<std::string_view, 1> htk1{"htk1"};
constexpr std::array<std::string_view, 1> splash1{"splash1"};
constexpr std::array<std::string_view, 1> hlc3{"hlc3"};
constexpr std::array<std::string_view, 1> hitc2{"hitc2"};
constexpr std::array<std::string_view, 1> tlock8{"tlock8"};
constexpr std::array<std::string_view, 1> strel1{"strel1"};
constexpr std::array<std::string_view, 1> fifi1{"fifi1"};
constexpr std::array<std::string_view, 1> quick1{"quick1"};

// By kind 0 to 13 and the column of impact number 1, 2, 3 and 4 or more.
const std::array<std::array<Names, 4>, 14> impact_sounds{{
    {Names{k0_1}, Names{aas005}, Names{k0_3}, Names{bowlan}},
    {Names{k1_1}, Names{aas005}, Names{k1_1}, Names{bowlan}},
    {Names{htk1}, Names{splash1}, Names{htk1}, Names{htk1}},
    {Names{k1_1}, Names{aas005}, Names{k3_3}, Names{bowlan}},
    {Names{k1_1}, Names{aas005}, Names{k4_3}, Names{tlock8}},
    {Names{htk1}, Names{splash1}, Names{hlc3}, Names{htk1}},
    {Names{htk1}, Names{splash1}, Names{k6_3}, Names{hitc2}},
    {Names{k7_1}, Names{splash1}, Names{k7_3}, Names{hlc3}},
    {Names{htk1}, Names{splash1}, Names{k8_3}, Names{htk1}},
    {Names{strel1}, Names{aas005}, Names{}, Names{}},
    {Names{fifi1}, Names{aas005}, Names{fifi1}, Names{fifi1}},
    {Names{strel1}, Names{}, Names{strel1}, Names{}},
    {Names{fifi1}, Names{aas005}, Names{fifi1}, Names{fifi1}},
    {Names{quick1}, Names{splash1}, Names{quick1}, Names{quick1}},
}};

// Damage and wounds at level 0 of the rows a lava bomb uses.
struct VolcanicRow {
    float damage = 0.0F;
    float wounds = 0.0F;
};

// Kinds 6, 16, 17 and 18 have rows of their own, and every other kind uses row 5. Kind 16, for
// example, reads rows[10], which is 16, and so gets 1220 damage and 600 wounds.
VolcanicRow volcanic_row(std::uint8_t kind) {
    std::uint32_t row = 5;
    if (kind >= 6 && kind <= 18) {
        constexpr std::array<std::uint32_t, 13> rows{6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 16, 17, 18};
        row = rows[kind - 6U];
    }
    switch (row) {
    case 6:
        return {200.0F, 80.0F};
    case 16:
        return {1220.0F, 600.0F};
    case 17:
        return {1420.0F, 1120.0F};
    case 18:
        return {1550.0F, 1180.0F};
    default:
        return {80.0F, 40.0F};
    }
}

// A cell off the map, or past the end of a short mask, counts as not sea, so a miss there gets
// impact number 4.
bool sea_cell(const Scene& scene, std::int32_t x, std::int32_t y) {
    const auto& masks = scene.map.masks;
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= masks.width ||
        static_cast<std::uint32_t>(y) >= masks.height)
        return false;
    const std::size_t at = static_cast<std::size_t>(y) * masks.width + static_cast<std::size_t>(x);
    return at < masks.sea.size() && masks.sea[at] != 0;
}

Cell impact_cell(const Shot& shot) {
    return {cell_of(shot.to.x), cell_of(shot.to.y)};
}

// The object's own cell is the least corner of its square: a settlement at 5, 7 covers x 5 to 6
// and y 7 to 8, any other building-like object its one cell.
bool covers(const Object& o, Cell cell) {
    if (!is_building_like(o)) return false;
    const auto type = building_type(o);
    const std::int32_t side =
        std::holds_alternative<ObjectKind::Building>(o.kind.value) && type && is_settlement(*type)
            ? 2
            : 1;
    return cell.x >= o.cell.x && cell.x < o.cell.x + side && cell.y >= o.cell.y &&
           cell.y < o.cell.y + side;
}

std::uint32_t crew_sum(const Ship& ship) {
    return ship.crew.squads[0] + ship.crew.squads[1] + ship.crew.squads[2];
}

// A ship under a lava bomb takes its share of the blow as its load allows.
void heavy_blow(const Scene& scene, const Object& o, VolcanicRow row, Shot& shot) {
    const Ship& ship = *o.ship;
    std::uint32_t level = 0;
    // The armour is held to 2 here because it indexes the reduction table; the load below counts
    // it in full.
    const std::uint32_t armour = std::min<std::uint32_t>(ship.armour, 2);
    // Without an owner, or without research for that side, the level stays 0.
    if (o.owner)
        if (auto it = scene.sides.research_levels.find(*o.owner);
            it != scene.sides.research_levels.end())
            level = std::min<std::uint32_t>(it->second.armour_kinds[armour], 2);
    // The part of the blow that gets through: a reduction of 25 leaves 0.75.
    const float f = 1.0F - static_cast<float>(armour_reduction[armour][level]) / 100.0F;
    const std::uint32_t c = ship_class_of(*o.ship);
    const std::uint32_t points = weapons_weight(o);
    // The load is the sum that the blow is shared over, and each part of the ship takes its own
    // weight divided by it. Cargo counts by the started hundred, so 250 adds 3. The sum is kept in
    // 64 bits, so large values do not wrap.
    std::uint64_t load = std::uint64_t{o.word(28)} + ship.ram +
                         saturating_cast<std::uint32_t>(std::ceil(ship.cargo / 100.0F)) +
                         (c < 2 ? crew_sum(ship) : 0U) + points +
                         ship_class_table[c].strike_weight + ship.armour + ship.treasures.size();
    // At least 1, since the three results are divided by it.
    const auto l = static_cast<float>(std::max<std::uint64_t>(load, 1));
    // The crew takes wounds only in classes 2 and up; below that it adds to the load instead, and
    // the wounds come out as 0.
    const auto crew = static_cast<float>(c >= 2 ? crew_sum(ship) : 0U);
    // With a strike weight of 40, a load of 100, row damage 1220 and no reduction, the hull takes
    // 488.
    shot.damage = static_cast<float>(ship_class_table[c].strike_weight) * row.damage * f / l;
    shot.wounds = 15.0F * row.wounds * f * crew / l;
    shot.wear = 15.0F * row.damage * f * static_cast<float>(points) / l;
}

// Whatever stands on a lava bomb's cell takes it.
void volcanic_target(const Scene& scene, Shot& shot) {
    const Cell cell = impact_cell(shot);
    const Object* found = nullptr;
    for (const Object& o : scene.objects)
        if (o.ship && o.combat && position_cell(o) == cell) {
            found = &o;
            break;
        }
    if (found == nullptr)
        for (const Object& o : scene.objects)
            if (!o.ship && o.combat && covers(o, cell)) {
                found = &o;
                break;
            }
    if (found == nullptr) {
        // With nothing on the cell the shot becomes a miss, as land_shot counts a hit only when
        // strikes is set.
        shot.target = no_object;
        shot.strikes = false;
        return;
    }
    shot.target = found->id;
    shot.strikes = true;
    const VolcanicRow row = volcanic_row(shot.letter);
    if (found->ship)
        heavy_blow(scene, *found, row, shot);
    else
        shot.damage = row.damage;
}

// A creature in one of these states cannot be hit, and land_shot treats the shot as a miss.
bool sea_creature_below(const Scene& scene, ObjectId id) {
    auto it = scene.combat.sea_monster_states.find(id);
    if (it == scene.combat.sea_monster_states.end()) return false;
    const SeaMonsterState s = it->second.state;
    return s == SeaMonsterState::Resting || s == SeaMonsterState::Dying ||
           s == SeaMonsterState::Gone;
}

// A sea creature that a ship shot at turns on it and widens its hunt.
void provoke(Scene& scene, const Object& monster, const Shot& shot) {
    auto it = scene.combat.sea_monster_states.find(monster.id);
    if (it == scene.combat.sea_monster_states.end() || !shot.shooter) return;
    const Object* attacker = object_by_id(scene.objects, *shot.shooter);
    if (attacker == nullptr || !attacker->ship) return;
    SeaMonster& record = it->second;
    // The first attacker is kept: while one is recorded, later shooters change neither it nor the
    // area.
    if (record.attacker) return;
    record.attacker = attacker->id;
    const Cell a = position_cell(*attacker);
    CellRect& area = record.area;
    if (area.between_corners(a)) return;
    const Cell m = position_cell(monster);
    // The greater of the two cell distances plus one, so the attacker lies inside the new area. A
    // monster at 10, 10 shot from 14, 8 gets a reach of 5 and the corners 5, 5 and 15, 15, then
    // held to the map. The differences are taken in 64 bits so that they cannot overflow.
    const std::int64_t reach =
        std::max(std::abs(std::int64_t{a.x} - m.x), std::abs(std::int64_t{a.y} - m.y)) + 1;
    const auto clamp_to = [](std::int64_t v, std::uint32_t size) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(std::int64_t{size} - 1, 0)));
    };
    area = CellRect::from_corners(
        clamp_to(m.x - reach, scene.width()), clamp_to(m.y - reach, scene.height()),
        clamp_to(m.x + reach, scene.width()), clamp_to(m.y + reach, scene.height()));
}

void show_impact(Scene& scene, const Shot& shot, std::uint32_t n) {
    const char letter = static_cast<char>('A' + std::min<std::uint8_t>(shot.letter, 25));
    // Tries the shot's own variant, then the other one: letter 2 with number 4 and variant 0 asks
    // for BOMBC40, then BOMBC41. If neither loads, no picture is shown.
    for (std::uint32_t v : {std::uint32_t{shot.variant}, shot.variant == 0 ? 1U : 0U}) {
        const std::string name = fmt::format("BOMB{}{}{}", letter, n, v);
        auto frames = load_animation(tick_animations(scene), name);
        if (!frames || frames->empty()) continue;
        add_effect_animation(scene, std::move(*frames), shot.to, std::nullopt, effect_period(name));
        return;
    }
}

bool blinded_kind(const Object& o) {
    return std::holds_alternative<ObjectKind::Building>(o.kind.value) ||
           std::holds_alternative<ObjectKind::Barbarian>(o.kind.value) ||
           std::holds_alternative<ObjectKind::Castle>(o.kind.value) ||
           std::holds_alternative<ObjectKind::CreatureSpawn>(o.kind.value);
}

void lime(Object& o, std::uint32_t now) {
    Combatant& c = *o.combat;
    // Weapon protection cuts the dose from 200 ticks to 40.
    const std::uint32_t t = c.protect_weapons > 0.0F ? 40 : 200;
    if (!o.ship) {
        // The running state is read before the dose is added, because lime_total grows only by
        // doses that fall on an object already limed.
        const bool running = c.lime > 0.0F;
        c.lime += static_cast<float>(t) * tick_seconds;
        if (running) c.lime_total += static_cast<float>(t) * tick_seconds;
        return;
    }
    if (!c.lime_span || wrapping_sub(now, c.lime_span->first) >= c.lime_span->second)
        c.lime_span = TickSpan{now, 0};
    c.lime_span->second = wrapping_add(c.lime_span->second, t);
    c.lime = static_cast<float>(c.lime_span->second) * tick_seconds;
}

// Turns damage into whole fifteenths: 2.5 gives 37.5, which rounds to 38. Negative damage counts
// as 0, and a value too large for the type is held at its limit.
std::uint32_t damage_fifteenths(float damage) {
    return saturating_cast<std::uint32_t>(std::round(std::max(damage, 0.0F) * 15.0F));
}

// The common path of a hit on an object with a combat part.
void damage_hit(Scene& scene, std::size_t index, const Shot& shot, const GameData& data,
                SpriteTables& sprites) {
    const ObjectId id = scene.objects[index].id;
    // Setting the object alight comes first and may change the list, so the index is not used
    // after it and the object is found again by id.
    ignite_object(scene, index, shot.letter, shot.flaming, shot.damage);
    auto found = find_object(scene.objects, id);
    if (!found) return;
    const Object& o = scene.objects[*found];
    if (!o.combat) return;
    const auto type = building_type(o);
    // Forts take the whole blow, wounds included, through hit_by_shot, and nothing below applies
    // to them.
    if (type && is_fort_type(*type)) {
        hit_by_shot(scene, id, shot.damage, shot.wounds, shot.letter, shot.flaming, shot.by,
                    shot.shooter, data, sprites);
        return;
    }
    float damage = shot.damage;
    // Magic protection lessens two kinds of shot. For damage 10, which is 150 fifteenths, item 255
    // leaves 30 and so 2 damage, while a flaming shot leaves 100 and so about 6.67. Other shots
    // keep their full damage.
    if (blinded_kind(o) && o.combat->protect_magic > 0.0F) {
        const std::uint32_t w = damage_fifteenths(damage);
        std::uint32_t cut = w;
        if (shot.item == 255)
            cut = static_cast<std::uint32_t>(std::uint64_t{w} * 20 / 100);
        else if (shot.flaming)
            cut = static_cast<std::uint32_t>(std::uint64_t{w} * 100 / 150);
        // A blow that rounds to 0 fifteenths is left as it is, which also avoids dividing by 0.
        if (w != 0) damage = damage * static_cast<float>(cut) / static_cast<float>(w);
    }
    hit_object(scene, id, damage, shot.by, true, data, sprites);
    kill_marines(scene, id, shot.wounds);
    // The blow may have removed the object, so it is looked up once more. Only a ship goes on to
    // the wear of its arms.
    Object* ship = object_by_id(scene.objects, id);
    if (ship == nullptr || !ship->ship) return;
    std::optional<ArmsConditions> lists = sync_arms_conditions(*ship);
    if (!lists) return;
    const bool died =
        spread_blow(*lists, 3, 9, saturating_cast<std::uint32_t>(std::max(shot.wear, 0.0F)),
                    ship_class_of(*ship->ship) < 2, scene.tick.rng);
    // The worn conditions are stored before the destroyed arms are removed, so that the removal
    // finds the new values on the ship.
    ship->ship->conditions = *lists;
    if (died) remove_destroyed_arms(*ship);
}

// Magic protection rules out a building fire, and so does having no pictures. Castles and lairs
// qualify by being in their own tables, while other buildings must also be idle.
bool fire_prone(const Scene& scene, const Object& o) {
    if (!o.combat || o.combat->protect_magic > 0.0F || o.frames.empty()) return false;
    if (std::holds_alternative<ObjectKind::Castle>(o.kind.value))
        return scene.combat.castles.contains(o.id);
    if (scene.combat.lairs.contains(o.id)) return true;
    const bool building = std::holds_alternative<ObjectKind::Building>(o.kind.value) ||
                          std::holds_alternative<ObjectKind::Barbarian>(o.kind.value) ||
                          std::holds_alternative<ObjectKind::CreatureSpawn>(o.kind.value);
    return building && object_idle(scene, o.id);
}

// What the hit does, by what was hit.
void apply_hit(Scene& scene, std::size_t index, const Shot& shot, const GameData& data,
               SpriteTables& sprites) {
    // The order of the cases matters: the first that fits mostly returns, so a later rule sees
    // only what the earlier ones let through.
    Object& o = scene.objects[index];
    const ObjectId id = o.id;
    // A hook does no damage: it is either caught at the target or lands as a hit.
    if (shot.item == 254 && shot.rope) {
        if (!catch_boarding_hook(scene, *shot.rope, index))
            land_hook(scene, *shot.rope, shot.target, true);
        return;
    }
    if (std::holds_alternative<ObjectKind::Castle>(o.kind.value)) {
        if (shot.item == 255 && o.record.class_id == 67) return;
        // A castle loses nothing here; it only remembers who shot at it and when, and only if the
        // shot has a side.
        if (shot.by)
            if (auto it = scene.combat.castles.find(id); it != scene.combat.castles.end()) {
                it->second.attacker = shot.shooter.value_or(no_object);
                it->second.attacked = scene.tick.ticks;
            }
        return;
    }
    if (o.ship && o.ship->build) {
        // A ship still being built stores its hits, each with the letter and the damage in
        // fifteenths, instead of taking them now. Once the array is full, further hits are
        // dropped.
        Build& build = *o.ship->build;
        if (build.hit_count < build.hits.size())
            build.hits[build.hit_count++] = {shot.letter, damage_fifteenths(shot.damage)};
        return;
    }
    // Packs the side into one byte: nation 3 and player 2 give 14.
    if (o.ship && shot.by) o.ship->blow = (shot.by->nation * 4U + shot.by->player) & 0xFFU;
    if (scene.combat.gorgons.contains(id)) {
        hit_gorgon(scene, id, shot.damage, shot.by);
        return;
    }
    if (scene.combat.sirens.contains(id)) {
        hit_siren(scene, id, shot.damage, shot.by);
        return;
    }
    bool nest = false;
    // Only a blow that leaves the nest standing sends its creature after the shooter. Both values
    // are compared in fifteenths, so a difference lost in rounding does not count.
    if (std::holds_alternative<ObjectKind::HarpyNest>(o.kind.value) && o.combat &&
        damage_fifteenths(shot.damage) < damage_fifteenths(o.combat->hull)) {
        nest = true;
        for (Nest& n : scene.combat.nests) {
            if (n.id != id) continue;
            n.hit_at = scene.tick.ticks;
            if (shot.shooter)
                for (Flyer& f : scene.combat.flyers)
                    if (f.id == n.creature) f.forced = *shot.shooter;
            break;
        }
    }
    // A nest that stands skips these special cases and goes straight to the common damage below.
    if (!nest) {
        const auto monster = monster_type(o);
        if (monster == 504U || monster == 505U) {
            // These two types take damage only through their flyer record; without one the shot
            // does nothing more.
            for (std::size_t f = 0; f < scene.combat.flyers.size(); ++f)
                if (scene.combat.flyers[f].id == id) {
                    flyer_damaged(scene, f, shot.damage);
                    break;
                }
            return;
        }
        if (scene.combat.leviathans.contains(id)) {
            hit_leviathan(scene, id, shot.letter, shot.damage);
            return;
        }
        // A letter 10 shot limes such an object instead of damaging it, so neither its damage nor
        // its wounds are applied.
        if (shot.letter == 10 && shot.item != 254 && blinded_kind(o) && o.combat) {
            lime(o, scene.tick.ticks);
            return;
        }
    }
    if (o.combat) damage_hit(scene, index, shot, data, sprites);
}

} // namespace

// Numbers the outcome, which chooses both the picture and the sound: a miss is 2 on sea and 4
// elsewhere, a ship 1, monsters and whale zones 5 or 6, and any other target 3. It reads the
// target, so it has to be called before the blow can remove it.
std::uint32_t impact_number(const Scene& scene, const Shot& shot, bool hit) {
    if (!hit) {
        const Cell cell = impact_cell(shot);
        return sea_cell(scene, cell.x, cell.y) ? 2 : 4;
    }
    const Object* o = object_by_id(scene.objects, shot.target);
    if (o == nullptr) return 3;
    if (o->ship) return 1;
    if (std::holds_alternative<ObjectKind::WhaleZone>(o->kind.value)) return 5;
    if (const auto monster = monster_type(*o)) {
        const std::uint32_t t = *monster;
        return (t <= 502 || t == 504 || t == 505) ? 6 : 5;
    }
    return 3;
}

std::optional<std::string_view> impact_sound(Scene& scene, std::uint8_t kind, std::uint32_t n,
                                             bool open_sea) {
    // These kinds have no row in the table: they splash on sea and are silent elsewhere, without a
    // draw.
    if (kind >= 16) {
        if (!open_sea) return std::nullopt;
        return std::string_view{"splash1"};
    }
    // Both indices are clamped, so kinds 14 and 15 share row 13, and numbers 5 and 6 use the last
    // column. A number of 0 is read as 1.
    const Names names = impact_sounds[std::min<std::uint8_t>(kind, 13)]
                                     [std::min<std::uint32_t>(std::max(n, 1U) - 1, 3)];
    if (names.empty()) return std::nullopt;
    // The draw comes from gull_rng and not from the tick's rng, which the wear of arms uses, so
    // the choice of sound does not shift that one. It is made even for a single name, and leaving
    // it out would change the later draws.
    const std::uint32_t r = draw(scene.tick.gull_rng);
    return names[r % names.size()];
}

void land_shot(Scene& scene, Shot shot, const GameData& data, SpriteTables& sprites) {
    // This must come before the lookup, since it sets the target and whether the shot strikes.
    if (shot.volcanic) volcanic_target(scene, shot);
    std::optional<std::size_t> index = find_object(scene.objects, shot.target);
    bool hit = index.has_value() && shot.strikes;
    if (hit) {
        const Object& o = scene.objects[*index];
        if (sea_creature_below(scene, o.id)) hit = false;
        // A whale zone is hit only where its mask says so at the landing pixel, not over its whole
        // extent.
        if (hit && std::holds_alternative<ObjectKind::WhaleZone>(o.kind.value))
            hit = whale_mask_hit(scene, o.id, saturating_floor<std::int32_t>(shot.to.x),
                                 saturating_floor<std::int32_t>(shot.to.y));
        if (hit && scene.combat.sea_monster_states.contains(o.id)) provoke(scene, o, shot);
    }
    const std::uint32_t n = impact_number(scene, shot, hit);
    show_impact(scene, shot, n);
    const Cell cell = impact_cell(shot);
    if (auto sound = impact_sound(scene, shot.letter, n, sea_cell(scene, cell.x, cell.y)))
        scene.tick.sound_events.push_back({std::string(*sound), shot.to.x, shot.to.y});
    if (!hit) {
        if (shot.item == 254 && shot.rope) land_hook(scene, *shot.rope, shot.target, false);
        return;
    }

    // The id is kept because the blow can remove the object or shift its index.
    const ObjectId id = scene.objects[*index].id;
    apply_hit(scene, *index, shot, data, sprites);

    index = find_object(scene.objects, id);
    // A fire on a building needs a target that outlived the blow and a flaming shot of letter 3 or
    // above.
    if (!index || !shot.flaming || shot.letter < 3) return;
    if (!fire_prone(scene, scene.objects[*index])) return;
    const Pixel point{saturating_floor<std::int32_t>(shot.to.x),
                      saturating_floor<std::int32_t>(shot.to.y)};
    set_building_alight(scene, *index, shot.letter, point);
}

void step_shot_impacts(Scene& scene, const TickCall&, const GameData& data, SpriteTables& sprites) {
    // The indices are taken out of the scene first, and the clear then leaves a list known to be
    // empty, which a moved-from vector alone does not promise.
    std::vector<std::size_t> arrived = std::move(scene.combat.arrived_shots);
    scene.combat.arrived_shots.clear();
    // Goes from the highest index down, because each removal fills the gap with the last shot.
    // With five shots and 1 and 4 arrived, going upward would move shot 4 into place 1 and then
    // find no place 4, so it would not land.
    for (auto it = arrived.rbegin(); it != arrived.rend(); ++it) {
        std::vector<Shot>& shots = scene.combat.shots;
        if (*it >= shots.size()) continue;
        Shot shot = std::move(shots[*it]);
        // The last shot is not moved onto itself.
        if (*it + 1 != shots.size()) shots[*it] = std::move(shots.back());
        // The shot leaves the list before it lands, so the landing may change the list without
        // touching the shot in hand.
        shots.pop_back();
        land_shot(scene, std::move(shot), data, sprites);
    }
}

} // namespace saltmarch

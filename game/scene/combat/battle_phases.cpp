/*
 * Carries the timed side of a battle forward by one step: castles that cast, generators of forts,
 * spells that run out, flames on ships and forts that heal. Time is counted in scene ticks, except
 * for healing, which takes seconds and turns them into ticks. A timed effect is a value with an
 * optional span; the span starts at the first step that finds the value above zero, and both are
 * cleared together when it ends. A castle is stepped on a copy of its record that is stored
 * afterwards, and objects are found again by id or place around calls that may change the scene.
 */
#include "game/scene/combat/battle_phases.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/castles.hpp"
#include "game/scene/combat/fire_masks.hpp"
#include "game/scene/combat/fireball.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/spells.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cassert>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// The per-frame time of a castle's picture by state mod 5.
constexpr std::uint32_t castle_periods[5] = {300, 20, 100, 75, 64};
// Castle spells are cast in the name of this side, and castle_aim passes over whatever it owns.
constexpr Side castle_caster{99, 0};
// The frame of the casting picture on which the spell leaves.
constexpr std::int32_t castle_cast_frame = 7;

// An id that is gone yields 0, so the callers need no case of their own for it.
std::uint32_t castle_draw(Scene& scene, ObjectId id) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    return index ? next_object_random(scene, *index) : 0;
}

// The wait is 80 to 100 percent of the castle's interval: with 1250 and a draw that leaves 7, it
// is 1250 * 87 / 100 = 1087 ticks. A castle that remembers an attacker waits half as long, here
// 543.
std::uint32_t castle_next(Scene& scene, ObjectId id, const Castle& castle) {
    std::optional<std::size_t> index = find_object(scene.objects, id);
    std::uint32_t interval = index ? castle_interval(scene.objects[*index]) : 1250;
    std::uint32_t now = scene.tick.ticks;
    std::uint32_t next = now + interval * (80 + castle_draw(scene, id) % 21) / 100;
    if (castle.attacker != no_object) next = now + (next - now) / 2;
    return next;
}

// Called when the level or state changes, as the new picture may have fewer frames: a frame number
// outside it goes back to 0. Clearing `stepped` makes the next castle_step advance the frame
// whatever the clock says.
void reload_castle(Scene& scene, std::size_t index, Castle& castle) {
    castle_sprite(scene.objects, index, castle, tick_animations(scene));
    if (castle.frame < 0 ||
        static_cast<std::size_t>(castle.frame) >= scene.objects[index].frames.size())
        castle.frame = 0;
    castle.last = 0;
    castle.stepped = false;
}

// rounded_sqrt may round up, so the root is walked back until its square fits: for 8 a root of 3
// has the square 9 and drops to 2.
std::uint64_t floor_sqrt(std::uint64_t n) {
    std::uint64_t r = rounded_sqrt(n);
    while (r * r > n)
        --r;
    return r;
}

// The castle's aim: the most crowded enemy cell within its reach, drawn by
// weight; none when nothing is there.
std::optional<Cell> castle_aim(Scene& scene, ObjectId id, const Object& castle,
                               const Castle& record) {
    Cell origin = castle.cell;
    // Words 23 and 24 give the reach to each side in x and y. The cap keeps the conversion to a
    // signed number positive.
    auto rx = static_cast<std::int32_t>(std::min<std::uint32_t>(castle.word(23), 0xFFFF));
    auto ry = static_cast<std::int32_t>(std::min<std::uint32_t>(castle.word(24), 0xFFFF));
    std::int32_t x = origin.x;
    std::int32_t y = origin.y;
    // The rectangle reaches beyond the castle's own, because a cell at the edge also counts
    // targets one cell outside it.
    std::vector<RectTarget> targets =
        targets_in_rect(scene, x - rx - 1, y - ry - 1, x + rx + 2, y + ry + 2);
    // Nearer targets weigh more: a ship 3 cells across and 4 down is at distance 5 and weighs 10 -
    // 5 = 5. Beyond distance 10 the weight turns negative and pulls a cell's sum down. A
    // settlement building weighs 1 at any distance, and a ship whose `ahead` is cell 0,0 weighs
    // nothing.
    auto weight = [&](const RectTarget& t) -> std::int64_t {
        const Object& o = scene.objects[t.index];
        std::int64_t dx = std::int64_t{t.x} - x;
        std::int64_t dy = std::int64_t{t.y} - y;
        auto d =
            static_cast<std::int64_t>(floor_sqrt(static_cast<std::uint64_t>(dx * dx + dy * dy)));
        std::uint32_t c = o.kind.class_id;
        if (c >= 200 && c <= 211) {
            if (o.ship && o.ship->ahead == Cell{0, 0}) return 0;
            return 10 - d;
        }
        if (is_fortress(c)) return 10 - d;
        if (is_settlement_building(c)) return 1;
        return 0;
    };
    std::vector<std::pair<Cell, std::int64_t>> cells;
    std::int64_t total = 0;
    for (std::int32_t cy = y - ry; cy <= y + ry; ++cy) {
        for (std::int32_t cx = x - rx; cx <= x + rx; ++cx) {
            if (!in_map(scene, cx, cy)) continue;
            std::int64_t sum = 0;
            for (const RectTarget& t : targets) {
                if (t.index >= scene.objects.size()) continue;
                if (std::abs(t.x - cx) > 1 || std::abs(t.y - cy) > 1) continue;
                const Object& o = scene.objects[t.index];
                if (!o.owner || o.owner->nation == 4 || *o.owner == castle_caster) continue;
                sum += weight(t);
                // The whole sum so far is multiplied, not just the attacker's share, so the order
                // of the targets counts: 3 and then an attacker of 5 gives 32, the other way round
                // 23.
                if (record.attacker != no_object && o.id == record.attacker) sum *= 4;
            }
            // Cells with a sum of zero or less are left out, so each stored weight is positive and
            // the running total below only rises.
            if (sum > 0) {
                cells.emplace_back(Cell{cx, cy}, sum);
                total += sum;
            }
        }
    }
    // With no cell worth aiming at the castle holds its spell. This also keeps the remainder below
    // from dividing by zero.
    if (total <= 0) return std::nullopt;
    std::int64_t r = castle_draw(scene, id) % total;
    std::int64_t running = 0;
    // The first cell whose running total reaches the draw is taken. With weights 2 and 6, r lies
    // between 0 and 7: draws up to 2 give the first cell, the others the second.
    for (const auto& [cell, w] : cells) {
        running += w;
        if (running >= r) return cell;
    }
    return cells.back().first;
}

// The id must be in the object list, as the lookup is used untested; step_castle_records has
// checked it. Frames are advanced first, then the spell is handled, and the return to waiting
// comes last.
void castle_step(Scene& scene, ObjectId id, Castle& castle, const GameData& data,
                 SpriteTables& sprites) {
    std::size_t index = *find_object(scene.objects, id);
    std::uint32_t now = scene.tick.ticks;
    std::uint8_t level = castle_level(scene.objects[index]);
    if (level != castle.level) {
        castle.level = level;
        reload_castle(scene, index, castle);
    }
    castle_sprite(scene.objects, index, castle, tick_animations(scene));

    bool firing_over = false;
    // Counting at least one frame keeps the division below defined for a castle without a picture.
    auto n =
        static_cast<std::uint32_t>(std::max<std::size_t>(scene.objects[index].frames.size(), 1));
    // The table's time is shared out over the whole picture: 300 ticks over 10 frames make 30
    // each. With more frames than ticks the result is 0, and the picture moves on at every step.
    std::uint32_t per_frame = castle_periods[static_cast<std::size_t>(castle.state) % 5] / n;
    if (now >= castle.last + per_frame || !castle.stepped) {
        castle.stepped = true;
        castle.last = now;
        castle.drawn = castle.frame;
        castle.frame += 1;
        // A waiting castle starts its picture again. A casting one only notes that it is through,
        // and the block at the end changes its state.
        if (castle.frame < 0 || static_cast<std::uint32_t>(castle.frame) >= n) {
            if (castle.state == CastleState::Waiting) castle.frame = 0;
            if (castle.state == CastleState::Casting) firing_over = true;
        }
    }
    // The attacker is forgotten 3000 ticks after the last recorded attack, which ends both its
    // extra weight in castle_aim and the halved wait in castle_next.
    if (castle.attacker != no_object && castle.attacked + 3000 <= now) castle.attacker = no_object;
    // The next time lies 225 to 375 ticks ahead: a remainder of 0 gives 22500 / 100, one of 40
    // gives 37500 / 100.
    if (castle.sound <= now)
        castle.sound = now + (22500 + 375 * (castle_draw(scene, id) % 41)) / 100;
    // A due castle first turns to casting and looses its spell only when the picture reaches the
    // cast frame. `next` stays due in between, which is what lets this block be entered again for
    // the second part.
    if (!firing_over && castle.next <= now) {
        if (castle.state == CastleState::Waiting) {
            castle.state = CastleState::Casting;
            reload_castle(scene, index, castle);
        } else if (castle.state == CastleState::Casting && castle.frame == castle_cast_frame) {
            index = *find_object(scene.objects, id);
            const Object& object = scene.objects[index];
            if (std::holds_alternative<ObjectKind::Castle>(object.kind.value)) {
                bool sea = object.kind.class_id == 66;
                // Without an aim `next` is left as it is, so the search is made again at each step
                // for as long as the cast frame lasts.
                if (std::optional<Cell> aim = castle_aim(scene, id, object, castle)) {
                    if (sea)
                        summon_hazard(scene, 3, *aim, castle_caster, std::nullopt, data, sprites);
                    else
                        cast_fireball(scene, *aim, castle_caster, data, sprites);
                    // Setting the next time right after the cast keeps the same frame, which can
                    // last several ticks, from casting again. castle_next goes by id, as the spell
                    // may have changed the object list.
                    castle.next = castle_next(scene, id, castle);
                }
            }
        }
    }
    if (firing_over) {
        // Still due here means that no spell left during this picture. The wait is renewed all the
        // same, or the castle would begin casting again at once.
        if (castle.next <= now) castle.next = castle_next(scene, id, castle);
        castle.state = CastleState::Waiting;
        castle.frame = 0;
        if (std::optional<std::size_t> at = find_object(scene.objects, id))
            reload_castle(scene, *at, castle);
    }
}

// Starts the span of an effect that has time but no span yet.
void start_span(float value, std::optional<TickSpan>& span, std::uint32_t now) {
    // A running span is kept, so a value raised meanwhile does not lengthen it here.
    if (value > 0.0F && !span) span = effect_span(value, now);
}

// The end is summed in 64 bits so that it cannot wrap. A span from tick 100 with length 50 is over
// at 150, or at 151 when `strict` is set.
bool building_span_over(const std::optional<TickSpan>& span, std::uint32_t now, bool strict) {
    if (!span) return false;
    std::uint64_t end = std::uint64_t{span->first} + span->second;
    return strict ? end < now : end <= now;
}

} // namespace

// The caller must pass an object of a fort class. Seeding comes before the lime test, so a limed
// fort still gets its generator and only its fire draws stand still.
void renew_fort_draw(Scene& scene, Object& object) {
    assert(is_fort_type(object.kind.class_id));
    if (object.ship || !object.combat || object.fixed_frame) return;
    auto& states = scene.combat.building_lcgs;
    const ObjectId id = object.id;
    // A fort is seeded once, and asked about every step after.
    SeededBuildings& seeded = scene.memos.seeded_forts;
    if (!seeded.known(states, id)) {
        // One search finds the generator or the place a new one goes.
        auto it = states.lower_bound(id);
        if (it == states.end() || it->first != id) {
            RngState s = object_seed(id, scene.tick.rnd_init, scene.tick.rng);
            // The sleep takes its draw before the fire control does, and the generator is stored
            // after both. Another order would change the numbers that follow from the same seed.
            if (object.asleep) object.asleep = static_cast<float>(draw_below(s, 15)) * tick_seconds;
            // The fire control's own generator starts from one draw of the
            // building's.
            object.combat->fire.seed = RngState{draw(s)};
            states.emplace_hint(it, id, s);
        }
        seeded.note(states, id);
    }
    if (object.combat->lime <= 0.0F) renew_fire_draws(object.combat->fire);
}

void step_castle_records(Scene& scene, const GameData& data, SpriteTables& sprites) {
    refresh_castles(scene);
    for (ObjectId id : castle_ids(scene)) {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) {
            scene.combat.castles.erase(id);
            continue;
        }
        // Written as a negation so that a hull that is not a number counts as lost too. Such a
        // castle keeps its record but is not stepped.
        if (!object->combat || !(object->combat->hull > 0.0F)) continue;
        // A copy, since the step can cast spells that act on the scene. Storing it by id
        // afterwards also puts the record back if it was dropped meanwhile.
        Castle castle = scene.combat.castles.at(id);
        castle_step(scene, id, castle, data, sprites);
        scene.combat.castles[id] = castle;
    }
}

void end_stone(Scene& scene) {
    std::uint32_t now = scene.tick.ticks;
    for (Object& object : scene.objects)
        if (object.combat) end_stone_of(*object.combat, now);
}

// For each building the missing spans are started, then phantom and lime are ended, and then each
// shield is stepped before its span is tested, so a shield still gets its step on the tick it runs
// out.
std::vector<LimeWornOff> step_building_spells(Scene& scene, bool end_stone_first) {
    std::uint32_t now = scene.tick.ticks;
    std::vector<LimeWornOff> worn_off;
    // The ships, whose places the list keeps, are left unread. Every other
    // object's combat flag is read, and the spans of each one in combat: the
    // flags are asked for some objects ahead, the spans, once the flag says
    // they are there, a few ahead.
    const std::span<const std::size_t> others = scene.objects.other_places();
    // A shield's step may add or drop entries: the list is asked afresh.
    const auto& shields = scene.combat.shields;
    constexpr std::size_t soon = 3;
    const std::size_t n = others.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + fetch_distance < n) fetch_flag(scene.objects[others[k + fetch_distance]].combat);
        if (k + soon < n && scene.objects[others[k + soon]].combat)
            fetch_line(&scene.objects[others[k + soon]].combat->stone_since);
        const std::size_t i = others[k];
        if (!scene.objects[i].combat) continue;
        Combatant& c = *scene.objects[i].combat;
        // This must come before the skip below: holds_no_spell does not look at stone, so a
        // building with nothing but stone would otherwise keep it.
        if (end_stone_first) end_stone_of(c, now);
        // Without a spell or a shield in the list there is nothing to start
        // or end, nor a shield to step.
        if (shields.empty() && holds_no_spell(c)) continue;
        start_span(c.phantom, c.phantom_span, now);
        start_span(c.lime, c.lime_span, now);
        start_span(c.protect_weapons, c.weapon_span, now);
        start_span(c.protect_magic, c.magic_span, now);
        // Phantom uses the strict test and so lasts one tick longer than lime or a shield of equal
        // length.
        if (building_span_over(c.phantom_span, now, true)) {
            c.phantom = 0.0F;
            c.phantom_span.reset();
        }
        if (building_span_over(c.lime_span, now, false)) {
            // The length is read for the report before the span is reset.
            worn_off.push_back({scene.objects[i].id, seconds_of_ticks(c.lime_span->second)});
            c.lime = c.lime_total = 0.0F;
            c.lime_span.reset();
        }
        // A shield is stepped only with its span or an entry of its own,
        // and most steps no building has either: the calls are spared.
        if (!shields.empty() || c.weapon_span) building_shield(scene, i, true);
        // building_shield is handed the whole scene, so the combat part is fetched again instead
        // of reusing the earlier reference.
        Combatant& w = *scene.objects[i].combat;
        if (building_span_over(w.weapon_span, now, false)) {
            w.protect_weapons = 0.0F;
            w.weapon_span.reset();
        }
        if (!shields.empty() || w.magic_span) building_shield(scene, i, false);
        Combatant& m = *scene.objects[i].combat;
        if (building_span_over(m.magic_span, now, false)) {
            m.protect_magic = 0.0F;
            m.magic_span.reset();
        }
    }
    return worn_off;
}

// Deals with phantom and the two protections. A ship's lime and stone are left as they are.
void ship_spell_spans(Object& object, std::uint32_t now) {
    if (!object.combat || !object.ship) return;
    Combatant& c = *object.combat;
    if (holds_no_spell(c)) return;
    start_span(c.phantom, c.phantom_span, now);
    start_span(c.protect_weapons, c.weapon_span, now);
    start_span(c.protect_magic, c.magic_span, now);
    auto over = [now](const std::optional<TickSpan>& span) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFE to 3 is
        // 5 ticks.
        return span && now - span->first >= span->second;
    };
    if (over(c.phantom_span)) {
        c.phantom = 0.0F;
        c.phantom_span.reset();
    }
    if (over(c.weapon_span)) {
        c.protect_weapons = 0.0F;
        c.weapon_span.reset();
    }
    // Must follow the weapon test: the length set to 0 below is then met only at the next call,
    // while in the other order both protections would end in the same one.
    if (over(c.magic_span)) {
        c.protect_magic = 0.0F;
        c.magic_span.reset();
        // Protection against weapons lapses with it, one tick later.
        if (c.weapon_span) c.weapon_span->second = 0;
    }
}

void step_ship_fires(Scene& scene) {
    const std::uint32_t now = scene.tick.ticks;
    auto& fires = scene.combat.fires;
    if (fires.empty()) return;
    // A fire burns on while some ship has its id. The list's id index answers
    // the first object with the id; only when that one is no ship can a later
    // object with a repeated id be the ship, and only then is the list walked.
    const ObjectList& objects = scene.objects;
    auto on_a_ship = [&](ObjectId id) {
        const std::optional<std::size_t> at = objects.find(id);
        if (!at) return false;
        if (objects[*at].ship) return true;
        return std::ranges::any_of(objects, [id](const Object& o) { return o.id == id && o.ship; });
    };
    fires.erase(std::remove_if(fires.begin(), fires.end(),
                               [&](const ShipFire& f) { return !on_a_ship(f.ship); }),
                fires.end());
    for (ShipFire& fire : fires) {
        // A flame moves on by one frame at a time, however long the gap since its last change.
        if (now - fire.time >= 2) {
            fire.frame += 1;
            fire.time = now;
        }
    }
}

void heal_forts(Scene& scene, float dt) {
    // Only a held healing treasure heals a fort: without one no fort has a
    // rate, and the walk over the list would find nothing to do.
    const auto& held = scene.script.held;
    if (std::none_of(held.begin(), held.end(), [](const auto& entry) {
            return entry.second.kind == 15 || entry.second.kind == 16;
        }))
        return;
    for (Object& object : scene.objects) {
        if (object.ship || !object.combat) continue;
        // Building kinds are judged by their building type, other kinds by their class alone.
        bool fort = std::holds_alternative<ObjectKind::Building>(object.kind.value)
                        ? building_type(object).has_value() && is_fortress(*building_type(object))
                        : is_stronghold(object.kind.class_id);
        if (!fort) continue;
        // With several healing treasures on one fort the last in the list sets the rate, but a
        // single one of kind 15 is enough to limit the healing to the arms.
        std::optional<std::uint32_t> rate;
        bool arms_only = false;
        for (const auto& [holder, treasure] : scene.script.held) {
            if (holder != object.id) continue;
            if (treasure.kind == 15 || treasure.kind == 16) rate = treasure.param;
            if (treasure.kind == 15) arms_only = true;
        }
        if (!rate) continue;
        Combatant& c = *object.combat;
        // Healing gathers in thousandths of a point and the rest is carried over: a rate of 250
        // with one tick per call gives a point at every fourth call.
        c.healing += static_cast<float>(*rate) * (dt / tick_seconds);
        auto k = saturating_floor<std::uint32_t>(c.healing / 1000.0F);
        c.healing -= 1000.0F * static_cast<float>(k);
        if (k == 0) continue;
        // Each condition rises by k up to 100, so 97 and 5 make 100. The sum is taken in 64 bits
        // because k can be as large as its type allows.
        ArmsConditions lists = fort_arms_conditions(object);
        for (auto& list : lists)
            for (std::uint8_t& condition : list)
                condition = static_cast<std::uint8_t>(
                    std::min<std::uint64_t>(std::uint64_t{condition} + k, 100));
        set_fort_arms(object, lists);
        if (!arms_only) {
            // The hull heals in whole percent, rounded down first: 455 of 1000 counts as 45, and
            // one point makes it 46 percent, or 460. The lower bound of 1 avoids a division by
            // zero.
            std::uint32_t percent =
                saturating_floor<std::uint32_t>(c.hull / std::max(c.max_hull, 1.0F) * 100.0F);
            percent = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{percent} + k, 100));
            c.hull = c.max_hull * static_cast<float>(percent) / 100.0F;
        }
    }
}

} // namespace saltmarch

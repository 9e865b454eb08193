/*
 * Runs a gorgon through its cycle: it hides, shifts by at most a cell, rises, strikes what is
 * around it with its gaze, settles and hides again. gorgon_step tests the current state and leaves
 * each change to gorgon_set_state; the Gorgon record in scene.combat.gorgons and the Object share
 * one id and are updated together. Hiding ends after a number of ticks, the other states after a
 * number of animation loops. An hp of 0 is acted on only after settling, and object and record are
 * erased after one more rest. Held treasures lie in scene.script.held under the creature's id.
 */
#include "game/scene/creatures/gorgon.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/heroes.hpp"
#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <variant>

namespace saltmarch {

namespace {

// The frame of the gazing loop on which the gaze strikes.
constexpr std::int32_t gaze_frame = 13;

Gorgon* gorgon_record(Scene& scene, ObjectId id) {
    auto it = scene.combat.gorgons.find(id);
    return it == scene.combat.gorgons.end() ? nullptr : &it->second;
}

void sound_at(Scene& scene, const char* name, float x, float y) {
    scene.tick.sound_events.push_back({name, x, y});
}

// Sign-wise heading from one cell to another; 0 for the same cell.
std::uint8_t heading_between(Cell from, Cell to) {
    std::int32_t dx = to.x - from.x;
    std::int32_t dy = to.y - from.y;
    if (dx > 0) return dy == 0 ? 0 : dy < 0 ? 1 : 7;
    if (dx < 0) return dy == 0 ? 4 : dy < 0 ? 3 : 5;
    if (dy < 0) return 2;
    if (dy > 0) return 6;
    return 0;
}

Cell object_cell(const Object& o) {
    if (is_building_like(o) && !o.ship) return o.cell;
    return position_cell(o);
}

// Passing the last frame returns to 0 and counts a loop, which the states wait for: with end at
// 11, frame 11 becomes 12, then 0, and loops grows by one. A cut gorgon has no wait, so each call
// moves a frame unless ignore_cut is set. The 64-bit sum keeps last plus wait from wrapping.
void frame_step(Gorgon& g, std::uint32_t now, bool ignore_cut) {
    std::uint32_t wait = g.cut && !ignore_cut ? 0 : g.clock.delay;
    if (std::uint64_t{now} < std::uint64_t{g.clock.last} + wait) return;
    g.clock.last = now;
    g.clock.drawn = g.clock.frame;
    g.clock.frame += 1;
    if (g.clock.frame > g.clock.end) {
        g.clock.frame = 0;
        g.loops += 1;
    }
}

// Starts the animation of the state already in the record, so the caller sets state and picture
// first. The pictures are loaded before end is taken from their count. With last at 0 the closing
// step passes as soon as ticks has reached delay, leaving frame 0 drawn and frame 1 next. Without
// frames end is -1 and each step counts a loop, so the state still finishes.
void restart(Scene& scene, ObjectId id, std::uint32_t delay) {
    Gorgon* g = gorgon_record(scene, id);
    if (g == nullptr) return;
    g->clock.last = 0;
    g->clock.delay = delay;
    g->clock.frame = 0;
    g->clock.drawn = 0;
    gorgon_sprite(scene, id);
    const Object* o = object_by_id(scene.objects, id);
    g->clock.end = static_cast<std::int32_t>(o != nullptr ? o->frames.size() : 0) - 1;
    frame_step(*g, scene.tick.ticks, g->state == GorgonState::Dying);
}

// The move of a gorgon in hiding: true when it had somewhere to go.
bool move(Scene& scene, ObjectId id) {
    Gorgon& g = *gorgon_record(scene, id);
    std::optional<Cell> target_cell;
    if (g.target) {
        const Object* t = object_by_id(scene.objects, *g.target);
        std::uint32_t c = t != nullptr ? t->kind.class_id : 0;
        // The class ranges match those take_gorgon_blow accepts for a target; a change to one
        // needs the same change in the other.
        if (t == nullptr || !((c >= 50 && c <= 74) || (c >= 200 && c <= 211))) {
            g.target.reset();
        } else {
            target_cell = object_cell(*t);
            // A target outside the area is forgotten, but target_cell stays set, so this one move
            // still leans towards it.
            if (!g.area.between_corners(*target_cell)) g.target.reset();
        }
    }
    const std::uint8_t toward = target_cell ? heading_between(g.cell, *target_cell) : 0;
    const bool treasure_allowed = held_count(scene, id) < 2;
    struct Victim {
        Cell cell;
        std::uint32_t weight;
    };
    std::vector<Victim> candidates;
    // The gorgon's own cell is a candidate too. The column by column order decides which cell a
    // given draw picks.
    for (std::int32_t dx = -1; dx <= 1; ++dx)
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            Cell c{g.cell.x + dx, g.cell.y + dy};
            if (!g.area.between_corners(c) ||
                !gorgon_cell_free(scene, id, c.x, c.y, true, treasure_allowed))
                continue;
            std::uint32_t weight = 10;
            if (target_cell) {
                std::int32_t ax = std::abs(c.x - target_cell->x);
                std::int32_t ay = std::abs(c.y - target_cell->y);
                std::int32_t lo = std::min(ax, ay);
                std::int32_t hi = std::max(ax, ay);
                std::int32_t d = lo + 2 * hi;
                // Nearer cells weigh more: 3 across and 1 down give d = 1 + 6 = 7, d / 2 = 3 and a
                // weight of 33. The smallest d above 0 is 2, so the divisor is at least 1. The
                // heading bonus of 1000 exceeds what eight other cells can reach by distance, 8 *
                // 100.
                weight = d == 0 ? 1U : static_cast<std::uint32_t>(100 / (d / 2));
                if (heading_between(g.cell, c) == toward) weight += 1000;
            } else if (auto thing = sea_thing_at(scene, c.x, c.y);
                       thing && std::holds_alternative<ObjectKind::Treasure>(
                                    scene.objects[*thing].kind.value)) {
                weight = 100;
            }
            candidates.push_back({c, weight});
        }
    if (candidates.empty()) return false;
    std::vector<std::uint64_t> weights;
    for (const Victim& c : candidates)
        weights.push_back(c.weight);
    g.cell = candidates[draw_weighted(g.rng, weights)].cell;
    if (Object* o = object_by_id(scene.objects, id)) {
        // Sounds and dropped treasures are placed from the object, the gaze and the free-cell
        // tests from the cell, so both move together.
        o->x = cell_centre(g.cell.x);
        o->y = cell_centre(g.cell.y);
    }
    return true;
}

// The points are shared out by the number of entries found before the first strike. The strikes go
// by id, which stays good even if one of them changes the object list and its indices.
void gaze(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites) {
    Gorgon& g = *gorgon_record(scene, id);
    sound_at(scene, "atmed1c", cell_centre(g.cell.x), cell_centre(g.cell.y));
    std::vector<RectTarget> entries = gaze_targets(scene, g.cell, g.loops);
    if (entries.empty()) return;
    std::uint32_t points = gaze_points(entries.size());
    for (ObjectId struck : gorgon_targets(entries, scene.objects))
        gorgon_strike(scene, struck, points, data, sprites);
}

} // namespace

// The first match in object order wins, so a cell with several things reports one of them. The
// index holds only until the object list changes.
std::optional<std::size_t> sea_thing_at(const Scene& scene, std::int32_t x, std::int32_t y) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        std::optional<Cell> c = lying_cell(o);
        if (!c && std::holds_alternative<ObjectKind::Treasure>(o.kind.value)) c = position_cell(o);
        if (!c) continue;
        if (*c == Cell{x, y}) return i;
    }
    return std::nullopt;
}

// On failure the object is erased and the later ones move down by one, so a caller walking by
// index has to allow for that.
std::optional<GorgonBase> setup_gorgon(Scene& scene, std::size_t index) {
    if (index >= scene.objects.size()) return std::nullopt;
    const Object& o = scene.objects[index];
    const ObjectId id = o.id;
    const Cell cell = o.cell;
    // A record too short for word 10 has no treasures, and at most 2 are read. Each takes five
    // words from word 11 on: the second has its kind in word 16, and its param and amount as
    // floats in words 19 and 20.
    std::uint32_t n = o.record.fields.size() < 11 ? 0 : std::min<std::uint32_t>(o.word(10), 2);
    for (std::uint32_t j = 0; j < n; ++j) {
        auto number = [&](std::size_t k) {
            return saturating_cast<std::uint32_t>(std::bit_cast<float>(o.word(k)));
        };
        Treasure t{};
        t.kind = static_cast<std::uint8_t>(o.word(11 + 5 * j) & 0xFFU);
        t.param = number(14 + 5 * j);
        t.amount = number(15 + 5 * j);
        scene.script.held.emplace_back(id, t);
    }
    // Ships and lying things are not tested here, only the terrain and other sea creatures. The
    // treasures entered above are taken out again, so held keeps no entry for a missing object.
    if (!gorgon_cell_free(scene, id, cell.x, cell.y, false, false)) {
        std::erase_if(scene.script.held, [id](const auto& h) { return h.first == id; });
        scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(index));
        return std::nullopt;
    }
    auto f7 = static_cast<std::int32_t>(o.word(7));
    auto f8 = static_cast<std::int32_t>(o.word(8));
    const std::int32_t last_x = static_cast<std::int32_t>(scene.width()) - 1;
    const std::int32_t last_y = static_cast<std::int32_t>(scene.height()) - 1;
    CellRect area = CellRect::from_corners(0, 0, last_x, last_y);
    // Both reaches must be at least 1, otherwise the area is the whole map. Column 10 with word 7
    // at 3 gives columns 7 to 13, clamped to the map.
    if (f7 >= 1 && f8 >= 1)
        area = CellRect::from_corners(std::max(cell.x - f7, 0), std::max(cell.y - f8, 0),
                                      std::min(last_x, cell.x + f7), std::min(last_y, cell.y + f8));
    Object& placed = scene.objects[index];
    placed.x = cell_centre(cell.x);
    placed.y = cell_centre(cell.y);
    return GorgonBase{area, cell};
}

// Copies a state's picture set into the object once, when the state is new. loaded_for is set even
// if the state has no set; the previous frames then stay.
void gorgon_sprite(Scene& scene, ObjectId id) {
    Gorgon* g = gorgon_record(scene, id);
    Object* o = object_by_id(scene.objects, id);
    if (g == nullptr || o == nullptr || !g->picture || g->loaded_for == g->state) return;
    const auto state = static_cast<std::size_t>(g->state);
    const auto& sets = scene.sprites.gorgon;
    if (state < sets.size() && sets[state]) o->frames = *sets[state];
    g->loaded_for = g->state;
}

// Waiting ends by since and the other states by loops, so both start over before the state's own
// values are set.
void gorgon_set_state(Scene& scene, ObjectId id, GorgonState state, const GameData& data,
                      SpriteTables& sprites) {
    Gorgon* g = gorgon_record(scene, id);
    if (g == nullptr) return;
    const std::uint32_t now = scene.tick.ticks;
    g->loops = 0;
    g->since = now;
    const Object* o = object_by_id(scene.objects, id);
    const Point at = o != nullptr ? Point{o->x, o->y} : Point{0.0F, 0.0F};
    switch (state) {
    case GorgonState::Rising:
        g->state = GorgonState::Rising;
        // gorgon_sprite loads nothing while picture is false, so it is switched on before restart.
        g->picture = true;
        restart(scene, id, 1);
        sound_at(scene, "apmed3", at.x, at.y);
        g->wanted = 1;
        return;
    case GorgonState::Gazing:
        g->state = GorgonState::Gazing;
        // A gorgon killed or cut while rising skips the gaze and settles at once, without a draw;
        // the nested call sets wanted again.
        if (g->hp < 1 || g->cut) {
            g->wanted = 0;
            gorgon_set_state(scene, id, GorgonState::Settling, data, sprites);
            return;
        }
        // One to three loops. Each can carry one gaze, and the later ones reach further.
        g->wanted = 1 + static_cast<std::int32_t>(draw(g->rng) % 3);
        restart(scene, id, 1);
        // A treasure on the cell is picked up on surfacing, which erases its object and shifts the
        // indices behind it.
        hold_treasures(scene, id, g->cell.x, g->cell.y);
        return;
    case GorgonState::Settling:
        g->state = GorgonState::Settling;
        restart(scene, id, 1);
        g->wanted = 1;
        return;
    case GorgonState::Dying:
        g->state = GorgonState::Dying;
        // Dying steps ignore cut, so the death keeps its 3 ticks a frame. It leaves one treasure
        // of kind 17 besides those held.
        restart(scene, id, 3);
        g->wanted = 1;
        g->cut = false;
        sound_at(scene, "deamons", at.x, at.y);
        drop_treasure_near(scene, Treasure{17, 0, 0}, at.x, at.y, data, sprites);
        drop_held_treasures(scene, id, at, data, sprites);
        return;
    default:
        g->state = GorgonState::Waiting;
        // A rest of 200 to 500 ticks, from the gorgon's own generator. With hp at 0 it is the last
        // one before removal.
        g->rest = 200 + draw(g->rng) % 301;
        g->cut = false;
        g->picture = false;
        return;
    }
}

// The states compare loops with wanted before stepping the frame, so a change comes on the call
// after the last loop has ended.
void gorgon_step(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites) {
    if (gorgon_record(scene, id) == nullptr) return;
    auto at = find_object(scene.objects, id);
    if (!at) return;
    gorgon_sprite(scene, id);
    Gorgon& g = *gorgon_record(scene, id);
    const std::uint32_t now = scene.tick.ticks;
    switch (g.state) {
    case GorgonState::Waiting:
        if (std::uint64_t{now} < std::uint64_t{g.since} + g.rest) return;
        if (g.hp >= 1) {
            // move runs before the state change, so the rising sound comes from the new cell. With
            // no free cell the gorgon waits again with a newly drawn rest.
            gorgon_set_state(scene, id,
                             move(scene, id) ? GorgonState::Rising : GorgonState::Waiting, data,
                             sprites);
            return;
        }
        // The destruction is recorded while the index is still valid. After the erasures g refers
        // to nothing, hence the immediate return.
        if (g.killer) record_destruction(scene, *at, g.killer);
        std::erase_if(scene.script.held, [id](const auto& h) { return h.first == id; });
        std::erase_if(scene.objects, [id](const Object& o) { return o.id == id; });
        scene.combat.gorgons.erase(id);
        return;
    case GorgonState::Rising:
        if (g.loops >= g.wanted)
            gorgon_set_state(scene, id, GorgonState::Gazing, data, sprites);
        else
            frame_step(g, now, false);
        return;
    case GorgonState::Gazing:
        if (g.loops >= g.wanted) {
            gorgon_set_state(scene, id, GorgonState::Settling, data, sprites);
            return;
        }
        // The frame can stand at 13 for more than one call; latch lets it gaze once and is
        // released on any other frame.
        if (g.clock.frame == gaze_frame && !g.latch) {
            g.latch = true;
            gaze(scene, id, data, sprites);
        } else if (g.clock.frame != gaze_frame) {
            g.latch = false;
        }
        // The record is looked up again in case the strikes removed it. An hp of 0 or a cut makes
        // the running loop the last: with wanted at 3, loops becomes 2 and the next wrap ends the
        // gaze.
        if (Gorgon* after = gorgon_record(scene, id)) {
            if (after->hp < 1 || after->cut) after->loops = after->wanted - 1;
            frame_step(*after, now, false);
        }
        return;
    case GorgonState::Settling:
        // A gorgon killed above the surface first sinks, then plays its death.
        if (g.loops >= g.wanted)
            gorgon_set_state(scene, id, g.hp < 1 ? GorgonState::Dying : GorgonState::Waiting, data,
                             sprites);
        else
            frame_step(g, now, false);
        return;
    case GorgonState::Dying:
        if (g.loops >= g.wanted)
            gorgon_set_state(scene, id, GorgonState::Waiting, data, sprites);
        else
            frame_step(g, now, true);
        return;
    default:
        return;
    }
}

// The rectangle grows by a cell on every side with each loop: for column 10 it asks for 9 to 12 in
// loop 0 and 8 to 13 in loop 1. Objects without an owner or owned by side {99, 0} are left out.
std::vector<RectTarget> gaze_targets(const Scene& scene, Cell cell, std::int32_t loops) {
    std::vector<RectTarget> entries = targets_in_rect(scene, cell.x - loops - 1, cell.y - loops - 1,
                                                      cell.x + loops + 2, cell.y + loops + 2);
    std::erase_if(entries, [&](const RectTarget& e) {
        if (e.index >= scene.objects.size()) return true;
        const auto& owner = scene.objects[e.index].owner;
        return !owner || *owner == Side{99, 0};
    });
    std::stable_sort(entries.begin(), entries.end(), [](const RectTarget& a, const RectTarget& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    // Cutting after the sort drops the entries of the highest columns first.
    if (entries.size() > 50) entries.resize(50);
    return entries;
}

// An object with several entries is listed, and so struck, once for each of them.
std::vector<ObjectId> gorgon_targets(const std::vector<RectTarget>& entries,
                                     const std::vector<Object>& objects) {
    std::vector<ObjectId> ids;
    for (const RectTarget& e : entries)
        if (e.index < objects.size()) ids.push_back(objects[e.index].id);
    return ids;
}

// The result is in fifteenths of a hull point. Three entries take 88000 / 3 = 29333 each; from
// four on each takes 22000, however many there are.
std::uint32_t gaze_points(std::size_t n) {
    if (n == 0) return 0;
    return n <= 4 ? 88000 / static_cast<std::uint32_t>(n) : 22000;
}

void gorgon_strike(Scene& scene, ObjectId id, std::uint32_t points, const GameData& data,
                   SpriteTables& sprites) {
    Object* o = object_by_id(scene.objects, id);
    if (o == nullptr) return;
    const std::uint32_t now = scene.tick.ticks;
    if (o->ship) {
        if (carries_hero(*o, 8) || (o->combat && o->combat->protect_magic > 0.0F)) return;
        std::uint32_t f = 100;
        for (const Treasure& t : o->ship->treasures) {
            if (t.kind != 14) continue;
            // Only the first treasure of kind 14 counts. An amount of 30 leaves 70 percent, so
            // 22000 points become 1466 * 70 / 100 = 1026 hull points.
            f = t.amount >= 1 && t.amount <= 100 ? 100 - t.amount : 0;
            break;
        }
        if (o->combat) {
            // Repeated strikes lengthen the running span by 150 ticks each; its start is set only
            // when none is running.
            if (o->combat->stone_len == 0) o->combat->stone_since = now;
            o->combat->stone_len += 150;
        }
        std::uint32_t damage = points / 15 * f / 100;
        strike_object(scene, id, static_cast<float>(damage), std::nullopt, data, sprites);
        return;
    }
    if (!o->combat || std::holds_alternative<ObjectKind::HeroHouse>(o->kind.value)) return;
    const bool shielded = o->combat->protect_magic > 0.0F;
    const std::uint32_t m = shielded ? 30 : 150;
    std::uint32_t p = shielded ? points / 5 : points;
    const std::uint32_t type = o->kind.class_id;
    const bool timer = o->asleep.has_value();
    // An object with asleep set, or of class 70, takes neither the lime nor the damage below.
    if (!timer && type != 70) {
        auto& span = o->combat->lime_span;
        // A running span keeps its start and grows by m; lime and lime_total are then set to its
        // full length in seconds.
        if (span) {
            span->second += m;
        } else {
            span = TickSpan{now, m};
        }
        o->combat->lime = static_cast<float>(span->second) * tick_seconds;
        o->combat->lime_total = o->combat->lime;
    }
    const bool fort =
        std::holds_alternative<ObjectKind::Building>(o->kind.value) && is_fortress(type);
    if (fort) {
        for (const auto& [holder, treasure] : scene.script.held) {
            if (holder != id || treasure.kind != 14) continue;
            // The product is formed in 64 bits because points times a large amount can pass 32. An
            // amount of 100 or more gives 0 instead of wrapping below it.
            std::uint64_t cut = std::uint64_t{p} * treasure.amount / 100;
            p = cut >= p ? 0 : p - static_cast<std::uint32_t>(cut);
            break;
        }
        if (!timer)
            hit_by_shot(scene, id, static_cast<float>(p / 15), 0.0F, 4, false, std::nullopt,
                        std::nullopt, data, sprites);
        return;
    }
    if (!timer && type != 70)
        hit_object(scene, id, static_cast<float>(p / 15), std::nullopt, true, data, sprites);
}

// The id is the creature asking, which does not block itself; it is compared with sirens as well
// as gorgons. Without check_objects, ships, lying things and leviathans in a slot are passed over.
bool gorgon_cell_free(const Scene& scene, ObjectId gorgon, std::int32_t x, std::int32_t y,
                      bool check_objects, bool treasure_allowed) {
    if (!in_map(scene, x, y)) return false;
    const TerrainGrid& t = scene.map.terrain;
    std::size_t i = static_cast<std::size_t>(y) * t.width + static_cast<std::size_t>(x);
    if (i >= t.words.size()) return false;
    std::uint32_t word = t.words[i];
    if (((word >> 4) & 0xFU) >= 4 || (word & 8U) != 0) return false;
    const Cell cell{x, y};
    if (check_objects) {
        for (const Object& o : scene.objects) {
            if (!o.ship) continue;
            if (position_cell(o) == cell) return false;
            // The first point of a ship's path counts as taken too, so the gorgon does not settle
            // where a ship is heading.
            if (!o.ship->path.empty()) {
                const Point& p = o.ship->path.front();
                if (Cell{cell_of(p.x), cell_of(p.y)} == cell) return false;
            }
        }
        if (auto thing = sea_thing_at(scene, x, y)) {
            bool treasure =
                std::holds_alternative<ObjectKind::Treasure>(scene.objects[*thing].kind.value);
            if (!(treasure && treasure_allowed)) return false;
        }
        for (const auto& [lid, l] : scene.combat.leviathans)
            if (l.in_slot && l.cell == cell) return false;
    }
    // A record whose object is gone no longer blocks its cell.
    for (const auto& [gid, g] : scene.combat.gorgons)
        if (gid != gorgon && g.state <= GorgonState::Dying && g.cell == cell &&
            find_object(scene.objects, gid))
            return false;
    for (const auto& [sid, s] : scene.combat.sirens)
        if (sid != gorgon && s.state <= SirenState::Dying && s.cell == cell &&
            find_object(scene.objects, sid))
            return false;
    return !sea_creature_at(scene, x, y, gorgon);
}

std::size_t draw_weighted(RngState& rng, std::span<const std::uint64_t> weights) {
    if (weights.size() < 2) return 0;
    std::uint64_t total = 0;
    for (std::uint64_t w : weights)
        total += w;
    // Weights 10, 100 and 10 give a target from 0 to 120: 0 to 10 picks the first, 11 to 110 the
    // second, the rest the third.
    const std::uint64_t target = draw(rng) % (total + 1);
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k];
        if (sum >= target) return k;
    }
    return weights.size() - 1;
}

std::size_t held_count(const Scene& scene, ObjectId creature) {
    return static_cast<std::size_t>(
        std::count_if(scene.script.held.begin(), scene.script.held.end(),
                      [creature](const auto& h) { return h.first == creature; }));
}

void hold_treasures(Scene& scene, ObjectId creature, std::int32_t x, std::int32_t y) {
    if (held_count(scene, creature) > 1) return;
    auto thing = sea_thing_at(scene, x, y);
    if (!thing) return;
    const Object& o = scene.objects[*thing];
    if (!std::holds_alternative<ObjectKind::Treasure>(o.kind.value) || !o.treasure) return;
    // Copied before the erase, which ends the life of the object o refers to.
    Treasure t = *o.treasure;
    scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*thing));
    scene.script.held.emplace_back(creature, t);
}

void drop_held_treasures(Scene& scene, ObjectId creature, Point point, const GameData& data,
                         SpriteTables& sprites) {
    // The treasures leave held before the first is dropped, so nothing the drops do to that list
    // can disturb the walk over it.
    std::vector<Treasure> dropped;
    std::erase_if(scene.script.held, [&](const auto& h) {
        if (h.first != creature) return false;
        dropped.push_back(h.second);
        return true;
    });
    for (const Treasure& t : dropped)
        drop_treasure_near(scene, t, point.x, point.y, data, sprites);
}

} // namespace saltmarch

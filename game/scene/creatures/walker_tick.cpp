/*
 * Moves the land creatures on by one tick and deals with their throws, the digs that hit them and
 * their removal. walker_tick makes the queued walkers, then takes each one through life, target
 * scan, hits, the step of its state and animation, and last copies its position to its object.
 * scan_targets sets target, crowded and pursue, and the walking and attacking steps act on them.
 * Throws are only collected during the tick; hand_over_walker_throws turns them into strikes.
 * Taking ended walkers out of jams, lairs and objects is left to clean_up_walkers.
 */
#include "game/scene/creatures/walker_tick.hpp"

#include "game/assets/image.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/combat/lightning.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/creatures/walker_anim.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/heroes.hpp"
#include "game/scene/list_splits.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

// What a walker would throw at on the cell.
std::optional<std::size_t> walker_candidate(const Scene& scene, std::int32_t x, std::int32_t y) {
    // Ships get a full pass before buildings, so a ship on the cell wins wherever it stands in the
    // list.
    const auto& objects = scene.objects;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        if (o.ship && position_cell(o) == Cell{x, y} && !repairing_ashore(o)) return i;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        if (is_building_like(o) && o.built && o.combat && covers(o, x, y)) return i;
    }
    return std::nullopt;
}

bool counts_as_target(const Object& o) {
    // Written as a negated comparison so that a hull that is not a number is refused along with
    // zero and below.
    if (!o.combat || !(o.combat->hull > 0.0F)) return false;
    std::uint32_t type = o.kind.class_id;
    if (type >= 66 && type <= 72) return false;
    if (o.ship) return !phantom(o) && !carries_hero(o, 2);
    return !(is_settlement_building(type) && phantom(o));
}

// Headings go round from 0, right, by way of 2, up, as y grows downward. Any offset on both axes
// gives a diagonal, however slight: (5, -1) gives 1. With no offset the old heading stays.
std::uint8_t facing(std::int32_t dx, std::int32_t dy, std::uint8_t keep) {
    if (dx > 0) return dy == 0 ? 0 : dy < 0 ? 1 : 7;
    if (dx < 0) return dy == 0 ? 4 : dy < 0 ? 3 : 5;
    if (dy < 0) return 2;
    if (dy > 0) return 6;
    return keep;
}

Cell walker_cell(const Walker& w) {
    return half_map_cell(w, w.half);
}

// Refreshes the grid, looks for the best target under the mask and calls in the others of the jam.
// A crowded walker does not look for itself; it has a mate's pursuit to follow or is moving off a
// shared half.
void scan_targets(Scene& scene, std::size_t i) {
    Walker& w = scene.combat.walkers[i];
    walker_refresh_grid(scene, i);
    const Object* self = object_by_id(scene.objects, w.id);
    bool counted = false;
    if (w.state != WalkerState::Appearing && !w.crowded && self != nullptr) {
        // An attacker's target must still stand on the remembered cell under the same id. Once
        // target is cleared, the search below takes the first candidate whatever its score.
        if (w.state == WalkerState::Attacking) {
            auto at = object_at_cell(scene, w.target_cell.x, w.target_cell.y);
            bool keep = at && scene.objects[*at].id == w.target_id;
            if (keep) {
                const Object& t = scene.objects[*at];
                if (t.ship)
                    keep = !phantom(t) && !carries_hero(t, 2);
                else if (is_settlement_building(t.kind.class_id) && t.combat)
                    keep = !phantom(t);
            }
            if (!keep) w.target = false;
        }
        const bool wide = walker_kind(self->kind.class_id).wide;
        const Cell c = walker_cell(w);
        for (std::int32_t j = 0; j < 13; ++j)
            for (std::int32_t k = 0; k < 13; ++k) {
                if (walker_pattern(wide, j, k) != 1) continue;
                std::int32_t x = c.x - 6 + k;
                std::int32_t y = c.y - 6 + j;
                if (!in_map(scene, x, y)) continue;
                auto found = walker_candidate(scene, x, y);
                if (!found || !counts_as_target(scene.objects[*found])) continue;
                counted = true;
                std::int64_t dx = x - c.x;
                std::int64_t dy = y - c.y;
                // Nearer is better: an offset of (3, 4) is 5 away and scores 5. Under the mask the
                // distance runs from 1 to 5, so the score is 5 to 9 and fits the unsigned prio.
                std::int64_t score = 10 - isqrt(dx * dx + dy * dy);
                // Only a strictly better score replaces a target, so equals do not make the walker
                // waver. A change abandons the throw under way.
                if (!w.target || static_cast<std::int64_t>(w.prio) < score) {
                    w.throwing = false;
                    w.throw_at = 0;
                    w.target = true;
                    w.crowded = false;
                    w.prio = static_cast<std::uint32_t>(score);
                    w.target_cell = {x, y};
                    w.target_id = scene.objects[*found].id;
                }
            }
        CellRect area = walker_area(w);
        bool in_grid =
            w.half.x >= 0 && w.half.y >= 0 && w.half.x / 2 < area.w && w.half.y / 2 < area.h;
        if (counted && in_grid) {
            auto jam = std::find_if(scene.combat.jams.begin(), scene.combat.jams.end(),
                                    [&](const Jam& m) { return m.cell == c; });
            if (jam != scene.combat.jams.end()) {
                const std::vector<ObjectId> members = jam->members;
                for (ObjectId id : members) {
                    if (id == w.id) continue;
                    auto mate = walker_index(scene, id);
                    if (!mate) continue;
                    Walker& m = scene.combat.walkers[*mate];
                    const Walker& me = scene.combat.walkers[i];
                    // Mates with nothing to do, or with a lower prio, are sent after this target;
                    // one with a target as near keeps its own. walking_step ends their walk when
                    // it sees pursue.
                    if ((!m.target && !m.crowded) || m.prio < me.prio) {
                        m.crowded = true;
                        m.pursue = true;
                        m.prio = me.prio;
                        // The target's map cell in the mate's own half cells.
                        m.pursue_to = map_cell_half(m, me.target_cell);
                    }
                }
            }
        }
    }
    Walker& after = scene.combat.walkers[i];
    // An attacker that found nothing to count, or did not look, goes back to Idle.
    if (!counted && after.state == WalkerState::Attacking) {
        after.target = false;
        after.state = WalkerState::Idle;
        walker_sprite(scene, i);
    }
}

void walking_step(Scene& scene, std::size_t i, std::uint32_t type) {
    const std::uint32_t now = scene.tick.ticks;
    if (now >= scene.combat.walkers[i].sound_at) {
        walker_sound(scene, i, type, WalkerSounds::Walk);
        Walker& w = scene.combat.walkers[i];
        std::uint32_t v = draw(w.rng);
        // The next sound comes 225 to 375 ticks later: a remainder of 0 gives 22500 / 100 and one
        // of 40 gives 37500 / 100.
        w.sound_at = now + (22500 + 375 * (v % 41)) / 100;
    }
    Walker& w = scene.combat.walkers[i];
    // Between two halves nothing is decided, so walks stop or change only at a half's centre.
    if (w.moving) return;
    // Claims the half just reached. With a path of three, the first call takes entry 0 in place
    // and sets off for entry 1; the third claims entry 2, step becomes 3 and the walk ends.
    if (w.step < w.path.size()) {
        const PathStep p = w.path[static_cast<std::size_t>(w.step)];
        Cell ph{p.x, p.y};
        // Something may have closed the half since the path was found. The walker then goes back
        // to the centre of the last half it held.
        if (half_value(w, ph) == 0) {
            Cell old_cell = walker_cell(w);
            Cell new_cell = half_map_cell(w, ph);
            if (new_cell != old_cell) {
                leave_jam(scene.combat.jams, w.jam, w.id);
                const ObjectId jam = jam_at(scene, new_cell.x, new_cell.y);
                Walker& moved = scene.combat.walkers[i];
                moved.jam = jam;
                add_jam_member(scene.combat.jams, jam, moved.id);
            }
            Walker& m = scene.combat.walkers[i];
            m.half = ph;
            m.pos = half_centre(m, ph);
            m.step += 1;
            walker_sprite(scene, i);
        } else {
            w.pos = half_centre(w, w.half);
            w.blocked = true;
        }
    }
    Walker& v = scene.combat.walkers[i];
    if (v.step >= v.path.size() || v.target || v.pursue || v.blocked) {
        v.blocked = false;
        bool shared = false;
        auto jam = std::find_if(scene.combat.jams.begin(), scene.combat.jams.end(),
                                [&](const Jam& m) { return m.id == v.jam; });
        if (jam != scene.combat.jams.end())
            for (ObjectId id : jam->members) {
                if (id == v.id) continue;
                auto mate = walker_index(scene, id);
                if (mate && scene.combat.walkers[*mate].half == v.half) shared = true;
            }
        // Two walkers of a jam may not stop on the same half. This one gives up its target and
        // pursuit and walks on to a random place, without turning first. from and to are set to
        // pos so that it stays put until its first move.
        if (shared) {
            v.pursue = false;
            v.target = false;
            v.crowded = true;
            walker_walk(scene, i, false);
            Walker& g = scene.combat.walkers[i];
            g.clock.frame = g.clock.first;
            g.from = g.pos;
            g.to = g.pos;
            return;
        }
        v.crowded = false;
        if (v.target) {
            v.state = WalkerState::Attacking;
        } else {
            v.state = WalkerState::Idle;
            v.wake = now + 40;
        }
        walker_sprite(scene, i);
        return;
    }
    const PathStep p = v.path[static_cast<std::size_t>(v.step)];
    Cell ph{p.x, p.y};
    if (ph != v.half) {
        v.moving = true;
        v.clock.frame = v.clock.first;
        v.from = v.pos;
        v.to = half_centre(v, ph);
        if (p.dir != v.heading) {
            v.heading = p.dir;
            walker_sprite(scene, i);
        }
    } else {
        v.state = WalkerState::Idle;
        v.crowded = false;
        walker_sprite(scene, i);
    }
}

void attacking_step(Scene& scene, std::size_t i, std::uint32_t type) {
    const std::uint32_t now = scene.tick.ticks;
    const WalkerKind& kind = walker_kind(type);
    Walker& w = scene.combat.walkers[i];
    // Drawn on every call, even when a throw is under way and r1 goes unused, so the walker's
    // random sequence moves on each tick.
    std::uint32_t r1 = draw(w.rng);
    const Cell c = walker_cell(w);
    const std::int64_t dx = w.target_cell.x - c.x;
    const std::int64_t dy = w.target_cell.y - c.y;
    if (w.throwing) {
        auto target = find_object(scene.objects, w.target_id);
        if (w.clock.frame != kind.release || w.thrown || !target) return;
        if (draw(w.rng) % 10 == 0) walker_sound(scene, i, type, WalkerSounds::Attack);
        Walker& t = scene.combat.walkers[i];
        std::int64_t d = isqrt(dx * dx + dy * dy);
        bool hit = true;
        if (d >= 8) {
            // Beyond any reach the search gives: a miss, not a division by 0.
            hit = false;
        } else if (d > 1) {
            // Misses grow with distance: one in 6 at distance 2, one in 3 at 5, and always at 7,
            // where the remainder by 1 is 0. At 0 or 1 the throw hits without a draw.
            hit = draw(t.rng) % static_cast<std::uint32_t>(8 - d) != 0;
        }
        t.thrown = true;
        WalkerThrow out{};
        const Object& aimed_at = scene.objects[*target];
        if (aimed_at.ship) {
            out.aimed = true;
            out.aim = launch_point(scene, *target, hit);
        } else if (is_building_like(aimed_at)) {
            out.aimed = true;
            out.aim = impact_point(scene, *target, hit);
        }
        Walker& after = scene.combat.walkers[i];
        std::int32_t pw = 0;
        std::int32_t ph = 0;
        if (const Object* self = object_by_id(scene.objects, after.id);
            self != nullptr && !self->frames.empty() && !self->frames[0].empty() &&
            self->frames[0][0].image) {
            pw = static_cast<std::int32_t>(self->frames[0][0].image->width);
            ph = static_cast<std::int32_t>(self->frames[0][0].image->height);
        }
        Pixel offset = kind.throw_start[std::min<std::size_t>(after.heading, 7)];
        out.target = after.target_id;
        out.walker = after.id;
        out.strength = after.pct;
        // pos is the middle of the picture's lower edge, while the offset counts from its left and
        // top. At (400, 300) with a 60 × 64 picture, offset (30, 14) gives (400, 250).
        out.start = {after.pos.x - pw / 2 + offset.x, after.pos.y - ph + offset.y};
        out.hit = hit;
        out.weapon = kind.weapon;
        scene.combat.walker_throws.push_back(out);
        return;
    }
    // The wait runs from the start of the last throw, and r1 is new each tick. From 37 to 44 ticks
    // after throw_at an odd r1 still holds the throw back; from 45 on it starts regardless.
    if (w.throw_at + 8 * (r1 & 1U) + 36 < now) {
        w.throwing = true;
        w.thrown = false;
        w.throw_at = now;
    }
    std::uint8_t heading =
        facing(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy), w.heading);
    if (heading != w.heading) {
        // The frame is put back after the new picture is set, so a turn does not restart the
        // attack animation.
        std::int32_t frame = w.clock.frame;
        w.heading = heading;
        walker_sprite(scene, i);
        scene.combat.walkers[i].clock.frame = frame;
    }
}

} // namespace

std::int64_t isqrt(std::int64_t value) {
    if (value <= 0) return 0;
    // The floating-point root can be off by one for large values; the two loops bring it to the
    // largest r with r * r <= value.
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (r * r > value)
        --r;
    while ((r + 1) * (r + 1) <= value)
        ++r;
    return r;
}

void walker_tick(Scene& scene, const GameData& data, SpriteTables& sprites) {
    auto queued = std::move(scene.combat.queued_walkers);
    scene.combat.queued_walkers.clear();
    for (const auto& [type, x, y] : queued)
        spawn_walker(scene, std::nullopt, type, x, y, std::nullopt, data, sprites);

    // Walkers just made from the queue take part in this tick; any added while the loop runs wait
    // for the next.
    const std::size_t n = scene.combat.walkers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (scene.combat.walkers[i].gone) continue;
        auto at = find_object(scene.objects, scene.combat.walkers[i].id);
        if (!at) continue;
        const std::uint32_t type = scene.objects[*at].kind.class_id;
        const std::int32_t most = walker_kind(type).life;
        const std::uint32_t now = scene.tick.ticks;
        {
            Walker& w = scene.combat.walkers[i];
            if (w.life < 1) {
                const Object& o = scene.objects[*at];
                if (!o.combat) {
                    w.life = 15;
                } else {
                    // Life is 15 times the hull, held between 1 and the kind's full life: a hull
                    // of 400 gives 6000, which is 50 percent for an amazon. A hull that is not a
                    // number gives 1, and so does a percentage that rounds down to 0.
                    float h = o.combat->hull * 15.0F;
                    w.life =
                        std::isnan(h) ? 1 : std::clamp(round_half_away<std::int32_t>(h), 1, most);
                }
                w.pct = std::max(1, w.life * 100 / most);
            }
        }
        if (now >= scene.combat.walkers[i].scan) {
            Walker& w = scene.combat.walkers[i];
            w.scan = now + 5;
            if (w.state != WalkerState::Hurt && w.state != WalkerState::Dying)
                scan_targets(scene, i);
        }
        walker_take_hits(scene, i);
        {
            Walker& w = scene.combat.walkers[i];
            if (w.state == WalkerState::Idle && now >= w.wake) {
                if (w.target) {
                    w.state = WalkerState::Attacking;
                    walker_sprite(scene, i);
                } else if (w.clock.frame == w.clock.first) {
                    w.wake = now + 40;
                    walker_walk(scene, i, true);
                }
            }
        }
        // The state is read afresh, so a walk or attack begun just above takes its first step in
        // this same tick.
        if (scene.combat.walkers[i].state == WalkerState::Walking) {
            walking_step(scene, i, type);
        } else if (scene.combat.walkers[i].state == WalkerState::Attacking &&
                   find_object(scene.objects, scene.combat.walkers[i].id)) {
            attacking_step(scene, i, type);
        }
        walker_animate(scene, i);
        Walker& w = scene.combat.walkers[i];
        if (Object* o = object_by_id(scene.objects, w.id)) {
            o->x = static_cast<float>(w.pos.x);
            o->y = static_cast<float>(w.pos.y);
        }
    }
}

void clean_up_walkers(Scene& scene) {
    WalkerSplit split = split_ended_walkers(std::move(scene.combat.walkers), scene.objects);
    scene.combat.walkers = std::move(split.continuing);
    for (const Walker& w : split.ended) {
        leave_jam(scene.combat.jams, w.jam, w.id);
        if (auto lair = scene.combat.lairs.find(w.lair); lair != scene.combat.lairs.end())
            std::erase(lair->second.creatures, w.id);
        std::erase_if(scene.objects, [&](const Object& o) { return o.id == w.id; });
    }
}

void hand_over_walker_throws(Scene& scene, const GameData& data, SpriteTables& sprites) {
    // Taken out before the loop, so a throw added while strikes are dealt waits for the next call.
    auto throws = std::move(scene.combat.walker_throws);
    scene.combat.walker_throws.clear();
    for (const WalkerThrow& t : throws) {
        Strike strike{};
        strike.kinds = {t.weapon};
        // The owner comes from the thrower's object. If that has already been removed, the strike
        // keeps its default owner.
        if (const Object* o = object_by_id(scene.objects, t.walker)) strike.owner = o->owner;
        // A walker's blow starts at its hand and lands on its aim point.
        strike.origin_mode = t.aimed ? 1 : 0;
        strike.blow_point = t.aim;
        strike.launch_point = t.start;
        strike.health = t.strength;
        strike.blow_hit = t.hit;
        strike.target = t.target;
        strike.attacker = t.walker;
        engage_target(scene, strike, data, sprites);
    }
}

void walker_hit_by_dig(Scene& scene, Point blast, std::optional<Side> side) {
    const Cell b{cell_of(blast.x), cell_of(blast.y)};
    for (ObjectId id : jammed_walkers_near(scene.combat.jams, b)) {
        std::optional<std::size_t> found;
        for (std::size_t k = 0; k < scene.combat.walkers.size(); ++k)
            if (scene.combat.walkers[k].id == id && !scene.combat.walkers[k].gone) {
                found = k;
                break;
            }
        if (!found) continue;
        const std::size_t i = *found;
        Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        const std::int32_t most = walker_kind(object->kind.class_id).life;
        // The grid has to be refreshed first, because the test below asks whether the walker's
        // half is still open after the dig.
        walker_refresh_grid(scene, i);
        Walker& w = scene.combat.walkers[i];
        bool die = true;
        // Away from the dug cell and on open ground, the walker loses 25 points of pct and dies
        // only if it had 25 or less. A cyclops at 100 drops to 75, life 22500 and hull 1500.
        if (walker_cell(w) != b && half_value(w, w.half) == 0) {
            std::int32_t old = w.pct;
            w.pct -= 25;
            if (old > 25) {
                w.life = static_cast<std::int32_t>(std::int64_t{w.pct} * most / 100);
                if (object->combat) object->combat->hull = static_cast<float>(w.life) / 15.0F;
                walker_sprite(scene, i);
                die = false;
            } else {
                w.life = 1;
                w.pct = 1;
            }
        } else {
            // Hits still waiting are dropped, so that Death is the next one taken.
            w.queue.clear();
        }
        if (!die) continue;
        Walker& d = scene.combat.walkers[i];
        // A walker already dying gets no second death. walker_take_hits runs at once, so the death
        // does not wait for the next tick.
        if (d.state != WalkerState::Dying) d.queue.push_back(Struck{Struck::Death{}});
        walker_take_hits(scene, i);
        if (auto at = find_object(scene.objects, id)) record_destruction(scene, *at, side);
        // From here on walker_tick and later digs pass this walker by.
        scene.combat.walkers[i].gone = true;
    }
}

} // namespace saltmarch

/*
 * Moves the ships' work at the shore on by one step: founders land their parties, parties walk
 * inland to their site, gatherers load amber at a bank, and ships with a catch unload at a port.
 * Each landing is a small state machine kept in the ship; a step function copies it, advances the
 * copy and stores it back unless the landing has ended. Ships are listed by id first and looked up
 * again before use, because the work can reorder or shorten the object list. land_founders can
 * list the gatherers and unloaders in the same walk, and gather_amber_then_unload takes those
 * lists while their stamp holds.
 */
#include "game/scene/economy/shore_work.hpp"

#include "game/scene/combat/boarding_pieces.hpp"
#include "game/scene/combat/landing_water.hpp"
#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/expiry.hpp"
#include "game/scene/economy/founding.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/economy/zone_queries.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/movement/delivery.hpp"
#include "game/scene/movement/giving_way.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/movement/shore.hpp"
#include "game/scene/movement/shore_landing.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/plank_ends.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <span>

namespace saltmarch {

namespace {

bool gathers_amber(const Ship& ship);
bool unloads(const Ship& ship);

// The gatherers' ships of one ship, in a walk over the kept ship places.
void list_shore_ship(const Object& o, std::vector<ObjectId>& gatherers,
                     std::vector<ObjectId>& unloaders) {
    if (gathers_amber(*o.ship)) gatherers.push_back(o.id);
    if (unloads(*o.ship)) unloaders.push_back(o.id);
}

bool founds(const Ship& ship) {
    return ship.task && std::holds_alternative<Task::Found>(ship.task->value);
}

// Whether the listing is what a walk would list now.
[[maybe_unused]] bool shore_listing_fresh(const ObjectList& objects, const ShoreShips& shore) {
    std::vector<ObjectId> gatherers;
    std::vector<ObjectId> unloaders;
    for (const std::size_t k : objects.ship_places())
        list_shore_ship(objects[k], gatherers, unloaders);
    // The vectors are compared in order too, because the ships are worked in the order they are
    // listed.
    return gatherers == shore.gatherers && unloaders == shore.unloaders;
}

// Whether the founders and the gatherers' ships listed from the tasked
// ships are those a walk over every ship lists.
[[maybe_unused]] bool tasked_listing_fresh(const ObjectList& objects,
                                           const std::vector<ObjectId>& founders,
                                           const ShoreShips* shore) {
    std::vector<ObjectId> walked;
    for (const std::size_t k : objects.ship_places())
        if (founds(*objects[k].ship)) walked.push_back(objects[k].id);
    return walked == founders && (shore == nullptr || shore_listing_fresh(objects, *shore));
}

const Task::Gather* gather_of(const Object& o) {
    // The result points into the ship's own task, so it is good only until that task is replaced
    // or the object moves; callers copy what they need beyond that.
    if (!o.ship || !o.ship->task) return nullptr;
    return std::get_if<Task::Gather>(&o.ship->task->value);
}

// The furling steps, one every third step: true at the fourth.
bool furl_step(Object& ship, Landing& l) {
    return l.hull_ticks >= 3 && furl_notch(ship, l) >= 4;
}

float half_size(const Object& ship) {
    return static_cast<float>(ship_size(ship.ship->kind)) / 2.0F;
}

// Without a quay place the plank stays where it was drawn.
void quay_plank(Object& ship, Landing& l) {
    if (auto at = quay_plank_at(ship, l)) l.plank_at = *at;
}

void port_plank(Object& ship, Landing& l) {
    // Classes 0 and 1 have a row each, 2 and 3 share the third, and all from 4 up share the last.
    const std::uint8_t cls = ship.ship->kind % 12;
    const std::size_t row = cls >= 4 ? 3 : cls >= 2 ? 2 : cls;
    const std::uint8_t side = l.walk_dir & 7U;
    static constexpr std::array<std::uint64_t, 8> straight{2, 3, 0, 1, 2, 3, 0, 1};
    // Variant 0 is for a ship lying on the heading that belongs to this side, variant 1 for any
    // other. With walk_dir 4 the table gives 2, so heading 2 takes variant 0.
    const std::size_t variant = ship.ship->heading == straight[side] ? 0 : 1;
    const auto off = plank_ends[row][variant][side];
    // The table's offsets count from the corner half a ship's size up and left of the ship's
    // position.
    l.plank_at = {ship.x - half_size(ship) + static_cast<float>(off.first),
                  ship.y - half_size(ship) + static_cast<float>(off.second)};
}

// The plank goes out; once it is out the porters stand ready.
bool plank_ready(const Scene& scene, Landing& l) {
    if (!plank_out(scene, l)) return false;
    l.porters = 0;
    return true;
}

// The porters go one step of their picture further; true at its end.
bool porters_step(const Scene& scene, Landing& l) {
    // An unset count starts at 1, just as a count of 0 left by plank_ready does, so both need the
    // same number of steps.
    l.porters = l.porters ? *l.porters + 1 : 1;
    return *l.porters >= landing_frames(scene, l.dir, 1);
}

void remove_occupants_of(Scene& scene, ObjectId holder) {
    // Entries pair a port with the ship at its quay. Erasing by the first half frees the port, and
    // it invalidates any iterator a caller holds into the list.
    std::erase_if(scene.economy.occupants,
                  [holder](const auto& entry) { return entry.first == holder; });
}

void start_founding_landing(Scene& scene, std::size_t index, const Task::Found& f) {
    Object& s = scene.objects[index];
    const Cell at = position_cell(s);
    // Widened to 64 bits before subtracting, so that cells far apart cannot overflow the
    // difference.
    const std::int64_t dx = std::int64_t{f.land.x} - at.x;
    const std::int64_t dy = std::int64_t{f.land.y} - at.y;
    const std::uint8_t d =
        std::abs(dx) <= 1 && std::abs(dy) <= 1
            ? neighbour_direction(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy))
                  .value_or(255)
            : 255;
    const Shore shore = shore_at(scene.map.map_grid, f.land.x, f.land.y);
    Landing l;
    l.state = LandingState::Turning;
    l.walk_dir = d;
    // Without a usable shore the group and direction of the ship's close_in state stand in for
    // those of the shore.
    l.group = shore.usable ? shore.shore_class : s.ship->close_in.group;
    l.dir = shore.usable ? d : s.ship->close_in.dir;
    l.face = s.ship->close_in.face;
    l.turn = s.ship->close_in.turn;
    l.count = s.ship->close_in.count;
    // Both ends start at the ship's own place, so a landing that gets no slide has no distance to
    // cover.
    l.from = {s.x, s.y};
    l.to = {s.x, s.y};
    l.back = -1;
    if (shore.usable) {
        // Only directions 0, 2, 4 and 6 slide towards the shore. Any other, 255 included, just has
        // its turn count zeroed.
        if (d == 0 || d == 2 || d == 4 || d == 6)
            start_landing_slide(s, l, at, d,
                                slide_distance(d, s.ship->kind % 12, shore.shore_class));
        else
            l.turn = 0;
    }
    s.ship->landing = l;
}

void founding_step(Scene& scene, std::size_t index, const Task::Found& f, const GameData& data,
                   SpriteTables& sprites) {
    // Works on a copy, stored back at the end of the function. A path that returns early must not
    // store it, or must have stored it already.
    Landing l = *scene.objects[index].ship->landing;
    l.hull_ticks += 1;
    // The site is asked for again at the end of the turn, since it may have been taken or spoiled
    // after the landing began.
    const auto site_ok = [&] {
        return site_rules(scene, f.class_id, f.cx, f.cy, true).has_value();
    };
    switch (l.state) {
    case LandingState::Turning:
        if (landing_turn_step(scene.objects[index], l, 1)) {
            if (site_ok()) {
                l.state = LandingState::Furling;
                l.back = l.at;
            } else {
                // With the site lost the ship slides off at once: no sail is furled and no plank
                // is out yet, so there is nothing to undo.
                l.state = LandingState::SlidingOff;
                l.back = l.count;
            }
        }
        break;
    case LandingState::SlidingOff:
        if (landing_slide_step(scene.objects[index], l, l.hull_ticks >= 3)) {
            // The landing is over and gone: the task goes with it.
            scene.objects[index].ship->task.reset();
            return;
        }
        break;
    case LandingState::PlacingPlank:
        // An abort undoes only what has been done so far. Here the plank is not yet out, so the
        // ship can slide off directly.
        if (l.abort) {
            l.state = LandingState::SlidingOff;
            break;
        }
        l.plank = 0;
        l.state = LandingState::PlankOut;
        quay_plank(scene.objects[index], l);
        break;
    case LandingState::PlankOut:
        if (l.abort) {
            // A plank still on its way out is dropped at once; only an abort in the porters' state
            // goes through PlankIn.
            l.plank.reset();
            l.porters.reset();
            l.state = LandingState::SlidingOff;
        } else if (plank_ready(scene, l)) {
            l.state = LandingState::Porters;
        }
        break;
    case LandingState::Porters: {
        if (l.abort) {
            l.porters.reset();
            l.state = LandingState::PlankIn;
            break;
        }
        l.porters = l.porters ? *l.porters + 1 : 1;
        // plank_ready left the count at 0, so the party goes ashore on the 21st step of this state
        // in direction 2 and on the 23rd in the others.
        if (*l.porters < (l.dir == 2 ? 21 : 23)) break;
        l.porters.reset();
        l.state = LandingState::PlankIn;
        Object& s = scene.objects[index];
        const ObjectId id = s.id;
        // A ship without an owner sends no party, yet still gains the experience and gives the
        // notice below.
        if (s.owner) {
            const Pixel off = porter_offset(l.dir);
            const Pixel start{round_half_away<std::int32_t>(s.x) + off.x,
                              round_half_away<std::int32_t>(s.y) + off.y};
            // The party may found at once, and the new building reorders
            // the objects: the landing is stored first.
            s.ship->landing = l;
            walk_landing_party(scene, *s.owner, f.class_id, {f.cx, f.cy}, start, std::nullopt, data,
                               sprites);
        }
        // The index from before the party set off may now name another object, so the ship is
        // found again by id. If it is gone there is no landing left to store.
        auto i = find_object(scene.objects, id);
        if (!i) return;
        index = *i;
        Ship& sh = *scene.objects[index].ship;
        // Capped at 10000: a ship at 9900 gains 100, not 200.
        sh.experience = std::min<std::int32_t>(sh.experience + 200, 10000);
        // The notice packs the site into one number, with the cell in the low 24 bits and the
        // building class above them. On a map 100 wide, cell 7,3 is 307, and class 5 makes it 307
        // + 5 * 16777216.
        const std::uint32_t cell =
            wrapping_add(wrapping_mul(static_cast<std::uint32_t>(f.cy), scene.width()),
                         static_cast<std::uint32_t>(f.cx));
        notify_ship_group(scene, id, notice::party_landed, cell | (f.class_id << 24));
        break;
    }
    case LandingState::PlankIn:
        // The plank comes in one notch a step and is gone instead of reaching 0: from 3 it goes to
        // 2, to 1, then unset, and only then does the ship slide off.
        if (l.plank && *l.plank >= 2) {
            *l.plank -= 1;
        } else {
            l.plank.reset();
            l.state = LandingState::SlidingOff;
        }
        break;
    case LandingState::Furling:
        if (l.abort) {
            l.state = LandingState::SlidingOff;
            break;
        }
        if (furl_step(scene.objects[index], l)) l.state = LandingState::PlacingPlank;
        break;
    default:
        break;
    }
    // Written through the current index, which the porters' state may have changed above.
    scene.objects[index].ship->landing = l;
}

} // namespace

TaskedShips& tasked_ships() {
    // One list for each thread, living as long as the thread, so its storage is used again from
    // step to step.
    thread_local TaskedShips tasked;
    return tasked;
}

void land_founders(Scene& scene, const GameData& data, SpriteTables& sprites, ShoreShips* shore,
                   TaskedShips* tasked) {
    // Kept from one step to the next, cleared, not freed.
    thread_local std::vector<ObjectId> ids;
    ids.clear();
    // Emptied before either way of listing below, as both append to these lists.
    if (shore != nullptr) {
        shore->gatherers.clear();
        shore->unloaders.clear();
    }
    const ObjectList& objects = scene.objects;
    const auto list_ship = [&](const Object& o) {
        if (founds(*o.ship)) ids.push_back(o.id);
        if (shore != nullptr) list_shore_ship(o, shore->gatherers, shore->unloaders);
    };
    // The ready list counts only if its stamp still holds for the object list and it was made in
    // this very tick. Otherwise some place could name another object, or a ship given a task since
    // could be missed.
    if (tasked != nullptr && tasked->stamp.holds(objects) && tasked->tick == scene.tick.ticks) {
        for (const std::size_t k : tasked->places) {
            assert(objects[k].ship);
            list_ship(objects[k]);
        }
        assert(!self_check_due() || tasked_listing_fresh(objects, ids, shore));
    } else {
        // The task is asked of every ship, some ships ahead.
        walk_ships(
            objects, [](const Object& ahead) { fetch_line(&ahead.ship->task); },
            [&](const Object& o, std::size_t) { list_ship(o); });
    }
    // Used up here, whichever way the ships were listed: the loop below drops tasks, so the list
    // must not serve a second time.
    if (tasked != nullptr) tasked->stamp.listed = false;
    // Stamped before the founders are worked; gather_amber_then_unload asks the stamp again and
    // walks the ships itself if it no longer holds.
    if (shore != nullptr) shore->stamp.stamp(objects);
    for (ObjectId id : ids) {
        // Looked up afresh for each founder, since the one before may have put up a building and
        // so reordered the objects.
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        const Object& s = scene.objects[*index];
        if (!s.ship || !s.ship->task) continue;
        const auto* found = std::get_if<Task::Found>(&s.ship->task->value);
        if (found == nullptr) continue;
        // A copy, not a reference: founding_step still reads the cell and class after its party
        // may have reordered the objects, and it can reset the task that holds them.
        const Task::Found f = *found;
        if (s.ship->landing) {
            founding_step(scene, *index, f, data, sprites);
            continue;
        }
        if (!s.ship->path.empty() || s.ship->move_state != MoveState::Still) continue;
        // Route targets are cell centres in pixels, with 64 to a cell: berth column 10 becomes
        // 672. If no route is found the task stays, and the ship asks again on the next step.
        if (position_cell(s) != f.berth) {
            auto route = route_to_cell(scene, *index, static_cast<float>(f.berth.x) * 64.0F + 32.0F,
                                       static_cast<float>(f.berth.y) * 64.0F + 32.0F);
            if (route) set_route(scene, *index, std::move(*route));
            continue;
        }
        // Tested before the landing starts, so a ship whose site has become unfit gives up the
        // order without going through the manoeuvre.
        if (!site_rules(scene, f.class_id, f.cx, f.cy, true)) {
            scene.objects[*index].ship->task.reset();
            continue;
        }
        start_founding_landing(scene, *index, f);
    }
}

void walk_parties(Scene& scene, const GameData& data, SpriteTables& sprites) {
    std::size_t i = 0;
    // The index moves on only past a party that stays. Erasing one brings the next into the same
    // place, and a step on would skip it.
    while (i < scene.combat.parties.size()) {
        Party& p = scene.combat.parties[i];
        if (p.route.empty() || p.arrived) {
            ++i;
            continue;
        }
        p.started = true;
        p.frame += 1;
        const std::int32_t s = landing_frames(scene, p.dir, 2);
        // The frame is at least 1 by now when it started from 0, so a leg of 0 frames goes to the
        // other branch and never divides by 0.
        if (p.frame < s) {
            // A straight line between the leg's ends, multiplied in 64 bits before dividing. From
            // 64 to 128 at frame 5 of 16 gives 64 + 64 * 5 / 16 = 84.
            p.point = {
                p.from.x + static_cast<std::int32_t>(std::int64_t{p.to.x - p.from.x} * p.frame / s),
                p.from.y +
                    static_cast<std::int32_t>(std::int64_t{p.to.y - p.from.y} * p.frame / s)};
            if (p.walking) {
                ++i;
                continue;
            }
        } else {
            p.walking = false;
            p.frame = 0;
            p.point = p.to;
        }
        const Cell cell{saturating_floor<std::int32_t>(p.point.x / 64.0),
                        saturating_floor<std::int32_t>(p.point.y / 64.0)};
        // The walk ends on entering the site's cell, even with route left, or at the last entry:
        // with 4 entries, entry 3 has none after it.
        if (cell == p.site || p.entry + 1 >= p.route.size()) {
            // The job is taken out before the erase, because p no longer names this party
            // afterwards, and the party is off the list before the founding runs.
            const LandingJob job = landing_job_of(p);
            scene.combat.parties.erase(scene.combat.parties.begin() +
                                       static_cast<std::ptrdiff_t>(i));
            complete_founding(scene, job, data, sprites);
            continue;
        }
        p.entry += 1;
        // The next leg starts from the point reached, so the party does not jump when its route
        // turns.
        p.from = p.point;
        p.to = {p.route[p.entry].x, p.route[p.entry].y};
        p.dir = p.route[p.entry].dir;
        p.walking = true;
        p.started = false;
        p.frame = 0;
        ++i;
    }
}

namespace {

void take_load(Scene& scene, std::size_t index, Landing& l, ObjectId deposit,
               DepositLookup& deposits, const GameData& data, SpriteTables& sprites) {
    const Object& s = scene.objects[index];
    const Cell cell = s.ship->gathered->cell;
    auto d = deposits.at(scene, cell);
    // The bank must still be there and be the very one ordered; another object in the same cell
    // does not count. If it fails, the porters stop and the plank comes in.
    if (!d || kind_index(scene.objects[*d]) != 7 || scene.objects[*d].id != deposit ||
        !scene.objects[*d].deposit) {
        l.porters.reset();
        l.state = LandingState::ShorePlankIn;
        return;
    }
    // The load of one trip. For barbarians it is a third rounded down: 33 instead of 100, or 6
    // instead of 20.
    float amount = s.ship->kind <= 1 ? 100.0F : 20.0F;
    if (s.owner == barbarian_side) amount = std::floor(amount / 3.0F);
    Object& dep = scene.objects[*d];
    float take = amount;
    // A deposit with no remaining amount set is not used up: the full load is taken and the bank
    // stays as it is.
    if (dep.deposit->remaining) {
        const Deposit before = *dep.deposit;
        const float had = *dep.deposit->remaining;
        // Only whole units leave the bank, so from 70.5 a load of 100 takes 70.
        take = std::min(static_cast<float>(saturating_cast<std::int32_t>(had)), amount);
        const float left = std::max(had - take, 0.0F);
        dep.deposit->remaining = left;
        if (left > 0.001F) {
            // The picture changes only when the count of begun hundreds does. From 250 to 150 it
            // falls from 3 to 2 and is refreshed; from 150 to 117 it stays at 2.
            if (std::ceil(left / 100.0F) != std::ceil(had / 100.0F))
                refresh_amber_picture(scene, *d, data, sprites);
        } else if (dep.deposit->regrows != 0) {
            // A bank that regrows stays on the list without its deposit part, keeping the state
            // from before this load for later. The next look for a load then finds no deposit and
            // ends the work.
            dep.dormant = std::pair{before, 0.0F};
            dep.deposit.reset();
            refresh_amber_picture(scene, *d, data, sprites);
        } else {
            // This can shift the objects behind the bank, so neither dep nor any index taken
            // earlier may be used after it.
            remove_objects(scene.objects, {dep.id});
        }
    }
    l.load = saturating_cast<std::int32_t>(take);
    if (l.abort) {
        l.porters.reset();
        l.state = LandingState::ShorePlankIn;
    } else {
        l.state = LandingState::Porters;
    }
}

void amber_step(Scene& scene, std::size_t index, ObjectId deposit, DepositLookup& deposits,
                const GameData& data, SpriteTables& sprites) {
    const ObjectId id = scene.objects[index].id;
    Landing l = *scene.objects[index].ship->landing;
    l.hull_ticks += 1;
    switch (l.state) {
    case LandingState::SlidingOn:
        if (landing_turn_step(scene.objects[index], l, 2)) {
            if (l.abort) {
                // Returns without storing the copy, which would put the landing just called off
                // back on the ship.
                call_off_landing(scene.objects[index]);
                return;
            }
            l.state = LandingState::ShoreFurling;
        }
        break;
    case LandingState::ShoreFurling:
        // An abort is not looked at while furling; the next state sees it and draws the plank in
        // again.
        if (furl_step(scene.objects[index], l)) {
            quay_plank(scene.objects[index], l);
            l.plank = 0;
            l.back = 0;
            l.state = LandingState::ShorePlankOut;
        }
        break;
    case LandingState::ShorePlankOut:
        // One state serves both ways: normally the plank goes out and the first load is fetched,
        // and after an abort it is drawn in and the ship slides back.
        if (l.abort ? plank_in(l) : plank_ready(scene, l))
            l.state = l.abort ? LandingState::SlidingBack : LandingState::TakingLoad;
        break;
    case LandingState::TakingLoad:
        take_load(scene, index, l, deposit, deposits, data, sprites);
        break;
    case LandingState::Porters: {
        if (l.abort) {
            l.porters.reset();
            l.state = LandingState::ShorePlankIn;
            break;
        }
        if (!porters_step(scene, l)) break;
        l.porters = 0;
        // No load means there is nothing to stow, so the porters go back for one.
        if (l.load == 0) {
            l.state = LandingState::TakingLoad;
            break;
        }
        auto i = find_object(scene.objects, id);
        if (!i) return;
        index = *i;
        Ship& s = *scene.objects[index].ship;
        std::int64_t room = 0;
        if (s.cargo_kind == Resource::Amber && s.cargo > 0.0F) {
            // Finds the space left in the hold that is partly full. For 250 amber 3 holds are
            // begun and the third has 50, so 50 fits; for 200 the second is full and the result is
            // 0.
            const float used = std::ceil(s.cargo / 100.0F);
            room = round_half_away<std::int64_t>(100.0F - (s.cargo - 100.0F * (used - 1.0F)));
        }
        room += 100 * std::int64_t{free_holds(scene.objects[index])};
        s.cargo += static_cast<float>(std::min<std::int64_t>(room, l.load));
        s.cargo_kind = Resource::Amber;
        // A load smaller than the room sends the porters for another; one that fills or exceeds it
        // ends the loading. With room 250 and load 100 they go again, with room 100 they stop.
        if (l.load < room) {
            l.state = LandingState::TakingLoad;
        } else {
            l.load = 0;
            l.porters.reset();
            l.state = LandingState::ShorePlankIn;
        }
        break;
    }
    case LandingState::ShorePlankIn:
        if (plank_in(l)) l.state = LandingState::SlidingBack;
        break;
    case LandingState::SlidingBack:
        if (landing_slide_back(scene.objects[index], l, l.hull_ticks >= 3)) {
            Ship& s = *scene.objects[index].ship;
            s.task.reset();
            s.path.clear();
            // The bank is remembered after the task that named it is gone; it was passed in by
            // value, so it outlives the reset.
            s.last_deposit = deposit;
            notify_ship_group(scene, id, notice::gathering_ended, 400);
            return;
        }
        break;
    default:
        break;
    }
    // Found by id again, because take_load may have removed the bank and shifted this ship to
    // another place.
    auto i = find_object(scene.objects, id);
    if (i) scene.objects[*i].ship->landing = l;
}

// Both asked of the ship part itself: the walk over the kept ship places
// knows it is there, and its flag lies on a line the walk need not read.
// A ship of the list that gathers amber: on its way or at the bank.
bool gathers_amber(const Ship& ship) {
    const Task::Gather* g = gather_task(ship);
    return g != nullptr &&
           (std::holds_alternative<GatherPhase::ToDeposit>(g->phase.value) ||
            std::holds_alternative<GatherPhase::Collecting>(g->phase.value)) &&
           ship.gathered && ship.gathered->class_ == Resource::Amber && !ship.hunt;
}

// A ship of the list that takes its catch to port: on its way or unloading.
bool unloads(const Ship& ship) {
    const Task::Gather* g = gather_task(ship);
    return g != nullptr && (std::holds_alternative<GatherPhase::ToPort>(g->phase.value) ||
                            std::holds_alternative<GatherPhase::Unloading>(g->phase.value));
}

// Nothing here adds, moves or changes a deposit; a bank taken whole leaves
// the list, and the lookup lists the deposits again.
//
// The routes to the moorings are planned over hazards found once, by the
// first ship that plans. Between two plans the loop changes only ships: a
// route, a task, a landing begun, a place set to its cell's centre, none of
// which is a whirlpool's or reef's kind, cell or state. A landing step also
// changes deposits, and can take a bank whole off the list, with every
// object of its id: the hazards are found again after a step that shortened
// the list. A new gather order does more, so they are found again after one.
void gather_amber_with(Scene& scene, const std::vector<ObjectId>& ids, DepositLookup& deposits,
                       const GameData& data, SpriteTables& sprites) {
    std::optional<RouteHazards> hazards;
    for (ObjectId id : ids) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        const Object& s = scene.objects[*index];
        const Task::Gather* g = gather_of(s);
        if (g == nullptr || !s.ship->gathered) continue;
        // Copied out, as g points into a task that the steps below can reset or replace.
        const ObjectId deposit = g->deposit;
        if (s.ship->landing) {
            const std::size_t before = scene.objects.size();
            amber_step(scene, *index, deposit, deposits, data, sprites);
            if (scene.objects.size() != before) hazards.reset();
            continue;
        }
        const Gathered gathered = *s.ship->gathered;
        auto d = deposits.at(scene, gathered.cell);
        if (!d || kind_index(scene.objects[*d]) != 7) {
            // The bank vanished before the ship arrived, so another is sought within the rectangle
            // of the order. If none is found or the new order is refused, the task is dropped.
            auto picked = pick_gather_cell(scene, *index, gathered.rect.x, gathered.rect.y,
                                           gathered.rect.last_x(), gathered.rect.last_y(),
                                           Resource::Amber, 2, -1);
            if (!picked ||
                order_gather(scene, id, scene.objects[*picked].id, no_object).has_value()) {
                if (auto i = find_object(scene.objects, id)) scene.objects[*i].ship->task.reset();
            }
            hazards.reset();
            continue;
        }
        // A ship under way does nothing more this step, whatever its mooring:
        // the mooring is sought only for a ship at rest.
        if (!s.ship->path.empty() || s.ship->move_state != MoveState::Still) continue;
        auto mooring = deposit_mooring_cell(scene, *index, gathered.cell.x, gathered.cell.y);
        // With no mooring the order is kept, and the ship looks again on the next step.
        if (!mooring) continue;
        if (position_cell(s) != *mooring) {
            if (!hazards) hazards = route_hazards(scene);
            auto route =
                plan_route(scene, *index, s.x, s.y, (static_cast<float>(mooring->x) + 0.5F) * 64.0F,
                           (static_cast<float>(mooring->y) + 0.5F) * 64.0F, {}, RouteMode::ToCell,
                           0, *hazards);
            if (route) set_route(scene, *index, std::move(*route));
            continue;
        }
        // Asked only once the ship lies at its mooring: classes from 2 up and ships without a free
        // hold lose the task here instead of starting a landing.
        if (s.ship->kind >= 2 || free_holds(s) == 0) {
            scene.objects[*index].ship->task.reset();
            continue;
        }
        // The phase turns to Collecting together with the landing, and gathers_amber accepts both
        // phases, so the ship stays listed. If no landing can start, it tries again on the next
        // step.
        if (auto landing = start_shore_landing(scene, *index, gathered.cell, false)) {
            Ship& sh = *scene.objects[*index].ship;
            sh.landing = *landing;
            sh.task = Task{Task::Gather{deposit, GatherPhase{GatherPhase::Collecting{}}}};
        }
    }
}

void berth_at_port(Scene& scene, std::size_t index, ObjectId port_id) {
    // A ship still under way berths nowhere: that is asked first, of the
    // ship's own lines, and the port, its record far into it, only of a
    // ship at rest.
    const Object& s = scene.objects[index];
    if (!s.ship->path.empty() || s.ship->move_state != MoveState::Still) return;
    auto p = find_object(scene.objects, port_id);
    if (!p) return;
    const Object& port = scene.objects[*p];
    auto quay = quay_cell(port);
    if (!quay || position_cell(s) != *quay) return;
    // The cell -1, -1 means that no water cell was found by the building, so there is nowhere to
    // berth.
    if (water_cell_by_building(scene, *p) == Cell{-1, -1}) return;
    if (std::holds_alternative<ObjectKind::Building>(port.kind.value) && !port.owner &&
        !port.combat)
        return;
    auto& occupants = scene.economy.occupants;
    // One ship at a time: while the port has any entry the ship keeps its ToPort phase and waits
    // at the quay cell.
    if (std::any_of(occupants.begin(), occupants.end(),
                    [&](const auto& e) { return e.first == port_id; }))
        return;
    // Held in a local until every test below has passed, so a ship turned away has neither its
    // landing nor its task changed.
    auto landing = start_shore_landing(scene, index, port.cell, true);
    if (!landing) return;
    const ObjectId ship = scene.objects[index].id;
    for (const auto& e : occupants)
        if (e.second == ship && e.first != port_id) {
            // A ship still entered at another port gives up that place first and berths on a later
            // step. The return must follow at once, since the erase invalidates the list this loop
            // runs over.
            remove_occupants_of(scene, e.first);
            return;
        }
    if (is_engaged(scene, index)) return;
    Ship& sh = *scene.objects[index].ship;
    // std::get throws on any other task; unload_with calls this only for a gather task. The
    // deposit is carried over into the new phase.
    const ObjectId deposit = std::get<Task::Gather>(sh.task->value).deposit;
    sh.berth_wait = 0;
    sh.task = Task{Task::Gather{deposit, GatherPhase{GatherPhase::Unloading{port_id}}}};
    sh.landing = *landing;
    // The dock ties the landing to its port: unloading_step delivers there, frees its quay, and
    // aborts if it is gone.
    sh.landing->dock = port_id;
}

void unloading_step(Scene& scene, std::size_t index) {
    const ObjectId id = scene.objects[index].id;
    Landing l = *scene.objects[index].ship->landing;
    const auto port_exists = [&] {
        return l.dock && object_by_id(scene.objects, *l.dock) != nullptr;
    };
    // Taken once at the start, for a port that was lost since the last step. A landing with no
    // dock at all does not count as gone.
    const bool gone = l.dock && !port_exists();
    l.hull_ticks += 1;
    switch (l.state) {
    case LandingState::SlidingOn:
        if (gone) l.abort = true;
        if (landing_turn_step(scene.objects[index], l, 2)) {
            if (!l.abort) {
                l.state = LandingState::ShoreFurling;
                break;
            }
            // The call-off does not pass through the end of the slide back, so the port's place is
            // freed here.
            if (port_exists()) remove_occupants_of(scene, *l.dock);
            call_off_landing(scene.objects[index]);
            return;
        }
        break;
    case LandingState::ShoreFurling:
        if (furl_step(scene.objects[index], l)) {
            if (gone) l.abort = true;
            port_plank(scene.objects[index], l);
            l.plank = 0;
            l.back = 0;
            l.state = LandingState::PortPlankOut;
        }
        break;
    case LandingState::PortPlankOut:
        if (gone) l.abort = true;
        // As at the bank, an abort draws the plank in and slides the ship back, here without
        // anything carried ashore.
        if (l.abort ? plank_in(l) : plank_ready(scene, l))
            l.state = l.abort ? LandingState::PortSlidingBack : LandingState::CarryingAshore;
        break;
    case LandingState::CarryingAshore:
        if (!gone && !l.abort && l.dock) {
            // Held while the porters walk; the end of the slide back sets the ship to Still again.
            scene.objects[index].ship->move_state = MoveState::Held;
            if (!porters_step(scene, l)) break;
            const ObjectId port = *l.dock;
            // The landing is stored before the delivery and the notice, which work on the scene
            // and not on this local copy.
            scene.objects[index].ship->landing = l;
            deliver_at_building(scene, index, port);
            notify_ship_group(scene, id, notice::porters_done, 0);
            // The delivery may have changed the object list, so the place is looked up again
            // before the final store.
            auto i = find_object(scene.objects, id);
            if (!i) return;
            index = *i;
        }
        // Reached after a delivery, and also at once when the port is gone or the landing aborted;
        // in that case the delivery is skipped.
        l.porters.reset();
        l.state = LandingState::ShorePlankIn;
        break;
    case LandingState::ShorePlankIn:
        if (plank_in(l)) l.state = LandingState::PortSlidingBack;
        break;
    case LandingState::PortSlidingBack:
        if (landing_slide_back(scene.objects[index], l, l.hull_ticks >= 3)) {
            // The quay is freed only now, with the ship clear of it, so the next one cannot berth
            // while this one still lies there.
            if (port_exists()) remove_occupants_of(scene, *l.dock);
            Ship& s = *scene.objects[index].ship;
            s.path.clear();
            s.move_state = MoveState::Still;
            s.task.reset();
            // Called after the path, the move state and the task are cleared, so that the ship
            // leaves the quay cell with no old order in its way.
            step_aside(scene, index, 91);
            notify_ship_group(scene, id, notice::left_quay, 0);
            return;
        }
        break;
    default:
        break;
    }
    scene.objects[index].ship->landing = l;
}

void unload_with(Scene& scene, const std::vector<ObjectId>& ids) {
    for (ObjectId id : ids) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        const Task::Gather* g = gather_of(scene.objects[*index]);
        if (g == nullptr) continue;
        if (const auto* to = std::get_if<GatherPhase::ToPort>(&g->phase.value)) {
            // The port id is passed by value, because berthing replaces the task that to points
            // into. A ship that berths now takes its first unloading step on the next pass.
            berth_at_port(scene, *index, to->port);
        } else if (scene.objects[*index].ship->landing) {
            unloading_step(scene, *index);
        }
    }
}

} // namespace

void gather_amber_then_unload(Scene& scene, const GameData& data, SpriteTables& sprites,
                              ShoreShips* shore) {
    // The amber gatherers change only their own tasks, routes and landings,
    // and none of them comes to take its catch to port (a full hold ends the
    // task), and a bank taken whole leaves the list without reordering it:
    // the ships that unload after the gathering are those listed before it,
    // in the same order, so one walk over the ships lists both. The deposits
    // are listed by the gathering's first look-up, and not at all on a step
    // with no amber gatherer.
    // The lists and the deposits' table are kept from one step to the
    // next, cleared, not freed.
    thread_local std::vector<ObjectId> own_gatherers;
    thread_local std::vector<ObjectId> own_unloaders;
    thread_local DepositLookup deposits;
    const auto& objects = scene.objects;
    // Asked before the next line marks the lists as used, so that each listing serves one call
    // only.
    const bool held = shore != nullptr && shore->stamp.holds(objects);
    if (shore != nullptr) shore->stamp.listed = false;
    if (!held) {
        own_gatherers.clear();
        own_unloaders.clear();
        // The task is asked of every ship, what it gathers of the few that
        // gather.
        walk_ships(
            objects, [](const Object& ahead) { fetch_line(&ahead.ship->task); },
            [&](const Object& o, std::size_t) {
                list_shore_ship(o, own_gatherers, own_unloaders);
            });
    }
    assert(!held || !self_check_due() || shore_listing_fresh(objects, *shore));
    // References, so neither source is copied; the lists must not be refilled before both loops
    // below are done.
    const std::vector<ObjectId>& gatherers = held ? shore->gatherers : own_gatherers;
    const std::vector<ObjectId>& unloaders = held ? shore->unloaders : own_unloaders;
    if (!gatherers.empty()) {
        // The table is kept between steps for its storage only; what it lists from an earlier step
        // is dropped before the first look-up.
        deposits.forget();
        gather_amber_with(scene, gatherers, deposits, data, sprites);
    }
    unload_with(scene, unloaders);
}

bool may_work_ashore(const Ship& ship) {
    // A wide first test: it lets through a gather task in any phase and for any goods, which
    // gathers_amber and unloads then narrow down.
    return founds(ship) || (ship.task && std::holds_alternative<Task::Gather>(ship.task->value));
}

} // namespace saltmarch

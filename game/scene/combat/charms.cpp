/*
 * Carries each siren's charm on by one step: the ship is steered to the charm's cell, and a
 * running share adds up to blows on its hull. A charm is taken out of the map, worked on as a copy
 * and put back at the end, so one that has lapsed simply stays out.
 */
#include "game/scene/combat/charms.hpp"

#include "game/scene/combat/damage.hpp"
#include "game/scene/economy/ship_work.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/selections.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Blows of the song, in hull points: a ship with the hero who stops his ears
// loses a quarter.
constexpr float song_blow = 300.0F / 15.0F;
// 5 hull points against the usual 20.
constexpr float hero_song_blow = 75.0F / 15.0F;
constexpr std::uint8_t deaf_hero = 5;

void steer(Scene& scene, std::size_t index, Cell lure) {
    Object& ship = scene.objects[index];
    const float gx = cell_centre(lure.x);
    const float gy = cell_centre(lure.y);
    auto route =
        plan_route(scene, index, ship.x, ship.y, gx, gy, {}, RouteMode::ToCellOrApproach, 0);
    // Without a route the goal is left pending, with a short wait already on the clock. Either way
    // the ship loses its task.
    if (route) {
        set_route(scene, index, std::move(*route));
        Ship& s = *scene.objects[index].ship;
        s.pending.reset();
        s.waited = 0.0F;
    } else {
        Ship& s = *scene.objects[index].ship;
        s.pending = Point{gx, gy};
        s.waited = 0.04F;
    }
    Ship& s = *scene.objects[index].ship;
    s.planned = 0.0F;
    s.task.reset();
    s.priority = 50;
    s.patience = 5;
}

} // namespace

void step_charms(Scene& scene, const GameData& data, SpriteTables& sprites) {
    const Selection ids = charmed_object_ids(scene.objects, scene.combat.charmed);
    cut_to(scene.combat.charmed, ids);
    const std::uint32_t now = scene.tick.ticks;
    for (ObjectId id : ids) {
        auto found = scene.combat.charmed.find(id);
        if (found == scene.combat.charmed.end()) continue;
        Charm charm = found->second;
        scene.combat.charmed.erase(found);
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        // Unsigned subtraction keeps the age right when the tick counter wraps.
        if (now - charm.since >= charm.len) {
            reset_ship_accel(scene.objects[*index]);
            continue;
        }
        if (charm.sent && scene.objects[*index].ship) steer(scene, *index, charm.cell);
        index = find_object(scene.objects, id);
        const Object* ship = index ? &scene.objects[*index] : nullptr;
        // While the ship is stone no share is added, and clearing `sent` stops the steering. Once
        // the stone ends, this step sets it again and steering resumes on the next.
        if (ship != nullptr && ship->combat && ship->combat->stone_len != 0) {
            charm.sent.reset();
        } else {
            charm.sent = charm.cell;
            charm.acc += charm.share;
            // A share of 300 strikes on the fourth step, at 1200, and carries 200 over. Magic
            // protection swallows the blow, but the thousand is spent all the same.
            if (charm.acc >= 1000) {
                charm.acc %= 1000;
                if (ship != nullptr && !(ship->combat && ship->combat->protect_magic > 0.0F)) {
                    const bool deaf =
                        ship->ship &&
                        std::find(ship->ship->heroes.begin(), ship->ship->heroes.end(),
                                  deaf_hero) != ship->ship->heroes.end();
                    strike_object(scene, id, deaf ? hero_song_blow : song_blow, std::nullopt, data,
                                  sprites);
                }
            }
        }
        scene.combat.charmed[id] = charm;
    }
}

} // namespace saltmarch

#include "game/scene/combat/charms.hpp"

#include "game/scene/combat/damage.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/tick/selections.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace saltmarch {

namespace {

constexpr std::array<std::int64_t, 12> hull_factor{28, 90, 100, 120, 65,  70,
                                                   36, 36, 65,  75,  110, 120};
constexpr std::array<std::int64_t, 12> class_speed{150, 140, 80, 40,  90,  120,
                                                   120, 130, 90, 100, 120, 100};

// Blows of the song, in hull points: a ship with the hero who stops his ears
// loses a quarter.
constexpr float song_blow = 300.0F / 15.0F;
constexpr float hero_song_blow = 75.0F / 15.0F;
constexpr std::uint8_t deaf_hero = 5;

void steer(Scene& scene, std::size_t index, CellXY lure) {
    Object& ship = scene.objects[index];
    const float gx = cell_centre(lure.first);
    const float gy = cell_centre(lure.second);
    auto route =
        plan_route(scene, index, ship.x, ship.y, gx, gy, {}, RouteMode::ToCellOrApproach, 0);
    if (route) {
        set_route(scene, index, *route);
        Ship& s = *scene.objects[index].ship;
        s.pending.reset();
        s.waited = 0.0F;
    } else {
        Ship& s = *scene.objects[index].ship;
        s.pending = PointXY{gx, gy};
        s.waited = 0.04F;
    }
    Ship& s = *scene.objects[index].ship;
    s.planned = 0.0F;
    s.task.reset();
    s.priority = 50;
    s.patience = 5;
}

} // namespace

std::int32_t charm_release_accel(const Object& ship) {
    const std::size_t kind = ship.ship->kind % 12;
    const std::int64_t b = hull_factor[kind];
    const std::int64_t v = class_speed[kind];
    const float scale = 650.0F * static_cast<float>(b);
    const auto r = saturating_cast<std::int64_t>(
        std::round(scale * ship.combat->hull / std::max(ship.combat->max_hull, 1.0F)));
    const std::int64_t p = 100 * r / (650 * b);
    std::int64_t a = 8 * v - (8 * v * (100 - p)) / 200;
    if (ship.ship->armour == 2)
        a = a * 65 / 100;
    else if (ship.ship->armour == 1)
        a = a * 85 / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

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
        if (now - charm.since >= charm.len) {
            Object& ship = scene.objects[*index];
            if (ship.ship && ship.combat) ship.ship->accel = charm_release_accel(ship);
            continue;
        }
        if (charm.sent && scene.objects[*index].ship) steer(scene, *index, charm.cell);
        index = find_object(scene.objects, id);
        const Object* ship = index ? &scene.objects[*index] : nullptr;
        if (ship != nullptr && ship->combat && ship->combat->stone_len != 0) {
            charm.sent.reset();
        } else {
            charm.sent = charm.cell;
            charm.acc += charm.share;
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

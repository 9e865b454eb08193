#include "game/scene/movement/moorings.hpp"

#include "game/scene/economy/economy.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>

namespace saltmarch {

void step_planks_and_sails(Scene& scene, float dt) {
    auto& planks = scene.combat.planks;
    retain_gathering_planks(planks, scene.objects);
    std::vector<ObjectId> out;
    for (SavedPlank& plank : planks) {
        plank.age_ms += dt * 1000.0F;
        out.push_back(plank.ship);
    }
    for (Object& object : scene.objects) {
        if (!object.ship || object.ship->grapple || object.ship->landing) continue;
        float& furl = object.ship->furl;
        if (std::find(out.begin(), out.end(), object.id) != out.end())
            furl = std::min(std::max(furl, 1.0F) + dt / 0.2F, 4.0F);
        else
            furl = std::max(furl - dt / 0.2F, 0.0F);
    }
}

void rock_idle_ships(Scene& scene, float dt) {
    RngState& rng = scene.tick.gull_rng;
    for (Object& object : scene.objects) {
        if (!object.ship) continue;
        Ship& ship = *object.ship;
        if (!ship.path.empty() || ship.rotation.value_or(0) != 0) {
            ship.rock = 0;
            ship.rock_back = false;
            ship.rock_ticks = 0;
            ship.rock_clock = 0.0F;
            continue;
        }
        ship.rock_clock += dt;
        while (ship.rock_clock >= tick_seconds) {
            ship.rock_clock -= tick_seconds;
            ship.rock_ticks += 1;
            const std::uint32_t threshold = 15 + draw(rng) % 7;
            if (!(ship.rock_ticks > threshold)) continue;
            if (ship.way > 0) ship.way /= 2;
            if (ship.rock_back) {
                if (ship.rock == 0)
                    ship.rock_back = false;
                else
                    ship.rock -= 1;
            } else if (ship.rock >= 3) {
                ship.rock_back = true;
            } else {
                ship.rock += 1;
            }
            ship.rock_ticks = 0;
        }
    }
}

void regrow_deposits(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        Object& object = scene.objects[i];
        if (!object.dormant) continue;
        auto& [dormant, waited] = *object.dormant;
        waited += dt;
        if (!(waited >= regrowth_seconds) || dormant.regrows == 0) continue;
        object.deposit = Deposit{.resource = dormant.resource,
                                 .remaining = dormant.refill,
                                 .regrows = dormant.regrows - 1,
                                 .refill = dormant.refill};
        object.dormant.reset();
        refresh_amber_picture(scene, i, data, sprites);
    }
}

} // namespace saltmarch

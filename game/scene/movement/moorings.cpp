#include "game/scene/movement/moorings.hpp"

#include "game/scene/economy/amber.hpp"
#include "game/scene/fetch_ahead.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

namespace saltmarch {

namespace {

// The planks of ships still collecting age; the ships whose plank is out,
// into `out`.
void age_planks(Scene& scene, float dt, std::vector<ObjectId>& out) {
    auto& planks = scene.combat.planks;
    retain_gathering_planks(planks, scene.objects);
    out.clear();
    for (Plank& plank : planks) {
        plank.age_ms += dt * 1000.0F;
        out.push_back(plank.ship);
    }
}

// Asked of the ship part itself: the walk over the kept ship places knows it
// is there, and its flag and the id lie on a line the walk reads only when
// a plank is out. Sails already furled down to a plain zero, no plank out,
// stay as they are whatever the bonds kept aside say, and those, on a line
// of their own at the ship's end, are read only of the other ships: nearly
// every ship at every step leaves the line unread.
void furl_sails(const Object& object, Ship& ship, const std::vector<ObjectId>& out, float dt) {
    float& furl = ship.furl;
    const bool plank_out =
        !out.empty() && std::find(out.begin(), out.end(), object.id) != out.end();
    if (!plank_out && std::bit_cast<std::uint32_t>(furl) == 0 && dt >= 0.0F) return;
    if (ship.grapple || ship.landing) return;
    if (plank_out)
        furl = std::min(std::max(furl, 1.0F) + dt / 0.2F, 4.0F);
    else
        furl = std::max(furl - dt / 0.2F, 0.0F);
}

void rock(Ship& ship, RngState& rng, float dt) {
    if (!ship.path.empty() || ship.rotation.value_or(0) != 0) {
        ship.rock = 0;
        ship.rock_back = false;
        ship.rock_ticks = 0;
        ship.rock_clock = 0.0F;
        return;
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

void regrow(Scene& scene, std::size_t i, float dt, const GameData& data, SpriteTables& sprites) {
    Object& object = scene.objects[i];
    if (!object.dormant) return;
    auto& [dormant, waited] = *object.dormant;
    waited += dt;
    if (!(waited >= regrowth_seconds) || dormant.regrows == 0) return;
    object.deposit = Deposit{.resource = dormant.resource,
                             .remaining = dormant.refill,
                             .regrows = dormant.regrows - 1,
                             .refill = dormant.refill};
    object.dormant.reset();
    refresh_amber_picture(scene, i, data, sprites);
}

} // namespace

void step_moorings(Scene& scene, float dt, const GameData& data, SpriteTables& sprites) {
    // The sails change only furls, the rocking only its own fields and the
    // way, and it alone draws; a deposit grows back into its own fields and
    // picture and adds or moves no object. None reads what another writes,
    // so the ships' sails and rocking are stepped in one walk of the kept
    // ship places, in list order, and the deposits in a walk of their own
    // after it. The lines the ships' walk reads are asked for some ships
    // ahead.
    // Kept from one step to the next for its storage alone.
    thread_local std::vector<ObjectId> out;
    age_planks(scene, dt, out);
    RngState& rng = scene.tick.gull_rng;
    ObjectList& objects = scene.objects;
    [[maybe_unused]] const std::uint64_t generation = objects.generation();
    walk_ships(
        objects,
        [](const Object& next) {
            fetch_line(&next.ship->path);
            fetch_line(&next.ship->rotation);
            fetch_line(&next.ship->way);
            fetch_line(&next.ship->furl);
        },
        [&](Object& object, std::size_t) {
            furl_sails(object, *object.ship, out, dt);
            rock(*object.ship, rng, dt);
        });
    assert(objects.generation() == generation);
    // Only a deposit grows back: the amber banks, the shoals and the
    // leviathans' zones, whose kept places are merged into list order. A
    // regrowth changes its own object's fields and frames and no object's
    // kind or place, so the places hold through the walk.
    visit_kind_places(objects,
                      std::array{kind_number<ObjectKind::Amber>(),
                                 kind_number<ObjectKind::FishZone>(),
                                 kind_number<ObjectKind::WhaleZone>()},
                      [&](std::size_t at) { regrow(scene, at, dt, data, sprites); });
    assert(objects.generation() == generation);
}

} // namespace saltmarch

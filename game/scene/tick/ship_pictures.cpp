#include "game/scene/tick/ship_pictures.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/ids_format.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iostream>
#include <span>

namespace saltmarch {

std::uint8_t damage_stage(const Object& object) {
    if (!object.combat) return 1;
    const float hull = std::max(object.combat->hull, 0.0F);
    const float max_hull = std::max(object.combat->max_hull, 1.0F);
    // The share is never below 0, so its whole percent reaches a bound just
    // when the share itself does, and a NaN share, 0 percent, reaches none:
    // every ship is asked at every step, and the float is compared as it is.
    const float pct = hull * 100.0F / max_hull;
    if (pct >= 71.0F) return 1;
    if (pct >= 36.0F) return 2;
    return 3;
}

void redraw_ships(Scene& scene, const GameData&, SpriteTables&) {
    // Only ships are redrawn, and a redraw gives its ship new frames only:
    // no object joins, leaves or moves in the list, so the ships' places
    // hold through the walk and the other objects are left unread. The
    // lines a ship is asked about come from the shared cache at every step,
    // five a ship: they are asked for at the far distance.
    ObjectList& objects = scene.objects;
    [[maybe_unused]] const std::uint64_t generation = objects.generation();
    walk_ships<far_fetch_distance>(
        objects,
        [](const Object& next) {
            fetch_line(&next.ship->ram);
            fetch_line(&next.ship->argo);
            fetch_line(&next.ship->picture_key);
            fetch_flag(next.combat);
            if (next.combat) fetch_line(&next.combat->hull);
        },
        [&](Object& o, std::size_t) {
            Ship& ship = *o.ship;
            const std::array<std::uint8_t, 4> key{static_cast<std::uint8_t>(ship.argo ? 1 : 0),
                                                  damage_stage(o), ship.ram, ship.armour};
            // Element by element: every ship is asked at every step, and the
            // array's own comparison calls out to memcmp for four bytes.
            if (ship.picture_key && (*ship.picture_key)[0] == key[0] &&
                (*ship.picture_key)[1] == key[1] && (*ship.picture_key)[2] == key[2] &&
                (*ship.picture_key)[3] == key[3])
                return;
            // Asked only of a ship whose key moved, nearly none a step: a
            // ship with its key kept is left as it is either way, and its
            // frames' list and yard record, on lines of their own, unread.
            if (o.frames.empty() || ship.build) return;
            const std::uint32_t flags = std::uint32_t{key[0]} | std::uint32_t{key[1]} << 8 |
                                        std::uint32_t{key[2]} << 16 | std::uint32_t{key[3]} << 24;
            auto frames =
                load_ship_frames(tick_animations(scene), ship.kind, o.word(5), o.word(6), flags);
            if (frames)
                o.frames = std::move(*frames);
            else
                std::cerr << fmt::format("could not redraw ship {}: {}\n", o.id,
                                         frames.error().display());
            ship.picture_key = key;
        });
    assert(objects.generation() == generation);
}

} // namespace saltmarch

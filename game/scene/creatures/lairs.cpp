/*
 * Breeds walkers at lairs. Each tick first gives every CreatureSpawn object a Lair record if it
 * has none, then goes through the lairs: one that stands, has room for another creature and has
 * waited long enough picks a free neighbouring cell and spawns a walker there. The Lair record
 * carries the ids of its creatures and the tick of its last attempt; the limits come from the
 * object's own record.
 */
#include "game/scene/creatures/lairs.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/creatures/walker_grid.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

struct Spot {
    Cell cell;
    Cell half;
};

} // namespace

void refresh_lairs(Scene& scene) {
    for (const std::size_t at : scene.objects.kind_places<ObjectKind::CreatureSpawn>()) {
        const Object& o = scene.objects[at];
        if (scene.combat.lairs.contains(o.id)) continue;
        Lair lair{};
        // A new record adopts the lair's walkers that are not gone, so they count against its
        // limit.
        for (const Walker& w : scene.combat.walkers)
            if (w.lair == o.id && !w.gone) lair.creatures.push_back(w.id);
        lair.last = scene.tick.ticks;
        scene.combat.lairs.emplace(o.id, std::move(lair));
    }
}

void lair_tick(Scene& scene, const GameData& data, SpriteTables& sprites) {
    refresh_lairs(scene);
    const std::uint32_t now = scene.tick.ticks;
    for (ObjectId id : lair_ids(scene)) {
        auto at = find_object(scene.objects, id);
        if (!at) {
            scene.combat.lairs.erase(id);
            continue;
        }
        // Drawn before the tests, so a full or ruined lair advances its generator as well.
        std::uint32_t r = next_object_random(scene, *at);
        const Object& lair_object = scene.objects[*at];
        Lair& lair = scene.combat.lairs[id];
        // A rate above 10 would make the factor negative: such a lair breeds
        // as fast as one of rate 10.
        std::uint32_t rate = lair_object.word(9);
        std::uint32_t a = lair_object.record.fields.size() < 10 ? 10 : rate >= 10 ? 0 : 10 - rate;
        // The second factor runs from 20 to 25. A rate of 6 makes a 4 and the wait 80 to 100
        // ticks, drawn anew each tick.
        std::uint32_t wait = a * ((2000 + 25 * (r % 21)) / 100);
        if (!lair_object.combat || !(lair_object.combat->hull > 0.0F)) continue;
        if (lair.creatures.size() >= lair_object.word(8)) continue;
        if (!(now > lair.last + wait)) continue;
        // Set before a place is sought, so a lair with no free cell also waits again.
        lair.last = now;

        const auto lx = static_cast<std::int32_t>(lair_object.word(4));
        const auto ly = static_cast<std::int32_t>(lair_object.word(5));
        const std::uint32_t lair_type = lair_object.kind.class_id;
        CellRect region = land_region_bounds(scene, lx, ly);
        const std::int32_t ox = std::max(region.x - 6, 0);
        const std::int32_t oy = std::max(region.y - 6, 0);
        std::vector<Spot> spots;
        for (std::int32_t y = ly - 1; y <= ly + 1; ++y)
            for (std::int32_t x = lx - 1; x <= lx + 1; ++x) {
                if ((x == lx && y == ly) || !in_map(scene, x, y)) continue;
                const Jam* jam = nullptr;
                for (const Jam& j : scene.combat.jams)
                    if (j.cell == Cell{x, y}) {
                        jam = &j;
                        break;
                    }
                // A cell with a jam skips this test; there only the wanted half cell has to be
                // empty.
                if (jam == nullptr) {
                    bool taken = std::any_of(
                        scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
                            if (o.ship) return position_cell(o) == Cell{x, y};
                            return is_building_like(o) && o.built && covers(o, x, y) &&
                                   (!o.combat || o.combat->hull > 0.0F);
                        });
                    if (taken) continue;
                }
                if (!walkable_land(scene, x, y)) continue;
                std::uint8_t s = shape_mask(scene, x, y);
                // A mask bit on the side facing the lair rules the cell out: 1 for cells below, 4
                // above, 8 to the right, 2 to the left.
                if (y > ly && (s & 1U) != 0) continue;
                if (y < ly && (s & 4U) != 0) continue;
                if (x > lx && (s & 8U) != 0) continue;
                if (x < lx && (s & 2U) != 0) continue;
                std::int32_t hx = x < lx ? 1 : x > lx ? 0 : ((s & 8U) != 0 ? 1 : 0);
                std::int32_t hy = y < ly ? 1 : y > ly ? 0 : ((s & 1U) != 0 ? 1 : 0);
                // Half cells are counted from ox, oy, taking the half nearer the lair. With x =
                // 12, ox = 5 and hx = 1 the column is 24 - 10 + 1 = 15.
                Cell half{2 * x - 2 * ox + hx, 2 * y - 2 * oy + hy};
                if (jam != nullptr) {
                    bool standing =
                        std::any_of(jam->members.begin(), jam->members.end(), [&](ObjectId member) {
                            auto k = walker_index(scene, member);
                            return k && scene.combat.walkers[*k].half == half;
                        });
                    if (standing) continue;
                }
                spots.push_back({{x, y}, half});
            }
        if (spots.empty()) continue;
        // The cell straight below the lair is used only when it is the sole choice. The spots have
        // different cells, so at least one remains for the modulo.
        if (spots.size() > 1)
            std::erase_if(spots, [&](const Spot& s) { return s.cell == Cell{lx, ly + 1}; });
        std::size_t pick = next_object_random(scene, *at) % spots.size();
        std::uint32_t type = lair_type == 70 ? 500 : lair_type == 71 ? 501 : 502;
        auto [made, index] = spawn_walker(scene, id, type, lx, ly, spots[pick].half, data, sprites);
        // The lair is looked up again by id, not through the reference taken before the spawn.
        if (made) scene.combat.lairs[id].creatures.push_back(scene.combat.walkers[index].id);
    }
}

} // namespace saltmarch

/*
 * Answers questions about the scene for other code: which object has an id or stands on a cell,
 * which commands a ship can take, whether a site is occupied, and which creature lies under a
 * pixel. An object is looked up by id through find_object, a scan from the front of the list.
 * Creatures keep their object in the list and their state in separate records of the combat part,
 * so the creature queries join the two by id and must cope with either being absent. Indexes and
 * pointers handed out refer to the list as it stands and do not outlast a change of its order or
 * size.
 */
#include "game/scene/queries.hpp"

#include "formats/mask_bit.hpp"
#include "game/assets/image.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/command_bits.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

// With a repeated id the first object wins. The cost grows with the list, so a caller needing the
// object several times should keep the result for as long as the list is unchanged.
std::optional<std::size_t> find_object(const std::vector<Object>& objects, ObjectId id) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].id == id) return i;
    return std::nullopt;
}

Object* object_by_id(std::vector<Object>& objects, ObjectId id) {
    auto i = find_object(objects, id);
    return i ? &objects[*i] : nullptr;
}

const Object* object_by_id(const std::vector<Object>& objects, ObjectId id) {
    auto i = find_object(objects, id);
    return i ? &objects[*i] : nullptr;
}

bool limed(const Object& object) {
    return object.combat && object.combat->lime > 0.0F;
}

bool phantom(const Object& object) {
    return object.combat && object.combat->phantom > 0.0F;
}

// Null both for a ship without a task and for one with another kind of task. The pointer leads
// into the ship's own task and dies when that task is replaced.
Task::Gather* gather_task(Ship& ship) {
    return ship.task ? std::get_if<Task::Gather>(&ship.task->value) : nullptr;
}

const Task::Gather* gather_task(const Ship& ship) {
    return ship.task ? std::get_if<Task::Gather>(&ship.task->value) : nullptr;
}

Task::Take* take_task(Ship& ship) {
    return ship.task ? std::get_if<Task::Take>(&ship.task->value) : nullptr;
}

const Task::Take* take_task(const Ship& ship) {
    return ship.task ? std::get_if<Task::Take>(&ship.task->value) : nullptr;
}

// A cell off the map and a cell whose word is not stored both read as 0, so the caller cannot tell
// them from a stored 0.
std::uint32_t terrain_word(const Scene& scene, Cell cell) {
    const TerrainGrid& t = scene.map.terrain;
    // The signs are tested first, since a negative coordinate cast to unsigned would become a huge
    // one.
    if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= t.width ||
        static_cast<std::uint32_t>(cell.y) >= t.height)
        return 0;
    // Words lie row by row: on a map 100 wide, cell (5, 2) is word 205.
    std::size_t i = static_cast<std::size_t>(cell.y) * t.width + static_cast<std::size_t>(cell.x);
    return i < t.words.size() ? t.words[i] : 0;
}

bool in_mending(const Scene& scene, ObjectId id) {
    const auto& list = scene.orders.mending;
    return std::find(list.begin(), list.end(), id) != list.end();
}

Ship* ship_part(Scene& scene, ObjectId id) {
    Object* object = object_by_id(scene.objects, id);
    return object != nullptr && object->ship ? &*object->ship : nullptr;
}

// Both parts are needed: a ship landed for another task, or with a repair task but not landed,
// does not count.
bool on_repair_landing(const Ship& ship) {
    return ship.landing && ship.task && std::holds_alternative<Task::Repair>(ship.task->value);
}

bool repairing_ashore(const Object& object) {
    return object.ship && on_repair_landing(*object.ship);
}

// The settlement an owned object belongs to. A settlement answers with its own id; anything else
// goes through the town map, and the settlement named there must still be in the list and have an
// owner.
std::optional<ObjectId> settlement_of(const Scene& scene, std::size_t index) {
    if (index >= scene.objects.size()) return std::nullopt;
    const Object& object = scene.objects[index];
    if (!object.owner) return std::nullopt;
    auto type = building_type(object);
    if (kind_index(object) == 1 && type && is_settlement(*type)) return object.id;
    auto found = scene.economy.towns.of.find(object.id);
    if (found == scene.economy.towns.of.end()) return std::nullopt;
    const Object* settlement = object_by_id(scene.objects, found->second);
    if (settlement == nullptr || !settlement->owner) return std::nullopt;
    return found->second;
}

// Fills one slot per cell, row by row, with the index of the object there. Ships are placed before
// buildings, and within each pass the object earlier in the list keeps the cell. In a block 3 wide
// starting at (10, 20), cell (11, 21) is slot 4.
void objects_at_cells(const Scene& scene, CellBlock block,
                      std::span<std::optional<std::size_t>> found) {
    const auto& objects = scene.objects;
    const std::int64_t w = std::max<std::int64_t>(block.width, 0);
    const std::int64_t h = std::max<std::int64_t>(block.height, 0);
    // A span too small for the block is left untouched, old contents included. A negative width or
    // height was taken as 0 above and gives an empty block.
    if (static_cast<std::uint64_t>(w * h) > found.size()) return;
    std::fill(found.begin(), found.end(), std::nullopt);
    // Counts the slots still empty, so both passes can stop as soon as the block is full.
    std::int64_t left = w * h;
    // The slot of a cell of the block, none outside it.
    auto slot = [&](std::int64_t x, std::int64_t y) -> std::optional<std::size_t> {
        const std::int64_t dx = x - block.first.x;
        const std::int64_t dy = y - block.first.y;
        if (dx < 0 || dy < 0 || dx >= w || dy >= h) return std::nullopt;
        return static_cast<std::size_t>(dy * w + dx);
    };
    for (std::size_t i = 0; i < objects.size() && left > 0; ++i) {
        const Object& o = objects[i];
        if (!o.ship) continue;
        const auto [px, py] = position_cell(o);
        auto at = slot(px, py);
        if (!at || found[*at]) continue;
        // A ship under repair ashore does not take its cell, which stays open to another ship or
        // to the building there.
        if (o.ship->landing && o.ship->task &&
            std::holds_alternative<Task::Repair>(o.ship->task->value))
            continue;
        found[*at] = i;
        --left;
    }
    // This pass must come second: a building only gets cells without a ship, even when it stands
    // earlier in the list.
    for (std::size_t i = 0; i < objects.size() && left > 0; ++i) {
        const Object& o = objects[i];
        if (!is_building_like(o) || !o.combat || !o.built) continue;
        auto type = building_type(o);
        // A settlement covers 2 by 2 cells from its own cell on: one at (4, 7) also fills (5, 7),
        // (4, 8) and (5, 8). Other buildings cover one cell.
        std::int64_t size = kind_index(o) == 1 && type && is_settlement(*type) ? 2 : 1;
        auto [cx, cy] = o.cell;
        for (std::int64_t y = cy; y < cy + size; ++y)
            for (std::int64_t x = cx; x < cx + size; ++x)
                if (auto at = slot(x, y); at && !found[*at]) {
                    found[*at] = i;
                    --left;
                }
    }
}

std::optional<std::size_t> object_at_cell(const Scene& scene, std::int32_t x, std::int32_t y) {
    std::optional<std::size_t> found;
    objects_at_cells(scene, CellBlock{.first = {x, y}, .width = 1, .height = 1}, {&found, 1});
    return found;
}

// A creature without a state record counts as present, and so does a resting one; only the state
// Gone hides it. This differs from creature_down, which also counts resting as down.
std::optional<std::size_t> sea_creature_at(const Scene& scene, std::int32_t x, std::int32_t y,
                                           ObjectId excluded) {
    const auto& states = scene.combat.sea_monster_states;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        if (monster_type(o) != 507u || o.id == excluded || position_cell(o) != Cell{x, y}) continue;
        if (states.empty()) return i;
        auto state = states.find(o.id);
        if (state == states.end() || state->second.state != SeaMonsterState::Gone) return i;
    }
    return std::nullopt;
}

bool creature_down(const Scene& scene, ObjectId id) {
    auto found = scene.combat.sea_monster_states.find(id);
    return found != scene.combat.sea_monster_states.end() &&
           (found->second.state == SeaMonsterState::Gone ||
            found->second.state == SeaMonsterState::Resting);
}

// The first record found decides: a siren or gorgon is judged only by its drawn value, and the sea
// monster states are asked only when the id is neither.
bool is_hidden_creature(const Scene& scene, ObjectId id) {
    const auto& c = scene.combat;
    if (auto s = c.sirens.find(id); s != c.sirens.end()) return s->second.clock.drawn == 0;
    if (auto g = c.gorgons.find(id); g != c.gorgons.end()) return g->second.clock.drawn == 0;
    return creature_down(scene, id);
}

// Progress of a repair from 0 to 100, none for an object that is not on the mending list or has no
// combat part.
std::optional<std::uint32_t> hull_percent(const Scene& scene, ObjectId id) {
    const auto& mending = scene.orders.mending;
    if (std::find(mending.begin(), mending.end(), id) == mending.end()) return std::nullopt;
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !object->combat) return std::nullopt;
    // The floor of 1 under the full hull keeps the division away from zero.
    float ratio = object->combat->hull / std::max(object->combat->max_hull, 1.0F) * 100.0F;
    auto p = std::clamp<std::int64_t>(saturating_floor<std::int64_t>(ratio), 0, 100);
    for (const UnitMend& mend : scene.orders.unit_mends) {
        if (mend.site != id) continue;
        // Progress is measured from the percentage the mending started at: started at 40 and now
        // at 70, it is 30 * 100 / 60 = 50. Capping the start at 99 keeps the divisor at 1 or more,
        // and a hull below its start reads as 0.
        std::int64_t d = std::min<std::int64_t>(mend.start, 99);
        return static_cast<std::uint32_t>(std::max<std::int64_t>(p - d, 0) * 100 / (100 - d));
    }
    return static_cast<std::uint32_t>(p);
}

// Starts from the ship's capabilities and narrows them by its state. The order matters: the
// grapple step assigns its result afresh and so overrides the ram step before it, while the stone
// and charm steps after it can only take bits away.
std::uint32_t own_command_bits(const Scene& scene, std::size_t index) {
    if (index >= scene.objects.size()) return 0;
    const Object& object = scene.objects[index];
    if (!object.ship) return 0;
    const Ship& ship = *object.ship;
    std::uint32_t c = ship.caps;
    if ((ship.hunt && ship.hunt->held) || ship.landing ||
        (ship.load_run && ship.load_run->stage != LoadRunStage::Hook))
        c &= command_stop;
    // Holds the stop bit only if the ship still has it here, so the later steps cannot give it
    // back to a ship that lacks it.
    std::uint32_t k = c & command_stop;
    if (ship.ram_run &&
        (ship.ram_run->stage == RamStage::Impact || ship.ram_run->stage == RamStage::Back))
        c = k;
    // In a grapple nothing is left unless there is a boarder and the fight value is 0; then stop
    // alone remains.
    if (ship.grapple) c = !ship.grapple->boarder ? 0 : ship.grapple->fight == 0 ? k : 0;
    // Stop survives here only if the next higher bit is also still set in what the earlier steps
    // left.
    if (object.combat && object.combat->stone_len != 0) c = c & (c >> 1) & command_stop;
    if (scene.combat.charmed.contains(object.id)) c = 0;
    // The walk for a charge locked onto this ship can only clear the close
    // combat bit: a ship without it, or one whose blow has landed, is
    // answered without it.
    if (ship.ram_hit) return 0;
    return c;
}

// Adds to own_command_bits the one limit that depends on other ships: a ship that is the target of
// a ram charge loses close combat.
std::uint32_t command_bits(const Scene& scene, std::size_t index) {
    std::uint32_t c = own_command_bits(scene, index);
    // This also covers an index beyond the list, for which the bits are 0, so the object is read
    // only after the index has proved good. It spares the walk over the ships as well.
    if ((c & command_close_combat) == 0) return c;
    const Object& object = scene.objects[index];
    // The places must lead to objects with a ship part, since it is used below without a test.
    for (const std::size_t at : scene.objects.ship_places()) {
        const Object& other = scene.objects[at];
        if (other.ship->ram_run && other.ship->ram_run->stage == RamStage::Charge &&
            other.ship->ram_run->target == object.id) {
            c &= ~std::uint32_t{command_close_combat};
            break;
        }
    }
    return c;
}

// False for an unknown id, a sleeping object, one sold or mending, and the site of a construction,
// training or stock repair. Ship orders are not looked at; yard_busy answers for those.
bool object_free(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || object->asleep) return false;
    auto listed = [id](const std::vector<ObjectId>& list) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    if (listed(scene.economy.sold) || listed(scene.orders.mending)) return false;
    auto site_is = [id](const auto& record) { return record.site == id; };
    return std::none_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                        site_is) &&
           std::none_of(scene.economy.trainings.begin(), scene.economy.trainings.end(), site_is) &&
           std::none_of(scene.economy.stock_repairs.begin(), scene.economy.stock_repairs.end(),
                        site_is);
}

// A yard is occupied by an order placed with it as well as by a ship whose build names it, so both
// lists are searched.
bool yard_busy(const Scene& scene, ObjectId id) {
    for (const ShipOrder& order : scene.economy.ship_orders)
        if (order.site == id) return true;
    for (const Object& object : scene.objects)
        if (object.ship && object.ship->build && object.ship->build->yard == id) return true;
    return false;
}

// First pixel of a box of the given size centred on position plus offset, with halves rounded up.
// Offset -3, position 100 and size 64 give the floor of 65.5, which is 65. The hit tests use it
// for both axes.
std::int64_t box_start(std::int32_t d, float position, std::uint32_t size) {
    return saturating_floor<std::int64_t>(static_cast<float>(d) + position -
                                          static_cast<float>(size) / 2.0F + 0.5F);
}

namespace {

// Null both for a missing entry and for one that holds no masks. The scene keeps ownership of the
// list returned.
const std::vector<MaskImage>* masks_of(const Scene& scene, ObjectId id) {
    auto found = scene.combat.creature_masks.find(id);
    return found != scene.combat.creature_masks.end() && found->second ? found->second.get()
                                                                       : nullptr;
}

} // namespace

// Tests the point against the picture's box first and then against the mask of the current frame,
// so a point in the box but on an unset bit is a miss. The place comes from the whale's own cell,
// not from the object's position.
bool whale_mask_hit(const Scene& scene, ObjectId id, std::int32_t x, std::int32_t y) {
    auto found = scene.combat.leviathans.find(id);
    if (found == scene.combat.leviathans.end() || !found->second.picture) return false;
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr || !std::holds_alternative<ObjectKind::WhaleZone>(object->kind.value))
        return false;
    // Size of the box when the object has no picture in its first frame.
    std::uint32_t w = 64;
    std::uint32_t h = 64;
    if (!object->frames.empty() && !object->frames.front().empty() &&
        object->frames.front().front().image) {
        w = object->frames.front().front().image->width;
        h = object->frames.front().front().image->height;
    }
    const Leviathan& whale = found->second;
    std::int64_t left = std::int64_t{whale.cell.x} * 64;
    // In any state but Surface the box lies 5 pixels lower: for cell (3, 2) it starts at (192,
    // 128) on the surface and at (192, 133) otherwise.
    std::int64_t top =
        std::int64_t{whale.cell.y} * 64 + (whale.state == LeviathanState::Surface ? 0 : 5);
    if (x < left || y < top || x >= left + w || y >= top + h) return false;
    const auto* masks = masks_of(scene, id);
    if (masks == nullptr || masks->empty()) return false;
    // A frame number outside the list is drawn to its nearest end. The list must not be empty
    // here, as the upper bound would then fall below 0.
    auto n = static_cast<std::size_t>(
        std::clamp<std::int64_t>(whale.frame, 0, static_cast<std::int64_t>(masks->size()) - 1));
    return mask_bit((*masks)[n], w, x - left, y - top);
}

// Like whale_mask_hit, but for flyers: the box is centred on the object's position, and a frame
// without a mask is a miss instead of being clamped.
bool creature_mask_hit(const Scene& scene, ObjectId id, std::int32_t x, std::int32_t y) {
    const Flyer* flyer = nullptr;
    for (const Flyer& f : scene.combat.flyers)
        if (f.id == id) {
            flyer = &f;
            break;
        }
    const Object* object = object_by_id(scene.objects, id);
    if (flyer == nullptr || object == nullptr) return false;
    // The comparison relies on the order of the FlyerState values: for type 505, states declared
    // before TakingOff cannot be hit.
    if (monster_type(*object) == 505u && flyer->state < FlyerState::TakingOff) return false;
    if (object->frames.empty() || object->frames.front().empty()) return false;
    // The last part of the first frame gives the box; the masks must have its width, which is
    // passed on as their row length.
    const FramePart& part = object->frames.front().back();
    if (!part.image) return false;
    std::uint32_t w = part.image->width;
    std::uint32_t h = part.image->height;
    std::int64_t left = box_start(part.dx, object->x, w);
    std::int64_t top = box_start(part.dy, object->y, h);
    if (x < left || y < top || x >= left + w || y >= top + h) return false;
    const auto* masks = masks_of(scene, id);
    if (masks == nullptr || flyer->clock.frame < 0 ||
        static_cast<std::size_t>(flyer->clock.frame) >= masks->size())
        return false;
    return mask_bit((*masks)[static_cast<std::size_t>(flyer->clock.frame)], w, x - left, y - top);
}

// Finds the jam on the cell, then returns its first member whose picture box holds the point. Only
// boxes are compared, not masks, so where members overlap the order in the jam decides.
std::optional<ObjectId> jam_member_hit(const Scene& scene, std::int32_t cx, std::int32_t cy,
                                       std::int32_t x, std::int32_t y) {
    const Jam* jam = nullptr;
    for (const Jam& j : scene.combat.jams)
        if (j.cell == Cell{cx, cy}) {
            jam = &j;
            break;
        }
    if (jam == nullptr) return std::nullopt;
    for (ObjectId member : jam->members) {
        const Walker* walker = nullptr;
        for (const Walker& w : scene.combat.walkers)
            if (w.id == member) {
                walker = &w;
                break;
            }
        if (walker == nullptr || walker->state == WalkerState::Dying) continue;
        const Object* object = object_by_id(scene.objects, member);
        if (object == nullptr || object->frames.empty() || object->frames.front().empty() ||
            !object->frames.front().front().image)
            continue;
        auto type = monster_type(*object).value_or(0);
        // The walker's position lies this far inside its picture: a type 501 walker at (200, 300)
        // has its box start at (169, 247). A member without a monster type gets the last values,
        // 31 and 47.
        std::int64_t ax = type == 500 ? 30 : 31;
        std::int64_t ay = type == 500 ? 48 : type == 501 ? 53 : 47;
        const Image& image = *object->frames.front().front().image;
        std::int64_t left = walker->pos.x - ax;
        std::int64_t top = walker->pos.y - ay;
        if (x >= left && x < left + image.width && y >= top && y < top + image.height)
            return member;
    }
    return std::nullopt;
}

// Needs both the creature's cell to match and the pixel to fall in the box of at least one part of
// its current picture. Gorgons are tried before sirens, so a gorgon wins where both fit.
std::optional<ObjectId> pick_creature(const Scene& scene, std::int32_t cx, std::int32_t cy,
                                      std::int32_t x, std::int32_t y) {
    // A creature waiting under water, dying or gone is not picked.
    auto try_one = [&](ObjectId id, Cell cell, std::int32_t drawn, bool hidden) -> bool {
        // These tests need no lookup, so they come before the scan of the object list.
        if (cell != Cell{cx, cy} || drawn != 1 || hidden) return false;
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !is_object_visible(scene, *object)) return false;
        for (const FramePart& part : object_frame(scene, *object, 0)) {
            if (!part.image) continue;
            std::int64_t left = box_start(part.dx, object->x, part.image->width);
            std::int64_t top = box_start(part.dy, object->y, part.image->height);
            if (x >= left && x < left + part.image->width && y >= top &&
                y < top + part.image->height)
                return true;
        }
        return false;
    };
    for (const auto& [id, g] : scene.combat.gorgons)
        if (try_one(id, g.cell, g.clock.drawn,
                    g.state == GorgonState::Waiting || g.state == GorgonState::Dying ||
                        g.state == GorgonState::Gone))
            return id;
    for (const auto& [id, s] : scene.combat.sirens)
        if (try_one(id, s.cell, s.clock.drawn,
                    s.state == SirenState::Waiting || s.state == SirenState::Dying ||
                        s.state == SirenState::Gone))
            return id;
    return std::nullopt;
}

std::uint32_t tick_random(Scene& scene) {
    // The same two steps and the same mix as the per-object seed base.
    return ensure_rnd_init(scene.tick.tick_random, scene.tick.rng);
}

} // namespace saltmarch

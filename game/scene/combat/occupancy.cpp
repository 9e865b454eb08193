#include "game/scene/combat/occupancy.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace saltmarch {

namespace {

// Each put marks the occupant's side on the cell, whether it takes the slot
// or not: the side marks hold at least every side a cell's slots name.
void put(OccupancyMap& map, Cell cell, Layer layer, const Occupant& who, std::uint64_t side) {
    map.slots(cell, side).set(static_cast<std::size_t>(layer), who);
}

void put_if_empty(OccupancyMap& map, Cell cell, Layer layer, const Occupant& who,
                  std::uint64_t side) {
    CellSlots& slots = map.slots(cell, side);
    if (!slots.taken(static_cast<std::size_t>(layer)))
        slots.set(static_cast<std::size_t>(layer), who);
}

Occupant object_at(std::size_t index) {
    return {OccupantKind::Object, no_object, index};
}

} // namespace

namespace {

// The storage of the last map given up on the thread, for the next one.
struct SpareStorage {
    std::vector<std::uint64_t> marks;
    std::vector<std::uint32_t> places;
    std::vector<std::pair<Cell, CellSlots>> entries;
    std::vector<std::uint64_t> block_sides;
    bool held = false;
};

SpareStorage& spare_storage() {
    thread_local SpareStorage spare;
    return spare;
}

} // namespace

OccupancyMap::OccupancyMap(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height),
      blocks_wide_(width == 0 || height == 0 ? 0 : ((width - 1) >> block_shift) + 1) {
    SpareStorage& spare = spare_storage();
    if (spare.held) {
        marks_ = std::move(spare.marks);
        places_ = std::move(spare.places);
        entries_ = std::move(spare.entries);
        block_sides_ = std::move(spare.block_sides);
        spare.held = false;
        entries_.clear();
    }
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    marks_.assign((cells + 63) / 64, 0);
    // Read only where a mark is set, so what a map before left in the
    // places is never read: only a grown grid's new places are written.
    places_.resize(cells);
    block_sides_.assign(width == 0 || height == 0
                            ? 0
                            : std::size_t{blocks_wide_} * (((height - 1) >> block_shift) + 1),
                        0);
}

OccupancyMap::~OccupancyMap() {
    // A map moved from holds nothing worth keeping.
    if (marks_.capacity() == 0 && entries_.capacity() == 0) return;
    SpareStorage& spare = spare_storage();
    if (spare.held) return;
    spare.marks = std::move(marks_);
    spare.places = std::move(places_);
    spare.entries = std::move(entries_);
    spare.block_sides = std::move(block_sides_);
    spare.held = true;
}

CellSlots& OccupancyMap::slots_off_grid(Cell cell) {
    const auto next = static_cast<std::uint32_t>(entries_.size());
    const auto found = index_.emplace(cell, next);
    if (!found.added) return entries_[found.value].second;
    return entries_.emplace_back(cell, CellSlots{}).second;
}

std::uint64_t OccupancyMap::sides_in(std::int64_t x0, std::int64_t x1, std::int64_t y0,
                                     std::int64_t y1) const {
    std::uint64_t sides = off_grid_sides_;
    if (block_sides_.empty()) return sides;
    // Only the part on the grid: any cell beyond it is among those off it.
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, width_);
    y1 = std::min<std::int64_t>(y1, height_);
    if (x1 <= x0 || y1 <= y0) return sides;
    const std::int64_t bx1 = (x1 - 1) >> block_shift;
    const std::int64_t by1 = (y1 - 1) >> block_shift;
    for (std::int64_t by = y0 >> block_shift; by <= by1; ++by)
        for (std::int64_t bx = x0 >> block_shift; bx <= bx1; ++bx)
            sides |= block_sides_[static_cast<std::size_t>(by) * blocks_wide_ +
                                  static_cast<std::size_t>(bx)];
    return sides;
}

void OccupancyMap::reserve(std::size_t n) {
    // The grid takes the cells on the map; only those off it go in the index.
    if (width_ == 0 || height_ == 0) index_.reserve(n);
    // Room to spare: a settlement takes four cells.
    entries_.reserve(2 * n);
}

namespace {

OccupancyMap blank_map(const Scene& scene) {
    const CellMasks& masks = scene.map.masks;
    // The bit grid only for a map whose masks hold every cell it names.
    const bool whole = std::uint64_t{masks.width} * masks.height == masks.sea.size();
    OccupancyMap map(whole ? masks.width : 0, whole ? masks.height : 0);
    // Most objects hold a cell of their own, many none (deposits, zones).
    map.reserve(scene.objects.size());
    return map;
}

} // namespace

OccupancyWalk::OccupancyWalk(const Scene& scene) : map_(blank_map(scene)) {}

void OccupancyWalk::note(std::size_t i, const Object& o) {
    const std::uint64_t side = occupant_side_bit(o.owner);
    if (o.ship &&
        (o.ship->move_state == MoveState::Stopping || o.ship->move_state == MoveState::Entering) &&
        o.ship->between)
        entering_.push_back(i);
    if (std::holds_alternative<ObjectKind::Ship>(o.kind.value)) {
        const bool repairing_ashore = o.ship && o.ship->landing && o.ship->task &&
                                      std::holds_alternative<Task::Repair>(o.ship->task->value);
        if (!repairing_ashore) put(map_, position_cell(o), Layer::Surface, object_at(i), side);
    } else if (const auto* monster = std::get_if<ObjectKind::Monster>(&o.kind.value)) {
        // monster_type's answer, read in place: every object asks it.
        const std::uint32_t type = monster->type;
        if (type == 506 || type == 507 || type == 509)
            put(map_, position_cell(o), Layer::Creature, object_at(i), side);
        else if (type == 504 || type == 505)
            put(map_, position_cell(o), Layer::Air, object_at(i), side);
    } else if (is_building_like(o)) {
        const std::int32_t span = is_settlement_object(o) ? 2 : 1;
        for (std::int32_t dy = 0; dy < span; ++dy)
            for (std::int32_t dx = 0; dx < span; ++dx)
                put_if_empty(map_, {o.cell.x + dx, o.cell.y + dy}, Layer::Surface, object_at(i),
                             side);
    }
}

OccupancyMap OccupancyWalk::finish(const Scene& scene) && {
    const auto& objects = scene.objects;
    OccupancyMap& map = map_;
    for (std::size_t i : entering_)
        put_if_empty(map, objects[i].ship->entering, Layer::Surface, object_at(i),
                     occupant_side_bit(objects[i].owner));
    for (const Jam& jam : scene.combat.jams) {
        if (jam.members.empty()) continue;
        auto first = find_object(objects, jam.members.front());
        if (!first) continue;
        put_if_empty(map, jam.cell, Layer::Surface, {OccupantKind::Jam, jam.id, *first},
                     occupant_side_bit(objects[*first].owner));
    }
    const Occupant blocked{OccupantKind::Blocked, no_object, std::nullopt};
    for (const Fireball& ball : scene.combat.fireballs)
        put_if_empty(map, ball.cell, Layer::Air, blocked, 0);
    for (Cell cell : caster_effect_cells(scene))
        put_if_empty(map, cell, Layer::Air, blocked, 0);
    for (const auto& [id, leviathan] : scene.combat.leviathans) {
        if (!leviathan.in_slot) continue;
        auto index = find_object(objects, id);
        if (!index) continue;
        put(map, leviathan.cell, Layer::Leviathan, object_at(*index),
            occupant_side_bit(objects[*index].owner));
    }
    return std::move(map_);
}

OccupancyMap occupied_cells(const Scene& scene) {
    OccupancyWalk walk(scene);
    // Read once: the compiler cannot tell that the map's writes leave the
    // list's bounds alone.
    const std::size_t count = scene.objects.size();
    const Object* const listed = scene.objects.data();
    for (std::size_t i = 0; i < count; ++i)
        walk.note(i, listed[i]);
    return std::move(walk).finish(scene);
}

} // namespace saltmarch

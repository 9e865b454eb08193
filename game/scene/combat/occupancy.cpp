#include "game/scene/combat/occupancy.hpp"

#include "game/scene/buildings.hpp"
#include "game/scene/combat/effect_animations.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace saltmarch {

namespace {

// The storage of the last map given up on the thread, for the next one,
// and that of the last walk's list of entering ships, for the next walk: a
// walk lists a few hundred and its list would grow from nothing each time.
struct SpareStorage {
    std::vector<std::uint64_t> marks;
    std::vector<std::uint32_t> places;
    std::vector<std::pair<Cell, CellSlots>> entries;
    std::vector<std::uint64_t> block_sides;
    bool held = false;
    std::vector<std::size_t> entering;
};

SpareStorage& spare_storage() {
    thread_local SpareStorage spare;
    return spare;
}

// The grid's sides as the cell tests take them: none for a side past 2^31,
// which no map comes near, so that a negative coordinate taken as unsigned
// lies beyond every side the grid has. Such a map's cells all go off the
// grid, where they answer alike.
bool grid_fits(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t most = std::uint32_t{1} << 31;
    return width <= most && height <= most;
}

} // namespace

OccupancyMap::OccupancyMap(std::uint32_t width, std::uint32_t height)
    : width_(grid_fits(width, height) ? width : 0), height_(grid_fits(width, height) ? height : 0),
      blocks_wide_(width_ == 0 || height_ == 0 ? 0 : ((width_ - 1) >> block_shift) + 1) {
    SpareStorage& spare = spare_storage();
    if (spare.held) {
        marks_ = std::move(spare.marks);
        places_ = std::move(spare.places);
        entries_ = std::move(spare.entries);
        block_sides_ = std::move(spare.block_sides);
        spare.held = false;
        entries_.clear();
    }
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    marks_.assign((cells + 63) / 64, 0);
    // Read only where a mark is set, so what a map before left in the
    // places is never read: only a grown grid's new places are written.
    places_.resize(cells);
    block_sides_.assign(width_ == 0 || height_ == 0
                            ? 0
                            : std::size_t{blocks_wide_} * (((height_ - 1) >> block_shift) + 1),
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

OccupancyWalk::OccupancyWalk(const Scene& scene)
    : map_(blank_map(scene)), entering_(std::move(spare_storage().entering)) {
    entering_.clear();
}

OccupancyWalk::~OccupancyWalk() {
    // Given up at the finish already, or by a walk never finished.
    give_back_entering();
}

void OccupancyWalk::give_back_entering() {
    std::vector<std::size_t>& spare = spare_storage().entering;
    if (entering_.capacity() > spare.capacity()) spare = std::move(entering_);
}

OccupancyMap OccupancyWalk::finish(const Scene& scene) && {
    const auto& objects = scene.objects;
    OccupancyMap& map = map_;
    for (std::size_t i : entering_)
        put_if_empty(map, objects[i].ship->entering, Layer::Surface, i,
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
        put(map, leviathan.cell, Layer::Leviathan, *index,
            occupant_side_bit(objects[*index].owner));
    }
    give_back_entering();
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

#include "game/scene/movement/standing_cells.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cassert>

namespace saltmarch {

namespace {

// A map far larger than any mission's is looked at through the sorted list
// alone rather than through a grid of its size.
constexpr std::int64_t largest_grid = std::int64_t{1} << 22;
// The largest id whose repeats are looked for by a bit an id.
constexpr std::uint32_t largest_id_looked_at = std::uint32_t{1} << 20;

// The cell of a pixel coordinate, as position_cell gives it. The look asks
// it of every object at every step, and nearly all stand right of and below
// the map's corner and well inside the integers, where truncation is the
// floor already: one test sends the rest (negative, huge or not a number) to
// the saturating floor.
std::int32_t standing_axis(float pixel) {
    const float q = pixel / static_cast<float>(cell_size);
    constexpr float top = 2147483648.0F;
    if (q >= 0.0F && q < top) [[likely]]
        return static_cast<std::int32_t>(q);
    return saturating_floor<std::int32_t>(q);
}

Cell standing_cell(const Object& o) {
    const Cell cell{standing_axis(o.x), standing_axis(o.y)};
    assert(cell == position_cell(o));
    return cell;
}

// The cell of a route's last point, as end_cell gives it, through the same
// test as the objects' cells: the look reads every ship's at some steps.
std::optional<Cell> standing_route_end(const PlannedRoute& path) {
    if (path.empty()) return std::nullopt;
    const Point last = path.back();
    const Cell cell{standing_axis(last.x), standing_axis(last.y)};
    assert(cell == path.end_cell());
    return cell;
}

// A route's end lies two lines past the object's head: the route's own
// line in the ship, and its last point elsewhere, each found from the one
// before. The heads are asked for farthest ahead, the last points nearest.
void fetch_route_ends_ahead(const Object* objects, std::size_t n, std::size_t i) {
    constexpr std::size_t heads = 24;
    constexpr std::size_t routes = 16;
    constexpr std::size_t points = 8;
    if (i + heads < n) fetch_flag(objects[i + heads].ship);
    if (i + routes < n && objects[i + routes].ship)
        fetch_line(reinterpret_cast<const char*>(&objects[i + routes].ship->path) +
                   sizeof(objects[i + routes].ship->path) - 1);
    if (i + points < n && objects[i + points].ship && !objects[i + points].ship->path.empty())
        fetch_line(&objects[i + points].ship->path.back());
}

// How many objects ahead the look asks for an object's head line (its id,
// kind, place and the ship part's flag lie in one line). The heads of the
// whole list come from the shared cache at every step, and a fetch from
// there takes as long as the look's work on more than a dozen objects:
// asked four ahead, the walk waited on them.
constexpr std::size_t heads_ahead = far_fetch_distance;

} // namespace

StandingCells::StandingCells(const Scene& scene) {
    look_at(scene);
}

void StandingCells::look_at(const Scene& scene, bool ends) {
    const std::size_t n = scene.objects.size();
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    width_ = 0;
    height_ = 0;
    held_.clear();
    shared_.clear();
    outside_.clear();
    own_.clear();
    ships_.clear();
    ends_.clear();
    ship_cells_made_ = false;
    if (w * h <= largest_grid) {
        width_ = w;
        height_ = h;
        const auto words = static_cast<std::size_t>((w * h + 63) / 64);
        held_.assign(words, 0);
        shared_.assign(words, 0);
    }
    // Sized first and written in place: the walk over every object is the
    // call's largest, and a growing list would check its room at each.
    ids_.resize(n);
    cells_.resize(n);
    keys_.resize(n);
    ships_.reserve(n);
    if (ends) ends_.reserve(n);
    std::vector<Cell>& outside = outside_seen_;
    outside.clear();
    std::uint32_t largest = 0;
    // The storage is reached through plain pointers, and the map's size is
    // held in the walk: written through the members, each store might be
    // one to the members themselves, which are then read again for every
    // object. With and without the route ends the walk is its own loop.
    const Object* const objects = scene.objects.data();
    ObjectId* const ids = ids_.data();
    Cell* const cells = cells_.data();
    std::int32_t* const keys = keys_.data();
    std::uint64_t* const held = held_.data();
    std::uint64_t* const shared = shared_.data();
    const std::int64_t width = width_;
    const std::int64_t height = height_;
    auto walk = [&]<bool with_ends>() {
        for (std::size_t i = 0; i < n; ++i) {
            if (i + heads_ahead < n) fetch_line(&objects[i + heads_ahead].id);
            if constexpr (with_ends) fetch_route_ends_ahead(objects, n, i);
            const Object& o = objects[i];
            const Cell cell = standing_cell(o);
            ids[i] = o.id;
            largest = std::max(largest, o.id.value);
            cells[i] = cell;
            keys[i] = object_sort_key(o.y);
            if (o.ship) {
                ships_.push_back({i, o.id, cell});
                if constexpr (with_ends) ends_.push_back(standing_route_end(o.ship->path));
            }
            if (cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height) {
                // A second object on the cell finds its bit held already.
                const auto at = static_cast<std::size_t>(cell.y * width + cell.x);
                const std::uint64_t bit = std::uint64_t{1} << (at % 64);
                shared[at / 64] |= held[at / 64] & bit;
                held[at / 64] |= bit;
            } else {
                outside.push_back(cell);
            }
        }
    };
    if (ends)
        walk.template operator()<true>();
    else
        walk.template operator()<false>();
    look_for_repeated_ids(largest);
    std::ranges::sort(outside);
    for (Cell cell : outside) {
        if (!outside_.empty() && outside_.back().first == cell)
            ++outside_.back().second;
        else
            outside_.push_back({cell, 1});
    }
}

void StandingCells::look_for_repeated_ids(std::uint32_t largest) {
    // The ids of a mission's objects are small numbers, given in turn; far
    // larger ones are not looked into, and may repeat for all the tick asks.
    ids_once_ = false;
    if (largest > largest_id_looked_at) return;
    // A byte an id: neighbouring objects have neighbouring ids, whose bits
    // would share a word, each id's mark waiting on the one before; bytes
    // are marked side by side, and a repeat is told once at the end.
    ids_seen_.assign(std::size_t{largest} + 1, 0);
    std::uint8_t repeated = 0;
    for (const ObjectId id : ids_) {
        std::uint8_t& seen = ids_seen_[id.value];
        repeated |= seen;
        seen = 1;
    }
    ids_once_ = repeated == 0;
}

std::span<const Cell> StandingCells::ship_cells() const {
    if (!ship_cells_made_) {
        ship_cells_.resize(ships_.size());
        for (std::size_t k = 0; k < ships_.size(); ++k)
            ship_cells_[k] = ships_[k].cell;
        ship_cells_made_ = true;
    }
    return ship_cells_;
}

std::size_t StandingCells::outside_count(Cell cell) const {
    if (outside_.empty()) return 0;
    const auto at =
        std::ranges::lower_bound(outside_, cell, {}, &std::pair<Cell, std::size_t>::first);
    return at != outside_.end() && at->first == cell ? at->second : 0;
}

std::size_t StandingCells::listed_count(Cell cell) const {
    return static_cast<std::size_t>(std::ranges::count(cells_, cell));
}

StandingCells::Others StandingCells::others_of(ObjectId except, std::size_t index) {
    if (!ids_once_ || index >= ids_.size() || ids_[index] != except) return others_of(except);
    own_.clear();
    own_.push_back({cells_[index], 1});
    return Others(*this);
}

StandingCells::Others StandingCells::others_of(ObjectId except) {
    own_.clear();
    // The ids are counted a block at a time with no branch, which the
    // compiler does side by side; only a block holding the id is looked into.
    constexpr std::size_t block = 32;
    const std::size_t n = ids_.size();
    auto note = [&](std::size_t i) {
        const auto at = std::ranges::find(own_, cells_[i], &std::pair<Cell, std::size_t>::first);
        if (at != own_.end())
            ++at->second;
        else
            own_.push_back({cells_[i], 1});
    };
    std::size_t i = 0;
    for (; i + block <= n; i += block) {
        std::uint32_t hits = 0;
        for (std::size_t k = i; k < i + block; ++k)
            hits += ids_[k].value == except.value ? 1U : 0U;
        if (hits == 0) continue;
        for (std::size_t k = i; k < i + block; ++k)
            if (ids_[k] == except) note(k);
    }
    for (; i < n; ++i)
        if (ids_[i] == except) note(i);
    return Others(*this);
}

} // namespace saltmarch

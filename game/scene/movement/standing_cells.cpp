#include "game/scene/movement/standing_cells.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <span>

namespace saltmarch {

namespace {

// A map far larger than any mission's is looked at through the sorted list
// alone rather than through a grid of its size.
constexpr std::int64_t largest_grid = std::int64_t{1} << 22;
// The largest id whose repeats are looked for by a count an id.
constexpr std::uint32_t largest_id_looked_at = std::uint32_t{1} << 20;

// The cell of a pixel coordinate, as position_cell gives it. The look asks
// it of every object that moved at every step, and nearly all stand right of and below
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

// A route's end lies two lines past the ship's head, which the look has just
// read: the route's own line in the ship, and its last point elsewhere,
// found from the route. The routes are asked for farther ahead than the
// points.
void fetch_route_ends_ahead(const Object* objects, std::size_t n,
                            std::span<const StandingCells::ShipAt> ships, std::size_t k) {
    constexpr std::size_t routes = 8;
    constexpr std::size_t points = 4;
    if (k + routes < ships.size() && ships[k + routes].index < n) {
        const Ship& s = *objects[ships[k + routes].index].ship;
        fetch_line(reinterpret_cast<const char*>(&s.path) + sizeof(s.path) - 1);
    }
    if (k + points < ships.size() && ships[k + points].index < n) {
        const Ship& s = *objects[ships[k + points].index].ship;
        if (!s.path.empty()) fetch_line(&s.path.back());
    }
}

// How many objects ahead the look asks for an object's head line (its id,
// kind, place and the ship part's flag lie in one line). The heads of the
// whole list come from the shared cache at every step, and a fetch from
// there takes as long as the look's work on more than a dozen objects:
// asked four ahead, the walk waited on them.
constexpr std::size_t heads_ahead = far_fetch_distance;

} // namespace

StandingCells::Seen StandingCells::Seen::of(const Object& o) {
    return {std::bit_cast<std::uint32_t>(o.x), std::bit_cast<std::uint32_t>(o.y), o.id.value,
            o.ship ? 1U : 0U};
}

bool StandingCells::Seen::differs(const Object& o) const {
    const std::uint32_t ship_now = o.ship ? 1U : 0U;
    return ((std::bit_cast<std::uint32_t>(o.x) ^ x) | (std::bit_cast<std::uint32_t>(o.y) ^ y) |
            (o.id.value ^ id) | (ship_now ^ ship)) != 0;
}

StandingCells::StandingCells(const Scene& scene) {
    look_at(scene);
}

void StandingCells::look_at(const Scene& scene, bool ends) {
    look(scene, ends);
#ifndef NDEBUG
    if (self_check_due()) {
        StandingCells fresh;
        fresh.look(scene, ends);
        assert(agrees_with(fresh));
    }
#endif
}

void StandingCells::look(const Scene& scene, bool ends) {
    const std::size_t n = scene.objects.size();
    const std::int64_t w = scene.width();
    const std::int64_t h = scene.height();
    own_.clear();
    ends_.clear();
    if (!looked_ || w != map_width_ || h != map_height_) start_over(w, h);
    // The places past the list's end are gone; those added to it are new.
    // Objects that joined or left before the end put other objects in the
    // places after them, which the walk finds changed.
    for (std::size_t i = n; i < seen_.size(); ++i) {
        leave(cells_[i]);
        uncount_id(ids_[i]);
        if (seen_[i].ship != 0) ships_changed_ = true;
    }
    const std::size_t kept = std::min(seen_.size(), n);
    seen_.resize(n);
    ids_.resize(n);
    cells_.resize(n);
    keys_.resize(n);
    ship_entries_.resize(n);
    // The walk over every object is the call's largest, and most objects are
    // as they were: it reads only what it compares, the object's head line,
    // asked for well ahead.
    const Object* const objects = scene.objects.data();
    const Seen* const seen = seen_.data();
    auto compare = [&](std::size_t i) {
        const Object& o = objects[i];
        if (seen[i].differs(o)) [[unlikely]]
            look_again(i, o);
    };
    const std::size_t fetched = kept > heads_ahead ? kept - heads_ahead : 0;
    for (std::size_t i = 0; i < fetched; ++i) {
        fetch_line(&objects[i + heads_ahead].id);
        compare(i);
    }
    for (std::size_t i = fetched; i < kept; ++i)
        compare(i);
    for (std::size_t i = kept; i < n; ++i)
        look_anew(i, objects[i]);
    if (ships_changed_) list_ships(scene.objects);
    if (outside_changed_) count_outside();
    ids_once_ = repeats_ == 0 && large_ids_ == 0;
    if (ends) read_route_ends(scene);
}

void StandingCells::start_over(std::int64_t map_width, std::int64_t map_height) {
    looked_ = true;
    map_width_ = map_width;
    map_height_ = map_height;
    width_ = 0;
    height_ = 0;
    held_.clear();
    shared_.clear();
    if (map_width * map_height <= largest_grid) {
        width_ = map_width;
        height_ = map_height;
        const auto words = static_cast<std::size_t>((map_width * map_height + 63) / 64);
        held_.assign(words, 0);
        shared_.assign(words, 0);
    }
    stacked_.clear();
    outside_.clear();
    outside_changed_ = false;
    seen_.clear();
    ships_.clear();
    ships_changed_ = true;
    id_counts_.clear();
    repeats_ = 0;
    large_ids_ = 0;
}

void StandingCells::look_again(std::size_t index, const Object& o) {
    const Cell cell = standing_cell(o);
    const Seen now = Seen::of(o);
    const Seen was = seen_[index];
    if (cells_[index] != cell) {
        leave(cells_[index]);
        enter(cell);
        cells_[index] = cell;
    }
    if (was.id != now.id || was.ship != now.ship) {
        if (ids_[index] != o.id) {
            uncount_id(ids_[index]);
            count_id(o.id);
            ids_[index] = o.id;
        }
        if (was.ship != now.ship) ships_changed_ = true;
    }
    if (now.ship != 0 && !ships_changed_) ships_[ship_entries_[index]] = {index, o.id, cell};
    seen_[index] = now;
    keys_[index] = object_sort_key(o.y);
}

void StandingCells::look_anew(std::size_t index, const Object& o) {
    const Cell cell = standing_cell(o);
    enter(cell);
    count_id(o.id);
    if (o.ship) ships_changed_ = true;
    seen_[index] = Seen::of(o);
    ids_[index] = o.id;
    cells_[index] = cell;
    keys_[index] = object_sort_key(o.y);
}

void StandingCells::enter(Cell cell) {
    if (!on_grid(cell)) {
        outside_changed_ = true;
        return;
    }
    const auto at = static_cast<std::size_t>(cell.y * width_ + cell.x);
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if ((held_[at / 64] & bit) == 0) {
        held_[at / 64] |= bit;
        return;
    }
    const auto stack =
        std::ranges::lower_bound(stacked_, at, {}, &std::pair<std::size_t, std::size_t>::first);
    if ((shared_[at / 64] & bit) == 0) {
        shared_[at / 64] |= bit;
        stacked_.insert(stack, {at, 2});
        return;
    }
    assert(stack != stacked_.end() && stack->first == at);
    ++stack->second;
}

void StandingCells::leave(Cell cell) {
    if (!on_grid(cell)) {
        outside_changed_ = true;
        return;
    }
    const auto at = static_cast<std::size_t>(cell.y * width_ + cell.x);
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if ((shared_[at / 64] & bit) == 0) {
        held_[at / 64] &= ~bit;
        return;
    }
    const auto stack =
        std::ranges::lower_bound(stacked_, at, {}, &std::pair<std::size_t, std::size_t>::first);
    assert(stack != stacked_.end() && stack->first == at && stack->second >= 2);
    if (--stack->second == 1) {
        stacked_.erase(stack);
        shared_[at / 64] &= ~bit;
    }
}

void StandingCells::count_id(ObjectId id) {
    // The ids of a mission's objects are small numbers, given in turn; far
    // larger ones are not looked into, and may repeat for all the tick asks.
    if (id.value > largest_id_looked_at) {
        ++large_ids_;
        return;
    }
    if (id.value >= id_counts_.size()) id_counts_.resize(std::size_t{id.value} + 1, 0);
    if (++id_counts_[id.value] == 2) ++repeats_;
}

void StandingCells::uncount_id(ObjectId id) {
    if (id.value > largest_id_looked_at) {
        --large_ids_;
        return;
    }
    if (id_counts_[id.value]-- == 2) --repeats_;
}

void StandingCells::list_ships(const ObjectList& objects) {
    // The list keeps its ships' places: only the look's own parts of each
    // are read.
    const std::span<const std::size_t> places = objects.ship_places();
    ships_.resize(places.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        const std::size_t i = places[k];
        assert(seen_[i].ship != 0);
        ship_entries_[i] = k;
        ships_[k] = {i, ids_[i], cells_[i]};
    }
    ships_changed_ = false;
}

void StandingCells::count_outside() {
    std::vector<Cell>& outside = outside_seen_;
    outside.clear();
    for (const Cell cell : cells_)
        if (!on_grid(cell)) outside.push_back(cell);
    std::ranges::sort(outside);
    outside_.clear();
    for (Cell cell : outside) {
        if (!outside_.empty() && outside_.back().first == cell)
            ++outside_.back().second;
        else
            outside_.push_back({cell, 1});
    }
    outside_changed_ = false;
}

void StandingCells::read_route_ends(const Scene& scene) {
    const Object* const objects = scene.objects.data();
    const std::size_t n = scene.objects.size();
    ends_.reserve(ships_.size());
    for (std::size_t k = 0; k < ships_.size(); ++k) {
        fetch_route_ends_ahead(objects, n, ships_, k);
        ends_.push_back(standing_route_end(objects[ships_[k].index].ship->path));
    }
}

bool StandingCells::agrees_with(const StandingCells& fresh) const {
    auto same_ship = [](const ShipAt& a, const ShipAt& b) {
        return a.index == b.index && a.id == b.id && a.cell == b.cell;
    };
    return width_ == fresh.width_ && height_ == fresh.height_ && held_ == fresh.held_ &&
           shared_ == fresh.shared_ && stacked_ == fresh.stacked_ && outside_ == fresh.outside_ &&
           ids_ == fresh.ids_ && cells_ == fresh.cells_ && keys_ == fresh.keys_ &&
           std::ranges::equal(ships_, fresh.ships_, same_ship) && ends_ == fresh.ends_ &&
           ids_once_ == fresh.ids_once_;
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

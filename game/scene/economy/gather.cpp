/*
 * Finds deposits among the scene's objects and sends one ship to gather from one of them. Lookups
 * go by cell: a plain scan, a hash table for repeated questions and a sorted list for a window,
 * and in all three the first object in list order stands for its cell. order_gather checks the
 * ship and the deposit, swaps an amber bank without deposit data for the nearest usable one, and
 * then writes task, home port and gathered area into the ship. Refusals come before those writes,
 * so a refused order leaves the ship's task and cargo alone.
 */
#include "game/scene/economy/gather.hpp"

#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/route_request.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

constexpr std::string_view nothing_there = "Nothing to gather there";

// An octagonal estimate that needs no square root: twice the longer side plus the shorter, halved
// with the fraction dropped. Offsets 3 and -4 give (8 + 3) / 2 = 5.
std::int64_t half_distance(std::int64_t dx, std::int64_t dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    return (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
}

} // namespace

Cell deposit_cell(const Object& object) {
    // Both fields are read by number, so the record must hold at least eight; a shorter one falls
    // back to the position below.
    if (kind_index(object) == 7 && object.record.fields.size() > 7)
        return {static_cast<std::int32_t>(object.record.fields[6]),
                static_cast<std::int32_t>(object.record.fields[7])};
    // A cell is 64 units wide, so x = 130 lies in cell 2. Flooring rather than truncating puts x =
    // -1 in cell -1 and not in cell 0.
    return {saturating_floor<std::int32_t>(object.x / 64.0F),
            saturating_floor<std::int32_t>(object.y / 64.0F)};
}

// Scans the whole list at each call. DepositLookup::at checks itself against this answer, so both
// must keep the same rule on which deposit leads a shared cell.
std::optional<std::size_t> deposit_at(const Scene& scene, Cell cell) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (deposit_resource(scene.objects[i]) && deposit_cell(scene.objects[i]) == cell) return i;
    return std::nullopt;
}

void DepositLookup::list(const Scene& scene) {
    // Only the amber banks, the shoals and the leviathans' zones are
    // deposits: the list's kept places of those three kinds are merged into
    // list order, and no other object is read.
    found_.clear();
    const ObjectList& objects = scene.objects;
    visit_kind_places(objects,
                      std::array{kind_number<ObjectKind::Amber>(),
                                 kind_number<ObjectKind::FishZone>(),
                                 kind_number<ObjectKind::WhaleZone>()},
                      [&](std::size_t at) {
                          const Object& o = objects[at];
                          if (deposit_resource(o)) found_.emplace_back(deposit_cell(o), at);
                      });
    // At least twice as many slots as deposits: a probe meets an open slot
    // soon.
    slot_bits_ = 1;
    // The bits start at 1 because home_slot shifts by 64 - slot_bits_, and a shift by the full 64
    // is undefined. Five deposits ask for 10 slots and get 16; none at all still leave two open
    // slots for a probe to stop at.
    while ((std::size_t{1} << slot_bits_) < 2 * found_.size())
        ++slot_bits_;
    slots_.assign(std::size_t{1} << slot_bits_, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const auto& [cell, place] : found_) {
        std::size_t s = home_slot(cell);
        while (slots_[s].place != open && slots_[s].cell != cell)
            s = (s + 1) & mask;
        // A later deposit on a taken cell is passed over: the first leads.
        if (slots_[s].place == open) slots_[s] = {cell, place};
    }
    // Storage and length are all that at() compares to notice a changed list. An object altered in
    // place changes neither, which is why a caller needs forget() between steps.
    data_ = scene.objects.data();
    size_ = scene.objects.size();
    listed_ = true;
}

// Packs both coordinates into one 64-bit key and takes the top slot_bits_ bits of its product with
// an odd constant. The casts through uint32 keep a negative y from spreading its sign bits over
// the half that holds x.
std::size_t DepositLookup::home_slot(Cell cell) const {
    const std::uint64_t key = std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32 |
                              static_cast<std::uint32_t>(cell.y);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - slot_bits_));
}

std::optional<std::size_t> DepositLookup::at(const Scene& scene, Cell cell) {
    const auto& objects = scene.objects;
    if (!listed_ || data_ != objects.data() || size_ != objects.size()) list(scene);
    const std::size_t mask = slots_.size() - 1;
    std::optional<std::size_t> answer;
    // A stored cell has no open slot between its home slot and its own, so the first open slot
    // proves that the cell holds no deposit. The mask wraps the walk from the last slot to the
    // first.
    for (std::size_t s = home_slot(cell); slots_[s].place != open; s = (s + 1) & mask)
        if (slots_[s].cell == cell) {
            answer = slots_[s].place;
            break;
        }
    assert(!self_check_due() || answer == deposit_at(scene, cell));
    return answer;
}

std::span<const std::pair<Cell, std::size_t>> deposits_in_window(const Scene& scene,
                                                                 std::int64_t x0, std::int64_t y0,
                                                                 std::int64_t x1, std::int64_t y1) {
    thread_local std::vector<std::pair<Cell, std::size_t>> inside;
    inside.clear();
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        if (!deposit_resource(scene.objects[i])) continue;
        const Cell c = deposit_cell(scene.objects[i]);
        if (c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1) inside.emplace_back(c, i);
    }
    // Row order matters to pick_gather_cell: it settles which 24 deposits count and which of two
    // equally near ones wins.
    std::stable_sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.y, a.first.x) < std::tie(b.first.y, b.first.x);
    });
    // The first of each cell stays: the sort kept the list's order within one.
    const auto repeats = std::ranges::unique(
        inside, [](const auto& a, const auto& b) { return a.first == b.first; });
    inside.erase(repeats.begin(), repeats.end());
    return inside;
}

std::optional<std::size_t> pick_gather_cell(Scene& scene, std::size_t ship, std::int32_t x0,
                                            std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                            Resource resource, std::int32_t mode, std::int32_t n) {
    // Only the search is cut to the map. The centre further down comes from the corners as given,
    // so an area hanging over the edge keeps its own middle.
    const std::int64_t lx = std::max<std::int64_t>(x0, 0);
    const std::int64_t ly = std::max<std::int64_t>(y0, 0);
    const std::int64_t hx = std::min<std::int64_t>(x1, scene.width());
    const std::int64_t hy = std::min<std::int64_t>(y1, scene.height());
    thread_local std::vector<std::size_t> found;
    found.clear();
    for (const auto& [cell, index] : deposits_in_window(scene, lx, ly, hx, hy)) {
        // The limit counts fitting deposits, not cells looked at. A cell is judged by its first
        // deposit alone, so one led by another resource is passed over.
        if (found.size() >= 24) break;
        const Object& o = scene.objects[index];
        if (deposit_resource(o) != resource) continue;
        if (resource == Resource::Amber && !o.deposit) continue;
        found.push_back(index);
    }
    if (found.empty()) return std::nullopt;
    if (found.size() == 1) return found.front();
    if (mode == 2) {
        // A given n is itself the draw: with n = 7 and five found, 7 % 5 = 2 takes the third. A
        // negative n draws from ship_random, or takes the first when the index names no ship. A
        // lone find has already returned above without using up a draw.
        std::uint32_t pick = static_cast<std::uint32_t>(n);
        if (n < 0 && ship < scene.objects.size() && scene.objects[ship].ship) {
            Object& s = scene.objects[ship];
            pick = ship_random(s.ship->lcg, s.id, scene.tick.rnd_init, scene.tick.rng);
        } else if (n < 0) {
            pick = 0;
        }
        if (pick >= found.size()) pick %= static_cast<std::uint32_t>(found.size());
        return found[pick];
    }
    // Corners 8 and 13 give 8 + 5 / 2 = 10. The subtraction runs in 64 bits, as two far corners
    // could overflow 32.
    const std::int64_t cx = x0 + (std::int64_t{x1} - x0) / 2;
    const std::int64_t cy = y0 + (std::int64_t{y1} - y0) / 2;
    std::optional<std::size_t> best;
    std::int64_t best_d = 0;
    for (std::size_t i : found) {
        Cell c = deposit_cell(scene.objects[i]);
        std::int64_t d = half_distance(c.x - cx, c.y - cy);
        // Only a strictly smaller distance replaces the best, so the earlier in row order wins a
        // tie.
        if (!best || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

// For an amber bank, the centre of the mooring cell found for this ship: cell 3 gives 3 * 64 + 32
// = 224. Without such a cell, and for other deposits, the object's own position serves.
Point deposit_approach_point(const Scene& scene, std::size_t ship, std::size_t deposit) {
    const Object& d = scene.objects[deposit];
    if (d.deposit && d.deposit->resource == Resource::Amber && d.record.fields.size() >= 8) {
        auto cell = deposit_mooring_cell(scene, ship, static_cast<std::int32_t>(d.record.fields[6]),
                                         static_cast<std::int32_t>(d.record.fields[7]));
        if (cell)
            return {static_cast<float>(cell->x) * 64.0F + 32.0F,
                    static_cast<float>(cell->y) * 64.0F + 32.0F};
    }
    return {d.x, d.y};
}

Refusal order_gather(Scene& scene, ObjectId ship, ObjectId deposit, ObjectId port) {
    auto s = find_object(scene.objects, ship);
    if (!s) return refuse(texts::no_such_ship);
    auto d = find_object(scene.objects, deposit);
    if (!d) return refuse("No such deposit");
    if (!scene.objects[*s].ship) return refuse(texts::not_a_ship);
    auto resource = deposit_resource(scene.objects[*d]);
    if (!resource) return refuse(nothing_there);
    const std::uint8_t kind = scene.objects[*s].ship->kind;
    if (*resource != Resource::Leviathan && kind > 1)
        return refuse("Only merchant ships can gather");
    const Cell cell = deposit_cell(scene.objects[*d]);
    const std::int32_t w =
        static_cast<std::int32_t>(std::min<std::uint32_t>(scene.width(), INT32_MAX));
    const std::int32_t h =
        static_cast<std::int32_t>(std::min<std::uint32_t>(scene.height(), INT32_MAX));
    // The area reaches two cells to each side, cut to the map: cell 1 gives 0 to 3. Holding the
    // upper limit at 0 or more keeps the clamp's bounds in order on a map of size 0.
    auto clip = [](std::int64_t v, std::int32_t size) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::max(size - 1, 0)));
    };
    const CellRect area = CellRect::from_corners(
        clip(std::int64_t{cell.x} - 2, w), clip(std::int64_t{cell.y} - 2, h),
        clip(std::int64_t{cell.x} + 2, w), clip(std::int64_t{cell.y} + 2, h));
    std::size_t target = *d;
    // A bank without deposit data can't be worked, so the usable one nearest the centre of the
    // area takes its place. The area itself stays around the bank that was asked for. Fish zones
    // and leviathan grounds get no such substitute.
    if (!scene.objects[*d].deposit) {
        if (*resource != Resource::Amber) return refuse(nothing_there);
        auto picked = pick_gather_cell(scene, *s, area.x, area.y, area.last_x() + 1,
                                       area.last_y() + 1, Resource::Amber, 0, 0);
        if (!picked) return refuse(nothing_there);
        target = *picked;
    }
    const ObjectId target_id = scene.objects[target].id;
    // Runs only once nothing can refuse the order any more, because it changes the ship: cargo of
    // another resource is dropped, and a port that does not serve this ship leaves it without a
    // home port.
    auto set_home = [&] {
        auto p = find_object(scene.objects, port);
        Ship& sh = *scene.objects[*s].ship;
        sh.home_port = p && serves_as_port(scene.objects, *s, *p) ? port : no_object;
        if (sh.cargo_kind && *sh.cargo_kind != *resource) sh.cargo = 0.0F;
    };
    if (*resource != Resource::Amber) {
        set_home();
        Object& o = scene.objects[*s];
        Cell at = position_cell(o);
        std::int64_t dx = std::abs(std::int64_t{at.x} - area.x);
        std::int64_t dy = std::abs(std::int64_t{at.y} - area.y);
        // Measured to the area's top left corner in doubled units. Offsets 1 and 2 give 1 + 4 = 5
        // and the ship starts out collecting; offsets 2 and 2 give 6 and it starts out sailing to
        // the deposit.
        std::int64_t distance = std::min(dx, dy) + 2 * std::max(dx, dy);
        GatherPhase phase = distance < 6 ? GatherPhase{GatherPhase::Collecting{}}
                                         : GatherPhase{GatherPhase::ToDeposit{}};
        Ship& sh = *o.ship;
        sh.task = Task{Task::Gather{target_id, phase}};
        sh.last_deposit = target_id;
        sh.gathered = Gathered{*resource, cell, area};
        // No route is set on this branch. The ship gets a fresh hunt instead, and its plan cells
        // of -1 name no cell of the map, so nothing of an earlier hunt carries over.
        Hunt hunt;
        hunt.step = HuntStep::Approach;
        hunt.first_plan = true;
        hunt.plan_from = {-1, -1};
        hunt.plan_goal = {-1, -1};
        sh.hunt = hunt;
        return std::nullopt;
    }
    Point approach = deposit_approach_point(scene, *s, target);
    auto route = route_near_cell(scene, *s, approach.x, approach.y);
    if (!route) return refuse(texts::cannot_sail);
    set_home();
    Ship& sh = *scene.objects[*s].ship;
    sh.task = Task{Task::Gather{target_id, GatherPhase{GatherPhase::ToDeposit{}}}};
    sh.last_deposit = target_id;
    sh.gathered = Gathered{Resource::Amber, cell, area};
    set_route(scene, *s, std::move(*route));
    return std::nullopt;
}

} // namespace saltmarch

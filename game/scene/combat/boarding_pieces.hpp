#pragma once
// The small pieces boarding and ramming rest on: whether a ship is free to be
// grappled, whether two linked ships close a diagonal, laying a ship
// alongside another, the grapple as a ship's partner sees it, how well a
// contact cell suits an approach, and the ships the steps walk over.

#include "game/scene/combat/grapple.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

// No ship part, a grapple, ramming or loading run, a boarding hook in the
// air, or another ship's ramming run aimed at it.
bool is_engaged(const std::vector<Object>& objects, std::size_t index);
bool is_engaged(const Scene& scene, std::size_t index);

// Whether the passage between the cells is open: always for cells that are
// not diagonal neighbours; for a diagonal step, not when the two corner cells
// hold ships linked to each other by a grapple or a ram run.
bool corner_passage_open(const Scene& scene, Cell a, Cell b);
bool corner_passage_open(const Scene& scene, std::size_t a, std::size_t b);
// The same from the first ship in each corner cell, in list order, when a
// caller found them in a walk of its own; none where a corner holds none.
bool corner_passage_open(const Scene& scene, std::optional<std::size_t> one,
                         std::optional<std::size_t> other);

// Stops the ship and gives it the grapple that pulls it alongside the other;
// the direction from its cell to the other's.
std::uint8_t lay_alongside(std::vector<Object>& objects, std::size_t ship, std::size_t other,
                           bool boarder);

struct GrappleView {
    std::size_t partner = 0;
    Grapple grapple{};
    bool operator==(const GrappleView&) const = default;
};
// The partner's end of the grapple, a partner's loading run read as one.
std::optional<GrappleView> grapple_view(const std::vector<Object>& objects, std::size_t ship);

struct ClosingContext {
    Cell reference{};
    // (u, v, reach) for straight and for diagonal steps.
    std::array<std::int32_t, 3> straight{};
    std::array<std::int32_t, 3> diagonal{};
    std::int32_t class_figure = 0;
    std::int32_t way = 1;
    std::int32_t time_to_centre = 0;
    std::int32_t other_way = 0;
    std::uint8_t other_heading = 0;
    Point other_at{};
};
// The two cells' distances to where the other ship will be when this one
// arrives; the smaller suits better.
std::pair<std::uint32_t, std::uint32_t> closing_estimate(Cell first, Cell second,
                                                         const ClosingContext& context);

// The ships that close on a target this tick: those with a task to board,
// ram or load and no grapple or run under way. A ship with no such task
// keeps no closing record: the same walk drops it, which changes no task.
std::vector<ObjectId> closing_candidates(ObjectList& objects);
// The same rule for one ship, for a walk over the ships made for another
// purpose: whether it closes on a target this tick, its closing record
// dropped when it has no such task.
bool closes_this_tick(Ship& ship);
// Whether `ids` is what closing_candidates would list now, in list order,
// with no record left on a ship that has nothing to close on.
bool closing_list_holds(const ObjectList& objects, std::span<const ObjectId> ids);
// The ids, in list order, of the ships with a grapple, with a ram run and
// with a ram hit under way, listed in one walk: their flags lie in one line
// of the ship. The vectors are cleared, not freed, so a caller that keeps
// them allocates nothing once they have grown.
struct BoardingShips {
    std::vector<ObjectId> grappling;
    std::vector<ObjectId> ramming;
    std::vector<ObjectId> rammed;
    [[nodiscard]] bool empty() const {
        return grappling.empty() && ramming.empty() && rammed.empty();
    }
    bool operator==(const BoardingShips&) const = default;
};
void list_boarding_ships(const ObjectList& objects, BoardingShips& into);
// The same lists, made anew.
BoardingShips boarding_ships(const ObjectList& objects);

// A boarding hook from `thrower` landed on the object at `struck`: the two
// ships are grappled when it struck a free enemy ship beside the thrower.
// False when the thrower was not throwing a boarding hook.
bool catch_boarding_hook(Scene& scene, ObjectId thrower, std::size_t struck);

// A loading hook from `thrower` came down at `target`, the target of its
// loading run, striking it or not. A building takes the thrower into its
// berth list unless it has no water beside it or, unarmed and owned, a ship
// lies there already; a free ship that takes the Stop command is laid
// alongside. The run learns whether the hook holds; a hook that missed is
// loose, so the run lets go instead of waiting for it for ever.
void land_hook(Scene& scene, ObjectId thrower, ObjectId target, bool struck);

} // namespace saltmarch

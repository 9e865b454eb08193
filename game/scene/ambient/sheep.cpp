/*
 * Moves the sheep of the flocks in whole ticks, counted in sheep_steps, against which a sheep's
 * timers are compared. On a tick the pens are read afresh from the scene's objects, a flock is
 * made for an id not yet known, and its sheep are stepped one after another. A sheep idles until
 * its move time comes, picks a free neighbouring sub-cell through sheep_step, and walks there. The
 * sheep of a flock share one occupancy grid, and the random draws come from gull_rng, so the order
 * of pens and sheep affects the result.
 */
#include "game/scene/ambient/sheep.hpp"

#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// The move delay one drawn value gives: 125 to 250 sheep steps.
std::uint32_t move_delay_of(std::uint32_t value) {
    return (250 * (value % 51) + 12500) / 100;
}

struct Pen {
    ObjectId id = no_object;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    std::uint32_t count = 1;
};

std::size_t pen_index(std::int32_t col, std::int32_t row) {
    return static_cast<std::size_t>(std::clamp(col, 0, 3) + std::clamp(row, 0, 3) * 4);
}

// The middle of a 16-pixel sub-cell in map pixels: cell 3 and sub-cell 2 give 192 + 32 + 8 = 232.
float sub_cell_centre(std::int32_t cell, std::int32_t sub) {
    return static_cast<float>(std::int64_t{cell} * 64 + sub * 16 + 8);
}

// Frame counts by heading, at least 1: the idle animation is the first of a
// direction's two, the walk the second.
std::size_t sheep_frames(const Scene& scene, std::uint32_t heading, std::size_t which) {
    const SharedAnimation& a = scene.sprites.sheep_by_direction[heading % 8][which];
    return std::max<std::size_t>(a ? a->size() : 0, 1);
}

// Puts each sheep on a sub-cell of its own by drawing until a free one turns up. The count must
// not exceed the pen's 16 sub-cells, or the search would find no place and not end.
Flock make_flock(const Pen& pen, std::uint32_t f, RngState& rng) {
    Flock flock;
    for (std::uint32_t i = 0; i < pen.count; ++i) {
        std::int32_t c = 0;
        std::int32_t r = 0;
        do {
            c = static_cast<std::int32_t>(draw(rng) % 4);
            r = static_cast<std::int32_t>(draw(rng) % 4);
        } while (flock.pen[pen_index(c, r)] == 1);
        flock.pen[pen_index(c, r)] = 1;
        FlockSheep sheep;
        sheep.heading = draw(rng) % 8;
        const std::uint32_t idle = sheep_idle_delay(rng);
        const std::uint32_t move = sheep_move_delay(rng);
        sheep.col = sheep.target_col = c;
        sheep.row = sheep.target_row = r;
        sheep.x = sub_cell_centre(pen.cx, c);
        sheep.y = sub_cell_centre(pen.cy, r);
        sheep.last = f;
        sheep.idle_at = f + idle;
        sheep.move_at = f + move;
        flock.sheep.push_back(sheep);
    }
    return flock;
}

void step_sheep_of(const Scene& scene, const Pen& pen, Flock& flock, FlockSheep& sheep,
                   std::uint32_t f, RngState& rng) {
    const std::size_t walk = sheep_frames(scene, sheep.heading, 1);
    const std::size_t idle = sheep_frames(scene, sheep.heading, 0);
    if (sheep.moving) {
        // A walk frame lasts three sheep steps. The sum is made in 64 bits so that it cannot wrap
        // near the counter's upper end.
        if (std::uint64_t{f} < std::uint64_t{sheep.last} + 3) return;
        sheep.last = f;
        sheep.frame += 1;
        if (sheep.frame >= walk) {
            // The old place is cleared before the new one is marked. The sheep may already be
            // counted on its target, and the other order would then free the sub-cell it stands
            // on.
            flock.pen[pen_index(sheep.col, sheep.row)] = 0;
            sheep.col = sheep.target_col;
            sheep.row = sheep.target_row;
            flock.pen[pen_index(sheep.col, sheep.row)] = 1;
            sheep.x = sub_cell_centre(pen.cx, sheep.col);
            sheep.y = sub_cell_centre(pen.cy, sheep.row);
            sheep.moving = false;
            sheep.frame = 0;
            sheep.idle_at = f + sheep_idle_delay(rng);
            sheep.move_at = f + sheep_move_delay(rng);
            return;
        }
        // A whole number of pixels per frame: 7 walk frames give 16 / 8 = 2. The six moves before
        // the last frame cover 12 of the 16 pixels, and the arrival above sets the exact centre.
        const float pace = static_cast<float>(16 / (walk + 1));
        const Cell step = direction_step(static_cast<std::uint8_t>(sheep.heading));
        sheep.x += static_cast<float>(step.x) * pace;
        sheep.y += static_cast<float>(step.y) * pace;
        const std::int32_t col = saturating_floor<std::int32_t>(
            (sheep.x - static_cast<float>(std::int64_t{pen.cx} * 64)) / 16.0F);
        const std::int32_t row = saturating_floor<std::int32_t>(
            (sheep.y - static_cast<float>(std::int64_t{pen.cy} * 64)) / 16.0F);
        if (col != sheep.col || row != sheep.row) {
            // The old sub-cell is free as soon as the sheep has left it.
            flock.pen[pen_index(sheep.col, sheep.row)] = 0;
            sheep.col = sheep.target_col;
            sheep.row = sheep.target_row;
        }
        return;
    }
    // A walk begins only when its time has come and the idle animation is back at frame 0, so an
    // idle turn under way is finished first.
    if (f < sheep.move_at || sheep.frame != 0) {
        if (f < sheep.idle_at) return;
        // Drawn on each step spent here, even if the frame does not change, so the gap of 2 to 4
        // steps between idle frames is drawn anew each time.
        const std::uint32_t v = draw(rng);
        if (std::uint64_t{f} < std::uint64_t{sheep.last} + v % 3 + 2) return;
        sheep.last = f;
        sheep.frame += 1;
        if (sheep.frame >= idle) {
            sheep.frame = 0;
            sheep.idle_at = f + sheep_idle_delay(rng);
        }
        return;
    }
    const std::vector<std::uint32_t> free = sheep_step(flock.pen, sheep.col, sheep.row);
    // One value serves both outcomes: the new delay if the sheep is hemmed in, or the choice among
    // the free headings.
    const std::uint32_t v = draw(rng);
    if (free.empty()) {
        sheep.move_at = f + move_delay_of(v);
        return;
    }
    const std::uint32_t heading = free[v % free.size()];
    const Cell step = direction_step(static_cast<std::uint8_t>(heading));
    sheep.target_col = sheep.col + step.x;
    sheep.target_row = sheep.row + step.y;
    // The target is marked at the start of the walk, so sheep stepped later see it as taken.
    flock.pen[pen_index(sheep.target_col, sheep.target_row)] = 1;
    sheep.heading = heading;
    sheep.moving = true;
    sheep.frame = 0;
    sheep.last = f;
}

} // namespace

// Lists, in rising order, the headings from first to last whose next sub-cell lies in the pen and
// is not marked 1. Values of last above 7 are cut to 7, and a first beyond that gives an empty
// list.
std::vector<std::uint32_t> sheep_step(const std::array<std::uint8_t, 16>& pen, std::int32_t col,
                                      std::int32_t row, std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> headings;
    for (std::uint32_t d = first; d <= std::min<std::uint32_t>(last, 7); ++d) {
        const Cell step = direction_step(static_cast<std::uint8_t>(d));
        const std::int64_t c = std::int64_t{col} + step.x;
        const std::int64_t r = std::int64_t{row} + step.y;
        if (c >= 0 && c < 4 && r >= 0 && r < 4 && pen[static_cast<std::size_t>(c + r * 4)] != 1)
            headings.push_back(d);
    }
    return headings;
}

// Gives 12 sheep steps for a draw of 0 and 25 for a draw of 50, as the division drops the
// fraction.
std::uint32_t sheep_idle_delay(RngState& rng) {
    return (25 * draw_below(rng, 51) + 1250) / 100;
}

std::uint32_t sheep_move_delay(RngState& rng) {
    return move_delay_of(draw(rng));
}

void step_flocks(Scene& scene, float dt) {
    TickState& tick = scene.tick;
    tick.sheep_accumulator += dt;
    while (tick.sheep_accumulator >= tick_seconds) {
        tick.sheep_accumulator -= tick_seconds;
        tick.sheep_steps += 1;
        const std::uint32_t f = tick.sheep_steps;
        std::vector<Pen> pens;
        for (const SheepFlock& flock : sheep_flocks(scene.objects))
            pens.push_back(
                {.id = flock.id, .cx = flock.cell.x, .cy = flock.cell.y, .count = flock.size});
        for (const Pen& pen : pens) {
            auto found = tick.flocks.find(pen.id);
            // The flock's size counts only here, when its sheep are made; a later change of size
            // does not add or remove sheep in this loop.
            if (found == tick.flocks.end())
                found = tick.flocks.emplace(pen.id, make_flock(pen, f, tick.gull_rng)).first;
            Flock& flock = found->second;
            for (FlockSheep& sheep : flock.sheep)
                step_sheep_of(scene, pen, flock, sheep, f, tick.gull_rng);
        }
    }
}

} // namespace saltmarch

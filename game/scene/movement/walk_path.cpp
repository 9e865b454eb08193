#include "game/scene/movement/walk_path.hpp"

#include "game/scene/geometry.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

namespace {

Cell plus(Cell a, Cell b) {
    return {a.x + b.x, a.y + b.y};
}
Cell step_from(Cell cell, std::uint8_t dir) {
    return plus(cell, heading_steps[dir & 7U]);
}
bool is_direction(std::uint8_t dir) {
    return dir < 8;
}

// A turn run sorts after every advance run of its sweep.
constexpr std::int32_t turn_run_cost = 32767;

struct WalkRun {
    std::uint8_t dir = 0;
    Cell first{};
    std::int32_t length = 0;
    std::int32_t smallest = 0;
};

// A list of runs that grows only when full and never shrinks: a wave adds
// runs in its innermost loops, where the library's push_back was left a call
// of its own for every run. Its storage holds its size's worth of runs and
// more, so an addition with room is a store.
class RunList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const WalkRun* begin() const { return runs_.data(); }
    const WalkRun* end() const { return runs_.data() + size_; }
    const WalkRun& back() const { return runs_[size_ - 1]; }
    void clear() { size_ = 0; }

    [[gnu::always_inline]] void push_back(const WalkRun& run) {
        if (size_ == room_) [[unlikely]]
            grow(size_ + 1);
        runs_[size_++] = run;
    }
    // Puts the run before the first run that it goes before by `goes_before`,
    // after every run it ties with.
    template <typename GoesBefore>
    void insert_before_first(const WalkRun& run, GoesBefore goes_before) {
        if (size_ == room_) grow(size_ + 1);
        WalkRun* const first = runs_.data();
        WalkRun* const last = first + size_;
        WalkRun* const at = std::upper_bound(first, last, run, goes_before);
        std::move_backward(at, last, last + 1);
        *at = run;
        ++size_;
    }
    void append(const RunList& other) {
        if (size_ + other.size_ > room_) grow(size_ + other.size_);
        std::copy(other.begin(), other.end(), runs_.data() + size_);
        size_ += other.size_;
    }
    void swap(RunList& other) noexcept {
        runs_.swap(other.runs_);
        std::swap(size_, other.size_);
        std::swap(room_, other.room_);
    }

private:
    [[gnu::noinline]] void grow(std::size_t least) {
        runs_.resize(std::max({least, runs_.size() * 2, std::size_t{64}}));
        room_ = runs_.size();
    }

    std::vector<WalkRun> runs_;
    std::size_t size_ = 0;
    // The runs' room, kept beside the size: the vector's own size is a
    // division by the size of a run at every addition.
    std::size_t room_ = 0;
};

// One run of the wave from its source. The next sweep's list is kept as two
// lists, advance runs sorted by smallest cost and turn runs in the order of
// making: turn runs carry a cost above any cost the grid can hold, so this is
// the one sorted list with its insertion rule, without moving the turn runs
// on every insertion.
class Wave {
public:
    // Asked after each whole sweep the wave would go on from, with the
    // sweep's number: true ends the wave there. It refers to the caller's
    // check, which outlives the wave, instead of holding a copy: a copy of
    // the near check was put on the heap for every search.
    class Settled {
    public:
        Settled() = default;
        template <typename Check>
        explicit Settled(const Check& check)
            : check_(&check), ask_([](const void* c, std::int32_t sweep) {
                  return (*static_cast<const Check*>(c))(sweep);
              }) {}
        explicit operator bool() const { return ask_ != nullptr; }
        bool operator()(std::int32_t sweep) const { return ask_(check_, sweep); }

    private:
        const void* check_ = nullptr;
        bool (*ask_)(const void*, std::int32_t) = nullptr;
    };

    // The lists a wave builds its sweeps in. A wave runs for every route
    // and planner question, so the lists are kept from one wave to the next
    // instead of grown anew each time; a wave starts by emptying them.
    struct Lists {
        RunList current;
        RunList advances;
        RunList turns;
    };

    // The bounds are cut to the grid: cells inside them are read unchecked.
    Wave(const WalkGrid& grid, CellRect bounds, Cell target, std::int64_t cap, std::int32_t extra,
         Settled settled, Lists& lists)
        : cells_(grid.cells.data()), width_(grid.width), x0_(bounds.x), y0_(bounds.y),
          x1_(bounds.last_x()), y1_(bounds.last_y()), target_(target), cap_(cap), extra_(extra),
          settled_(settled), current_(lists.current), advances_(lists.advances),
          turns_(lists.turns) {}

    std::int32_t run(Cell source, std::int32_t limit, std::uint8_t bias) {
        RunList& current = current_;
        current.clear();
        for (const std::uint8_t dir :
             {std::uint8_t{0}, std::uint8_t{2}, std::uint8_t{4}, std::uint8_t{6}})
            current.push_back({dir, source, 1, 0});
        std::int32_t budget = 30000;
        for (std::int32_t sweep = 1;; ++sweep) {
            advances_.clear();
            turns_.clear();
            // Each cell of a run was written in the sweep before, at no
            // more than 3 × (sweep − 1) + 1 (each sweep adds at most 3), so
            // while 3 × sweep stays within the cap and the cost bits no
            // cost the row ahead makes can pass the cap, and every run cell
            // is its cost: the rows are made without either look.
            const bool capped = 3 * std::int64_t{sweep} > std::min<std::int64_t>(cap_, 0x3FFF);
            for (const WalkRun& run : current) {
                if (capped)
                    advance<true>(run);
                else
                    advance<false>(run);
                if (stopped_) return sweep;
            }
            for (const WalkRun& run : current) {
                turn_ends(run);
                if (stopped_) return sweep;
            }
            if (reached_) {
                budget = extra_ + 1;
                reached_ = false;
            }
            if (advances_.empty() && turns_.empty()) return sweep - 1;
            if (--budget == 0) return sweep;
            if (sweep == 1 && is_direction(bias)) {
                const Cell next = step_from(source, bias);
                if (in_bounds(next)) {
                    std::int16_t& value = at(next);
                    if (walk_cost(value) != 0) --value;
                }
            }
            if (sweep >= limit) return sweep;
            if (settled_ && settled_(sweep)) return sweep;
            current.swap(advances_);
            current.append(turns_);
        }
    }

private:
    bool in_bounds(Cell c) const { return c.x >= x0_ && c.x <= x1_ && c.y >= y0_ && c.y <= y1_; }
    std::int16_t& at(Cell c) const {
        return cells_[static_cast<std::ptrdiff_t>(c.x) + static_cast<std::ptrdiff_t>(c.y) * width_];
    }
    std::ptrdiff_t offset(Cell step) const { return step.x + step.y * width_; }

    void reach(Cell c) {
        if (c == target_) reach_target();
    }
    void reach_target() {
        if (extra_ < 1)
            stopped_ = true;
        else
            reached_ = true;
    }

    [[gnu::always_inline]] void add(const WalkRun& run) {
        if (run.smallest == turn_run_cost) {
            turns_.push_back(run);
            return;
        }
        // A run's segments come mostly in rising cost, so the place after
        // the last run is tried before a search for it.
        if (advances_.empty() || advances_.back().smallest <= run.smallest) {
            advances_.push_back(run);
            return;
        }
        insert_sorted(run);
    }

    [[gnu::noinline]] void insert_sorted(const WalkRun& run) {
        advances_.insert_before_first(run, [](const WalkRun& added, const WalkRun& other) {
            return added.smallest < other.smallest;
        });
    }

    // Whether the cell one step on from a cell inside the bounds is inside
    // them too: only the sides the step moves towards need a look.
    template <std::int32_t DX, std::int32_t DY>
    bool step_stays(Cell c) const {
        if constexpr (DX > 0)
            if (c.x >= x1_) return false;
        if constexpr (DX < 0)
            if (c.x <= x0_) return false;
        if constexpr (DY > 0)
            if (c.y >= y1_) return false;
        if constexpr (DY < 0)
            if (c.y <= y0_) return false;
        return true;
    }
    std::ptrdiff_t index(Cell c) const {
        return static_cast<std::ptrdiff_t>(c.x) + static_cast<std::ptrdiff_t>(c.y) * width_;
    }
    // Writes a cost into a free cell inside the bounds, unless the cost is
    // past the cap.
    bool write_at(std::ptrdiff_t at, std::int32_t value) {
        std::int16_t& cell = cells_[at];
        if (cell != 0 || value > cap_) return false;
        cell = static_cast<std::int16_t>(value);
        return true;
    }

    // Which cell of the row ahead of a run, counted from its first, is the
    // target; none (−1) when the target is not in that row.
    template <std::int32_t SX, std::int32_t SY>
    std::int64_t target_in_row(Cell first, std::int32_t length) const {
        std::int64_t k = -1;
        if constexpr (SX != 0) {
            if (target_.y == first.y) k = (std::int64_t{target_.x} - first.x) * SX;
        } else {
            if (target_.x == first.x) k = (std::int64_t{target_.y} - first.y) * SY;
        }
        return k >= 0 && k < length ? k : -1;
    }

    // Run directions are all straight (the first runs are, and a run's
    // turns are square to it), so the advance and the turns are made per
    // direction, each with its steps known: a cell one step from a cell
    // inside the bounds needs only the one or two sides it moves towards
    // checked, and every neighbour is an index offset.
    template <bool Capped>
    void advance(const WalkRun& run) {
        in_direction(run.dir, [&]<std::uint8_t D>() { advance_in<D, Capped>(run); });
    }

    void turn_ends(const WalkRun& run) {
        in_direction(run.dir, [&]<std::uint8_t D>() { turn_ends_in<D>(run); });
    }

    // Calls step.template operator()<D>() with the straight direction D.
    template <typename Step>
    static void in_direction(std::uint8_t dir, Step&& step) {
        switch (dir) {
        case 0:
            step.template operator()<0>();
            break;
        case 2:
            step.template operator()<2>();
            break;
        case 4:
            step.template operator()<4>();
            break;
        case 6:
            step.template operator()<6>();
            break;
        default:
            break;
        }
    }

    // The cost of a cell of a run, plus 2, and whether it is past the cap;
    // unless Capped, the caller knows it is a cost within both.
    template <bool Capped>
    static std::int32_t row_value(std::int16_t run_cell) {
        if constexpr (Capped) {
            return walk_cost(run_cell) + 2;
        } else {
            assert(run_cell > 0 && walk_cost(run_cell) == run_cell);
            return std::int32_t{run_cell} + 2;
        }
    }
    template <bool Capped>
    static bool past_cap(std::int32_t value, std::int64_t cap) {
        if constexpr (Capped) {
            return value > cap;
        } else {
            assert(value <= cap);
            return false;
        }
    }

    template <std::uint8_t D, bool Capped>
    void advance_in(const WalkRun& run) {
        constexpr Cell a = heading_steps[D];
        constexpr Cell e = heading_steps[(D + 2) & 7U];
        const Cell c0 = run.first;
        if (!step_stays<a.x, a.y>(c0)) return;
        const Cell f0 = plus(c0, a);
        const std::ptrdiff_t ahead = offset(a);
        const std::ptrdiff_t along = offset(e);
        const std::ptrdiff_t at0 = index(c0);
        const std::int64_t cap = cap_;

        // The segment being made, as a run of the next sweep: open while
        // `open`. Its first cell is kept by its place along the row ahead,
        // counted from f0 (the back diagonal is −1), and made a cell only
        // when the segment is added; a segment holds every place from its
        // first to where it closes, so its length is the difference.
        bool open = false;
        std::int32_t first_k = 0;
        std::int32_t smallest = 0;
        // The segment's run, from its first place to one before `end_k`.
        const auto segment = [f0, along_step = e](std::int32_t first, std::int32_t end_k,
                                                  std::int32_t least) -> WalkRun {
            return {D,
                    {f0.x + first * along_step.x, f0.y + first * along_step.y},
                    end_k - first,
                    least};
        };
        // The back diagonal heads the column ahead, so it starts the first
        // segment; a wave whose back diagonals were left out of every run
        // could not turn around the end of a wall.
        const std::int32_t back_cost = walk_cost(cells_[at0]) + 3;
        if (step_stays<-e.x, -e.y>(f0) && write_at(at0 + ahead - along, back_cost)) {
            open = true;
            first_k = -1;
            smallest = back_cost;
        }
        // All the run's cells are inside the bounds, and with the first cell
        // ahead inside them so is the whole row ahead: the loop reads and
        // writes it without a check per cell. The target is looked for by
        // its place in the row: the row is made up to it, then on from it,
        // so that the loop itself asks nothing of it.
        const std::int32_t length = run.length;
        const std::int64_t target_k = target_in_row<e.x, e.y>(f0, length);
        bool split = target_k >= 0;
        std::int32_t end = split ? static_cast<std::int32_t>(target_k) + 1 : length;
        std::int32_t k = 0;
        std::int16_t* from = cells_ + at0;
        // The row in two loops: one passes the cells it cannot write while
        // no segment is open, the other writes while one is, so that
        // neither asks at each cell whether a segment is open.
        for (;;) {
            while (k < end) {
                if (!open) {
                    while (k < end &&
                           (from[ahead] != 0 || past_cap<Capped>(row_value<Capped>(*from), cap))) {
                        ++k;
                        from += along;
                    }
                    if (k == end) break;
                    open = true;
                    first_k = k;
                    smallest = row_value<Capped>(*from);
                }
                for (; k < end; ++k, from += along) {
                    std::int16_t& cell = from[ahead];
                    const std::int32_t value = row_value<Capped>(*from);
                    if (cell != 0 || past_cap<Capped>(value, cap)) break;
                    cell = static_cast<std::int16_t>(value);
                    smallest = std::min(smallest, value);
                }
                if (k == end) break;
                add(segment(first_k, k, smallest));
                open = false;
                ++k;
                from += along;
            }
            if (!split) break;
            split = false;
            reach_target();
            if (stopped_) return;
            end = length;
        }
        // The far diagonal, beside the last cell ahead.
        const Cell last_ahead = {f0.x + (length - 1) * e.x, f0.y + (length - 1) * e.y};
        const std::int32_t value = walk_cost(from[-along]) + 3;
        if (step_stays<e.x, e.y>(last_ahead) && write_at(from - cells_ + ahead, value)) {
            if (!open) {
                first_k = length;
                smallest = value;
            }
            smallest = std::min(smallest, value);
            reach(plus(last_ahead, e));
            if (stopped_) return;
            add(segment(first_k, length + 1, smallest));
            return;
        }
        if (open) add(segment(first_k, length, smallest));
    }

    // Writes up to two cells of a turn, each where allowed, and makes their
    // run; the first cell written is the run's first cell.
    [[gnu::always_inline]] void turn_pair(std::uint8_t dir, Cell a, std::ptrdiff_t a_at,
                                          std::int32_t a_cost, bool a_allowed, Cell b,
                                          std::ptrdiff_t b_at, std::int32_t b_cost,
                                          bool b_allowed) {
        const bool wrote_a = a_allowed && write_at(a_at, a_cost);
        if (wrote_a) {
            reach(a);
            if (stopped_) return;
        }
        const bool wrote_b = b_allowed && write_at(b_at, b_cost);
        if (wrote_b) {
            reach(b);
            if (stopped_) return;
        }
        if (!wrote_a && !wrote_b) return;
        add({dir, wrote_a ? a : b, (wrote_a ? 1 : 0) + (wrote_b ? 1 : 0), turn_run_cost});
    }

    template <std::uint8_t D>
    void turn_ends_in(const WalkRun& run) {
        constexpr Cell a = heading_steps[D];
        constexpr Cell e = heading_steps[(D + 2) & 7U];
        const std::ptrdiff_t ahead = offset(a);
        const std::ptrdiff_t along = offset(e);
        const Cell c0 = run.first;
        const std::ptrdiff_t at0 = index(c0);
        if (step_stays<-e.x, -e.y>(c0)) {
            const Cell s = minus(c0, e);
            const std::ptrdiff_t s_at = at0 - along;
            const std::int32_t c0_cost = walk_cost(cells_[at0]);
            turn_pair(static_cast<std::uint8_t>((D + 6) & 7U), minus(s, a), s_at - ahead,
                      c0_cost + 3, step_stays<-a.x, -a.y>(s), s, s_at, c0_cost + 2, true);
            if (stopped_) return;
        }
        const Cell cl = {c0.x + (run.length - 1) * e.x, c0.y + (run.length - 1) * e.y};
        if (step_stays<e.x, e.y>(cl)) {
            const Cell t = plus(cl, e);
            const std::ptrdiff_t cl_at = at0 + static_cast<std::ptrdiff_t>(run.length - 1) * along;
            const std::ptrdiff_t t_at = cl_at + along;
            const std::int32_t cl_cost = walk_cost(cells_[cl_at]);
            turn_pair(static_cast<std::uint8_t>((D + 2) & 7U), t, t_at, cl_cost + 2, true,
                      minus(t, a), t_at - ahead, cl_cost + 3, step_stays<-a.x, -a.y>(t));
        }
    }

    std::int16_t* cells_;
    std::ptrdiff_t width_;
    std::int32_t x0_;
    std::int32_t y0_;
    std::int32_t x1_;
    std::int32_t y1_;
    Cell target_;
    std::int64_t cap_;
    std::int32_t extra_;
    Settled settled_;
    bool reached_ = false;
    bool stopped_ = false;
    RunList& current_;
    RunList& advances_;
    RunList& turns_;
};

Cell offsets(Cell start, Cell goal) {
    return {std::abs(goal.x - start.x), std::abs(goal.y - start.y)};
}

// The distance at which a line written in near mode stops: octagonal, but an
// offset of exactly (2, 2) counts 2.
std::int32_t emit_distance(Cell a, Cell b) {
    const Cell o = offsets(a, b);
    if (o.x == 2 && o.y == 2) return 2;
    return octagonal_distance(a, b);
}

std::int32_t path_limit(std::int32_t width, std::int32_t height) {
    const std::int64_t limit = 2 * (std::int64_t{width} + height);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(limit, std::numeric_limits<std::int32_t>::max()));
}
std::int32_t path_limit(const WalkGrid& grid) {
    return path_limit(grid.width, grid.height);
}

// The highest cost a wave of at most `limit` sweeps writes.
std::int64_t wave_cap(std::int32_t limit) {
    return 2 * std::int64_t{limit} + 2;
}

std::int16_t value_at(const WalkGrid& grid, Cell c) {
    return grid.at(c.x, c.y);
}

WalkPath clear_line(Cell start, Cell goal, std::uint8_t dir, const StraightPlan& plan,
                    bool near_mode, std::int32_t near) {
    if (start == goal) return {{start.x, start.y, dir}, {goal.x, goal.y, dir}};
    const Cell o = offsets(start, goal);
    return emit_straight(start, goal, plan, std::max(o.x, o.y) + 1, near_mode, near);
}

// The least cost a cell a wave has not written yet may still get. The wave
// writes its source 1 and every other cell 2 more than a straight neighbour
// or 3 more than a diagonal one, so a cell never costs less than the cheapest
// way to it over open water, 1 + 2 x the longer offset + the shorter (1 less
// where a bias took 1 off a cell of the first sweep); and a cell written
// after sweep s costs at least 2s + 2.
struct LaterCost {
    Cell source{};
    std::int64_t floor = 0;
    // 1 without a bias, 0 with one.
    std::int64_t open_water = 1;

    std::int64_t at(Cell c) const {
        const std::int64_t dx = std::abs(std::int64_t{c.x} - source.x);
        const std::int64_t dy = std::abs(std::int64_t{c.y} - source.y);
        return std::max(floor, 2 * std::max(dx, dy) + std::min(dx, dy) + open_water);
    }
};

// One step of the trace down from a cell: the neighbour it moves to and its
// weight (its cost, 1 more for a diagonal), or the way into the goal.
// `unwritten` is shown each neighbour still at 0 that the look passes.
struct DownStep {
    std::uint8_t dir = no_direction;
    std::int32_t weight = 30000;
    bool into_goal = false;
};

template <typename Unwritten>
[[gnu::always_inline]] inline DownStep pick_down(const WalkGrid& grid, Cell cur, Cell goal,
                                                 std::uint8_t p, Unwritten&& unwritten) {
    static constexpr std::array<std::uint8_t, 8> order{1, 3, 5, 7, 0, 2, 4, 6};
    DownStep step;
    // A cell off every side has all its neighbours inside, as most cells a
    // trace passes have: the sides are looked at once for all eight.
    const bool inner = cur.x > 0 && cur.y > 0 && cur.x < grid.width - 1 && cur.y < grid.height - 1;
    for (const std::uint8_t d : order) {
        const Cell next = step_from(cur, d);
        // The callers' grids are valid, so only the sides need a look.
        if (!inner && (next.x < 0 || next.y < 0 || next.x >= grid.width || next.y >= grid.height))
            continue;
        if (next == goal) return {d, 0, true};
        const std::int16_t value = grid.at(next.x, next.y);
        if (value <= 0) {
            if (value == 0) unwritten(next, d);
            continue;
        }
        const std::int32_t v = walk_cost(value);
        if ((d & 1U) != 0) {
            if (v + 1 < step.weight || (v + 1 == step.weight && d == p)) {
                step.weight = v + 1;
                step.dir = d;
            }
        } else if (v < step.weight ||
                   (v == step.weight && is_direction(p) && (p & 1U) == 0 && step.dir != p)) {
            step.weight = v;
            step.dir = d;
        }
    }
    return step;
}

// Whether the trace down from `from` (a written cell) takes the same way
// however the wave goes on. A neighbour the wave writes later weighs no less
// than its LaterCost then; where every neighbour still at 0 would weigh more
// than the one the trace takes, it can be neither taken nor tied with, and
// the cells written already keep their costs. The costs fall along a trace
// that passes, so the look ends; one that does not fall is left to the wave.
bool trace_settled(const WalkGrid& grid, Cell from, Cell goal, std::uint8_t previous,
                   const LaterCost& later) {
    Cell cur = from;
    std::uint8_t p = previous;
    std::int32_t cost = walk_cost(grid.at(from.x, from.y));
    for (;;) {
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        const DownStep step = pick_down(grid, cur, goal, p, [&](Cell c, std::uint8_t d) {
            least = std::min(least, later.at(c) + (d & 1U));
        });
        if (step.into_goal) return true;
        if (!is_direction(step.dir) || least <= step.weight) return false;
        cur = step_from(cur, step.dir);
        const std::int32_t next_cost = walk_cost(grid.at(cur.x, cur.y));
        if (next_cost >= cost) return false;
        cost = next_cost;
        p = step.dir;
    }
}

// The rings of nearest_reached_cell. A wave still under way may yet write
// any cell it has left at 0, so when only a settled answer will do
// (`settled_within`) the search gives up at the first such cell it reads
// that could, once written, take the place of the best found so far (any
// such cell, without a LaterCost to bound its cost), and after reading that
// many cells, so that asking stays cheap beside a sweep. A cell that cannot
// take the best's place leaves the rings' course as it is, whatever it gets.
struct Rings {
    std::optional<Cell> best;
    bool settled = true;
};

// Gathers into `room` the free cells (at 0) joined to the seed, itself at 0,
// through their eight neighbours, with `count` the number gathered: true
// when the group is all found, false as soon as a neighbour `escapes`
// (given the cell and its value) or a further cell finds no room. Each
// cell gathered is marked while the look lasts and given back its 0.
template <typename Escapes>
bool gather_free_group(const WalkGrid& grid, Cell seed, std::span<Cell> room, std::size_t& count,
                       Escapes escapes) {
    constexpr std::int16_t found = std::numeric_limits<std::int16_t>::min();
    count = 0;
    bool sealed = !room.empty();
    if (sealed) {
        room[count++] = seed;
        grid.at(seed.x, seed.y) = found;
    }
    for (std::size_t next = 0; next < count && sealed; ++next) {
        const Cell c = room[next];
        for (std::uint8_t dir = 0; dir < 8; ++dir) {
            const Cell n = step_from(c, dir);
            if (!inside(grid, n)) continue;
            std::int16_t& value = grid.at(n.x, n.y);
            if (escapes(n, value) || (value == 0 && count == room.size())) {
                sealed = false;
                break;
            }
            if (value != 0) continue;
            value = found;
            room[count++] = n;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        grid.at(room[i].x, room[i].y) = 0;
    return sealed;
}

// Free cells that no wave under way can ever write: a group of cells at 0,
// joined through their eight neighbours, with every cell around it
// blocked. A wave writes only cells at 0, each beside one it wrote before,
// and after its first sweep nothing turns a blocked cell free, so such a
// group stays at 0 to the end: a goal in a pocket behind ships or the
// shore, or a puddle inland beside it, is never reached, and a settled end
// need not wait for those cells as it waits for the others at 0. A group
// found open (beside a written cell, or too large to gather) stays open,
// as a wave that splits it writes a cell beside every part. The looks are
// allowed only once a wave has gone some sweeps without settling, and are
// few: each marks the cells it passes and gives them back their 0.
class SealedCells {
public:
    // The most cells gathered for one group; a larger group counts as open.
    static constexpr std::size_t most = 128;
    // The most cells remembered as asked about and open: once that many
    // are, no more looks are made.
    static constexpr std::int32_t looks = 16;

    bool allowed() const { return allowed_; }
    // Over a grid whose costs are all positive, after the wave's first
    // sweep.
    void allow() { allowed_ = true; }

    // Whether a cell at 0 lies in such a group, looked for the first time
    // the cell is asked about while looks are allowed and left.
    [[gnu::always_inline]] bool holds(const WalkGrid& grid, Cell c) {
        if (!allowed_) [[likely]]
            return false;
        return look(grid, c);
    }

private:
    bool look(const WalkGrid& grid, Cell c) {
        if (count_ != 0 && std::binary_search(cells_.begin(), cells_.begin() + count_, c))
            return true;
        if (std::find(open_.begin(), open_.begin() + open_count_, c) != open_.begin() + open_count_)
            return false;
        if (open_count_ == open_.size()) return false;
        if (gather(grid, c)) return true;
        open_[open_count_++] = c;
        return false;
    }

    // Gathers the seed's group after the groups kept so far, at most `most`
    // cells, and keeps it when sealed.
    bool gather(const WalkGrid& grid, Cell seed) {
        const std::span<Cell> room =
            std::span(cells_).subspan(count_, std::min(most, cells_.size() - count_));
        std::size_t gathered = 0;
        if (!gather_free_group(grid, seed, room, gathered,
                               [](Cell, std::int16_t value) { return value > 0; }))
            return false;
        count_ += gathered;
        std::sort(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(count_));
        return true;
    }

    std::array<Cell, 2 * most> cells_{};
    std::size_t count_ = 0;
    // Cells asked about whose groups were open.
    std::array<Cell, looks> open_{};
    std::size_t open_count_ = 0;
    bool allowed_ = false;
};

Rings search_rings(const WalkGrid& grid, Cell centre, std::int32_t near,
                   std::optional<std::int64_t> settled_within, const LaterCost* later = nullptr,
                   SealedCells* sealed = nullptr) {
    if (!grid.valid()) return {};
    const auto [cx, cy] = centre;
    Rings found;
    std::optional<Cell>& best = found.best;
    std::int32_t best_cost = std::numeric_limits<std::int32_t>::max();
    std::int32_t best_d2 = std::numeric_limits<std::int32_t>::max();
    std::int64_t read = 0;
    auto best_distance = [&] { return best_d2 / 2; };
    // Whether a cell of ring r at that distance, costing v, takes the best's
    // place; the less it costs, the likelier.
    auto replaces = [&](std::int32_t r, std::int32_t distance, std::int64_t v) {
        if (!best) return true;
        if (r <= 2 && r <= near) return v < best_cost;
        if (distance > near)
            return distance < best_distance() || (distance == best_distance() && v < best_cost);
        return v < best_cost || best_distance() > near;
    };
    auto consider = [&](std::int32_t r, std::int32_t x, std::int32_t y) {
        const std::int16_t value = grid.at(x, y);
        const std::int32_t ax = std::abs(x - cx);
        const std::int32_t ay = std::abs(y - cy);
        const std::int32_t d2 = 2 * std::max(ax, ay) + std::min(ax, ay);
        const std::int32_t distance = d2 / 2;
        if (settled_within) {
            if (value == 0 && (!later || replaces(r, distance, later->at({x, y}))) &&
                !(sealed && sealed->holds(grid, {x, y})))
                found.settled = false;
            if (value != 0 && ++read > *settled_within) found.settled = false;
        }
        if (value <= 0) return;
        const std::int32_t v = walk_cost(value);
        if (!replaces(r, distance, v)) return;
        best = Cell{x, y};
        best_cost = v;
        best_d2 = d2;
    };
    // Beyond this ring every side lies outside the grid.
    const std::int64_t last_ring = std::max({std::int64_t{cx}, std::int64_t{grid.width} - 1 - cx,
                                             std::int64_t{cy}, std::int64_t{grid.height} - 1 - cy});
    for (std::int64_t ring = 1; ring <= last_ring; ++ring) {
        const auto r = static_cast<std::int32_t>(ring);
        if (r > near && best && (best_distance() < r || (r == 3 && best_d2 <= 6))) break;
        const std::int32_t row0 = std::max(cy - r, 0);
        const std::int32_t row1 = std::min(cy + r, grid.height - 1);
        const std::int32_t col0 = std::max(cx - r, 0);
        const std::int32_t col1 = std::min(cx + r, grid.width - 1);
        auto column = [&](std::int32_t x) {
            if (x < 0 || x >= grid.width) return;
            for (std::int32_t y = row0; y <= row1 && found.settled; ++y)
                consider(r, x, y);
        };
        auto row = [&](std::int32_t y) {
            if (y < 0 || y >= grid.height) return;
            for (std::int32_t x = col0; x <= col1 && found.settled; ++x)
                consider(r, x, y);
        };
        column(cx + r);
        row(cy - r);
        column(cx - r);
        row(cy + r);
        if (!found.settled) return {};
    }
    return found;
}

std::int32_t run_wave(const WalkGrid& grid, CellRect bounds, Cell source, Cell target,
                      std::int32_t limit, std::uint8_t bias, std::int32_t extra_sweeps,
                      Wave::Settled settled) {
    if (!grid.valid()) return 0;
    if (inside(grid, source)) grid.at(source.x, source.y) = 1;
    if (limit < 1) return 0;
    const std::int32_t x0 = std::max(bounds.x, 0);
    const std::int32_t y0 = std::max(bounds.y, 0);
    const std::int32_t x1 = std::min(bounds.last_x(), grid.width - 1);
    const std::int32_t y1 = std::min(bounds.last_y(), grid.height - 1);
    if (source.x < x0 || source.x > x1 || source.y < y0 || source.y > y1) return 0;
    thread_local Wave::Lists lists;
    Wave wave(grid, CellRect::from_corners(x0, y0, x1, y1), target, wave_cap(limit), extra_sweeps,
              settled, lists);
    return wave.run(source, limit, bias);
}

// The most cells a check for a settled answer reads.
constexpr std::int64_t settled_reads = 512;
// The sweeps past the goal's distance after which a near wave looks for
// cells it can never write: most waves are settled by then.
constexpr std::int64_t sealed_look_after = 8;

// Whether the first ring around the centre, read in the rings' own order,
// holds a cell at 0 before any written one. With no best yet such a cell
// could take the best's place, so a settled look at the rings gives up
// there, whatever lies further: a wave still far from the goal is told so
// without the look being set up at every sweep.
bool first_ring_open(const WalkGrid& grid, Cell centre, SealedCells& sealed) {
    const auto [cx, cy] = centre;
    const std::int32_t row0 = std::max(cy - 1, 0);
    const std::int32_t row1 = std::min(cy + 1, grid.height - 1);
    const std::int32_t col0 = std::max(cx - 1, 0);
    const std::int32_t col1 = std::min(cx + 1, grid.width - 1);
    // 1 for a cell at 0 first, −1 for a written cell first, 0 for neither.
    auto first = [&](std::int32_t x, std::int32_t y) {
        const std::int16_t value = grid.at(x, y);
        if (value == 0) return sealed.holds(grid, {x, y}) ? 0 : 1;
        return value > 0 ? -1 : 0;
    };
    auto column = [&](std::int32_t x) {
        if (x < 0 || x >= grid.width) return 0;
        for (std::int32_t y = row0; y <= row1; ++y)
            if (const int f = first(x, y)) return f;
        return 0;
    };
    auto row = [&](std::int32_t y) {
        if (y < 0 || y >= grid.height) return 0;
        for (std::int32_t x = col0; x <= col1; ++x)
            if (const int f = first(x, y)) return f;
        return 0;
    };
    if (const int f = column(cx + 1)) return f > 0;
    if (const int f = row(cy - 1)) return f > 0;
    if (const int f = column(cx - 1)) return f > 0;
    return row(cy + 1) > 0;
}

// The wave of the near operations and the cell their path ends at.
//
// The answer reads the costs of the rings around the goal and then of the
// cells the trace back passes and their neighbours, so a wave over a grid
// that held no cost when it began can end as soon as those can no longer
// change. A cell's cost is written once, and a cell still at 0 can get no
// less than its LaterCost: each sweep adds 2 or 3 to a cost of the sweep
// before (the bias takes 1 off one cell of the first), so a cell written
// after sweep s costs at least 2s + 2, and never less than the way to it
// over open water. With near 0 and the goal free, the end is settled once
// the goal is written; otherwise once the rings hold no cell at 0 that
// could take the best's place at its LaterCost (the look gives up after
// reading settled_reads cells). The trace from the end is settled when
// the end costs 2s + 1 or less, as every cell it passes has a neighbour at
// least 2 cheaper (the one it was written from), so it only ever steps to
// cells cheaper than anything written later; or else when trace_settled
// follows it and finds, at every step, each neighbour still at 0 dearer at
// its LaterCost than the one taken. A goal the wave can never reach, under
// a ship or inland, thus costs the sweeps up to its rings instead of a
// flood of the whole sea.
std::optional<Cell> near_wave_end(const WalkGrid& grid, Cell start, Cell goal, std::uint8_t dir,
                                  std::int32_t near, SearchWave wave, WaveSpread* spread) {
    // A wave that has gone some sweeps past the goal's distance without
    // settling asks, of the cells at 0 that keep it from settling, whether
    // it can ever write them.
    const std::int64_t look_at = std::max(std::abs(std::int64_t{goal.x} - start.x),
                                          std::abs(std::int64_t{goal.y} - start.y)) +
                                 sealed_look_after;
    const bool costs_positive = wave_costs_fit(grid.width, grid.height);
    SealedCells sealed;
    const auto settled = [&grid, &sealed, start, goal, near, dir, look_at,
                          costs_positive](std::int32_t sweep) {
        if (!sealed.allowed() && sweep >= look_at && costs_positive) sealed.allow();
        const LaterCost later{start, 2 * std::int64_t{sweep} + 2, is_direction(dir) ? 0 : 1};
        if (near == 0) {
            const std::int16_t at_goal = value_at(grid, goal);
            if (at_goal == 0 && !sealed.holds(grid, goal)) return false;
            if (at_goal > 0)
                return walk_cost(at_goal) <= 2 * std::int64_t{sweep} + 1 ||
                       trace_settled(grid, goal, start, no_direction, later);
        }
        if (first_ring_open(grid, goal, sealed)) return false;
        const Rings rings = search_rings(grid, goal, near, settled_reads, &later, &sealed);
        if (!rings.settled || !rings.best) return false;
        return walk_cost(value_at(grid, *rings.best)) <= 2 * std::int64_t{sweep} + 1 ||
               trace_settled(grid, *rings.best, start, no_direction, later);
    };
    const std::int32_t steps =
        run_wave(grid, whole(grid), start, goal, path_limit(grid), dir, 0,
                 wave == SearchWave::UntilSettled ? Wave::Settled(settled) : Wave::Settled());
    if (spread) *spread = {start, steps};
    if (near == 0 && value_at(grid, goal) > 0) return goal;
    return nearest_reached_cell(grid, goal, near);
}

} // namespace

bool WalkGrid::valid() const {
    if (width < 0 || height < 0) return false;
    return cells.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

bool WalkGrid::inside(std::int32_t x, std::int32_t y) const {
    return valid() && x >= 0 && y >= 0 && x < width && y < height;
}

Cell direction_step(std::uint8_t dir) {
    return heading_steps[dir & 7U];
}

std::int32_t circular_distance(std::uint8_t a, std::uint8_t b) {
    const std::int32_t d = std::abs(std::int32_t{a} - std::int32_t{b});
    return d < 5 ? d : 8 - d;
}

std::int32_t octagonal_distance(Cell a, Cell b) {
    const std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    const std::int64_t d = (2 * std::max(dx, dy) + std::min(dx, dy)) / 2;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(d, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t walk_search(const WalkGrid& grid, CellRect bounds, Cell source, Cell target,
                         std::int32_t limit, std::uint8_t bias, std::int32_t extra_sweeps) {
    return run_wave(grid, bounds, source, target, limit, bias, extra_sweeps, {});
}

StraightPlan plan_straight(const WalkGrid& grid, Cell start, Cell goal, std::uint8_t dir,
                           std::int32_t stop) {
    const auto [dx, dy] = offsets(start, goal);
    if (dx == 0 && dy == 0) return {start, dir, true, dir};
    const bool north = goal.y < start.y;
    const bool west = goal.x < start.x;
    // Per quadrant: main direction along x, along y, diagonal; side direction.
    struct Quadrant {
        std::uint8_t along_x, along_y, diagonal;
    };
    const Quadrant q = north ? (west ? Quadrant{4, 2, 3} : Quadrant{0, 2, 1})
                             : (west ? Quadrant{4, 6, 5} : Quadrant{0, 6, 7});
    std::uint8_t l = 0;
    std::uint8_t m = 0;
    if (dx >= 2 * dy) {
        l = q.along_x;
        m = q.diagonal;
    } else if (dy >= 2 * dx) {
        l = q.along_y;
        m = q.diagonal;
    } else {
        l = q.diagonal;
        m = dx >= dy ? q.along_x : q.along_y;
    }
    if (dx == dy || dx == 0 || dy == 0) m = l;
    std::uint8_t first = l;
    std::uint8_t second = m;
    if (is_direction(dir) && circular_distance(dir, m) < circular_distance(dir, l))
        std::swap(first, second);
    StraightWalk walk = walk_straight(grid, start, goal, {dx, dy}, first, second, stop);
    if (!walk.clear && m != l) {
        std::swap(first, second);
        walk = walk_straight(grid, start, goal, {dx, dy}, first, second, stop);
    }
    return {walk.switch_cell, first, walk.clear, second};
}

StraightWalk walk_straight(const WalkGrid& grid, Cell start, Cell goal, Cell offsets,
                           std::uint8_t first, std::uint8_t second, std::int32_t stop) {
    auto [rx, ry] = offsets;
    Cell cur = start;
    auto arrived = [&] { return stop > 0 && octagonal_distance(cur, goal) <= stop; };
    // One step; false when the line is blocked (or, for a malformed request,
    // when it would overshoot the offsets).
    auto step = [&](std::uint8_t dir) {
        const Cell s = heading_steps[dir & 7U];
        if (s.x != 0) --rx;
        if (s.y != 0) --ry;
        cur = plus(cur, s);
        return rx >= 0 && ry >= 0 && inside(grid, cur) && value_at(grid, cur) == 0;
    };
    const bool diagonal = (first & 1U) != 0;
    for (;;) {
        // A line that stops early never reaches its switch; the cell it
        // stopped at stands in so the written line keeps the first direction.
        if (arrived()) return {true, cur};
        if (!step(first)) return {false, start};
        if (diagonal ? (rx == 0 || ry == 0) : (rx == ry)) break;
    }
    const Cell switch_cell = cur;
    while (rx != 0 || ry != 0) {
        if (arrived()) return {true, switch_cell};
        if (!step(second)) return {false, switch_cell};
    }
    return {true, switch_cell};
}

WalkPath emit_straight(Cell start, Cell goal, const StraightPlan& plan, std::int32_t points,
                       bool near_mode, std::int32_t stop) {
    // Room for every point at once, where the path doubled its way up to
    // a line's length: a line stopped at its first point writes it twice.
    WalkPath path;
    path.reserve(static_cast<std::size_t>(std::max(points, 2)));
    Cell cur = start;
    std::uint8_t dir = plan.first;
    for (std::int32_t i = 0; i < points; ++i) {
        path.push_back({cur.x, cur.y, dir});
        if (near_mode && emit_distance(cur, goal) <= stop) {
            if (i == 0) path.push_back({cur.x, cur.y, dir});
            break;
        }
        if (cur == plan.switch_cell) dir = plan.second;
        cur = step_from(cur, dir);
    }
    return path;
}

namespace {

// Room for a path traced down from a written cell, its two ends with it:
// each step of the trace goes to a cell at least 2 cheaper, so the path
// grows once instead of doubling its way there.
std::size_t trace_room(const WalkGrid& grid, Cell from) {
    return static_cast<std::size_t>(walk_cost(value_at(grid, from)) / 2) + 2;
}

} // namespace

std::optional<std::uint8_t> trace_down(const WalkGrid& grid, Cell from, Cell goal,
                                       std::uint8_t previous, WalkPath& path) {
    if (!grid.valid()) return std::nullopt;
    const std::int64_t bound = std::int64_t{grid.width} * grid.height;
    Cell cur = from;
    std::uint8_t p = previous;
    for (std::int64_t n = 0; n <= bound; ++n) {
        const DownStep step = pick_down(grid, cur, goal, p, [](Cell, std::uint8_t) {});
        if (step.into_goal) return step.dir;
        if (!is_direction(step.dir)) return std::nullopt;
        cur = step_from(cur, step.dir);
        path.push_back({cur.x, cur.y, step.dir});
        p = step.dir;
    }
    return std::nullopt;
}

bool wave_costs_fit(std::int32_t width, std::int32_t height) {
    return wave_cap(path_limit(width, height)) <= std::numeric_limits<std::int16_t>::max();
}

// The most free cells the look for a start cut off from its goal gathers,
// and the free line from the start along a direction that ends the look
// before it gathers any: most starts lie in open water.
constexpr std::size_t cut_off_reads = 128;
constexpr std::int32_t cut_off_line = 4;

// Whether the free cells joined to the start through its eight neighbours
// are few and all found, the goal not among them. A wave from the goal
// writes only free cells, each beside one it wrote before, so it never
// reaches such a start: it would flood all the sea it can reach to find no
// path. A ship hemmed in by others a few cells off asks this way. The look
// marks the cells it finds and gives them back their 0.
bool cut_off(const WalkGrid& grid, Cell start, Cell goal) {
    for (std::uint8_t dir = 0; dir < 8; ++dir) {
        Cell c = start;
        std::int32_t free = 0;
        for (; free < cut_off_line; ++free) {
            c = step_from(c, dir);
            if (!inside(grid, c) || c == goal || grid.at(c.x, c.y) != 0) break;
        }
        if (free == cut_off_line || c == goal) return false;
    }
    std::array<Cell, cut_off_reads> cells{};
    std::size_t count = 0;
    return gather_free_group(grid, start, cells, count,
                             [goal](Cell cell, std::int16_t) { return cell == goal; });
}

// The line of plan_straight steps from start towards goal, never past
// either's row, and the checks before it read only the two cells: these
// rows are all a search reads before its wave.
//
// The wave from the goal ends when it reaches the start, but not when the
// start is written as the back diagonal of a run: then it goes on, often
// over the whole sea, until a later run passes the start or nothing is
// left. The answer is the trace down from the start, which at each cell
// takes the cheapest neighbour (one at least 2 cheaper, the one the cell
// was written from, is always there). Over a grid that held no cost, a
// cell written in sweep s costs at least 2s + 1, so once the start costs
// 2s + 3 or less after sweep s, every cell written later is dearer than
// any the trace would take, and among its candidates can change neither
// the cheapest nor a tie: the trace takes the same way whether the wave
// goes on or not. A dearer start is settled too when trace_settled follows
// the trace to the goal and finds, at every step, each neighbour still at
// 0 dearer at its LaterCost (from the goal) than the one taken.
std::optional<WalkPath> find_walk_path(const WalkGrid& grid, Cell start, Cell goal,
                                       std::uint8_t dir, SearchWave wave, WaveSpread* spread) {
    if (!inside(grid, start) || !inside(grid, goal)) return std::nullopt;
    if (value_at(grid, start) != 0 || value_at(grid, goal) != 0) return std::nullopt;
    const StraightPlan plan = plan_straight(grid, start, goal, dir, 0);
    if (plan.clear) return clear_line(start, goal, dir, plan, false, 0);
    if (wave == SearchWave::UntilSettled && cut_off(grid, start, goal)) return std::nullopt;
    const auto settled = [&grid, start, goal, dir](std::int32_t sweep) {
        const std::int16_t value = value_at(grid, start);
        if (value <= 0) return false;
        if (walk_cost(value) <= 2 * std::int64_t{sweep} + 3) return true;
        return trace_settled(grid, start, goal, dir, {goal, 2 * std::int64_t{sweep} + 2, 1});
    };
    const std::int32_t steps =
        run_wave(grid, whole(grid), goal, start, path_limit(grid), no_direction, 0,
                 wave == SearchWave::UntilSettled ? Wave::Settled(settled) : Wave::Settled());
    if (spread) *spread = {goal, steps};
    if (value_at(grid, start) == 0) return std::nullopt;
    WalkPath path;
    path.reserve(trace_room(grid, start));
    path.push_back({start.x, start.y, 0});
    const auto last = trace_down(grid, start, goal, dir, path);
    if (!last) return std::nullopt;
    path.push_back({goal.x, goal.y, *last});
    return path;
}

std::optional<NearPath> find_walk_path_near(const WalkGrid& grid, Cell start, Cell goal,
                                            std::uint8_t dir, std::int32_t near, SearchWave wave,
                                            WaveSpread* spread) {
    if (!inside(grid, start) || !inside(grid, goal)) return std::nullopt;
    near = std::max(near, 0);
    const StraightPlan plan = plan_straight(grid, start, goal, dir, near);
    if (plan.clear) return NearPath{clear_line(start, goal, dir, plan, true, near), true};
    const auto end = near_wave_end(grid, start, goal, dir, near, wave, spread);
    if (!end) return std::nullopt;
    const bool reached = octagonal_distance(*end, goal) <= near;
    if (*end == start) return NearPath{{{start.x, start.y, 0}, {start.x, start.y, 4}}, reached};
    // Traced from the end back to the start, then turned around: each point
    // is entered by the reverse of the direction the trace left it by.
    WalkPath back;
    back.reserve(trace_room(grid, *end));
    back.push_back({end->x, end->y, 0});
    const auto into_start = trace_down(grid, *end, start, no_direction, back);
    if (!into_start) return std::nullopt;
    WalkPath path;
    path.reserve(back.size() + 1);
    path.push_back({start.x, start.y, 0});
    std::uint8_t leaving = *into_start;
    for (auto it = back.rbegin(); it != back.rend(); ++it) {
        path.push_back({it->x, it->y, static_cast<std::uint8_t>(leaving ^ 4U)});
        leaving = it->dir;
    }
    return NearPath{std::move(path), reached};
}

std::optional<Cell> near_end_cell(const WalkGrid& grid, Cell start, Cell goal, std::uint8_t dir,
                                  std::int32_t near, SearchWave wave) {
    if (!inside(grid, start) || !inside(grid, goal)) return std::nullopt;
    near = std::max(near, 0);
    const StraightPlan plan = plan_straight(grid, start, goal, dir, near);
    if (plan.clear) {
        if (start == goal) return goal;
        const WalkPath line = clear_line(start, goal, dir, plan, true, near);
        return Cell{line.back().x, line.back().y};
    }
    return near_wave_end(grid, start, goal, dir, near, wave, nullptr);
}

std::optional<Cell> nearest_reached_cell(const WalkGrid& grid, Cell centre, std::int32_t near) {
    return search_rings(grid, centre, near, std::nullopt).best;
}

} // namespace saltmarch

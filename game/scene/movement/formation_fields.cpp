#include "game/scene/movement/formation_fields.hpp"

#include "game/scene/kept_results.hpp"
#include "game/scene/movement/grid_cells.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/self_checks.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace saltmarch {

namespace {

bool fits(const FieldGrid& field, std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 &&
           field.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::size_t index_of(std::int32_t x, std::int32_t y, std::int32_t width) {
    return static_cast<std::size_t>(x) +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
}

// Opens every blocked cell joined to the start through the eight neighbours.
void open_blocked_stretch(FieldGrid& field, std::int32_t width, std::int32_t height, Cell start) {
    std::vector<Cell> stack{start};
    field[index_of(start.x, start.y, width)] = 0;
    while (!stack.empty()) {
        const Cell c = stack.back();
        stack.pop_back();
        for (std::uint8_t dir = 0; dir < 8; ++dir) {
            const Cell step = direction_step(dir);
            const Cell n{c.x + step.x, c.y + step.y};
            if (!grid_inside(n, width, height)) continue;
            std::int16_t& v = field[index_of(n.x, n.y, width)];
            if (v != -1) continue;
            v = 0;
            stack.push_back(n);
        }
    }
}

enum class Wave : std::uint8_t { Reach, Centre };

// What a wave spreads from and how far, besides its grid.
struct WaveStart {
    Wave wave = Wave::Reach;
    Cell start{};
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t sweeps = 0;
    bool operator==(const WaveStart&) const = default;
};

// A wave's inputs. A fleet keeping its post is laid out again and again over
// the same sea from the same target and the same centre; each such wave runs
// over the whole map, while finding its field again reads one grid. The
// answer is kept only with every input it was made from, so a kept field is
// the one the wave would write.
struct WaveInputs {
    WaveStart start;
    FieldGrid grid;
};

// The same inputs as a wave asks them, the grid its caller's: looking up
// copies no grid.
struct WaveAsked {
    WaveStart start;
    const FieldGrid& grid;
};

// The grid last: the start tells most waves apart.
bool operator==(const WaveInputs& kept, const WaveAsked& asked) {
    return kept.start == asked.start && kept.grid == asked.grid;
}

// Enough for most of the posts, docks and fleets' centres both computer
// players come back to, within a few megabytes; a larger map keeps fewer.
constexpr std::size_t most_waves = 64;
constexpr std::size_t most_wave_cells = std::size_t{1} << 21;

using WaveMemo = KeptResults<WaveInputs, SharedField, most_waves>;

WaveMemo& wave_memo() {
    thread_local WaveMemo memo;
    return memo;
}

std::optional<FieldGrid> run_reach(const FieldGrid& grid, std::int32_t width, std::int32_t height,
                                   Cell target, std::int32_t sweeps) {
    FieldGrid field = grid;
    if (field[index_of(target.x, target.y, width)] == -1)
        open_blocked_stretch(field, width, height, target);
    if (distance_wave(field, width, height, target, sweeps) == 0) return std::nullopt;
    return field;
}

std::optional<FieldGrid> run_centre(const FieldGrid& grid, std::int32_t width, std::int32_t height,
                                    Cell centre, std::int32_t sweeps) {
    FieldGrid field = grid;
    if (distance_wave(field, width, height, centre, sweeps) == 0) return std::nullopt;
    const std::size_t at = index_of(centre.x, centre.y, width);
    if (grid[at] < 0) field[at] = grid[at];
    return field;
}

// Whether a kept field is the one the wave gives.
[[maybe_unused]] bool same_field(const SharedField& kept, const std::optional<FieldGrid>& fresh) {
    return kept ? fresh && *kept == *fresh : !fresh;
}

template <typename Run>
SharedField kept_wave(Wave wave, const FieldGrid& grid, std::int32_t width, std::int32_t height,
                      Cell start, std::int32_t sweeps, Run run) {
    WaveMemo& memo = wave_memo();
    const WaveStart spread{wave, start, width, height, sweeps};
    if (const SharedField* kept = memo.find(WaveAsked{spread, grid})) {
        assert(!self_check_due() || same_field(*kept, run(grid, width, height, start, sweeps)));
        return *kept;
    }
    std::optional<FieldGrid> ran = run(grid, width, height, start, sweeps);
    SharedField field = ran ? std::make_shared<const FieldGrid>(std::move(*ran)) : nullptr;
    // Each answer holds two maps' worth of cells.
    const std::size_t room =
        grid.empty() ? most_waves : std::min(most_waves, most_wave_cells / (2 * grid.size()));
    if (room != 0) memo.keep(WaveInputs{spread, grid}, field, room);
    return field;
}

} // namespace

std::int32_t distance_wave(FieldGrid& field, std::int32_t width, std::int32_t height, Cell start,
                           std::int32_t sweeps) {
    if (!fits(field, width, height)) return 0;
    const WalkGrid grid{width, height,
                        std::span<std::int16_t>(field.data(), index_of(0, height, width))};
    return walk_search(grid, CellRect::from_corners(0, 0, width - 1, height - 1), start, {-1, -1},
                       sweeps, no_direction, 0);
}

SharedField reach_field(const FieldGrid& grid, std::int32_t width, std::int32_t height, Cell target,
                        std::int32_t sweeps) {
    if (!fits(grid, width, height) || !grid_inside(target, width, height)) return nullptr;
    return kept_wave(Wave::Reach, grid, width, height, target, sweeps, run_reach);
}

bool reach_spreads(const FieldGrid& grid, std::int32_t width, std::int32_t height, Cell target) {
    if (!fits(grid, width, height) || !grid_inside(target, width, height)) return false;
    // A blocked target's stretch takes in every blocked neighbour.
    const bool opens = grid[index_of(target.x, target.y, width)] == -1;
    for (std::uint8_t dir = 0; dir < 8; ++dir) {
        const Cell step = direction_step(dir);
        const Cell n{target.x + step.x, target.y + step.y};
        if (!grid_inside(n, width, height)) continue;
        const std::int16_t v = grid[index_of(n.x, n.y, width)];
        if (v == 0 || (opens && v == -1)) return true;
    }
    return false;
}

SharedField centre_field(const FieldGrid& grid, std::int32_t width, std::int32_t height,
                         Cell centre, std::int32_t sweeps) {
    if (!fits(grid, width, height) || !grid_inside(centre, width, height)) return nullptr;
    return kept_wave(Wave::Centre, grid, width, height, centre, sweeps, run_centre);
}

} // namespace saltmarch

// The wave against an independent shortest-path search: python3's networkx
// runs Dijkstra on the same grids and checks every cost and path we write.

#include "game/scene/movement/walk_path.hpp"
#include "game/scene/rng.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Draws up to 300 random grids from one fixed seed, runs the wave, the exact path and the near
// path on copies of each, and writes the results as text records for a Python script to judge. The
// searches overwrite the cells they are given, so the drawn grid stays untouched as the input on
// record. Every draw comes from the same state, so adding or moving one changes all later cases.
struct RandomGrid {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int16_t> cells;

    WalkGrid view() { return {width, height, cells}; }
};

RandomGrid random_grid(RngState& state) {
    RandomGrid g;
    g.width = 3 + static_cast<std::int32_t>(draw_below(state, 12));
    g.height = 3 + static_cast<std::int32_t>(draw_below(state, 12));
    // Between 0 and 44 per cent of the cells are blocked, so some grids are open water and others
    // fall into separate pieces.
    const std::uint32_t percent = draw_below(state, 45);
    for (std::int32_t i = 0; i < g.width * g.height; ++i)
        g.cells.push_back(draw_below(state, 100) < percent ? std::int16_t{-1} : std::int16_t{0});
    return g;
}

// The tries are bounded because a small grid can come out fully blocked, where an endless loop
// would hang; {-1, -1} then tells the caller to skip the grid.
Cell random_free(const RandomGrid& g, RngState& state) {
    for (int tries = 0; tries < 1000; ++tries) {
        const auto x =
            static_cast<std::int32_t>(draw_below(state, static_cast<std::uint32_t>(g.width)));
        const auto y =
            static_cast<std::int32_t>(draw_below(state, static_cast<std::uint32_t>(g.height)));
        if (g.cells[static_cast<std::size_t>(x + y * g.width)] == 0) return {x, y};
    }
    return {-1, -1};
}

void write_cells(std::ostringstream& out, const RandomGrid& g) {
    for (std::int32_t y = 0; y < g.height; ++y) {
        for (std::int32_t x = 0; x < g.width; ++x)
            out << ' ' << g.cells[static_cast<std::size_t>(x + y * g.width)];
        out << '\n';
    }
}

void write_path(std::ostringstream& out, const char* kind, const RandomGrid& before, Cell start,
                Cell goal, std::int32_t near, const std::optional<WalkPath>& path, bool reached) {
    // The last number says how many step lines follow the cells: 3 for a path of three points, -1
    // for no path and so no lines.
    out << kind << ' ' << before.width << ' ' << before.height << ' ' << start.x << ' ' << start.y
        << ' ' << goal.x << ' ' << goal.y << ' ' << near << ' ' << (reached ? 1 : 0) << ' '
        << (path ? static_cast<long>(path->size()) : -1L) << '\n';
    write_cells(out, before);
    if (path)
        for (const WalkStep& s : *path)
            out << s.x << ' ' << s.y << ' ' << int{s.dir} << '\n';
}

TEST(WalkPathAgainstDijkstra, RandomGrids) {
    SALTMARCH_NEED_ORACLE(test::run_tool("python3 -c 'import networkx'", ""), "python3-networkx");
    RngState state{0x5EA5EA};
    std::ostringstream out;
    int records = 0;
    for (int n = 0; n < 300; ++n) {
        const RandomGrid base = random_grid(state);
        const Cell a = random_free(base, state);
        const Cell b = random_free(base, state);
        if (a.x < 0 || b.x < 0) continue;
        const std::uint8_t dirs[] = {0, 7, no_direction, 3};
        const std::uint8_t dir = dirs[draw_below(state, 4)];

        RandomGrid wave = base;
        // No bias is given, as it would lower one neighbour of the source from 3 to 2 and the
        // costs would no longer be plain distances. The sweep limit grows with the grid: 14 by 14
        // gets 56.
        walk_search(wave.view(), CellRect::from_corners(0, 0, wave.width - 1, wave.height - 1), a,
                    {-1, -1}, 2 * (wave.width + wave.height), no_direction, 0);
        out << "wave " << wave.width << ' ' << wave.height << ' ' << a.x << ' ' << a.y << '\n';
        write_cells(out, wave);

        RandomGrid exact = base;
        // Only the copy is searched, and base is what gets written. The reached flag is 1 even
        // without a path, where the count of -1 tells the outcome.
        write_path(out, "exact", base, a, b, 0, find_walk_path(exact.view(), a, b, dir), true);

        const auto near = static_cast<std::int32_t>(draw_below(state, 4));
        RandomGrid near_grid = base;
        const auto found = find_walk_path_near(near_grid.view(), a, b, dir, near);
        write_path(out, "near", base, a, b, near, found ? std::optional(found->path) : std::nullopt,
                   found && found->reached);
        // The end cell alone is where the near path ends.
        RandomGrid end_grid = base;
        const auto end = near_end_cell(end_grid.view(), a, b, dir, near);
        ASSERT_EQ(end.has_value(), found.has_value()) << "grid " << n;
        if (found) {
            EXPECT_EQ(*end, (Cell{found->path.back().x, found->path.back().y})) << "grid " << n;
        }
        // One each for wave, exact and near; the end cell is checked here and has no record.
        records += 3;
    }
    const auto report = test::run_tool(
        "python3 '" SALTMARCH_SOURCE_DIR "/tests/game/scene/movement/walk_check.py'", out.str());
    ASSERT_TRUE(report);
    // Matching the count as well as the misses catches a script that read only part of the
    // records.
    EXPECT_EQ(*report, "checked " + std::to_string(records) + " missed 0\n");
}

} // namespace
} // namespace saltmarch

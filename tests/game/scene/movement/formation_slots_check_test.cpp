// The slot assignment against a separate python3 transcription of its rules
// (slot_check.py), on random fields, cells and fleets.

#include "game/scene/movement/formation_slots.hpp"
#include "tests/support/lcg.hpp"
#include "tests/support/run_tool.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace saltmarch {
namespace {

using test::Lcg;

// Writes the whole grid as one line of numbers in storage order, with no row breaks, so the reader
// has to split it by the width and height given in the case header.
void put_grid(std::ostream& out, const FieldGrid& grid) {
    for (const std::int16_t v : grid)
        out << v << ' ';
    out << '\n';
}

// `rng.next(n)` yields values below n, so about one cell in ten is 0, one in ten is -1, and the
// rest hold 1 to 60.
FieldGrid random_field(Lcg& rng, std::size_t n) {
    FieldGrid f(n);
    for (std::int16_t& v : f) {
        const std::uint32_t r = rng.next(10);
        v = r == 0   ? std::int16_t{0}
            : r == 1 ? std::int16_t{-1}
                     : static_cast<std::int16_t>(1 + rng.next(60));
    }
    return f;
}

// All 300 cases go into one input text and one answer line each into `ours`. The script then runs
// once and its output is compared line by line, so both sides must keep the same case order.
TEST(FormationSlotsCheck, MatchesAnIndependentTranscription) {
    SALTMARCH_NEED_ORACLE(test::run_tool("python3 -c 'import sys'", ""), "python3");
    Lcg rng{2026};
    std::ostringstream input;
    std::vector<std::string> ours;
    for (int round = 0; round < 300; ++round) {
        // Sides run from 6 to 12, so a map has at least 36 cells.
        const auto w = static_cast<std::int32_t>(6 + rng.next(7));
        const auto h = static_cast<std::int32_t>(6 + rng.next(7));
        const std::size_t cells = static_cast<std::size_t>(w * h);
        const bool two = rng.next(2) == 1;
        const FieldGrid reach = random_field(rng, cells);
        const FieldGrid centre = random_field(rng, cells);
        FieldGrid big(cells);
        for (std::int16_t& v : big) {
            const std::uint32_t r = rng.next(4);
            v = r == 0 ? std::int16_t{-1} : r == 1 ? slot_mark : std::int16_t{0};
        }
        // Braced initialisation evaluates left to right, so x is drawn before y and the sequence
        // is the same with every compiler.
        const auto cell = [&] {
            return Cell{static_cast<std::int32_t>(rng.next(static_cast<std::uint32_t>(w))),
                        static_cast<std::int32_t>(rng.next(static_cast<std::uint32_t>(h)))};
        };
        std::vector<FormationShip> ships(1 + rng.next(8));
        for (FormationShip& s : ships)
            s = {cell(), static_cast<std::int32_t>(rng.next(3)),
                 static_cast<std::uint8_t>(two ? rng.next(2) : 0)};
        SlotInputs in;
        in.ships = ships;
        // Shared by all bands, so no cell is offered twice in a case. With at most 8 candidates on
        // 36 or more cells, the redraw loop below can find a free one.
        std::set<Cell> used;
        for (std::size_t i = 0; i < ships.size(); ++i) {
            const auto b = static_cast<std::size_t>(ships[i].band);
            in.band_ships[b].push_back(i);
            // With one grid every ship counts here; with two, big ships are left out.
            if (!two || ships[i].big == 0) ++in.main_ships[b];
            Cell c = cell();
            while (!used.insert(c).second)
                c = cell();
            in.candidates[b].push_back({c, 0, 0, static_cast<std::int32_t>(rng.next(30)), 0});
        }
        // Counts each band's candidates on -1 cells of the big grid, capped at its main ships:
        // three such cells with two main ships give 2.
        for (std::size_t b = 0; b < band_count; ++b)
            for (const SlotCandidate& c : in.candidates[b])
                if (big[static_cast<std::size_t>(c.cell.x + c.cell.y * w)] == -1 &&
                    in.blocked_cells[b] < in.main_ships[b])
                    ++in.blocked_cells[b];
        // These point at locals of this round, so `in` must not outlive it.
        in.reach = &reach;
        in.centre_field = &centre;
        in.big_marked = &big;
        in.target = cell();
        in.median = cell();
        in.centre = cell();
        in.width = w;
        in.height = h;
        in.two_grids = two;

        input << "case " << w << ' ' << h << ' ' << in.target.x << ' ' << in.target.y << ' '
              << in.median.x << ' ' << in.median.y << ' ' << in.centre.x << ' ' << in.centre.y
              << ' ' << (two ? 1 : 0) << ' ' << ships.size() << '\n';
        put_grid(input, reach);
        put_grid(input, centre);
        // Sent only when the header's two-grid flag is 1, which tells the reader whether to expect
        // a third grid.
        if (two) put_grid(input, big);
        for (const FormationShip& s : ships)
            input << s.cell.x << ' ' << s.cell.y << ' ' << s.band << ' ' << unsigned{s.big} << '\n';
        for (std::size_t b = 0; b < band_count; ++b) {
            input << in.main_ships[b] << ' ' << in.blocked_cells[b] << ' '
                  << in.candidates[b].size() << '\n';
            for (const SlotCandidate& c : in.candidates[b])
                input << c.cell.x << ' ' << c.cell.y << ' ' << c.centre_distance << '\n';
        }

        const FormationResult result = assign_slots(in);
        std::ostringstream line;
        if (!result) {
            // `unsigned{}` makes the 8-bit kind print as a number instead of a character.
            line << "fail " << unsigned{result.error().kind};
        } else {
            // Slots are written in ship order as x, y, role. Separators go only between ships,
            // because whole lines are compared and a trailing space would count as a mismatch.
            for (std::size_t i = 0; i < ships.size(); ++i)
                line << (i == 0 ? "" : " ") << result->slots[i].x << ' ' << result->slots[i].y
                     << ' ' << unsigned{result->roles[i]};
        }
        ours.push_back(line.str());
    }
    const auto report = test::run_tool(
        "python3 '" SALTMARCH_SOURCE_DIR "/tests/game/scene/movement/slot_check.py'", input.str());
    ASSERT_TRUE(report);
    std::istringstream theirs(*report);
    std::string expected;
    std::size_t failures = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Stops at the first missing answer, so a short output is not compared against a stale
        // line.
        ASSERT_TRUE(std::getline(theirs, expected)) << i;
        EXPECT_EQ(ours[i], expected) << "case " << i;
        if (ours[i].starts_with("fail")) ++failures;
    }
    // The cases must reach the assignment itself, not only its failures.
    EXPECT_LT(failures, ours.size() / 2);
}

} // namespace
} // namespace saltmarch

/*
 * Builds the reach table at compile time and answers whether an offset between two cells lies in a
 * category's reach. make_table unfolds quarter shapes into square grids, one per level, and writes
 * the scan and template sizes in front of them; the result, reach_rows, is constant and shared by
 * all readers. Both queries take the same path: category_template gives the grid,
 * template_half_size the centre, and read_place tests the byte. They differ in how they turn an
 * offset into a row and a column.
 */
#include "game/scene/combat/reach_table.hpp"

#include <cstdlib>

namespace saltmarch {

namespace {

// One row of a shape: the column offsets in reach, as a bit per offset.
using ShapeRows = std::array<std::uint16_t, 7>;

// Both ends are included: span(2, 3) sets bits 2 and 3 and gives 12. hi must stay below 16, or its
// bit is cut off by the cast.
constexpr std::uint16_t span(unsigned lo, unsigned hi) {
    std::uint16_t bits = 0;
    for (unsigned i = lo; i <= hi; ++i)
        bits = static_cast<std::uint16_t>(bits | (1U << i));
    return bits;
}
// "0, a-b": the centre column and a span away from it.
constexpr std::uint16_t centre_and(unsigned lo, unsigned hi) {
    return static_cast<std::uint16_t>(1U | span(lo, hi));
}

// The levels lie one after another from base, dimension squared bytes each: base 168 with side 9
// fills 168 to 410. A changed base or side needs the same change in templates, which repeats both
// for the readers.
struct TemplateShapes {
    std::uint16_t base;
    std::uint8_t dimension;
    std::array<ShapeRows, 3> levels;
};

constexpr ShapeRows bowmen_near{span(0, 3), span(0, 3), span(0, 2), span(0, 1)};
constexpr ShapeRows bowmen_far{span(0, 4), span(0, 4), span(0, 4), span(0, 3), span(0, 2)};
constexpr ShapeRows javelin_near{span(0, 2), span(0, 2), span(0, 1)};
constexpr ShapeRows javelin_far{span(0, 3), span(0, 3), span(0, 2), span(0, 1)};
// Rows count outward from the centre, and rows not listed are 0. The gap in rows 0 and 1 is a
// minimum range: centre_and(2, 3) is 13 with bit 1 clear, so a cell one step away is out of reach
// and one two steps away is in.
constexpr ShapeRows catapult_near{centre_and(2, 3), span(2, 3), span(0, 2), span(0, 1)};
constexpr ShapeRows catapult_far{centre_and(2, 4), span(2, 4), span(0, 4), span(0, 3), span(0, 2)};
constexpr ShapeRows ballista_near{centre_and(3, 5), span(3, 5), span(2, 5),
                                  span(0, 4),       span(0, 3), span(0, 2)};
constexpr ShapeRows ballista_far{centre_and(3, 6), span(3, 6), span(2, 6), span(0, 5),
                                 span(0, 4),       span(0, 3), span(0, 2)};
constexpr ShapeRows big_far{centre_and(2, 5), span(2, 5), span(0, 5),
                            span(0, 4),       span(0, 3), span(0, 2)};

constexpr std::array<TemplateShapes, 8> shapes{{
    {168, 9, {bowmen_near, bowmen_near, bowmen_far}},         // bowmen
    {412, 7, {javelin_near, javelin_near, javelin_far}},      // javelin men
    {560, 9, {bowmen_near, bowmen_far, bowmen_far}},          // TRANS
    {804, 9, {bowmen_near, bowmen_near, bowmen_far}},         // gastraphetes
    {1048, 9, {catapult_near, catapult_near, catapult_far}},  // small catapult
    {1292, 13, {ballista_near, ballista_near, ballista_far}}, // ballista
    {1800, 11, {catapult_near, catapult_far, big_far}},       // big catapult
    {2164, 11, {catapult_far, catapult_far, big_far}},        // onager
}};

constexpr ReachTable make_table() {
    ReachTable t{};
    constexpr std::array<std::uint8_t, 4> scan{9, 9, 13, 9};
    constexpr std::array<std::uint8_t, 12> sizes{9, 7, 7, 9, 9, 9, 13, 11, 11, 7, 9, 0};
    for (std::uint32_t level = 0; level < 3; ++level) {
        for (std::uint32_t g = 0; g < 4; ++g)
            t[scan_size_place(level, g)] = scan[g];
        for (std::uint32_t k = 0; k < 12; ++k)
            t[template_size_place(level, k)] = sizes[k];
    }
    for (const TemplateShapes& shape : shapes) {
        const int d = shape.dimension;
        const int c = d / 2;
        for (int level = 0; level < 3; ++level) {
            const std::size_t grid = shape.base + static_cast<std::size_t>(level * d * d);
            for (int row = 0; row < d; ++row) {
                for (int col = 0; col < d; ++col) {
                    // A shape holds one quarter, and the distance from the centre mirrors it into
                    // the others. In a 9-wide grid, rows 1 and 7 both read shape row 3.
                    const int ry = row < c ? c - row : row - c;
                    const int rx = col < c ? c - col : col - c;
                    const ShapeRows& rows = shape.levels[static_cast<std::size_t>(level)];
                    if (ry >= static_cast<int>(rows.size())) continue;
                    if (((rows[static_cast<std::size_t>(ry)] >> rx) & 1U) == 0) continue;
                    t[grid + static_cast<std::size_t>(row * d + col)] =
                        (row == c && col == c) ? 2 : 1;
                }
            }
        }
    }
    return t;
}

// Being constexpr, a grid that ran past the table's end would stop the build.
constexpr ReachTable reach_rows = make_table();

// Entry 2 pairs a 9-wide grid with a template size of 7, so its centre is taken at 3 while the
// grid's middle is 4.
constexpr std::array<ReachTemplate, 11> templates{{
    {168, 9, 0, false},
    {412, 7, 1, false},
    {168, 9, 2, false},
    {560, 9, 3, false},
    {804, 9, 4, false},
    {1048, 9, 5, false},
    {1292, 13, 6, false},
    {1800, 11, 7, false},
    {2164, 11, 8, false},
    {412, 7, 1, true},
    {412, 7, 1, true},
}};

// The place of (row, column) in the level's grid, when it lies in the table.
bool read_place(const ReachTemplate& t, std::uint32_t level, std::int64_t row, std::int64_t col) {
    const std::int64_t d = t.dimension;
    const std::int64_t place = t.base + std::int64_t{level} * d * d + row * d + col;
    return place >= 0 && place < static_cast<std::int64_t>(reach_table_size) &&
           reach_rows[static_cast<std::size_t>(place)] != 0;
}

std::int64_t template_half_size(const ReachTemplate& t, std::uint32_t level) {
    return reach_rows[template_size_place(level, t.size_entry)] / 2;
}

} // namespace

const ReachTable& reach_table() {
    return reach_rows;
}

const ReachTemplate* category_template(std::uint32_t category) {
    return category < templates.size() ? &templates[category] : nullptr;
}

bool in_reach_absolute(std::uint32_t category, std::uint32_t level, std::int32_t dx,
                       std::int32_t dy) {
    const ReachTemplate* t = category_template(category);
    if (t == nullptr || level > 2) return false;
    if (t->top_level) level = 2;
    const std::int64_t c = template_half_size(*t, level);
    // Widened before abs, since the lowest 32-bit value has no positive counterpart. At level 0,
    // dx 3 and dy 0 give category 2 row 0, column 3, a 0 byte; category 0, with centre 4, reads
    // row 1, column 4, which is in reach.
    const std::int64_t row = c - std::abs(std::int64_t{dx});
    const std::int64_t col = c - std::abs(std::int64_t{dy});
    // Only the low side needs a test: row and column cannot exceed c, which is at most half the
    // grid's side.
    if (row < 0 || col < 0) return false;
    return read_place(*t, level, row, col);
}

bool in_reach_signed(std::uint32_t category, std::uint32_t level, std::int32_t dx,
                     std::int32_t dy) {
    const ReachTemplate* t = category_template(category);
    if (t == nullptr || level > 2) return false;
    if (t->top_level) level = 2;
    const std::int64_t c = template_half_size(*t, level);
    const std::int64_t row = std::int64_t{dx} + c;
    const std::int64_t col = std::int64_t{dy} + c;
    // Without the upper tests, a column past the side would read the start of the next row.
    if (row < 0 || col < 0 || row >= t->dimension || col >= t->dimension) return false;
    return read_place(*t, level, row, col);
}

} // namespace saltmarch

#include "game/scene/combat/reach_table.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

struct Shape {
    const char* name;
    std::size_t base;
    int dimension;
    int level;
    // Per row offset |dy| the columns |dx| in reach, as characters '0'..'9'.
    std::vector<std::string> rows;
};

// The shapes written out by hand, independent of the generator's tables.
const std::vector<Shape> shapes{
    {"bowmen 0", 168, 9, 0, {"0123", "0123", "012", "01", ""}},
    {"bowmen 1", 168, 9, 1, {"0123", "0123", "012", "01", ""}},
    {"bowmen 2", 168, 9, 2, {"01234", "01234", "01234", "0123", "012"}},
    {"javelin 0", 412, 7, 0, {"012", "012", "01", ""}},
    {"javelin 2", 412, 7, 2, {"0123", "0123", "012", "01"}},
    {"trans 0", 560, 9, 0, {"0123", "0123", "012", "01", ""}},
    {"trans 1", 560, 9, 1, {"01234", "01234", "01234", "0123", "012"}},
    {"gastraphetes 1", 804, 9, 1, {"0123", "0123", "012", "01", ""}},
    {"gastraphetes 2", 804, 9, 2, {"01234", "01234", "01234", "0123", "012"}},
    {"small catapult 0", 1048, 9, 0, {"023", "23", "012", "01", ""}},
    {"small catapult 2", 1048, 9, 2, {"0234", "234", "01234", "0123", "012"}},
    {"ballista 1", 1292, 13, 1, {"0345", "345", "2345", "01234", "0123", "012", ""}},
    {"ballista 2", 1292, 13, 2, {"03456", "3456", "23456", "012345", "01234", "0123", "012"}},
    {"big catapult 0", 1800, 11, 0, {"023", "23", "012", "01", "", ""}},
    {"big catapult 1", 1800, 11, 1, {"0234", "234", "01234", "0123", "012", ""}},
    {"big catapult 2", 1800, 11, 2, {"02345", "2345", "012345", "01234", "0123", "012"}},
    {"onager 0", 2164, 11, 0, {"0234", "234", "01234", "0123", "012", ""}},
    {"onager 2", 2164, 11, 2, {"02345", "2345", "012345", "01234", "0123", "012"}},
};

TEST(ReachTable, TemplatesMatchTheirShapesAndAreSymmetric) {
    const ReachTable& t = reach_table();
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const int d = s.dimension;
        const int c = d / 2;
        const std::size_t grid = s.base + static_cast<std::size_t>(s.level * d * d);
        for (int row = 0; row < d; ++row) {
            for (int col = 0; col < d; ++col) {
                const int dy = std::abs(row - c);
                const int dx = std::abs(col - c);
                const bool want = static_cast<std::size_t>(dy) < s.rows.size() &&
                                  s.rows[static_cast<std::size_t>(dy)].find(
                                      static_cast<char>('0' + dx)) != std::string::npos;
                const std::uint8_t byte = t[grid + static_cast<std::size_t>(row * d + col)];
                EXPECT_EQ(byte != 0, want) << row << "," << col;
                if (row == c && col == c && want) {
                    EXPECT_EQ(byte, 2);
                }
                if (!(row == c && col == c) && want) {
                    EXPECT_EQ(byte, 1);
                }
                // Both axes and both diagonals.
                EXPECT_EQ(byte, t[grid + static_cast<std::size_t>(col * d + row)]);
                EXPECT_EQ(byte, t[grid + static_cast<std::size_t>((d - 1 - row) * d + col)]);
                EXPECT_EQ(byte, t[grid + static_cast<std::size_t>(row * d + (d - 1 - col))]);
            }
        }
    }
}

TEST(ReachTable, SizesGapsAndUnreadPlaces) {
    const ReachTable& t = reach_table();
    const std::uint8_t scan[] = {9, 9, 13, 9};
    const std::uint8_t sizes[] = {9, 7, 7, 9, 9, 9, 13, 11, 11, 7, 9, 0};
    for (std::uint32_t level = 0; level < 3; ++level) {
        for (std::uint32_t g = 0; g < 4; ++g)
            EXPECT_EQ(t[scan_size_place(level, g)], scan[g]);
        for (std::uint32_t k = 0; k < 12; ++k)
            EXPECT_EQ(t[template_size_place(level, k)], sizes[k]);
    }
    for (std::size_t p = 12; p < 60; ++p)
        EXPECT_EQ(t[p], 0);
    for (std::size_t p = 96; p < 168; ++p)
        EXPECT_EQ(t[p], 0);
    // The one-byte gaps between the template kinds, and the tail.
    for (std::size_t p : {411U, 559U, 803U, 1047U, 1291U, 1799U, 2163U})
        EXPECT_EQ(t[p], 0) << p;
    for (std::size_t p = 2527; p < reach_table_size; ++p)
        EXPECT_EQ(t[p], 0);
    // The last template ends on place 2526 with the onager's corner column.
    EXPECT_EQ(t[2164 + 2 * 121 + 60], 2);
}

struct ReachCase {
    std::uint32_t category;
    std::uint32_t level;
    std::int32_t dx;
    std::int32_t dy;
    bool absolute;
    bool signed_form;
};

TEST(ReachTable, ReachTests) {
    const ReachCase cases[] = {
        {0, 0, 3, 0, true, true},
        {0, 0, 4, 0, false, false},
        {0, 0, 3, 3, false, false},
        {0, 2, 4, 2, true, true},
        {0, 0, -3, 1, true, true},
        // The swordsmen read the bowmen's grid around a smaller centre: two
        // cells straight out in the absolute form is the bowmen's three.
        {2, 0, 2, 0, true, true},
        {2, 0, 3, 0, false, true},
        {2, 0, 0, 0, true, true},
        {2, 0, 1, 1, true, true},
        // Signed form: the bowmen's grid seen from (3, 3), so four cells out
        // are in reach on one side and off the grid beyond.
        {2, 0, 4, 0, false, true},
        {0, 0, 4, 0, false, false},
        {2, 0, -3, -1, false, false},
        {2, 0, 6, 0, false, false},
        // Small catapults miss the cell next door but not their own.
        {5, 0, 1, 0, false, false},
        {5, 0, 0, 0, true, true},
        {5, 0, 2, 0, true, true},
        {6, 2, 6, 0, true, true},
        {6, 0, 6, 0, false, false},
        {7, 0, 3, 1, true, true},
        {7, 2, 5, 1, true, true},
        // Fire and lime read the javelins at level 2 whatever is asked.
        {9, 0, 3, 1, true, true},
        {10, 0, 2, 2, true, true},
        {1, 0, 3, 1, false, false},
        {11, 0, 0, 0, false, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.category << " L" << c.level << " (" << c.dx << "," << c.dy << ")");
        EXPECT_EQ(in_reach_absolute(c.category, c.level, c.dx, c.dy), c.absolute);
        EXPECT_EQ(in_reach_signed(c.category, c.level, c.dx, c.dy), c.signed_form);
    }
}

} // namespace
} // namespace saltmarch

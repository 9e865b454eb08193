/*
 * Checks how the cloud, the fog and dark masks and the order markers are loaded from archives, and
 * how masks are packed into row words. A test writes small archives into a temporary folder
 * through Case, leaves out or adds single entries, and loads from the opened result. Picture sizes
 * differ on purpose, so a width alone tells which entry was chosen. The packing functions are also
 * tested directly on hand-written masks, and loading must then give the same rows for the masks it
 * loaded.
 */
#include "formats/archive.hpp"
#include "game/assets/fog_pictures.hpp"
#include "tests/support/anim_writer.hpp"
#include "tests/support/archive_writer.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::EntryData;

// A picture of one colour index whose box covers the whole frame and whose mask is set at each
// pixel. The box fields have 16 bits, so w and h must stay below 65536; the tallest picture here
// is 16 * 20 = 320.
test::SpritePicture solid(std::uint32_t w, std::uint32_t h, std::uint8_t index) {
    test::SpritePicture p;
    p.header.frame_width = w;
    p.header.frame_height = h;
    p.header.box_width = static_cast<std::uint16_t>(w);
    p.header.box_height = static_cast<std::uint16_t>(h);
    p.pixels.assign(std::size_t{w} * h, index);
    p.mask.assign(p.pixels.size(), 1);
    return p;
}

EntryData square_mask(const std::string& name, std::uint16_t side) {
    // The side is widened before it is multiplied, so the product is computed as std::size_t and
    // not as int.
    return test::mask_entry(name, side, side,
                            std::vector<std::uint8_t>(std::size_t{side} * side, 1));
}

// What the maplib of a case holds; names in `left_out` are not written.
std::vector<EntryData> maplib_entries(const std::set<std::string>& left_out) {
    // The widths 128, 64 and 16 identify these three pictures in the tests.
    std::vector<EntryData> entries{
        test::sprite_entry("0OBL_BIG", solid(128, 64, 10)),
        test::sprite_entry("2OBL_BIG", solid(64, 64, 20)),
        test::sprite_entry("0OBL_SM", solid(16, 8, 30)),
    };
    // Four series of sixteen, numbered 00 to 15. The sides 64 and 8 match the rows and columns
    // that mask_rows and small_mask_rows keep of a mask, so a solid mask fills its rows
    // completely.
    for (int n = 0; n < 16; ++n) {
        entries.push_back(square_mask(fmt::format("b_DARK{:02}", n), 64));
        entries.push_back(square_mask(fmt::format("b_FOG{:02}", n), 64));
        entries.push_back(square_mask(fmt::format("s_DARK{:02}", n), 8));
        entries.push_back(square_mask(fmt::format("s_FOG{:02}", n), 8));
    }
    // Names are compared exactly, so leaving out b_DARK07 makes a gap in one series and touches
    // nothing else.
    std::erase_if(entries, [&](const EntryData& e) { return left_out.contains(e.name); });
    return entries;
}

// The bytes are stored as given, which lets a case write a record too short to hold a number.
EntryData cloud_record(std::vector<std::uint8_t> bytes) {
    return EntryData{.name = "N_CLOUD", .type_code = 12, .bytes = std::move(bytes)};
}

// The archives a load reads from, with the folder they live in. dir is declared first and so
// destroyed last, after the archives opened from it.
struct Case {
    test::TempDir dir;
    GameData data;
    Archive mission;

    Case(const std::set<std::string>& left_out, std::vector<EntryData> mission_entries,
         std::optional<std::vector<EntryData>> controlm) {
        data.maplib = open(dir, "maplib", maplib_entries(left_out));
        // Without a list, data.controlm stays empty, as for a data set that lacks that archive.
        if (controlm) data.controlm = open(dir, "controlm", *controlm);
        // Gives the mission archive at least one entry even when the case passes none.
        mission_entries.push_back(EntryData{.name = "FILLER", .type_code = 0, .bytes = {1}});
        mission = open(dir, "mission", mission_entries);
    }
    // The writer takes the path without an extension, while the reader is given the .dkx file.
    static Archive open(const test::TempDir& dir, const std::string& name,
                        const std::vector<EntryData>& entries) {
        test::write_archive(dir / name, entries);
        auto archive = open_archive(dir / (name + ".dkx"));
        EXPECT_TRUE(archive) << archive.error().display();
        return std::move(*archive);
    }
};

// The two marker sheets, 8 and 16 pixels wide, which the tests tell apart by those widths.
std::vector<EntryData> sheets() {
    return {test::sprite_entry("LMAP8X8", solid(8, 8 * 36, 40)),
            test::sprite_entry("LMAP16X16", solid(16, 16 * 20, 41))};
}

TEST(FogPictures, CloudNumberAndFallback) {
    struct Row {
        const char* label;
        std::vector<EntryData> mission;
        std::set<std::string> left_out;
        std::uint32_t cloud_width; // 0: the error
    };
    // The record is a little-endian 32-bit number, so {2, 0, 0, 0} selects 2OBL_BIG, 64 wide. A
    // missing record, one of three bytes, or a number without its picture falls back to 0OBL_BIG,
    // 128 wide. Loading fails only when that is gone as well.
    const std::vector<Row> rows{
        {"no N_CLOUD", {}, {}, 128},
        {"a record shorter than 4 bytes", {cloud_record({2, 0, 0})}, {}, 128},
        {"N = 2", {cloud_record({2, 0, 0, 0})}, {}, 64},
        {"N = 2 without its picture", {cloud_record({2, 0, 0, 0})}, {"2OBL_BIG"}, 128},
        {"neither", {cloud_record({2, 0, 0, 0})}, {"2OBL_BIG", "0OBL_BIG"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Case c(row.left_out, row.mission, sheets());
        auto pictures = load_fog_pictures(c.data, c.mission);
        if (row.cloud_width == 0) {
            ASSERT_FALSE(pictures);
            EXPECT_EQ(pictures.error().display(), "no OBL_BIG in maplib");
            continue;
        }
        ASSERT_TRUE(pictures) << pictures.error().display();
        EXPECT_EQ(pictures->cloud.width, row.cloud_width);
        EXPECT_EQ(pictures->dark.size(), 16U);
        EXPECT_EQ(pictures->fog.size(), 16U);
        // maplib holds only 0OBL_SM, so the small cloud is 16 wide in the N = 2 rows too.
        ASSERT_TRUE(pictures->small_cloud);
        EXPECT_EQ(pictures->small_cloud->width, 16U);
        EXPECT_EQ(pictures->small_dark.size(), 16U);
        EXPECT_EQ(pictures->small_fog.size(), 16U);
        ASSERT_TRUE(pictures->marker_sheets);
        EXPECT_EQ(pictures->marker_sheets->first.width, 8U);
        EXPECT_EQ(pictures->marker_sheets->second.width, 16U);
    }
}

TEST(FogPictures, MasksAndSheets) {
    {
        // The large masks are required: one gap among the sixteen fails the whole load, and the
        // error names the missing entry.
        Case c({"b_DARK07"}, {}, sheets());
        auto pictures = load_fog_pictures(c.data, c.mission);
        ASSERT_FALSE(pictures);
        EXPECT_EQ(pictures.error().display(), "no b_DARK07 in maplib");
    }
    {
        // The small masks are optional, but only as a complete series. One gap empties the fog
        // series and leaves the dark one whole.
        Case c({"s_FOG07"}, {}, sheets());
        auto pictures = load_fog_pictures(c.data, c.mission);
        ASSERT_TRUE(pictures);
        EXPECT_TRUE(pictures->small_fog.empty());
        EXPECT_EQ(pictures->small_dark.size(), 16U);
    }
    {
        // The small cloud and everything from controlm are optional: without them the load
        // succeeds, and the list of order markers is empty.
        Case c({"0OBL_SM"}, {}, std::nullopt);
        auto pictures = load_fog_pictures(c.data, c.mission);
        ASSERT_TRUE(pictures);
        EXPECT_FALSE(pictures->small_cloud);
        EXPECT_FALSE(pictures->marker_sheets);
        EXPECT_EQ(pictures->dark.size(), 16U);
        EXPECT_TRUE(load_order_markers(c.data).empty());
    }
    {
        // Only the 8-pixel sheet is written. The sheets come as a pair, so one alone counts as
        // none.
        Case c({}, {}, std::vector<EntryData>{sheets()[0]});
        auto pictures = load_fog_pictures(c.data, c.mission);
        ASSERT_TRUE(pictures);
        EXPECT_FALSE(pictures->marker_sheets);
    }
}

// Bit x of a row word is column x of the mask, the first 64 rows and
// columns of the first 256 masks, and what a mask lacks reads 0.
TEST(FogPictures, MaskRows) {
    struct Row {
        const char* label;
        MaskImage mask;
        std::size_t row;
        std::uint64_t want;
    };
    // In the mask's bytes the top bit is the leftmost column, and in a row word column 0 is the
    // lowest bit, so the order is reversed: 0xC1 sets columns 0, 1 and 7, which gives 1 + 2 + 128
    // = 0x83. In a mask 16 wide, column 8 is the top bit of the second byte and becomes 0x100.
    const std::vector<Row> rows{
        {"first column is the top bit", {.bits = {0x80}, .width = 8, .height = 1}, 0, 0x1},
        {"bit order", {.bits = {0xC1}, .width = 8, .height = 1}, 0, 0x83},
        {"bits beyond the width", {.bits = {0xFF}, .width = 3, .height = 1}, 0, 0x7},
        {"second byte", {.bits = {0x00, 0x80}, .width = 16, .height = 1}, 0, 0x100},
        {"columns from 64 on",
         {.bits = std::vector<std::uint8_t>(9, 0xFF), .width = 72, .height = 1},
         0,
         ~std::uint64_t{0}},
        {"second row", {.bits = {0x00, 0x40}, .width = 8, .height = 2}, 1, 0x2},
        {"rows beyond the height", {.bits = {0xFF, 0xFF}, .width = 8, .height = 1}, 1, 0},
        {"rows beyond the bits", {.bits = {0xFF}, .width = 8, .height = 4}, 2, 0},
        {"row 63",
         {.bits = std::vector<std::uint8_t>(70, 0xFF), .width = 8, .height = 70},
         63,
         0xFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // An empty mask goes first, so the tested mask's rows start at word 64. This shows that a
        // mask takes 64 words whatever its size, and that an empty one gives zeros.
        const std::vector<std::uint64_t> words = mask_rows({MaskImage{}, row.mask});
        ASSERT_EQ(words.size(), 128U);
        EXPECT_EQ(words[64 + row.row], row.want);
        EXPECT_EQ(std::count(words.begin(), words.begin() + 64, 0U), 64);
    }
    // Masks after the 256th are dropped, so 300 of them give 256 * 64 words.
    EXPECT_EQ(mask_rows(std::vector<MaskImage>(300)).size(), 256U * 64);
    EXPECT_TRUE(mask_rows({}).empty());

    // Loading makes them once, from the masks it loaded.
    Case c({}, {}, sheets());
    auto pictures = load_fog_pictures(c.data, c.mission);
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->dark_rows.size(), 16U * 64);
    EXPECT_EQ(pictures->dark_rows, mask_rows(pictures->dark));
    EXPECT_EQ(pictures->fog_rows, mask_rows(pictures->fog));
    // Word 5 is row 5 of b_DARK00, which is solid and 64 wide, so its 64 bits are set.
    EXPECT_EQ(pictures->dark_rows[5], ~std::uint64_t{0});
}

// The overview's rows: bit x of a row byte is column x, the first 8 rows
// and columns of the first 256 masks, and what a mask lacks reads 0.
TEST(FogPictures, SmallMaskRows) {
    struct Row {
        const char* label;
        MaskImage mask;
        std::size_t row;
        std::uint8_t want;
    };
    // A row starts on a whole byte of the mask. In the mask 16 wide a row takes two bytes, so row
    // 1 starts at the third byte, 0x20, which is column 2 and gives 0x4. The 0xFF after it holds
    // columns 8 to 15 and is dropped.
    const std::vector<Row> rows{
        {"first column is the top bit", {.bits = {0x80}, .width = 8, .height = 1}, 0, 0x1},
        {"bit order", {.bits = {0xC1}, .width = 8, .height = 1}, 0, 0x83},
        {"bits beyond the width", {.bits = {0xFF}, .width = 3, .height = 1}, 0, 0x7},
        {"columns from 8 on", {.bits = {0x00, 0xFF}, .width = 16, .height = 1}, 0, 0x00},
        {"a wide mask's second row",
         {.bits = {0, 0, 0x20, 0xFF}, .width = 16, .height = 2},
         1,
         0x4},
        {"rows beyond the height", {.bits = {0xFF, 0xFF}, .width = 8, .height = 1}, 1, 0},
        {"rows beyond the bits", {.bits = {0xFF}, .width = 8, .height = 4}, 2, 0},
        {"row 7", {.bits = std::vector<std::uint8_t>(12, 0xFF), .width = 8, .height = 12}, 7, 0xFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // As with the large rows, an empty mask leads, and the tested one starts at byte 8.
        const std::vector<std::uint8_t> bytes = small_mask_rows({MaskImage{}, row.mask});
        ASSERT_EQ(bytes.size(), 16U);
        EXPECT_EQ(bytes[8 + row.row], row.want);
        EXPECT_EQ(std::count(bytes.begin(), bytes.begin() + 8, 0U), 8);
    }
    EXPECT_EQ(small_mask_rows(std::vector<MaskImage>(300)).size(), 256U * 8);
    EXPECT_TRUE(small_mask_rows({}).empty());

    // Loading makes them once, from the masks it loaded; a series that does
    // not load leaves no rows.
    Case c({"s_FOG07"}, {}, sheets());
    auto pictures = load_fog_pictures(c.data, c.mission);
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->small_dark_rows.size(), 16U * 8);
    EXPECT_EQ(pictures->small_dark_rows, small_mask_rows(pictures->small_dark));
    // Byte 5 is row 5 of s_DARK00, solid and 8 wide.
    EXPECT_EQ(pictures->small_dark_rows[5], 0xFF);
    EXPECT_TRUE(pictures->small_fog_rows.empty());
}

TEST(OrderMarkers, CodesDepthOrderAndEmptyCells) {
    EXPECT_EQ(order_marker_names.size(), 10U);
    std::set<std::uint8_t> codes;
    for (const OrderMarkerName& row : order_marker_names) {
        // insert() reports false for a code already in the set, so two markers sharing a code fail
        // here.
        EXPECT_TRUE(codes.insert(row.code).second);
        EXPECT_NE(row.code, 0);
        EXPECT_NE(row.code, 1);
        EXPECT_NE(row.code, 9);
    }
    EXPECT_EQ(order_marker_names.back().entry, "WPMOVE");
    // The numbers after a part's name are its offset in x and y and its depth. The parts of WPRAM
    // have depths 1, 3, 3 and 2. The other two composites hold only empty cells or a sprite that
    // is not in the archive.
    std::vector<EntryData> controlm{
        test::composite_entry("WPRAM", 4, 1,
                              {{"P0", 1, 2, 1}, {"P1", 3, 4, 3}, {"P2", 5, 6, 3}, {"P3", 7, 8, 2}}),
        test::composite_entry("WPMOVE", 2, 1, {{"$EMPTY$", 0, 0, 0}, {"$EMPTY$", 0, 0, 0}}),
        test::composite_entry("WPFIRE", 1, 1, {{"MISSING", 0, 0, 0}}),
        test::sprite_entry("P0", solid(2, 2, 1)),
        test::sprite_entry("P1", solid(2, 2, 2)),
        test::sprite_entry("P2", solid(2, 2, 3)),
        test::sprite_entry("P3", solid(2, 2, 4)),
    };
    Case c({}, {}, controlm);
    const std::vector<OrderMarker> markers = load_order_markers(c.data);
    // Three of the ten known names are in controlm, so three markers come back. One without a
    // drawable part is kept, with an empty part list.
    ASSERT_EQ(markers.size(), 3U);
    EXPECT_EQ(markers[0].code, 7);
    std::vector<std::uint64_t> positions;
    for (const OrderMarkerPart& part : markers[0].parts)
        positions.push_back(part.position);
    // Parts are ordered by falling depth, and equal depths keep their cell order: P1 and P2 at
    // depth 3, then P3 at 2 and P0 at 1. The first part is therefore P1, with the offset 3, 4.
    EXPECT_EQ(positions, (std::vector<std::uint64_t>{1, 2, 3, 0}));
    EXPECT_EQ(markers[0].parts[0].dx, 3);
    EXPECT_EQ(markers[0].parts[0].dy, 4);
    EXPECT_EQ(markers[1].code, 8);
    EXPECT_TRUE(markers[1].parts.empty());
    EXPECT_EQ(markers[2].code, 255);
    EXPECT_TRUE(markers[2].parts.empty());
}

} // namespace
} // namespace saltmarch

// An object id is saved as the plain number it holds: the same text, the same
// refusals, and maps keyed by id in ascending numeric order. A cell rectangle
// is saved as the four numbers it once was, x, y, w, h, or by its corners.

#include "game/saved/ids_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_debug.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {
namespace {

TEST(IdsJson, AnIdIsItsNumber) {
    EXPECT_EQ(to_json(no_object), "0");
    EXPECT_EQ(to_json(ObjectId{4294967295U}), "4294967295");
    EXPECT_EQ(from_json<ObjectId>(" 412 ").value(), ObjectId{412});
    EXPECT_EQ(to_json(std::vector<ObjectId>{ObjectId{3}, ObjectId{1}}), "[3,1]");
    EXPECT_EQ(to_json(std::optional<ObjectId>{}), "null");
    EXPECT_EQ(debug_text(std::optional<ObjectId>{7}), "Some(7)");
}

TEST(IdsJson, MapsByIdRunInNumericOrder) {
    const std::map<ObjectId, float> shoals{
        {ObjectId{10}, 1.5F}, {ObjectId{9}, 0.5F}, {ObjectId{4294967295U}, 2.0F}};
    const std::string text = to_json(shoals);
    EXPECT_EQ(text, R"({"9":0.5,"10":1.5,"4294967295":2.0})");
    EXPECT_EQ((from_json<std::map<ObjectId, float>>(text).value()), shoals);
}

TEST(IdsJson, RefusesWhatAnU32Refuses) {
    for (const std::string_view text :
         {"-1", "4294967296", "7.5", "1e3", R"("7")", "null", "[7]", "", "-0.0"}) {
        EXPECT_EQ(test::read_text<ObjectId>(text), test::read_text<std::uint32_t>(text)) << text;
        EXPECT_NE(test::read_text<ObjectId>(text), "ok") << text;
    }
    for (const std::string_view text : {R"({"4294967296":1.0})", R"({"x":1.0})", R"({"-1":1.0})"})
        EXPECT_EQ((test::read_text<std::map<ObjectId, float>>(text)),
                  (test::read_text<std::map<std::uint32_t, float>>(text)))
            << text;
    EXPECT_EQ(test::read_message<ObjectId>("-1"), "invalid value: integer `-1`, expected u32");
}

using Four = std::array<std::int32_t, 4>;
constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();

// Rows of four numbers: ordinary, empty, reversed and at the ends of 32 bits,
// where a width or a last column wraps.
constexpr std::array<Four, 6> fours{{{3, 5, 2, 4},
                                     {0, 0, 0, 0},
                                     {-7, 8, 1, -2},
                                     {least, least, most, most},
                                     {most, 0, least, -1},
                                     {1, most, 0, least}}};

CellRect rect_of(const Four& f) {
    return CellRect::from_size(f[0], f[1], f[2], f[3]);
}

TEST(IdsJson, ARectIsTheArrayItWas) {
    for (const Four& f : fours) {
        SCOPED_TRACE(to_json(f));
        const CellRect r = rect_of(f);
        EXPECT_EQ(to_json(r), to_json(f));
        EXPECT_EQ((to_json<CellRect, AsTuple<CellRect>>(r)), (to_json<Four, AsTuple<Four>>(f)));
        EXPECT_EQ(to_json(std::optional<CellRect>{r}), to_json(std::optional<Four>{f}));
        EXPECT_EQ(to_json(std::vector<CellRect>{r, r}), to_json(std::vector<Four>{f, f}));
        EXPECT_EQ(to_json(std::pair{7U, r}), to_json(std::pair{7U, f}));
        EXPECT_EQ(debug_text(r), debug_text(f));
        EXPECT_EQ(from_json<CellRect>(to_json(f)).value(), r);
    }
    // The refusals of each form are the array's.
    for (const std::string_view text : {"[1,2,3]", "[1,2,3,4,5]", "[1,2,3,2147483648]", "{}"}) {
        EXPECT_EQ(test::read_text<CellRect>(text), test::read_text<Four>(text)) << text;
        EXPECT_EQ((test::read_text<CellRect, AsTuple<CellRect>>(text)),
                  (test::read_text<Four, AsTuple<Four>>(text)))
            << text;
        EXPECT_EQ(test::read_text<std::optional<CellRect>>(text),
                  test::read_text<std::optional<Four>>(text))
            << text;
    }
    EXPECT_EQ(test::read_message<CellRect>("[1,2,3]"),
              "invalid length 3, expected an array of length 4");
    EXPECT_EQ((test::read_message<CellRect, AsTuple<CellRect>>("[1,2,3]")),
              "invalid length 3, expected a tuple of size 4");
}

// Corners and spans come back as the very numbers that were read, whatever
// they are, and the rectangle they make holds the cells between them.
TEST(IdsJson, ARectByItsCornersKeepsThem) {
    EXPECT_EQ(CellRect::from_corners(2, 0, 7, 5), (CellRect::from_size(2, 0, 6, 6)));
    EXPECT_EQ(CellRect::from_corners(4, 4, 3, 4), (CellRect::from_size(4, 4, 0, 1)));
    EXPECT_EQ(CellRect{}.last_x(), -1);
    EXPECT_EQ((CellRect::from_size(least, 0, 0, 0).last_x()), most);
    for (const Four& f : fours) {
        SCOPED_TRACE(to_json(f));
        const std::string text = to_json<Four, AsTuple<Four>>(f);
        const CellRect corners = CellRect::from_corners(f[0], f[1], f[2], f[3]);
        EXPECT_EQ((Four{corners.x, corners.y, corners.last_x(), corners.last_y()}), f);
        EXPECT_EQ((to_json<CellRect, CornersTuple>(corners)), text);
        EXPECT_EQ((from_json<CellRect, CornersTuple>(text).value()), corners);
        const CellRect spans = CellRect::from_corners(f[0], f[2], f[1], f[3]);
        EXPECT_EQ((to_json<CellRect, SpansTuple>(spans)), text);
        EXPECT_EQ((from_json<CellRect, SpansTuple>(text).value()), spans);
    }
    for (const std::string_view text : {"[1,2,3]", "[1,2,3,4,5]", "null"}) {
        EXPECT_EQ((test::read_text<CellRect, CornersTuple>(text)),
                  (test::read_text<Four, AsTuple<Four>>(text)))
            << text;
        EXPECT_EQ((test::read_text<CellRect, SpansTuple>(text)),
                  (test::read_text<Four, AsTuple<Four>>(text)))
            << text;
    }
}

} // namespace
} // namespace saltmarch

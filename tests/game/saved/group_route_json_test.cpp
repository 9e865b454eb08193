// The route, progress and notice records every group command carries.

#include "game/saved/group_route_json.hpp"
#include "tests/support/group_samples.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::JsonText;
using test::read_message;

// Checks the saved JSON of Route, Progress and Notice in both directions: the exact text written,
// then what reading accepts and refuses. Where a changed text is needed, a sample record is
// written, split up by JsonText, altered, and read back as an object with keys or as an array of
// bare values. Reading is strict about number ranges, lengths and repeated keys, but passes over
// keys it does not know. Refusals are compared by message, so their wording is fixed here too.
TEST(GroupRouteJson, WritesEveryKeyWithEmptyListsAsEmptyArrays) {
    // Comparing the whole string fixes the order of the keys as well as their names. The order
    // counts because the array form carries no names and takes its values by position.
    EXPECT_EQ(to_json(Route{}), R"({"count":0,"waypoints":[],"progress":[],"numbers":[]})");
    EXPECT_EQ(to_json(Progress{.ship = ObjectId{40}, .dir = -1, .at = {-3, 7}}),
              R"({"ship":40,"dir":-1,"at":[-3,7]})");
    // The member is class_ because class is a C++ keyword; the saved key is plain class.
    EXPECT_EQ(to_json(Notice{.code = 310, .tick = 4812, .ship = ObjectId{40}, .class_ = 1294}),
              R"({"code":310,"tick":4812,"ship":40,"class":1294})");
}

TEST(GroupRouteJson, RecordsReadBackEqualInEveryForm) {
    EXPECT_TRUE(test::round_trips(test::sample_route()));
    EXPECT_TRUE(test::round_trips(Route{}));
    EXPECT_TRUE(test::round_trips(test::sample_route().progress.front()));
    EXPECT_TRUE(test::round_trips(test::sample_notices().front()));
}

TEST(GroupRouteJson, WaypointFlagsAreNeitherWrittenNorRead) {
    const std::string written = to_json(test::sample_route());
    EXPECT_EQ(written.find("waypoint_flags"), std::string::npos);

    // A text that names them, as an older writer's might, reads back as the
    // route without them.
    const std::string named =
        JsonText::of_object(written).with_extra("waypoint_flags", "[1,1,1]").object();
    auto read = from_json<Route>(named);
    // Ends the test on a refusal, since *read below needs a value to be there.
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, test::sample_route());
}

TEST(GroupRouteJson, NumbersMayBeLeftOutOfEitherForm) {
    const JsonText route = JsonText::of_object(to_json(test::sample_route()));
    Route want = test::sample_route();
    want.numbers.clear();
    EXPECT_TRUE(test::reads_back("object", route.object_without({"numbers"}), want));
    // numbers is the last of the four keys, so three values fill count, waypoints and progress and
    // leave it empty. An earlier field could not be skipped this way without shifting the rest.
    EXPECT_TRUE(test::reads_back("array", route.array(3), want));
    // Taken as written, however it compares with the other lists.
    Route odd = test::sample_route();
    // count is a signed number of its own, not a length worked out from a list, so a successful
    // read does not tell the caller that the two agree.
    odd.count = -7;
    odd.numbers = {9, 9, 9, 9, 9};
    EXPECT_TRUE(test::round_trips(odd));
}

TEST(GroupRouteJson, RefusesWhatDoesNotFit) {
    const JsonText route = JsonText::of_object(to_json(test::sample_route()));
    const JsonText progress = JsonText::of_object(to_json(test::sample_route().progress.front()));
    const JsonText notice = JsonText::of_object(to_json(test::sample_notices().front()));
    // An array that is too short is refused with its length, one that is too long with "trailing
    // characters". The length wanted is 4 even though three values are enough, because it counts
    // the optional numbers. When two keys are missing, the earlier in key order is named: count
    // before progress. Limits are those of the field's type, so dir refuses 200 (above 127) and
    // -129 (below -128). Keys are matched by exact case, which makes CLASS an unknown key and not
    // a second class.
    test::expect_read_cases({
        {"route of two values", read_message<Route>, route.array(2),
         "invalid length 2, expected struct Route with 4 elements"},
        {"route of five values", read_message<Route>, route.with_extra("x", "1").array(),
         "trailing characters"},
        {"route without progress", read_message<Route>, route.object_without({"progress"}),
         "missing field `progress`"},
        {"route without count and progress", read_message<Route>,
         route.object_without({"count", "progress"}), "missing field `count`"},
        {"numbers twice", read_message<Route>, route.with_extra("numbers", "[]").object(),
         "duplicate field `numbers`"},
        {"a number of 256", read_message<Route>, route.with("numbers", "[1,256]").object(),
         "invalid value: integer `256`, expected u8"},
        {"a waypoint of three", read_message<Route>, route.with("waypoints", "[[1,2,3]]").object(),
         "trailing characters"},
        {"a waypoint of one", read_message<Route>, route.with("waypoints", "[[1]]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"a count past i32", read_message<Route>, route.with("count", "2147483648").object(),
         "invalid value: integer `2147483648`, expected i32"},
        {"a string", read_message<Route>, R"("route")",
         "invalid type: string \"route\", expected struct Route"},
        {"progress of two values", read_message<Progress>, progress.array(2),
         "invalid length 2, expected struct Progress with 3 elements"},
        {"dir of 200", read_message<Progress>, progress.with("dir", "200").object(),
         "invalid value: integer `200`, expected i8"},
        {"dir of -129", read_message<Progress>, progress.with("dir", "-129").object(),
         "invalid value: integer `-129`, expected i8"},
        {"a fractional ship", read_message<Progress>, progress.with("ship", "4.5").object(),
         "invalid type: floating point `4.5`, expected u32"},
        {"notice of three numbers", read_message<Notice>, notice.array(3),
         "invalid length 3, expected struct Notice with 4 elements"},
        {"class twice", read_message<Notice>, notice.with_extra("class", "0").object(),
         "duplicate field `class`"},
        {"a class in capitals is another key", read_message<Notice>,
         notice.with_extra("CLASS", "0").object(), "ok"},
        {"a negative tick", read_message<Notice>, notice.with("tick", "-1").object(),
         "invalid value: integer `-1`, expected u32"},
        {"null", read_message<Notice>, "null", "invalid type: null, expected struct Notice"},
    });
}

} // namespace
} // namespace saltmarch

// An object id is saved as the plain number it holds: the same text, the same
// refusals, and maps keyed by id in ascending numeric order.

#include "game/json/json_debug.hpp"
#include "game/saved/ids_json.hpp"
#include "tests/support/json_checks.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace saltmarch {
namespace {

TEST(IdsJson, AnIdIsItsNumber) {
    EXPECT_EQ(to_json(ObjectId{0}), "0");
    EXPECT_EQ(to_json(ObjectId{4294967295U}), "4294967295");
    EXPECT_EQ(from_json<ObjectId>(" 412 ").value(), ObjectId{412});
    EXPECT_EQ(to_json(std::vector<ObjectId>{3, 1}), "[3,1]");
    EXPECT_EQ(to_json(std::optional<ObjectId>{}), "null");
    EXPECT_EQ(debug_text(std::optional<ObjectId>{7}), "Some(7)");
}

TEST(IdsJson, MapsByIdRunInNumericOrder) {
    const std::map<ObjectId, float> shoals{{10, 1.5F}, {9, 0.5F}, {4294967295U, 2.0F}};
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

} // namespace
} // namespace saltmarch

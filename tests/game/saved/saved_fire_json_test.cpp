// The saved fires on ships and the settlement-fortress links.

#include "game/saved/saved_fire_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::JsonText;
using test::read_message;

// Checks how ShipFire and LoadLink are written as JSON and read back, starting from one valid text
// of each record. The cases cut, extend or alter these texts, then compare the value from
// from_json or the message from read_message. Values are held as raw JSON text, so a case can put
// in a number that the C++ field could not hold. The order of the pairs matters, because array(n)
// takes the first n values by position.
const JsonText fire{{"ship", "12"}, {"size", "2"}, {"frame", "99"}, {"time", "640"}};
const JsonText link{{"ship", "3"}, {"other", "9"}};

TEST(SavedFireJson, WritesAndDefaults) {
    EXPECT_EQ(to_json(ShipFire{ObjectId{12}, 2, 99, 640}), fire.object());
    EXPECT_EQ(to_json(LoadLink{ObjectId{3}, ObjectId{9}}), link.object());
    // A fire saved without its time reads as one whose time is 0.
    const ShipFire untimed{ObjectId{12}, 2, 99, 0};
    EXPECT_EQ(from_json<ShipFire>(fire.object_without({"time"})).value(), untimed);
    // Three values give [12,2,99], which ends before time, so the array form falls back to the
    // same 0.
    EXPECT_EQ(from_json<ShipFire>(fire.array(3)).value(), untimed);
    // This is 2^64 - 1, the largest u64. A reader that went through double would round it up to
    // 2^64.
    EXPECT_EQ(
        from_json<ShipFire>(fire.with("frame", "18446744073709551615").object()).value().frame,
        18446744073709551615ULL);
    // An unknown key is skipped together with its whole nested value.
    EXPECT_EQ(from_json<LoadLink>(link.with_extra("kind", R"({"a":1})").object()).value(),
              (LoadLink{ObjectId{3}, ObjectId{9}}));
}

TEST(SavedFireJson, Refusals) {
    // Time is missing in the second row too, but it has a default, so the message names frame.
    // Five elements fail differently from two: the reader takes its four and then finds more text
    // where the closing bracket should stand.
    test::expect_read_cases({
        {"fire array of two", read_message<ShipFire>, fire.array(2),
         "invalid length 2, expected struct SavedFire with 4 elements"},
        {"fire without frame", read_message<ShipFire>, fire.object_without({"frame", "time"}),
         "missing field `frame`"},
        {"fire size 256", read_message<ShipFire>, fire.with("size", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"fire size -1", read_message<ShipFire>, fire.with("size", "-1").object(),
         "invalid value: integer `-1`, expected u8"},
        {"fire frame beyond 64 bits", read_message<ShipFire>,
         fire.with("frame", "18446744073709551616").object(),
         "invalid value: integer `18446744073709551616`, expected u64"},
        {"fire frame with a fraction", read_message<ShipFire>, fire.with("frame", "1.5").object(),
         "invalid type: floating point `1.5`, expected u64"},
        {"fire array of five", read_message<ShipFire>, fire.with_extra("x", "0").array(),
         "trailing characters"},
        {"fire array with a trailing comma", read_message<ShipFire>, "[12,2,99,]",
         "trailing comma"},
        {"fire without a colon", read_message<ShipFire>, R"({"ship" 12})", "expected `:`"},
        {"fire object cut short", read_message<ShipFire>, R"({"ship":12)",
         "EOF while parsing an object"},
        {"fire as a number", read_message<ShipFire>, "12",
         "invalid type: integer `12`, expected struct SavedFire"},
        {"link of only other", read_message<LoadLink>, link.object_without({"ship"}),
         "missing field `ship`"},
        {"link ship twice", read_message<LoadLink>, link.with_extra("ship", "3").object(),
         "duplicate field `ship`"},
        {"link array of one", read_message<LoadLink>, link.array(1),
         "invalid length 1, expected struct LoadLink with 2 elements"},
    });
}

} // namespace
} // namespace saltmarch

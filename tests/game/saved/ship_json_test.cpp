// The saved ship record: which fields it must have in either form, what the
// rest default to, and that its written form is what other JSON readers see.

#include "game/saved/ship_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/ship_samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::JsonText;
using test::read_message;

// The ship whose only values are the six fields an object must carry.
Ship required_only() {
    // Fields not set below keep the defaults of the Ship type, which makes this value the
    // yardstick for what the reader fills in.
    Ship ship;
    ship.kind = 3;
    ship.heading = 6;
    ship.speed = 1.25F;
    ship.path = {{96.0F, 160.0F}};
    ship.cargo = 50.0F;
    ship.crew = {2, {1, 0, 4}};
    return ship;
}

// Holds all 73 keys, defaults included, despite its name. The tests cut it down to the length or
// the keys they need. It is built once, on the first call, and shared by reference.
const JsonText& written_required_only() {
    static const JsonText text = JsonText::of_object(to_json(required_only()));
    return text;
}

TEST(ShipJson, ObjectOfTheRequiredKeysTakesTheDefaults) {
    // The text is cut to six keys, so the other 67 fields must come from the reader.
    const Ship read = from_json<Ship>(written_required_only().object_only(
                                          {"kind", "heading", "speed", "path", "cargo", "crew"}))
                          .value();
    EXPECT_EQ(read, required_only());
    // Patience and caps are worth their own checks because their defaults are not zero: caps has
    // all 32 bits set.
    EXPECT_EQ(read.patience, 5);
    EXPECT_EQ(read.caps, 4294967295U);
    EXPECT_FALSE(read.cargo_kind);
    EXPECT_FALSE(read.task);
    EXPECT_EQ(read.behaviour, Behaviour{});
    EXPECT_EQ(read.close_in, CloseIn{});
    EXPECT_EQ(read.attack_plan, RoutePlan{});
    for (const auto& list : read.conditions)
        EXPECT_TRUE(list.empty());
    // Thirty-four is the shortest array that reads, although an object needs just six keys. The
    // array form demands some elements that an object may leave out.
    EXPECT_EQ(from_json<Ship>(written_required_only().array(34)).value(), required_only());
}

TEST(ShipJson, ArrayLengths) {
    struct Row {
        std::size_t elements;
        std::string_view message;
    };
    // The first four elements are required, the fifth to thirtieth have defaults, and the next
    // four are required again. So an array of 4 is filled up to the thirtieth and fails on the one
    // after it, which gives the length 30. From 34 on, whatever is missing has a default.
    const Row rows[] = {
        {0, "invalid length 0, expected struct Ship with 73 elements"},
        {3, "invalid length 3, expected struct Ship with 73 elements"},
        {4, "invalid length 30, expected struct Ship with 73 elements"},
        {29, "invalid length 30, expected struct Ship with 73 elements"},
        {30, "invalid length 30, expected struct Ship with 73 elements"},
        {31, "invalid length 31, expected struct Ship with 73 elements"},
        {32, "invalid length 32, expected struct Ship with 73 elements"},
        {33, "invalid length 33, expected struct Ship with 73 elements"},
        {34, "ok"},
        {60, "ok"},
        {73, "ok"},
    };
    for (const Row& row : rows) {
        // Names the length in a failure, since the rows share one assertion.
        SCOPED_TRACE(row.elements);
        EXPECT_EQ(read_message<Ship>(written_required_only().array(row.elements)), row.message);
    }
    // One element beyond the 73 is refused as surplus text, with no length in the message.
    EXPECT_EQ(read_message<Ship>(written_required_only().with_extra("x", "0").array()),
              "trailing characters");
}

TEST(ShipJson, KeysTheObjectMustCarryAndHowItIsRefused) {
    const JsonText& ship = written_required_only();
    // A key that may be left out may still refuse null: behaviour has a default, yet null is not a
    // Behaviour. Heading and face are reported as usize but hold a byte, so 255 passes and 256
    // does not. A repeated key is refused even when both values agree, whereas unknown keys are
    // skipped whatever they contain and wherever they stand. Lists of fixed size must be complete,
    // nine for conditions and twelve for items_ready.
    test::expect_read_cases({
        {"without speed and crew", read_message<Ship>, ship.object_without({"speed", "crew"}),
         "missing field `speed`"},
        {"without crew", read_message<Ship>, ship.object_without({"crew"}), "missing field `crew`"},
        {"without cargo", read_message<Ship>, ship.object_without({"cargo"}),
         "missing field `cargo`"},
        {"without task", read_message<Ship>, ship.object_without({"task"}), "ok"},
        {"a key twice with equal values", read_message<Ship>, ship.with_extra("kind", "3").object(),
         "duplicate field `kind`"},
        {"a key only by letter case", read_message<Ship>,
         ship.with_extra("Kind", "3").object_without({"kind"}), "missing field `kind`"},
        {"unknown keys with any value", read_message<Ship>,
         ship.with_extra("wake", R"({"a":[1,{"b":[]}]})")
             .with_extra("trail", "[[1],[2]]")
             .object_reversed(),
         "ok"},
        {"null crew", read_message<Ship>, ship.with("crew", "null").object(),
         "invalid type: null, expected struct Crew"},
        {"null behaviour", read_message<Ship>, ship.with("behaviour", "null").object(),
         "invalid type: null, expected struct Behaviour"},
        {"null kind", read_message<Ship>, ship.with("kind", "null").object(),
         "invalid type: null, expected u8"},
        {"null heading", read_message<Ship>, ship.with("heading", "null").object(),
         "invalid type: null, expected usize"},
        {"heading beyond a byte", read_message<Ship>, ship.with("heading", "256").object(),
         "invalid value: integer `256`, expected usize"},
        {"face beyond a byte", read_message<Ship>, ship.with("face", "256").object(),
         "invalid value: integer `256`, expected usize"},
        {"face at the top of a byte", read_message<Ship>, ship.with("face", "255").object(), "ok"},
        {"null where the record stands", read_message<Ship>, "null",
         "invalid type: null, expected struct Ship"},
        {"conditions of eight lists", read_message<Ship>,
         ship.with("conditions", "[[],[],[],[],[],[],[],[]]").object(),
         "invalid length 8, expected an array of length 9"},
        {"items_ready of eleven", read_message<Ship>,
         ship.with("items_ready", test::json_repeat("true", 11)).object(),
         "invalid length 11, expected an array of length 12"},
        {"an unknown cargo kind", read_message<Ship>, ship.with("cargo_kind", R"("Gold")").object(),
         "unknown variant `Gold`, expected one of `Amber`, `Fish`, `Leviathan`"},
    });
}

TEST(ShipJson, RouteIsWrittenFromItsFrontPoint) {
    Ship ship = required_only();
    ship.path = {{0.5F, -1.0F}, {1.0F, 2.0F}, {3.0F, 4.0F}};
    // Two of the three points go and one is added, so the route holds (3, 4) and (5.5, 6). Points
    // already passed must not reach the saved text.
    ship.path.pop_front();
    ship.path.pop_front();
    ship.path.push_back({5.5F, 6.0F});
    EXPECT_EQ(JsonText::of_object(to_json(ship)).object_only({"path"}),
              R"({"path":[[3.0,4.0],[5.5,6.0]]})");
    // A route that lost points from its front is the route of what is left:
    // it compares, copies and reads back as one built fresh.
    Ship fresh = required_only();
    fresh.path = {{3.0F, 4.0F}, {5.5F, 6.0F}};
    // Equality has to look at the remaining points alone, or a travelled route would differ from a
    // fresh one.
    EXPECT_EQ(ship, fresh);
    EXPECT_EQ(Ship(ship), fresh);
    EXPECT_EQ(from_json<Ship>(to_json(ship)).value(), fresh);
    // Moving a ship (the scene's sort does) takes its route and leaves none.
    Ship moved = std::move(ship);
    EXPECT_EQ(moved, fresh);
    // Reading the moved-from ship is deliberate. Its route promises to be empty after a move,
    // which the language alone does not guarantee for a type.
    EXPECT_TRUE(ship.path.empty());
    EXPECT_EQ(ship.path.size(), 0U);
    // Exactly two points are left to take. A route emptied this way must equal one that never held
    // a point.
    moved.path.pop_front();
    moved.path.pop_front();
    EXPECT_EQ(moved.path, PlannedRoute{});
}

TEST(ShipJson, WrittenFormHoldsEveryKeyInOrderForAnIndependentReader) {
    // python3's own JSON reader sees 73 keys in declaration order, and null
    // exactly for the optional values the ship does not hold.
    const std::string script = R"(import json, sys
pairs = json.load(sys.stdin, object_pairs_hook=lambda p: p)
print(len(pairs), len(set(k for k, _ in pairs)))
print(" ".join(k for k, _ in pairs))
print(" ".join(k for k, v in pairs if v is None))
)";
    // The expected keys come from the record's own field table, so their order follows it. The
    // count of 73 is written out by hand and has to change when a field is added.
    std::string keys;
    std::apply([&](const auto&... f) { ((keys += std::string(f.key) + " "), ...); },
               JsonRecord<Ship>::fields);
    // Drops the space after the last key, since the script joins the keys without one at the end.
    keys.pop_back();
    // These are the 21 optional values that required_only leaves unset, in the order of their
    // keys.
    const std::string nulls =
        "rotation pending accel ahead goal face cargo_kind task gathered blow magic grapple "
        "ram_run ram_hit load_run landing build dock_step lcg hunt closing";
    EXPECT_EQ(test::run_python_on(script, to_json(required_only())),
              "73 73\n" + keys + "\n" + nulls + "\n");
    // The sample ship holds every optional value, so the script's third line is empty and the
    // output ends in two newlines.
    EXPECT_EQ(test::run_python_on(script, to_json(test::sample_ship())), "73 73\n" + keys + "\n\n");
}

} // namespace
} // namespace saltmarch

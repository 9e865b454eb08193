// What became of a tick's orders, with the whole ship it holds, and the hits
// waiting for walkers: round trips, both forms, and no ship left behind when
// a read fails part-way (the sanitizers' leak check sees one).

#include "game/json/json_record.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/ship_json.hpp"
#include "game/saved/struck_json.hpp"
#include "game/saved/tick_order_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/order_samples.hpp"
#include "tests/support/ship_samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saltmarch {
namespace {

// The cases below splice this text into larger JSON, so they follow the ship's saved form when it
// changes. Comparing what is read with a fresh sample ship relies on the sample being equal on
// each call.
std::string ship_text() {
    return to_json(test::sample_ship());
}

TEST(TickOrderJson, EveryVariantRoundTripsWithItsShip) {
    // Flipping the speed makes the second ship differ from the first as long as the sample's speed
    // is not zero, so a mix-up between the two entries would show.
    Ship other = test::sample_ship();
    other.speed = -other.speed;
    // The ids are chosen for their order as well as their range. Written numerically, 7 comes
    // before 40, whereas sorting the keys as text would put it last. 4294967295 is the largest u32
    // and must survive as a quoted key.
    const TickOrders orders{
        {ObjectId{7}, TickOrder{TickOrder::Ran{3, Boxed<Ship>(test::sample_ship())}}},
        {ObjectId{40}, TickOrder{TickOrder::Stopped{}}},
        {ObjectId{4294967295U}, TickOrder{TickOrder::Dropped{Boxed<Ship>(other)}}},
    };
    const std::string text = to_json(orders);
    EXPECT_TRUE(text.starts_with(R"({"7":{"Ran":{"rank":3,"before":{)")) << text.substr(0, 40);
    // The opening is checked above; this fragment pins the rest of the layout, with Stopped as a
    // bare name and the entries joined in id order.
    EXPECT_NE(text.find(R"(,"40":"Stopped","4294967295":{"Dropped":{"before":{)"),
              std::string::npos);
    auto read = from_json<TickOrders>(text);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, orders);
    EXPECT_EQ(to_json(TickOrders{}), "{}");
}

TEST(TickOrderJson, ReadsBothFormsOfTheFields) {
    const std::string ship = ship_text();
    const TickOrder ran{TickOrder::Ran{1, Boxed<Ship>(test::sample_ship())}};
    const TickOrder dropped{TickOrder::Dropped{Boxed<Ship>(test::sample_ship())}};
    // By position the rank comes first and the ship second. By name the order is free, and the
    // unknown why key is skipped together with its nested array and object. Stopped has no data,
    // so its bare name and an object holding null mean the same.
    const std::pair<std::string, TickOrder> cases[] = {
        {R"({"Ran":[1,)" + ship + "]}", ran},
        {R"({"Ran":{"before":)" + ship + R"(,"rank":1,"why":[1,{}]}})", ran},
        {R"({"Dropped":[)" + ship + "]}", dropped},
        {R"("Stopped")", TickOrder{TickOrder::Stopped{}}},
        {R"({ "Stopped" : null })", TickOrder{TickOrder::Stopped{}}},
    };
    for (const auto& [text, want] : cases) {
        auto got = from_json<TickOrder>(text);
        // Ship texts are long, so failure messages show the first 60 characters, enough to
        // recognise the case.
        ASSERT_TRUE(got) << text.substr(0, 60) << ": " << got.error().text();
        EXPECT_EQ(*got, want) << text.substr(0, 60);
    }
}

TEST(TickOrderJson, RefusesWithTheVariantsTexts) {
    const std::string ship = ship_text();
    // Stopped accepts null as its content and nothing else: even an empty object is refused.
    // Neither field of Ran has a default, so leaving out either one is an error, and so is a short
    // array. A value that is neither a name nor an object, such as a list, null or a number, fails
    // before any variant is considered.
    const std::pair<std::string, std::string> cases[] = {
        {R"("Ran")", "invalid type: unit variant, expected struct variant"},
        {R"("Dropped")", "invalid type: unit variant, expected struct variant"},
        {R"("stopped")", "unknown variant `stopped`, expected one of `Ran`, `Stopped`, `Dropped`"},
        {R"("Halt")", "unknown variant `Halt`, expected one of `Ran`, `Stopped`, `Dropped`"},
        {R"({"Stopped":0})", "invalid type: integer `0`, expected unit"},
        {R"({"Stopped":{}})", "invalid type: map, expected unit"},
        {R"({"Ran":[1]})",
         "invalid length 1, expected struct variant TickOrder::Ran with 2 elements"},
        {R"({"Dropped":[]})",
         "invalid length 0, expected struct variant TickOrder::Dropped with 1 element"},
        {R"({"Ran":{"rank":1}})", "missing field `before`"},
        {R"({"Ran":{"before":)" + ship + "}}", "missing field `rank`"},
        {R"({"Ran":{"rank":256,"before":)" + ship + "}}",
         "invalid value: integer `256`, expected u8"},
        {R"({"Dropped":5})",
         "invalid type: integer `5`, expected struct variant TickOrder::Dropped"},
        {"[]", "expected value"},
        {"null", "expected value"},
        {"3", "expected value"},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(test::read_message<TickOrder>(text), want) << text.substr(0, 60);
}

// Each of these holds a ship already read when the error comes; under the
// sanitizers a ship that is not freed fails the run.
TEST(TickOrderJson, AFailedReadFreesTheShipsItHeld) {
    const std::string ship = ship_text();
    // The ship comes before the fault in these texts, and that order must be kept: with the bad
    // rank first, the read would fail before there was a ship to free. The faults are a second
    // ship under the same key, a rank of -1, an extra array element, a second variant after a
    // finished one, and input that ends before the outer closing brace.
    const std::pair<std::string, std::string> one[] = {
        {R"({"Dropped":{"before":)" + ship + R"(,"before":)" + ship + "}}",
         "duplicate field `before`"},
        {R"({"Ran":{"before":)" + ship + R"(,"rank":-1}})",
         "invalid value: integer `-1`, expected u8"},
        {R"({"Ran":[1,)" + ship + ",2]}", "trailing characters"},
        {R"({"Dropped":{"before":)" + ship + R"(},"Stopped":null})", "expected value"},
        {R"({"Dropped":{"before":)" + ship + "}", "EOF while parsing an object"},
    };
    for (const auto& [text, want] : one)
        EXPECT_EQ(test::read_message<TickOrder>(text), want) << text.substr(0, 60);
    // Here finished entries are held as well. The first text stops after two ships have been read
    // under keys 2 and 3. The second reads a ship under key 2 and then meets a key that is not a
    // number.
    const std::pair<std::string, std::string> maps[] = {
        {R"({"1":"Stopped","2":{"Ran":[1,)" + ship + R"(]},"3":{"Ran":[1,)" + ship + "]}",
         "EOF while parsing an object"},
        {R"({"2":{"Dropped":[)" + ship + R"(]},"x":"Stopped"})",
         "invalid value: expected key to be a number in quotes"},
    };
    for (const auto& [text, want] : maps)
        EXPECT_EQ(test::read_message<TickOrders>(text), want) << text.substr(0, 60);
}

TEST(TickOrderJson, ADuplicateKeyKeepsTheLaterValueAndFreesTheFirstShip) {
    const std::string ship = ship_text();
    // The two entries differ in variant, so the result shows which one was kept. A repeated id in
    // the map is allowed, unlike a repeated field inside a record, which is refused as a
    // duplicate.
    const std::string text = R"({"5":{"Dropped":[)" + ship + R"(]},"5":{"Ran":[2,)" + ship + "]}}";
    auto read = from_json<TickOrders>(text);
    ASSERT_TRUE(read) << read.error().text();
    // One entry must remain, not two. The check stops the test first because at() throws when the
    // id is absent.
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->at(ObjectId{5}),
              (TickOrder{TickOrder::Ran{2, Boxed<Ship>(test::sample_ship())}}));
}

TEST(StruckJson, RoundTripsAndReadsTheShortForms) {
    // The expected text shows the edge values in the samples: -2147483648 is the lowest i32, and
    // by is written either as a pair or as null.
    const std::vector<Struck> queue = test::sample_strucks();
    const std::string text = to_json(queue);
    EXPECT_EQ(
        text,
        R"([{"Blow":{"points":-2147483648,"by":[1,2]}},{"Blow":{"points":45,"by":null}},"Death"])");
    EXPECT_EQ(from_json<std::vector<Struck>>(text).value(), queue);
    const Struck blow{Struck::Blow{45, std::nullopt}};
    // By name, by may be left out and reads as null. By position it must be present, if only as
    // null: [45] is refused in the next test, although tasks let trailing defaults be dropped from
    // an array.
    EXPECT_EQ(from_json<Struck>(R"({"Blow":{"points":45}})").value(), blow);
    EXPECT_EQ(from_json<Struck>(R"({"Blow":[45,null]})").value(), blow);
    EXPECT_EQ(from_json<Struck>(R"({"Death":null})").value(), Struck{Struck::Death{}});
}

TEST(StruckJson, RefusesWithTheVariantsTexts) {
    // Repeating by is refused even when both values are null, so a field counts as seen once its
    // key has appeared, whatever it held. 2147483648 is one past the largest i32, and the numbers
    // inside by are unsigned. With two variants the unknown-name message joins them with "or"
    // instead of listing them after "one of".
    const std::pair<const char*, const char*> cases[] = {
        {R"("Blow")", "invalid type: unit variant, expected struct variant"},
        {R"("Kill")", "unknown variant `Kill`, expected `Blow` or `Death`"},
        {R"({"Blow":[45]})",
         "invalid length 1, expected struct variant Struck::Blow with 2 elements"},
        {R"({"Blow":{"by":null}})", "missing field `points`"},
        {R"({"Blow":{"points":1,"points":2}})", "duplicate field `points`"},
        {R"({"Blow":{"points":1,"by":null,"by":null}})", "duplicate field `by`"},
        {R"({"Blow":5})", "invalid type: integer `5`, expected struct variant Struck::Blow"},
        {R"({"Blow":{"points":2147483648}})", "invalid value: integer `2147483648`, expected i32"},
        {R"({"Blow":{"points":1,"by":[1,-1]}})", "invalid value: integer `-1`, expected u32"},
        {R"({"Death":null,"Blow":{"points":1}})", "expected value"},
        {"[]", "expected value"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every message that
    // differs.
    for (const auto& [text, want] : cases)
        EXPECT_EQ(test::read_message<Struck>(text), want) << text;
}

} // namespace
} // namespace saltmarch

// The small enumerations of orders and saved records and the cargo of
// orders: every value round trips, both forms of a variant without data
// read, and the refusals give the texts of the names and shapes.

#include "game/json/json_record.hpp"
#include "game/saved/kinds_json.hpp"
#include "game/saved/saved_enum_names.hpp"
#include "game/saved/ship_parts_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/order_samples.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace saltmarch {
namespace {

// Every value of an enumeration without data, as "Name" and {"Name":null}.
template <typename E, std::size_t N>
void expect_unit_enum(const std::array<std::string_view, N>& names) {
    // The index serves as the enumerator's value, so the names must stand in enumerator order,
    // starting from 0 and without gaps. A new enumerator put in the middle needs its name at the
    // same place in the array, or each later value is compared with its neighbour's name.
    for (std::size_t i = 0; i < N; ++i) {
        const auto value = static_cast<E>(i);
        const std::string name(names[i]);
        EXPECT_EQ(to_json(value), "\"" + name + "\"");
        EXPECT_EQ(from_json<E>("\"" + name + "\"").value(), value) << name;
        // The blanks around the braces, the key and the colon check that the object form accepts
        // whitespace at each of those places.
        EXPECT_EQ(from_json<E>(" { \"" + name + "\" : null } ").value(), value) << name;
    }
}

TEST(KindsJson, UnitEnumerationsReadBothForms) {
    // The enumeration has to be spelled out because the argument is an array of plain names, from
    // which only the length can be deduced.
    expect_unit_enum<SpellKind>(saved_enum_names::spell_kind);
    expect_unit_enum<TempleKind>(saved_enum_names::temple_kind);
    expect_unit_enum<Resource>(saved_enum_names::resource);
    expect_unit_enum<Outcome>(saved_enum_names::outcome);
    expect_unit_enum<GrappleStage>(saved_enum_names::grapple_stage);
    expect_unit_enum<LoadRunStage>(saved_enum_names::load_run_stage);
    expect_unit_enum<HookFlight>(saved_enum_names::hook_flight);
    expect_unit_enum<RamStage>(saved_enum_names::ram_stage);
    expect_unit_enum<PlankActivity>(saved_enum_names::plank_activity);
}

TEST(KindsJson, DataVariantsRoundTrip) {
    // Writing and reading back shows that the two directions agree with each other, not that the
    // text is right: a name misspelt in a table used by both would pass. The fixed texts in
    // WritesTheQuotedTexts cover that side.
    for (const auto& kind : test::sample_upgrade_kinds())
        EXPECT_EQ(from_json<UpgradeKind>(to_json(kind)).value(), kind) << to_json(kind);
    for (const auto& cargo : test::sample_cargo())
        EXPECT_EQ(from_json<Cargo>(to_json(cargo)).value(), cargo) << to_json(cargo);
    for (const auto& place : test::sample_hero_places())
        EXPECT_EQ(from_json<HeroPlace>(to_json(place)).value(), place) << to_json(place);
    EXPECT_EQ(to_json(std::optional<Outcome>{}), "null");
    // Two layers are at work here: value() unwraps the result of a read that succeeded, and what
    // it holds is an empty optional. Null is therefore a good value for an optional, whereas
    // GrappleStage below refuses it.
    EXPECT_EQ(from_json<std::optional<Resource>>("null").value(), std::nullopt);
}

TEST(KindsJson, WritesTheQuotedTexts) {
    EXPECT_EQ(to_json(SpellKind::Fireball), R"("Fireball")");
    // A variant with one value holds it bare, without an array around it, while one without data,
    // such as Speed, shrinks to its name.
    EXPECT_EQ(to_json(UpgradeKind{UpgradeKind::Arms{2}}), R"({"Arms":2})");
    EXPECT_EQ(to_json(UpgradeKind{UpgradeKind::Speed{}}), R"("Speed")");
    // Cargo has all four shapes: Unit keeps its two values as an array by position, Treasure names
    // its fields, Hero holds a bare number and Goods is a name alone.
    EXPECT_EQ(to_json(Cargo{Cargo::Unit{3, 0}}), R"({"Unit":[3,0]})");
    EXPECT_EQ(to_json(Cargo{Cargo::Treasure{0, 5}}), R"({"Treasure":{"index":0,"kind":5}})");
    EXPECT_EQ(to_json(Cargo{Cargo::Hero{4}}), R"({"Hero":4})");
    EXPECT_EQ(to_json(Cargo{Cargo::Goods{}}), R"("Goods")");
    // The array here is the cell itself, a pair that is the variant's single value, not a list of
    // variant fields as in Unit. The refusals below differ for that reason: a short Cell lacks
    // part of "a tuple of size 2", while a short Unit names the variant.
    EXPECT_EQ(to_json(HeroPlace{HeroPlace::Cell{{12, -1}}}), R"({"Cell":[12,-1]})");
    EXPECT_EQ(to_json(HeroPlace{HeroPlace::Argo{}}), R"("Argo")");
}

TEST(KindsJson, ReadsTheOtherForms) {
    // The keys come in the reverse of the written order, so a reader that went by position would
    // give index 2 and kind 1.
    EXPECT_EQ(from_json<Cargo>(R"({"Treasure":{"kind":2,"index":1}})").value(),
              (Cargo{Cargo::Treasure{1, 2}}));
    // A key that names no field is skipped along with its value and is not an error.
    EXPECT_EQ(from_json<Cargo>(R"({"Treasure":{"index":1,"kind":2,"extra":true}})").value(),
              (Cargo{Cargo::Treasure{1, 2}}));
    // A variant with named fields also reads from an array, by position: 1 goes to index and 2 to
    // kind.
    EXPECT_EQ(from_json<Cargo>(R"({"Treasure":[1,2]})").value(), (Cargo{Cargo::Treasure{1, 2}}));
    EXPECT_EQ(from_json<Cargo>(R"({"Goods":null})").value(), (Cargo{Cargo::Goods{}}));
    EXPECT_EQ(from_json<HeroPlace>(R"({"Cell":[-3,5]})").value(),
              (HeroPlace{HeroPlace::Cell{{-3, 5}}}));
    EXPECT_EQ(from_json<HeroPlace>(R"({"Argo":null})").value(), (HeroPlace{HeroPlace::Argo{}}));
    EXPECT_EQ(from_json<TempleKind>("{\"\\u0057ar\":null}").value(), TempleKind::War);
}

TEST(KindsJson, RefusesWithTheQuotedTexts) {
    // The list of names changes its wording with its length: one name stands alone, two are joined
    // by "or", and three or more follow "one of". Names match exactly, so a small first letter or
    // a trailing blank is refused. Too few elements give an invalid length, but too many give
    // "trailing characters". The numbers sit just past their ranges: 256 for u8, and 2147483648,
    // one more than the largest i32.
    const test::ReadCase cases[] = {
        {"PlankActivity", test::read_message<PlankActivity>, R"("Fish")",
         "unknown variant `Fish`, expected `Amber`"},
        {"TempleKind", test::read_message<TempleKind>, R"("war")",
         "unknown variant `war`, expected `Sea` or `War`"},
        {"Outcome", test::read_message<Outcome>, R"("Draw")",
         "unknown variant `Draw`, expected `Victory` or `Defeat`"},
        {"HeroPlace", test::read_message<HeroPlace>, R"("Ship")",
         "unknown variant `Ship`, expected `Cell` or `Argo`"},
        {"Resource", test::read_message<Resource>, R"("amber")",
         "unknown variant `amber`, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"Resource", test::read_message<Resource>, R"({"Gold":null})",
         "unknown variant `Gold`, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"Resource", test::read_message<Resource>, R"("Amber ")",
         "unknown variant `Amber `, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"Resource", test::read_message<Resource>, R"({"":null})",
         "unknown variant ``, expected one of `Amber`, `Fish`, `Leviathan`"},
        {"SpellKind", test::read_message<SpellKind>, R"({"Wind":1})",
         "invalid type: integer `1`, expected unit"},
        {"SpellKind", test::read_message<SpellKind>, R"({"Wind":{}})",
         "invalid type: map, expected unit"},
        {"TempleKind", test::read_message<TempleKind>, "{}", "expected value"},
        {"TempleKind", test::read_message<TempleKind>, R"({"Sea":null,"War":null})",
         "expected value"},
        {"TempleKind", test::read_message<TempleKind>, "[]", "expected value"},
        {"TempleKind", test::read_message<TempleKind>, R"({"Sea" null})", "expected `:`"},
        {"TempleKind", test::read_message<TempleKind>, R"({"Sea")", "EOF while parsing an object"},
        {"TempleKind", test::read_message<TempleKind>, R"({1:null})", "key must be a string"},
        {"GrappleStage", test::read_message<GrappleStage>, "null", "expected value"},
        {"UpgradeKind", test::read_message<UpgradeKind>, R"("Arms")",
         "invalid type: unit variant, expected newtype variant"},
        {"UpgradeKind", test::read_message<UpgradeKind>, R"({"Arms":256})",
         "invalid value: integer `256`, expected u8"},
        {"UpgradeKind", test::read_message<UpgradeKind>, R"({"Arms":-1})",
         "invalid value: integer `-1`, expected u8"},
        {"Cargo", test::read_message<Cargo>, R"("Hero")",
         "invalid type: unit variant, expected newtype variant"},
        {"Cargo", test::read_message<Cargo>, R"("Unit")",
         "invalid type: unit variant, expected tuple variant"},
        {"Cargo", test::read_message<Cargo>, R"("Treasure")",
         "invalid type: unit variant, expected struct variant"},
        {"Cargo", test::read_message<Cargo>, R"({"Unit":[3]})",
         "invalid length 1, expected tuple variant Cargo::Unit with 2 elements"},
        {"Cargo", test::read_message<Cargo>, R"({"Unit":[3,12,1]})", "trailing characters"},
        {"Cargo", test::read_message<Cargo>, R"({"Unit":[3,300]})",
         "invalid value: integer `300`, expected u8"},
        {"Cargo", test::read_message<Cargo>, R"({"Unit":{"0":3,"1":12}})",
         "invalid type: map, expected tuple variant Cargo::Unit"},
        {"Cargo", test::read_message<Cargo>, R"({"Treasure":{"kind":2}})", "missing field `index`"},
        {"Cargo", test::read_message<Cargo>, R"({"Treasure":{"index":2}})", "missing field `kind`"},
        {"Cargo", test::read_message<Cargo>, R"({"Treasure":{"index":2,"index":2,"kind":1}})",
         "duplicate field `index`"},
        {"Cargo", test::read_message<Cargo>, R"({"Treasure":[1]})",
         "invalid length 1, expected struct variant Cargo::Treasure with 2 elements"},
        {"HeroPlace", test::read_message<HeroPlace>, R"("Cell")",
         "invalid type: unit variant, expected newtype variant"},
        {"HeroPlace", test::read_message<HeroPlace>, R"({"Cell":[1]})",
         "invalid length 1, expected a tuple of size 2"},
        {"HeroPlace", test::read_message<HeroPlace>, R"({"Cell":[1,2147483648]})",
         "invalid value: integer `2147483648`, expected i32"},
    };
    // The wanted texts carry no line or column, unlike those that error().text() gives for
    // records, so a change of layout in an input does not touch them.
    test::expect_read_cases(cases);
}

} // namespace
} // namespace saltmarch

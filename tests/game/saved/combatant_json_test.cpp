// The saved combat part and its fire control.

#include "game/saved/combatant_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/ship_samples.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::json_repeat;
using test::JsonText;
using test::read_message;

// Pins the JSON form of the combat part and its fire control to exact text and exact refusal
// messages. Writing is compared with literal JSON; reading starts from a sample written by to_json
// and held as a JsonText, which hands back changed objects or cut-off arrays for from_json. Field
// order matters throughout, as it sets the written text and the position a short array is refused
// at. The two strings here must stay in this order, since the second is built from the first at
// startup.
const std::string zeros12 = json_repeat("0", 12);
// The text of a default FortFire. 4294967295 is 2^32 - 1, so a mask that was never set has all 32
// bits on.
const std::string default_fire =
    R"({"at_will":true,"targets":)" + zeros12 +
    R"(,"aggressor":false,"masks":{"players":4294967295,"classes":4294967295,)"
    R"("kinds":4294967295},"seed":0,"draws":)" +
    zeros12 + R"(,"picks":)" + zeros12 + R"(,"pick_cells":)" + json_repeat("[0,0]", 12) +
    R"(,"last":)" + zeros12 + "}";

Combatant example_combatant() {
    Combatant combat;
    combat.hull = 120.0F;
    combat.max_hull = 150.0F;
    combat.weapons = {0, 0, 3};
    combat.reloads = {0.0F, 1.5F, 0.0F};
    combat.protect_weapons = 120.0F;
    combat.weapon_span = TickSpan{5000, 3000};
    combat.conditions = {100, 80, 100};
    combat.healing = 0.25F;
    return combat;
}

TEST(CombatantJson, WritesTheExampleByteForByte) {
    // Whole strings are compared, so moving a key, dropping a default or changing a number's
    // format fails. Whole floats keep their decimal point (120.0), a set span is a pair and an
    // unset one is null.
    EXPECT_EQ(to_json(example_combatant()),
              R"({"hull":120.0,"max_hull":150.0,"weapons":[0,0,3],"reload":0.0,)"
              R"("reloads":[0.0,1.5,0.0],"burning":0.0,"wounds":0.0,"stone":0.0,"stone_since":0,)"
              R"("stone_len":0,"phantom":0.0,"lime":0.0,"lime_total":0.0,"protect_weapons":120.0,)"
              R"("protect_magic":0.0,"phantom_span":null,"weapon_span":[5000,3000],)"
              R"("magic_span":null,"lime_span":null,"conditions":[100,80,100],"healing":0.25,)"
              R"("fire":)" +
                  default_fire + "}");
    EXPECT_EQ(to_json(FortFire{}), default_fire);
}

// JSON has no number for infinity or NaN, so the writer puts null, in a plain field and inside a
// list. Such a record can't be read back, because hull must be a number.
TEST(CombatantJson, NotFiniteFloatsAreWrittenAsNull) {
    Combatant combat = example_combatant();
    combat.hull = std::numeric_limits<float>::infinity();
    combat.reloads = {std::numeric_limits<float>::quiet_NaN()};
    const JsonText written = JsonText::of_object(to_json(combat));
    EXPECT_EQ(written.object_only({"hull", "reloads"}), R"({"hull":null,"reloads":[null]})");
    EXPECT_EQ(read_message<Combatant>(written.object()), "invalid type: null, expected f32");
}

// To put one bad value in a list of twelve, json_repeat makes the other eleven and its opening
// bracket is replaced by a comma. The length stays right, so the value itself is what gets
// refused.
TEST(CombatantJson, RequiredFieldsAndRefusals) {
    const JsonText combat = JsonText::of_object(to_json(test::sample_combatant()));
    const JsonText fire = JsonText::of_object(to_json(test::sample_fort_fire()));
    // A short array reports the position of the first required field it doesn't reach, not its own
    // length. Five values end at reloads; burning to lime_total, positions 5 to 12, have defaults,
    // so protect_weapons at 13 is reported. Fifteen values reach protect_magic and pass. In an
    // object the first missing field in declared order is named, so reload comes before
    // protect_weapons.
    test::expect_read_cases({
        {"combatant without protect_magic", read_message<Combatant>,
         combat.object_without({"protect_magic"}), "missing field `protect_magic`"},
        {"combatant without reload and protect_weapons", read_message<Combatant>,
         combat.object_without({"reload", "protect_weapons"}), "missing field `reload`"},
        {"combatant array of three", read_message<Combatant>, combat.array(3),
         "invalid length 3, expected struct Combatant with 22 elements"},
        {"combatant array of five", read_message<Combatant>, combat.array(5),
         "invalid length 13, expected struct Combatant with 22 elements"},
        {"combatant array of fourteen", read_message<Combatant>, combat.array(14),
         "invalid length 14, expected struct Combatant with 22 elements"},
        {"combatant array of fifteen", read_message<Combatant>, combat.array(15), "ok"},
        {"combatant array of twenty-three", read_message<Combatant>,
         combat.with_extra("x", "0").array(), "trailing characters"},
        {"weapon kind 256", read_message<Combatant>, combat.with("weapons", "[0,256]").object(),
         "invalid value: integer `256`, expected u8"},
        {"weapon kind -1", read_message<Combatant>, combat.with("weapons", "[-1]").object(),
         "invalid value: integer `-1`, expected u8"},
        {"conditions longer than weapons", read_message<Combatant>,
         combat.with("conditions", "[1,2,3,4,5,6,7]").object(), "ok"},
        {"span of one", read_message<Combatant>, combat.with("lime_span", "[5]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"span of three", read_message<Combatant>, combat.with("lime_span", "[5,6,7]").object(),
         "trailing characters"},
        {"hull as null", read_message<Combatant>, combat.with("hull", "null").object(),
         "invalid type: null, expected f32"},
        {"combatant as a string", read_message<Combatant>, R"("x")",
         "invalid type: string \"x\", expected struct Combatant"},
        {"fire array of two", read_message<FortFire>, "[true," + zeros12 + "]",
         "invalid length 2, expected struct FortFire with 9 elements"},
        {"masks array of two", read_message<FortFire>, fire.with("masks", "[1,2]").object(),
         "invalid length 2, expected struct FortMasks with 3 elements"},
        {"masks without classes", read_message<FortFire>,
         fire.with("masks", R"({"players":1,"kinds":4})").object(), "missing field `classes`"},
        {"targets of eleven", read_message<FortFire>,
         fire.with("targets", json_repeat("0", 11)).object(),
         "invalid length 11, expected an array of length 12"},
        {"targets of thirteen", read_message<FortFire>,
         fire.with("targets", json_repeat("0", 13)).object(), "trailing characters"},
        {"a negative target", read_message<FortFire>,
         fire.with("targets", "[-1" + json_repeat("0", 11).replace(0, 1, ",")).object(),
         "invalid value: integer `-1`, expected u32"},
        {"a pick cell of three", read_message<FortFire>,
         fire.with("pick_cells", "[[1,2,3]" + json_repeat("[0,0]", 11).replace(0, 1, ",")).object(),
         "trailing characters"},
        {"seed twice", read_message<FortFire>, fire.with_extra("seed", "2").object(),
         "duplicate field `seed`"},
        {"an unknown key of any shape", read_message<FortFire>,
         fire.with_extra("range", R"({"x":[1,2,{"y":null}]})").object(), "ok"},
        {"fire without aggressor", read_message<FortFire>, fire.object_without({"aggressor"}),
         "missing field `aggressor`"},
    });
}

TEST(CombatantJson, DefaultsOfTheCombatPartAndItsFireControl) {
    const JsonText combat = JsonText::of_object(to_json(test::sample_combatant()));
    // Six keys are enough to read a combatant; the other sixteen take their defaults.
    const Combatant sparse =
        from_json<Combatant>(combat.object_only({"hull", "max_hull", "weapons", "reload",
                                                 "protect_weapons", "protect_magic"}))
            .value();
    // Copying just those six fields into a default Combatant makes the comparison fail if another
    // field reads as anything but its default.
    Combatant want;
    const Combatant sample = test::sample_combatant();
    want.hull = sample.hull;
    want.max_hull = sample.max_hull;
    want.weapons = sample.weapons;
    want.reload = sample.reload;
    want.protect_weapons = sample.protect_weapons;
    want.protect_magic = sample.protect_magic;
    EXPECT_EQ(sparse, want);
    EXPECT_TRUE(sparse.fire.at_will);

    // Both flags are the opposite of their defaults, which shows that they come from the text.
    const FortFire minimal =
        from_json<FortFire>(R"({"at_will":false,"targets":)" + zeros12 + R"(,"aggressor":true})")
            .value();
    EXPECT_EQ(minimal, (FortFire{.at_will = false, .aggressor = true}));
    EXPECT_EQ(minimal.masks, (FortMasks{all_bits, all_bits, all_bits}));
    EXPECT_EQ(from_json<FortFire>("[true," + zeros12 + ",false]").value(), FortFire{});

    const JsonText fire = JsonText::of_object(to_json(test::sample_fort_fire()));
    // As an array, masks are players, classes and kinds in that order. The values differ, so
    // swapped positions would show.
    EXPECT_EQ(
        from_json<FortFire>(fire.with("masks", "[1,2,4]").object()).value(),
        from_json<FortFire>(fire.with("masks", R"({"players":1,"classes":2,"kinds":4})").object())
            .value());
    // Leaving out masks altogether gives all bits, though a masks object that lacks classes is
    // refused.
    EXPECT_EQ(from_json<FortFire>(fire.object_without({"masks"})).value().masks,
              (FortMasks{all_bits, all_bits, all_bits}));

    // The same three keys are enough when the fire control is nested. Spaces after colons and
    // commas are accepted, although the writer puts none.
    const Combatant with_fire =
        from_json<Combatant>(combat
                                 .with("fire", R"({"at_will": false, "targets": )" + zeros12 +
                                                   R"(, "aggressor": false})")
                                 .object())
            .value();
    EXPECT_EQ(with_fire.fire, FortFire{.at_will = false});
}

TEST(CombatantJson, EffectReadWithoutItsSpanLastsItsSeconds) {
    const JsonText combat = JsonText::of_object(to_json(test::sample_combatant()));
    const Combatant read =
        from_json<Combatant>(combat.with("phantom", "2.0").object_without({"phantom_span"}))
            .value();
    // The reader leaves the span empty and doesn't work one out from the seconds.
    EXPECT_FALSE(read.phantom_span);
    // effect_span starts the span at the tick it is given: 2.0 seconds from tick 700 last 50
    // ticks, so 25 ticks make a second.
    EXPECT_EQ(effect_span(read.phantom, 700), (TickSpan{700, 50}));
}

} // namespace
} // namespace saltmarch

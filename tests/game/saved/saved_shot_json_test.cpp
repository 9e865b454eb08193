// The saved shot in flight.

#include "game/saved/saved_shot_json.hpp"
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

// Checks which parts of a saved Shot may be missing and what they then become. The sample shot is
// written to JSON once, on first use, and the tests share that text by reference and derive their
// shortened or altered inputs from it. A second helper gives the value expected when all the
// optional fields are absent. The object form and the array form are tested apart, because an
// array can drop elements only from its end.
const JsonText& written_sample() {
    static const JsonText text = JsonText::of_object(to_json(test::sample_saved_shot()));
    return text;
}

// The sample with every field that may be left out at its default.
Shot sample_with_defaults() {
    Shot shot = test::sample_saved_shot();
    shot.wear = 0.0F;
    shot.item = 0;
    shot.flaming = false;
    shot.rope.reset();
    shot.shooter.reset();
    shot.by.reset();
    shot.volcanic = false;
    // Trail is the exception among the flags: it defaults to true, while flaming and volcanic
    // default to false.
    shot.trail = true;
    return shot;
}

TEST(SavedShotJson, DefaultsOfTheFieldsThatMayBeLeftOut) {
    // Eight of the nineteen keys are dropped, which leaves the eleven that an object must have.
    const Shot read =
        from_json<Shot>(written_sample().object_without({"wear", "item", "flaming", "rope",
                                                         "shooter", "by", "volcanic", "trail"}))
            .value();
    EXPECT_EQ(read, sample_with_defaults());
    EXPECT_TRUE(read.trail);
    const JsonText rewritten = JsonText::of_object(to_json(read));
    // Writing restores all nineteen keys, so a default is spelled out and not left out again.
    EXPECT_EQ(rewritten.size(), 19U);
    EXPECT_EQ(rewritten.object_only({"trail"}), R"({"trail":true})");

    // The array form keeps the sample's values up to where it ends.
    Shot fourteen = sample_with_defaults();
    // The first fourteen elements include wear, item and flaming, which therefore keep the
    // sample's values. The five after them take their defaults.
    fourteen.wear = test::sample_saved_shot().wear;
    fourteen.item = test::sample_saved_shot().item;
    fourteen.flaming = test::sample_saved_shot().flaming;
    EXPECT_EQ(from_json<Shot>(written_sample().array(14)).value(), fourteen);
    // Trail is the last element. Without it the default true applies, and with all nineteen the
    // sample's own false is read.
    EXPECT_TRUE(from_json<Shot>(written_sample().array(18)).value().trail);
    EXPECT_FALSE(from_json<Shot>(written_sample().array(19)).value().trail);
}

TEST(SavedShotJson, ArrayLengthsAndMissingKeys) {
    // Seven elements miss the eighth, which is required. With eight, the ninth to eleventh are
    // filled in and the twelfth is missed, so the message says 11, and ten elements give the same.
    // Fourteen is the first length that reads.
    test::expect_read_cases({
        {"array of seven", read_message<Shot>, written_sample().array(7),
         "invalid length 7, expected struct SavedShot with 19 elements"},
        {"array of eight", read_message<Shot>, written_sample().array(8),
         "invalid length 11, expected struct SavedShot with 19 elements"},
        {"array of ten", read_message<Shot>, written_sample().array(10),
         "invalid length 11, expected struct SavedShot with 19 elements"},
        {"array of twelve", read_message<Shot>, written_sample().array(12),
         "invalid length 12, expected struct SavedShot with 19 elements"},
        {"array of thirteen", read_message<Shot>, written_sample().array(13),
         "invalid length 13, expected struct SavedShot with 19 elements"},
        {"array of twenty", read_message<Shot>, written_sample().with_extra("x", "0").array(),
         "trailing characters"},
        {"without apex", read_message<Shot>, written_sample().object_without({"apex"}),
         "missing field `apex`"},
        {"without wear", read_message<Shot>, written_sample().object_without({"wear"}), "ok"},
        {"letter 256", read_message<Shot>, written_sample().with("letter", "256").object(),
         "invalid value: integer `256`, expected u8"},
        {"from of three", read_message<Shot>, written_sample().with("from", "[1,2,3]").object(),
         "trailing characters"},
        {"by of one", read_message<Shot>, written_sample().with("by", "[1]").object(),
         "invalid length 1, expected a tuple of size 2"},
    });
}

} // namespace
} // namespace saltmarch

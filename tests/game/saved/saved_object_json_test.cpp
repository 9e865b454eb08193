// The saved map object with its optional parts.

#include "game/saved/saved_object_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/ship_samples.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

namespace saltmarch {
namespace {

using test::JsonText;
using test::read_message;

// An object without parts: what a reef or a building without arms saves.
SavedObject plain_object() {
    // The optional parts are not named here, so they stay unset and are written as such. The tests
    // below rely on that when they put in one part at a time.
    return {.id = ObjectId{7},
            .class_id = 601,
            .fields = {601, 3},
            .x = 96.5F,
            .y = 160.0F,
            .label = "Reef"};
}

TEST(SavedObjectJson, OptionalPartsMayBeLeftOut) {
    const JsonText full = JsonText::of_object(to_json(test::sample_saved_object()));
    // These six keys are the ones an object must carry. The other seven of the thirteen may be
    // absent.
    const SavedObject read =
        from_json<SavedObject>(full.object_only({"id", "class_id", "fields", "x", "y", "label"}))
            .value();
    // Starting from the sample and clearing its parts shows that the six kept fields came from the
    // text and that nothing of the parts slipped through.
    SavedObject want = test::sample_saved_object();
    want.owner.reset();
    want.ship.reset();
    want.deposit.reset();
    want.dormant.reset();
    want.combat.reset();
    want.asleep.reset();
    want.made_depth.reset();
    EXPECT_EQ(read, want);

    const JsonText plain = JsonText::of_object(to_json(plain_object()));
    // Eleven elements are the shortest array that reads: the last two may be missing, while an
    // object may leave out seven keys.
    EXPECT_EQ(from_json<SavedObject>(plain.array(11)).value(), plain_object());
    // An empty list is a valid value for fields, unlike a missing key.
    EXPECT_EQ(from_json<SavedObject>(plain.with("fields", "[]").object()).value().fields,
              std::vector<std::uint32_t>{});
    // The depth is signed, so a negative number must survive.
    EXPECT_EQ(from_json<SavedObject>(plain.with("made_depth", "-3").object()).value().made_depth,
              -3);
}

TEST(SavedObjectJson, RefusesWhatTheFormDoesNotAllow) {
    const JsonText plain = JsonText::of_object(to_json(plain_object()));
    // The length in a message is the position of the first element that has no default, not the
    // number given. With nine elements the tenth is filled in and the eleventh is missed, so the
    // message says 10. Keys are matched by exact case: "Label" counts as unknown and label is
    // still missing. Too many elements, as in an owner of three, show up as trailing characters
    // because the reader stops after the ones it needs.
    test::expect_read_cases({
        {"without label", read_message<SavedObject>, plain.object_without({"label"}),
         "missing field `label`"},
        {"without x and label", read_message<SavedObject>, plain.object_without({"label", "x"}),
         "missing field `x`"},
        {"label only in capitals", read_message<SavedObject>,
         plain.with_extra("Label", R"("Reef")").object_without({"label"}), "missing field `label`"},
        {"array of eight", read_message<SavedObject>, plain.array(8),
         "invalid length 8, expected struct SavedObject with 13 elements"},
        {"array of nine", read_message<SavedObject>, plain.array(9),
         "invalid length 10, expected struct SavedObject with 13 elements"},
        {"array of ten", read_message<SavedObject>, plain.array(10),
         "invalid length 10, expected struct SavedObject with 13 elements"},
        {"array of fourteen", read_message<SavedObject>, plain.with_extra("x", "0").array(),
         "trailing characters"},
        {"array with a trailing comma", read_message<SavedObject>,
         plain.array().insert(plain.array().size() - 1, ","), "trailing comma"},
        {"owner of three", read_message<SavedObject>, plain.with("owner", "[1,2,3]").object(),
         "trailing characters"},
        {"owner of one", read_message<SavedObject>, plain.with("owner", "[1]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"x as null", read_message<SavedObject>, plain.with("x", "null").object(),
         "invalid type: null, expected f32"},
        {"a negative id", read_message<SavedObject>, plain.with("id", "-1").object(),
         "invalid value: integer `-1`, expected u32"},
        {"dormant without its float", read_message<SavedObject>,
         plain.with("dormant", R"([{"resource":"Fish"}])").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"dormant with a null float", read_message<SavedObject>,
         plain.with("dormant", R"([{"resource":"Fish"},null])").object(),
         "invalid type: null, expected f32"},
        {"deposit array without remaining", read_message<SavedObject>,
         plain.with("deposit", R"(["Amber"])").object(),
         "invalid length 1, expected struct Deposit with 4 elements"},
        {"deposit without resource", read_message<SavedObject>,
         plain.with("deposit", R"({"remaining":1.0})").object(), "missing field `resource`"},
        {"a ship that is not a record", read_message<SavedObject>, plain.with("ship", "5").object(),
         "invalid type: integer `5`, expected struct Ship"},
        {"end of input", read_message<SavedObject>, plain.object().substr(0, 20),
         "EOF while parsing an object"},
        {"nothing at all", read_message<SavedObject>, "  ", "EOF while parsing a value"},
    });
}

TEST(SavedObjectJson, DepositDefaultsAndNotFiniteSleep) {
    // Amber is the default resource of a Deposit, so this text equals an empty one. Remaining may
    // be absent in an object, whereas the array form refuses a lone resource.
    EXPECT_EQ(from_json<Deposit>(R"({"resource":"Amber"})").value(), Deposit{});
    // Two of the four elements are enough, and null stands for an unset remaining.
    EXPECT_EQ(from_json<Deposit>(R"(["Fish",null])").value(),
              (Deposit{.resource = Resource::Fish, .remaining = std::nullopt}));
    SavedObject sleeping = plain_object();
    // JSON has no number for infinity, so the writer puts null in its place.
    sleeping.asleep = std::numeric_limits<float>::infinity();
    const std::string written = to_json(sleeping);
    EXPECT_EQ(JsonText::of_object(written).object_only({"asleep"}), R"({"asleep":null})");
    // That null reads back as unset, so a sleep that is not finite does not survive a save and a
    // load.
    EXPECT_FALSE(from_json<SavedObject>(written).value().asleep);
}

} // namespace
} // namespace saltmarch

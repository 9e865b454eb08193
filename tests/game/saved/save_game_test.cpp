// The saved-game record: its written form, both read forms with their
// required, optional and defaulted fields, and the closing checks.

#include "game/saved/save_game.hpp"
#include "game/saved/save_game_json.hpp"
#include "tests/support/json_checks.hpp"
#include "tests/support/json_text.hpp"
#include "tests/support/save_game_samples.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace saltmarch {
namespace {

using test::json_repeat;
using test::minimal_save_game;
using test::minimal_save_json;
using test::nested_arrays;
using test::repeat_text;

std::string save_message(std::string_view text) {
    auto read =
        read_save_game(Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return read ? std::string("ok") : read.error().message;
}

SaveGame read_ok(std::string_view text) {
    auto read =
        read_save_game(Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(read) << read.error().text();
    return read ? *read : SaveGame{};
}

// The whole array form: the 22 leading fields, then every later field in the
// text the writer gives its absent value.
std::string full_array(std::string_view after = "") {
    const std::string written = write_checked_save_game(minimal_save_game()).value();
    const auto fields = test::JsonText::of_object(written);
    std::string text = "[";
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? "," : "") + fields.fields()[i].value;
    return text + std::string(after) + "]";
}

TEST(SaveGame, TheRequiredFieldsAloneReadWithEveryOtherFieldDefaulted) {
    const auto minimal = minimal_save_json();
    std::string only = "{";
    for (auto key : test::required_save_game_keys) {
        for (const auto& f : minimal.fields())
            if (f.key == key)
                only += (only.size() > 1 ? "," : "") + ("\"" + f.key + "\":" + f.value);
    }
    only += "}";
    const SaveGame read = read_ok(only);
    EXPECT_EQ(read, minimal_save_game());
    EXPECT_TRUE(read.default_arming);
    EXPECT_FALSE(read.outcome);
    EXPECT_FALSE(read.brain);
    EXPECT_EQ(read.stats, Stats{});
    EXPECT_EQ(read.battle, Battle{});
}

TEST(SaveGame, TheArrayOfTheFirst22FieldsIsAWholeSavedGame) {
    EXPECT_EQ(read_ok(minimal_save_json().array(22)), minimal_save_game());
    EXPECT_EQ(read_ok(full_array()), minimal_save_game());
}

TEST(SaveGame, ShortArraysFailAtTheFirstRequiredFieldTheyLack) {
    struct Row {
        std::size_t count;
        std::size_t field;
    };
    // Optional and defaulted fields before a required one settle first, so
    // the number is the field's, not the array's length; `outcome` (18) is
    // required in this form only.
    for (const Row row : {Row{0, 0}, Row{4, 4}, Row{5, 9}, Row{7, 9}, Row{10, 12}, Row{17, 17},
                          Row{18, 18}, Row{19, 19}, Row{21, 21}}) {
        EXPECT_EQ(
            save_message(minimal_save_json().array(row.count)),
            fmt::format("invalid length {}, expected struct SaveGame with 94 elements", row.field))
            << row.count << " elements";
    }
    EXPECT_EQ(save_message(minimal_save_json().object_without({"outcome"})), "ok");
}

TEST(SaveGame, MalformedSavedGamesAreRefusedWithTheReadersTexts) {
    const auto base = minimal_save_json();
    const test::ReadCase rows[] = {
        {"empty object", save_message, "{}", "missing field `version`"},
        {"missing required", save_message, base.object_without({"clock"}), "missing field `clock`"},
        {"empty text", save_message, "", "EOF while parsing a value"},
        {"blanks only", save_message, " \n\t", "EOF while parsing a value"},
        {"a boolean", save_message, "false",
         "invalid type: boolean `false`, expected struct SaveGame"},
        {"null", save_message, "null", "invalid type: null, expected struct SaveGame"},
        {"trailing text", save_message, base.object() + " x", "trailing characters"},
        {"trailing comma in object", save_message,
         base.object().insert(base.object().size() - 1, ","), "trailing comma"},
        {"95th element", save_message, full_array(",1"), "trailing characters"},
        {"comma after the 94th", save_message, full_array(","), "trailing comma"},
        {"duplicate key", save_message, base.with_extra("amber", "120").object(),
         "duplicate field `amber`"},
        {"repeated optional after null", save_message, base.with_extra("outcome", "null").object(),
         "duplicate field `outcome`"},
        {"null clock", save_message, base.with("clock", "null").object(),
         "invalid type: null, expected f32"},
        {"null list", save_message, base.with("objects", "null").object(),
         "invalid type: null, expected a sequence"},
        {"short garrison", save_message,
         base.with("garrisons", "{\"1\":" + json_repeat("0", 8) + "}").object(),
         "invalid length 8, expected an array of length 9"},
        {"long garrison", save_message,
         base.with("garrisons", "{\"1\":" + json_repeat("0", 10) + "}").object(),
         "trailing characters"},
        {"eight stock lists", save_message,
         base.with_extra("stock_conditions", "{\"1\":" + json_repeat("[]", 8) + "}").object(),
         "invalid length 8, expected an array of length 9"},
        {"purse of three", save_message, base.with("purses", "[[[1,2],[3,4,5]]]").object(),
         "trailing characters"},
        {"side of one", save_message, base.with("purses", "[[[1],[3,4]]]").object(),
         "invalid length 1, expected a tuple of size 2"},
        {"amber out of range", save_message, base.with("amber", "4294967296").object(),
         "invalid value: integer `4294967296`, expected u32"},
        {"unknown outcome", save_message, base.with("outcome", "\"Draw\"").object(),
         "unknown variant `Draw`, expected `Victory` or `Defeat`"},
        {"record of the wrong kind", save_message, base.with("wind", "3").object(),
         "invalid type: integer `3`, expected struct Wind"},
    };
    test::expect_read_cases(rows);
}

TEST(SaveGame, LenientReadsOfTheObjectForm) {
    const auto base = minimal_save_json();
    struct Row {
        std::string_view label;
        std::string text;
    };
    const Row rows[] = {
        {"keys reversed", base.object_reversed()},
        {"unknown key holding nested arrays",
         base.with_extra("Amber", std::string(126, '[') + std::string(126, ']')).object()},
        {"escaped key", base.object_without({"rng"}).insert(1, "\"r\\u006eg\":99,")},
        {"outcome as an object", base.with("outcome", "{\"Victory\":null}").object()},
        {"blanks around", " \r\n" + base.object() + "\n\t "},
        {"map key given twice keeps the later",
         base.with_extra("selling", "{\"5\":1,\"5\":2}").object()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(save_message(row.text), "ok") << row.label;
    EXPECT_EQ(read_ok(rows[5].text).selling.at(ObjectId{5}), 2);
    EXPECT_EQ(read_ok(rows[3].text).outcome, Outcome::Victory);
    EXPECT_EQ(save_message(base.object_without({"fish"}).insert(1, "\"Fish\":45,")),
              "missing field `fish`");
}

std::string save_text(std::string_view text) {
    auto read =
        read_save_game(Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return read ? std::string("ok") : read.error().text();
}

// Far deeper than the nesting allowance, and than a recursing skip could go.
constexpr std::size_t very_deep = 300'000;

TEST(SaveGame, AnUnknownKeyMayHoldAValueOfAnyDepth) {
    const auto base = minimal_save_json();
    const std::string mixed =
        repeat_text(R"([{"a":[],"b":)", very_deep) + "1" + repeat_text("}]", very_deep);
    // Inside a nested record too: the wind's object form with a key it lacks.
    std::string wind;
    for (const auto& f : base.fields())
        if (f.key == "wind") wind = f.value;
    ASSERT_EQ(wind.front(), '{');
    for (const std::string& value :
         {nested_arrays(127), nested_arrays(128), nested_arrays(very_deep), mixed}) {
        SCOPED_TRACE(value.substr(0, 12));
        EXPECT_EQ(read_ok(base.with_extra("Amber", value).object()), minimal_save_game());
        EXPECT_EQ(read_ok(base.with("wind", "{\"gust\":" + value + "," + wind.substr(1)).object()),
                  minimal_save_game());
    }
}

TEST(SaveGame, ADeepUnknownValueFailsWhereItBreaks) {
    // The saved game up to an unknown key whose value follows.
    std::string head = minimal_save_json().object();
    head.pop_back();
    head += R"(,"Amber":)";
    struct Row {
        std::string label;
        std::string text;
        std::string want;
    };
    const std::string cut_in_lists = head + std::string(very_deep, '[');
    const std::string cut_in_object = head + repeat_text(R"({"a":[)", very_deep) + "]";
    const std::string bad = head + std::string(very_deep, '[') + "1 2";
    const Row rows[] = {
        {"cut inside arrays", cut_in_lists,
         fmt::format("EOF while parsing a list at line 1 column {}", cut_in_lists.size())},
        {"cut inside an object", cut_in_object,
         fmt::format("EOF while parsing an object at line 1 column {}", cut_in_object.size())},
        {"no comma deep inside", bad + std::string(very_deep, ']') + "}",
         fmt::format("expected `,` or `]` at line 1 column {}", bad.size())},
    };
    for (const Row& row : rows)
        EXPECT_EQ(save_text(row.text), row.want) << row.label;
}

// A known field's value counts every array and object open around it from
// the start of the document, and the skipped values beside it count nothing:
// a flotilla's join entry is taken in whole and may open 120 arrays inside
// the game, the computers, their players, the computer, its flotillas, the
// flotilla and its joins.
TEST(SaveGame, AKnownValueKeepsTheNestingLimitBesideDeepSkippedOnes) {
    const std::string written = write_checked_save_game(test::full_save_game()).value();
    const std::string entry = "[501,140,300,0]";
    const auto at = written.find(R"("joined":[)" + entry);
    ASSERT_NE(at, std::string::npos);
    const auto value = at + std::string_view(R"("joined":[)").size();
    // Deep unknown values at the top and in the flotilla, before the joins.
    const std::string unknown = R"("Amber":)" + nested_arrays(very_deep) + ",";
    auto with_entry = [&](const std::string& deep_entry) {
        std::string text = written;
        text.replace(value, entry.size(), deep_entry);
        text.insert(at, unknown);
        text.insert(1, unknown);
        return text;
    };
    EXPECT_EQ(save_text(with_entry(entry)), "ok");
    // At the limit the entry is read, and is no join of either form.
    EXPECT_EQ(save_message(with_entry(nested_arrays(120))),
              "data did not match any variant of untagged enum Saved");
    EXPECT_EQ(save_text(with_entry(nested_arrays(121))),
              fmt::format("recursion limit exceeded at line 1 column {}",
                          value + 2 * unknown.size() + 121));
}

TEST(SaveGame, PermitsTakeAll128BitsAndNoSign) {
    auto base = minimal_save_json();
    const SaveGame max =
        read_ok(base.with_extra("permits", "340282366920938463463374607431768211455").object());
    EXPECT_EQ(max.permits, std::numeric_limits<uint128>::max());
    EXPECT_NE(save_message(base.with_extra("permits", "-1").object()), "ok");
}

TEST(SaveGame, AFullyPopulatedRecordRoundTripsByteForByte) {
    const SaveGame full = test::full_save_game();
    const std::string written = write_checked_save_game(full).value();
    const SaveGame read = read_ok(written);
    EXPECT_EQ(read, full);
    EXPECT_EQ(write_checked_save_game(read).value(), written);
    // The array form of the same fields reads as the same record.
    const auto fields = test::JsonText::of_object(written);
    ASSERT_EQ(fields.size(), 94U);
    EXPECT_EQ(read_ok(fields.array()), full);
}

TEST(SaveGame, EveryKeyIsWrittenInDeclarationOrderAndMatchesItsField) {
    const auto text = test::JsonText::of_object(write_checked_save_game(SaveGame{}).value());
    const auto& fields = text.fields();
    ASSERT_EQ(fields.size(), test::save_game_keys.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].key, test::save_game_keys[i]);
        EXPECT_EQ(json_field_index<SaveGame>(test::save_game_keys[i]), i)
            << test::save_game_keys[i];
    }
    for (std::string_view other : {"", "Version", "version ", "game_i", "stock_conditionsx"})
        EXPECT_EQ(json_field_index<SaveGame>(other), fields.size()) << other;
}

TEST(SaveGame, AbsentValuesAreWrittenAsNullAndEmptyContainers) {
    const std::string text = write_checked_save_game(SaveGame{}).value();
    for (std::string_view part : {"\"brain\":null", "\"computers\":null", "\"towns\":null",
                                  "\"hazards\":{}", "\"objects\":[]", "\"default_arming\":true"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    SaveGame keyed;
    keyed.selling = {{ObjectId{40}, 1}, {ObjectId{3}, 2}, {ObjectId{12}, 3}};
    EXPECT_NE(
        write_checked_save_game(keyed).value().find("\"selling\":{\"3\":2,\"12\":3,\"40\":1}"),
        std::string::npos);
}

TEST(SaveGame, TheCheckedWriterNamesTheFirstFieldThatWouldNotReadBack) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        std::string_view field;
        void (*spoil)(SaveGame&, float);
    };
    const Row rows[] = {
        {"summons", [](SaveGame& s, float v) { s.summons = {{ObjectId{1}, v}}; }},
        {"clock", [](SaveGame& s, float v) { s.clock = v; }},
        {"objects", [](SaveGame& s, float v) { s.objects.at(0).x = v; }},
        {"last_attack", [](SaveGame& s, float v) { s.last_attack = Point{0.0F, v}; }},
    };
    for (const Row& row : rows) {
        for (const float bad : {inf, -inf, std::nanf("")}) {
            SaveGame save = test::full_save_game();
            row.spoil(save, bad);
            auto text = write_checked_save_game(save);
            ASSERT_FALSE(text) << row.field;
            EXPECT_EQ(text.error().field, row.field);
            EXPECT_EQ(text.error().error.message, "invalid type: null, expected f32") << row.field;
        }
    }
    auto good = write_checked_save_game(test::full_save_game());
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, write_checked_save_game(test::full_save_game()).value());
}

} // namespace
} // namespace saltmarch

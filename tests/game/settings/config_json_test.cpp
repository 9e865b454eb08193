// The settings text: the exact written form, checked against python3's own
// pretty printer, and the reading rules case by case.

#include "game/settings/config_json.hpp"
#include "tests/support/run_tool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace saltmarch {
namespace {

// Returns the written text, or an empty string after recording a failure when config_json yields
// nothing. A fatal ASSERT_ cannot be used in a function that returns a value, so the caller
// carries on and its own checks run against the empty text.
std::string written(const Config& config) {
    auto text = config_json(config);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

// python3 lays the text out the same way from its own parse.
void expect_python_layout(const std::string& text) {
    // The script decodes the raw input bytes as UTF-8 itself, so the machine's locale plays no
    // part. With ensure_ascii=False letters such as Greek ones must stand unescaped in the text,
    // and as python keeps members in the order it read them, only layout and escaping are
    // compared.
    const auto verdict = test::run_tool(
        "python3 -c \"import json,sys; t=sys.stdin.buffer.read().decode('utf-8'); "
        "sys.stdout.write('same' if json.dumps(json.loads(t), indent=2, ensure_ascii=False) == t "
        "else 'differs')\"",
        text);
    // A fatal failure leaves only this helper, before the empty optional is dereferenced; the
    // calling test goes on.
    ASSERT_TRUE(verdict.has_value()) << "python3 could not be run";
    EXPECT_EQ(*verdict, "same") << text;
}

// Size and line count pin the whole default layout, so a new member or a changed default moves
// them. Of the 180 lines, 140 are the 4 × 7 score rows at five lines each.
TEST(ConfigJson, DefaultTextHasTheLengthAndLinesOfTheFile) {
    const std::string text = written(default_config());
    EXPECT_EQ(text.size(), 3023u);
    // The last line has no line feed after it, hence the added one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 180);
    EXPECT_TRUE(
        text.starts_with("{\n  \"data\": null,\n  \"modern_mouse\": false,\n  \"panels\": {\n"
                         "    \"game_speed\": 5,\n    \"mouse_scroll\": 59,\n"));
    EXPECT_NE(text.find("    \"music\": \"Cd\",\n"), std::string::npos);
    EXPECT_NE(text.find("    \"music_volume\": 3398,\n"), std::string::npos);
    EXPECT_NE(text.find("    \"map_tick\": true\n  },\n  \"best\": {\n    \"types\": [\n      [\n"
                        "        {\n          \"name\": \"\",\n          \"score\": 0,\n"
                        "          \"id\": 0\n        },\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("      ]\n    ]\n  },\n  \"player_name\": \"\"\n}"));
    // An empty hotkey map is left out altogether instead of being written as an empty object.
    EXPECT_EQ(text.find("hotkeys"), std::string::npos);
    expect_python_layout(text);
    EXPECT_EQ(parse_config(text), default_config());
}

TEST(ConfigJson, EscapesNonAsciiPathsAndHotkeysLayOutAsPythonDoes) {
    Config config;
    config.data = std::filesystem::path("C:\\Games\\Harrowmere \"CD\"");
    config.modern_mouse = true;
    config.player_name = "Θεμιστοκλῆς\t\x01\x1f\b\f\r\n\x7f";
    config.hotkeys = {{"attack", "KeyA"}, {"b\"quote", "Digit1"}, {"ärger", "F11"}};
    config.panels.music = Music::Midi;
    // This is the last row of the third list, with a negative score and the largest 32-bit
    // unsigned id, so sign and full range must survive the round trip.
    config.best.types[2][6] = Row{"Ἀλέξανδρος", -40, 4294967295u};
    const std::string text = written(config);
    EXPECT_NE(text.find("\"data\": \"C:\\\\Games\\\\Harrowmere \\\"CD\\\"\""), std::string::npos);
    EXPECT_NE(text.find("\\t\\u0001\\u001f\\b\\f\\r\\n\x7f\""), std::string::npos);
    EXPECT_NE(text.find("  \"hotkeys\": {\n    \"attack\": \"KeyA\",\n"), std::string::npos);
    EXPECT_FALSE(text.ends_with("\n"));
    expect_python_layout(text);
    EXPECT_EQ(parse_config(text), config);
}

TEST(ConfigJson, APathThatIsNotUnicodeWritesNothing) {
    Config config;
    // The bytes 0xff and 0xfe cannot occur in UTF-8, so there is no text for this path; the whole
    // write is refused and no replacement character is put in.
    config.data = std::filesystem::path("/media/\xff\xfe");
    EXPECT_FALSE(config_json(config).has_value());
}

// The input order is deliberately different, and "best" is absent from it: the writer follows its
// own order and fills in what the input left out.
TEST(ConfigJson, MembersAreWrittenInDeclarationOrder) {
    const auto reordered = parse_config(
        R"({"player_name":"Io","panels":{"map_tick":false,"game_speed":7},"modern_mouse":true})");
    ASSERT_TRUE(reordered.has_value());
    const std::string text = written(*reordered);
    EXPECT_LT(text.find("modern_mouse"), text.find("panels"));
    EXPECT_LT(text.find("game_speed"), text.find("map_tick"));
    EXPECT_LT(text.find("best"), text.find("player_name"));
}

// Builds a JSON array holding the same row count times, with a comma before each row but the
// first; a count of 0 gives "[]".
std::string rows(std::size_t count, const std::string& row = R"({"name":"","score":0,"id":0})") {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? "," : "") + row;
    return out + "]";
}

// Nests rows() into the shape of the score table. The reader accepts four lists of seven, so
// types(4, 7) is the good shape and the neighbouring counts are refused.
std::string types(std::size_t lists, std::size_t each) {
    std::string out = "[";
    for (std::size_t i = 0; i < lists; ++i)
        out += (i ? "," : "") + rows(each);
    return out + "]";
}

// One whole settings text and whether parse_config should accept it; the name identifies the case
// when it fails.
struct ReadCase {
    std::string name;
    std::string text;
    bool reads;
};

TEST(ConfigJson, ReadingCases) {
    // Numbers are tried at the last value that fits and the first that does not, such as 255 and
    // 256 for game_speed. They must also be written as plain integers: 5.0 and 5e0 are refused
    // although they equal 5. Unknown members are skipped at any depth shown here, while a repeated
    // known member fails. "best" may be absent, but when present it must be complete. In the row
    // cases only the first list varies, so the result hangs on that list alone.
    const std::vector<ReadCase> cases = {
        {"empty object", "{}", true},
        {"blanks around", " \t\r\n{}\n ", true},
        {"empty file", "", false},
        {"blanks only", "  \n", false},
        {"byte-order mark", "\xEF\xBB\xBF{}", false},
        {"trailing text", "{} x", false},
        {"trailing comma", R"({"modern_mouse":true,})", false},
        {"comment", "{} // note", false},
        {"array at the top", "[]", false},
        {"unknown member", R"({"colour":{"deep":[1,2,{"x":null}]}})", true},
        {"unknown member in panels", R"({"panels":{"zoom":3}})", true},
        {"duplicate member", R"({"modern_mouse":true,"modern_mouse":false})", false},
        {"duplicate in panels", R"({"panels":{"lighting":true,"lighting":true}})", false},
        {"music Midi", R"({"panels":{"music":"Midi"}})", true},
        {"music lower case", R"({"panels":{"music":"cd"}})", false},
        {"game_speed 255", R"({"panels":{"game_speed":255}})", true},
        {"game_speed 256", R"({"panels":{"game_speed":256}})", false},
        {"game_speed -1", R"({"panels":{"game_speed":-1}})", false},
        {"game_speed 5.0", R"({"panels":{"game_speed":5.0}})", false},
        {"game_speed 5e0", R"({"panels":{"game_speed":5e0}})", false},
        {"game_speed string", R"({"panels":{"game_speed":"5"}})", false},
        {"volume 65535", R"({"panels":{"master_volume":65535}})", true},
        {"volume 65536", R"({"panels":{"master_volume":65536}})", false},
        {"mouse_scroll 2^32-1", R"({"panels":{"mouse_scroll":4294967295}})", true},
        {"mouse_scroll 2^32", R"({"panels":{"mouse_scroll":4294967296}})", false},
        {"boolean as number", R"({"modern_mouse":1})", false},
        {"hotkeys empty", R"({"hotkeys":{}})", true},
        {"hotkeys null", R"({"hotkeys":null})", false},
        {"hotkeys number value", R"({"hotkeys":{"a":1}})", false},
        {"data null", R"({"data":null})", true},
        {"data number", R"({"data":3})", false},
        {"player_name null", R"({"player_name":null})", false},
        {"best empty", R"({"best":{}})", false},
        {"best four by seven", R"({"best":{"types":)" + types(4, 7) + "}}", true},
        {"three lists", R"({"best":{"types":)" + types(3, 7) + "}}", false},
        {"five lists", R"({"best":{"types":)" + types(5, 7) + "}}", false},
        {"eight rows", R"({"best":{"types":)" + types(4, 8) + "}}", false},
        {"row without id",
         R"({"best":{"types":[)" + rows(7, R"({"name":"","score":0})") + "," + rows(7) + "," +
             rows(7) + "," + rows(7) + "]}}",
         false},
        {"score -40",
         R"({"best":{"types":[)" + rows(7, R"({"name":"a","score":-40,"id":1})") + "," + rows(7) +
             "," + rows(7) + "," + rows(7) + "]}}",
         true},
        {"score beyond i32",
         R"({"best":{"types":[)" + rows(7, R"({"name":"a","score":2147483648,"id":1})") + "," +
             rows(7) + "," + rows(7) + "," + rows(7) + "]}}",
         false},
        {"not a string in UTF-8", "{\"player_name\":\"\xff\"}", false},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(parse_config(c.text).has_value(), c.reads) << c.name;
}

TEST(ConfigJson, ReadValuesAndDefaults) {
    auto speed = parse_config(R"({"panels":{"game_speed":7}})");
    ASSERT_TRUE(speed.has_value());
    // Members missing from the text keep their defaults, so the expected value is a default Config
    // with one field changed.
    Config expected;
    expected.panels.game_speed = 7;
    EXPECT_EQ(*speed, expected);

    // Unlike the fixed members, a repeated hotkey is accepted and the later value wins: "b" ends
    // as KeyC.
    auto hotkeys = parse_config(R"({"hotkeys":{"b":"KeyB","a":"KeyA","b":"KeyC"}})");
    ASSERT_TRUE(hotkeys.has_value());
    EXPECT_EQ(hotkeys->hotkeys, (std::map<std::string, std::string>{{"a", "KeyA"}, {"b", "KeyC"}}));

    // An empty hotkeys object reads well but disappears on the next write, the same as if it had
    // never been there.
    auto empty_hotkeys = parse_config(R"({"hotkeys":{}})");
    ASSERT_TRUE(empty_hotkeys.has_value());
    EXPECT_EQ(written(*empty_hotkeys).find("hotkeys"), std::string::npos);

    auto midi = parse_config(R"({"panels":{"music":"Midi"}})");
    ASSERT_TRUE(midi.has_value());
    EXPECT_EQ(midi->panels.music, Music::Midi);

    // Unknown members are not carried along, so reading a text and writing it again drops them.
    auto data = parse_config(R"({"data":null,"unknown":[[[]]]})");
    ASSERT_TRUE(data.has_value());
    EXPECT_FALSE(data->data.has_value());
    EXPECT_TRUE(written(*data).starts_with("{\n  \"data\": null,"));
    EXPECT_EQ(written(*data).find("unknown"), std::string::npos);

    auto folder = parse_config(R"({"data":"/games/harrowmere"})");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->data, std::filesystem::path("/games/harrowmere"));
}

} // namespace
} // namespace saltmarch

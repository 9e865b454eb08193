// The game program's command line: the values each option reads, the usage
// errors, and the help and version texts.

#include "game/app/startup/args.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

// Command lines are run through parse_args in the test process, and the outcome is kept as either
// the read Args or an exit status, together with what went to the two output streams. Tests of
// accepted values go through args_of, which unwraps the Args; tests of refusals and of the help
// and version texts look at the whole result. The ArgsTest fixture clears three environment
// variables around each test, because parse_args falls back on them. The two option lists near the
// end drive the check of the help text.
struct Parsed {
    std::variant<Args, int> result;
    std::string out, err;
};

// Puts a program path in front of the words, since the first argument is the program's own name
// and not an option.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "/usr/games/saltmarch");
    // The pointers refer to the strings in words, which must not change from here until parse_args
    // returns. No null pointer follows the last one, so the parser has to keep to the count it is
    // given.
    std::vector<const char*> argv;
    for (const auto& word : words)
        argv.push_back(word.c_str());
    std::ostringstream out, err;
    auto result = parse_args(static_cast<int>(argv.size()), argv.data(), out, err);
    return {std::move(result), out.str(), err.str()};
}

// Reports a refusal with its error text but doesn't stop the test: a fatal assertion can't be used
// in a function that returns a value. The caller then gets default Args, so a later check may fail
// as well.
Args args_of(const std::vector<std::string>& words) {
    auto parsed = parse(words);
    EXPECT_TRUE(std::holds_alternative<Args>(parsed.result)) << parsed.err;
    return std::holds_alternative<Args>(parsed.result) ? std::get<Args>(parsed.result) : Args{};
}

// Unset for the test, back as it was after it.
class Env {
public:
    // The value is copied into a string before the variable is removed, because the pointer from
    // getenv may not outlive that change. The name is kept as a bare pointer, so it must live as
    // long as this object; the fixture passes literals.
    explicit Env(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
        ::unsetenv(name);
    }
    // A variable that was set but empty is put back as empty, not removed, because saved_ tells
    // that case from one that was unset.
    ~Env() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    void set(const char* value) { ::setenv(name_, value, 1); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class ArgsTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so the three variables are unset before the test
    // body runs and put back after it. The environment belongs to the whole process, so tests that
    // use it must not run side by side in threads.
    Env data_{"SALTMARCH_DATA"}, soundfont_{"SALTMARCH_SOUNDFONT"}, cd_audio_{"SALTMARCH_CD_AUDIO"};
};

TEST_F(ArgsTest, NoArgumentsGiveTheDefaults) {
    const Args args = args_of({});
    EXPECT_EQ(args, Args{});
    EXPECT_EQ(args.port, 17999);
    EXPECT_EQ(args.players, 2u);
    EXPECT_EQ(args.difficulty, Difficulty::Normal);
    EXPECT_EQ(args.window, (Pair{1280, 720}));
    // The flag tells the default size from a size asked for on the command line, which the two
    // numbers alone could not do when they are equal.
    EXPECT_FALSE(args.window_given);
    EXPECT_EQ(args.panel, BarPanel::Object);
    EXPECT_EQ(args.simulate, 0.0f);
    EXPECT_TRUE(args.train.empty());
    EXPECT_FALSE(args.data.has_value());
}

// The words to parse, a test of the resulting Args, and a label that is printed when that test
// fails.
struct Accepted {
    std::vector<std::string> words;
    std::function<bool(const Args&)> holds;
    const char* what;
};

TEST_F(ArgsTest, ValuesThatRead) {
    // Pairs may be joined by x, X or a comma, and a plus sign may stand before a number. The text
    // 0x720 is a pair of 0 and 720, not a hexadecimal number. Repeated lists are joined in order:
    // 3,0,8 and then 5 give 3,0,8,5. A negative scale is written with an equals sign. The largest
    // players value is 2^64 - 1, so the parser itself sets no smaller limit.
    const std::vector<Accepted> cases = {
        {{"--window", "1600x900"},
         [](const Args& a) { return a.window == Pair{1600, 900} && a.window_given; },
         "x"},
        {{"--window", "1600X900"}, [](const Args& a) { return a.window == Pair{1600, 900}; }, "X"},
        {{"--window=1600,900"}, [](const Args& a) { return a.window == Pair{1600, 900}; }, ","},
        {{"--window", "+1600x+900"},
         [](const Args& a) { return a.window == Pair{1600, 900}; },
         "+"},
        {{"--window", "0x720"}, [](const Args& a) { return a.window == Pair{0, 720}; }, "0 wide"},
        {{"--focus", "12,30"}, [](const Args& a) { return a.focus == Pair{12, 30}; }, "focus ,"},
        {{"--focus", "12x30"}, [](const Args& a) { return a.focus == Pair{12, 30}; }, "focus x"},
        {{"--difficulty", "hard"},
         [](const Args& a) { return a.difficulty == Difficulty::Hard; },
         "hard"},
        {{"--panel", "sound"}, [](const Args& a) { return a.panel == BarPanel::Sound; }, "sound"},
        {{"--port", "65535"}, [](const Args& a) { return a.port == 65535; }, "port 65535"},
        {{"--port", "0"}, [](const Args& a) { return a.port == 0; }, "port 0"},
        {{"--port=+80"}, [](const Args& a) { return a.port == 80; }, "port +80"},
        {{"--players", "+5"}, [](const Args& a) { return a.players == 5; }, "players +5"},
        {{"--players", "18446744073709551615"},
         [](const Args& a) { return a.players == 18446744073709551615u; },
         "players max"},
        {{"--train", "3,0,8", "--train", "5"},
         [](const Args& a) { return a.train == std::vector<std::uint8_t>{3, 0, 8, 5}; },
         "train"},
        {{"--slot-press", "1,2"},
         [](const Args& a) { return a.slot_press == std::vector<std::uint64_t>{1, 2}; },
         "slot-press"},
        {{"--simulate", "2.5e1"}, [](const Args& a) { return a.simulate == 25.0f; }, "simulate"},
        {{"--scale=-1.5"}, [](const Args& a) { return a.scale == -1.5f; }, "scale"},
        {{"--hull", "+50"}, [](const Args& a) { return a.hull == 50.0f; }, "hull"},
        {{"--gather", "pearls"}, [](const Args& a) { return a.gather == "pearls"; }, "gather"},
        {{"--radar", "--bar-left", "--burn", "--at-start"},
         [](const Args& a) { return a.radar && a.bar_left && a.burn && a.at_start; },
         "hidden flags"},
        {{"--mission", "miss000", "--host", "--mute"},
         [](const Args& a) { return a.mission == "miss000" && a.host && a.mute; },
         "mission"},
        {{"--help-page", "3", "--select-group", "4", "--hover-button", "5"},
         [](const Args& a) {
             return a.help_page == 3u && a.select_group == 4u && a.hover_button == 5u;
         },
         "hidden numbers"},
        {{"--data", "/games/h m"}, [](const Args& a) { return a.data == "/games/h m"; }, "data"},
    };
    for (const Accepted& c : cases) {
        const Args args = args_of(c.words);
        EXPECT_TRUE(c.holds(args)) << c.what;
    }
}

// The words to parse and a piece of text that the error output must contain. An empty piece is
// found in any output, so such a case checks just the exit status and the usage lines.
struct Refused {
    std::vector<std::string> words;
    std::string message; // a part of the error output
};

TEST_F(ArgsTest, UsageErrors) {
    // A pair is split at its first separator and the rest must be one number: 1,2x3 leaves 2x3,
    // hence the bad height. The width 4294967296 is 2^32, one too many for 32 bits. For the port,
    // -1 as a separate word and --port=-1 are both refused, but the text about the range is
    // expected only for the second. Names such as Hard must match in case, and a flag may be given
    // once and without a value.
    const std::vector<Refused> cases = {
        {{"--window", "1600"}, "expected WIDTHxHEIGHT or X,Y"},
        {{"--window", "x900"}, "bad width"},
        {{"--window", "1600x"}, "bad height"},
        {{"--window", "1600x900x2"}, "bad height"},
        {{"--window", "1,2x3"}, "bad height"},
        {{"--window", "4294967296x1"}, "bad width"},
        {{"--focus=-1,5"}, "bad width"},
        {{"--window", " 5x5"}, "bad width"},
        {{"--difficulty", "Hard"}, "'Hard' for --difficulty: expected one of easy, normal, hard"},
        {{"--panel", "Sound"}, "object, file, settings, sound, help"},
        {{"--port", "65536"}, "0 to 65535"},
        {{"--port", "-1"}, ""},
        {{"--port=-1"}, "0 to 65535"},
        {{"--train", "256"}, "0 to 255"},
        {{"--train", "1,,2"}, "'1,,2'"},
        {{"--slot-press", "1,-2"}, "'1,-2'"},
        {{"--players", "0x10"}, "'0x10'"},
        {{"--players", "1_000"}, "'1_000'"},
        {{"--players", " 5"}, "' 5'"},
        {{"--players=-1"}, "'-1'"},
        {{"--players", "18446744073709551616"}, "'18446744073709551616'"},
        {{"--players", "+"}, "'+'"},
        {{"--scale", "inf"}, "'inf'"},
        {{"--scale", "nan"}, "'nan'"},
        {{"--scale", "0x1p3"}, "'0x1p3'"},
        {{"--simulate", "1e60"}, "out of range"},
        {{"--mute", "--mute"}, "--mute may be given only once"},
        {{"--radar", "--radar"}, "--radar may be given only once"},
        {{"--mute=true"}, "the flag --mute takes no value"},
        {{"--radar=false"}, "the flag --radar takes no value"},
        {{"--sail", "1"}, "invalid value '1' for --sail: expected WIDTHxHEIGHT or X,Y"},
        {{"--port", "65536"},
         "invalid value '65536' for --port: the number 65536 is not in the "
         "range 0 to 65535"},
        {{"--mission", "a", "--mission=b"}, "--mission may be given only once"},
        {{"--mission"}, "--mission"},
        {{"--colour"}, "--colour"},
        {{"battle01"}, "battle01"},
        {{"-x"}, "-x"},
    };
    for (const Refused& c : cases) {
        const Parsed parsed = parse(c.words);
        // This has to hold before the status is read, since std::get throws when the result holds
        // Args. It ends the whole test at the first line that was wrongly accepted.
        ASSERT_TRUE(std::holds_alternative<int>(parsed.result)) << c.words.front();
        EXPECT_EQ(std::get<int>(parsed.result), 2) << c.words.front();
        EXPECT_NE(parsed.err.find(c.message), std::string::npos) << parsed.err;
        // Whatever the error, the output also has the usage line and points to --help, all on the
        // error stream.
        EXPECT_NE(parsed.err.find("Usage: saltmarch"), std::string::npos) << parsed.err;
        EXPECT_NE(parsed.err.find("--help"), std::string::npos) << parsed.err;
        EXPECT_EQ(parsed.out, "");
    }
}

TEST_F(ArgsTest, EnvironmentVariablesAreFallbacks) {
    data_.set("/env/data");
    soundfont_.set("/env/gm.sf2");
    cd_audio_.set("/env/tracks");
    const Args from_env = args_of({});
    EXPECT_EQ(from_env.data, "/env/data");
    EXPECT_EQ(from_env.soundfont, "/env/gm.sf2");
    EXPECT_EQ(from_env.cd_audio, "/env/tracks");
    // The variables are still set at this point, so these values show that an option wins over its
    // variable.
    const Args given =
        args_of({"--data", "/cli/data", "--soundfont=/cli/gm.sf2", "--cd-audio", "/cli/tracks"});
    EXPECT_EQ(given.data, "/cli/data");
    EXPECT_EQ(given.soundfont, "/cli/gm.sf2");
    EXPECT_EQ(given.cd_audio, "/cli/tracks");
    // Set empty counts as unset.
    data_.set("");
    EXPECT_FALSE(args_of({}).data.has_value());
}

// The order matters: expect_help looks for each name after the one before it, so a new shown
// option belongs here at the place where the help lists it.
const std::vector<std::string> shown_options = {
    "--data",       "--mission",     "--host",          "--join",     "--port",
    "--players",    "--load",        "--list-missions", "--scale",    "--integer-scale",
    "--fullscreen", "--edge-scroll", "--soundfont",     "--cd-audio", "--no-intro",
    "--no-fog",     "--difficulty",  "--mute",          "--window",   "--screenshot",
    "--bar-hidden", "--focus",       "--panel",         "--simulate", "--skirmish",
};

// These names parse like the others but must not appear in the help. An option that becomes
// visible has to move from this list to the one above.
const std::vector<std::string> hidden_options = {
    "--menu-shot", "--page",  "--paused",       "--help-page",  "--hover-button",
    "--gather",    "--sail",  "--close",        "--at-start",   "--reload",
    "--train",     "--hull",  "--radar",        "--bar-left",   "--build-site",
    "--burn",      "--hover", "--select-group", "--slot-press",
};

// The help output lists each shown option once, in order, and no hidden one.
void expect_help(const std::string& help) {
    EXPECT_TRUE(help.starts_with("Open source reimplementation of Harrowmere\n")) << help;
    EXPECT_NE(help.find("Usage: saltmarch [OPTIONS]"), std::string::npos) << help;
    // Marks the end of the last option found. Each search starts from it, so an option listed out
    // of order is not found and the check fails.
    std::size_t at = 0;
    for (const std::string& option : shown_options) {
        // The space after the name keeps a longer option from matching: --hover with a space is
        // not found in --hover-button.
        const std::size_t found = help.find(option + " ", at);
        // A failure here leaves only this helper; the calling test then goes on with its next
        // flag.
        ASSERT_NE(found, std::string::npos) << option << " after " << at << "\n" << help;
        at = found + option.size();
    }
    EXPECT_LT(at, help.find("--help"));
    // The two standard options come after the listed ones, help first. If --help were absent, find
    // would give the largest possible position and this comparison would fail.
    EXPECT_LT(help.find("--help"), help.find("--version"));
    for (const std::string& option : hidden_options)
        EXPECT_EQ(help.find(option + " "), std::string::npos) << option;
    // Samples of what the help must spell out: the variable names, the defaults, the permitted
    // words, the value placeholders and two full descriptions.
    for (const char* text :
         {"SALTMARCH_DATA", "SALTMARCH_SOUNDFONT", "SALTMARCH_CD_AUDIO", "17999", "1280x720",
          "easy, normal, hard", "object, file, settings, sound, help", "<DATA>", "<X,Y>",
          "Mission to open (e.g. miss000, single03, battle12)",
          "Initial window size, e.g. 1600x900 (logical pixels)"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

TEST_F(ArgsTest, HelpAndVersion) {
    for (const char* flag : {"--help", "-h"}) {
        const Parsed parsed = parse({flag});
        ASSERT_TRUE(std::holds_alternative<int>(parsed.result));
        // Asking for help ends the run with status 0 and writes to the normal output, where a
        // usage error gives 2 and writes to the error stream.
        EXPECT_EQ(std::get<int>(parsed.result), 0);
        EXPECT_EQ(parsed.err, "");
        expect_help(parsed.out);
    }
    for (const char* flag : {"--version", "-V"}) {
        const Parsed parsed = parse({flag});
        ASSERT_TRUE(std::holds_alternative<int>(parsed.result));
        EXPECT_EQ(std::get<int>(parsed.result), 0);
        EXPECT_EQ(parsed.out, "saltmarch 0.1.0\n");
    }
}

TEST_F(ArgsTest, HiddenHelpTextsAreKeptWhole) {
    // The options still parse exactly like the listed ones.
    const Args args = args_of({"--sail", "3,4", "--build-site", "5x6", "--hover", "7,8", "--close",
                               "ram", "--menu-shot", "main", "--page", "wind"});
    // The hidden options read pairs in the same way as --window: a comma for --sail and an x for
    // --build-site give the same kind of value.
    EXPECT_EQ(args.sail, (Pair{3, 4}));
    EXPECT_EQ(args.build_site, (Pair{5, 6}));
    EXPECT_EQ(args.hover, (Pair{7, 8}));
    EXPECT_EQ(args.close, "ram");
    EXPECT_EQ(args.menu_shot, "main");
    EXPECT_EQ(args.page, "wind");
}

} // namespace
} // namespace saltmarch

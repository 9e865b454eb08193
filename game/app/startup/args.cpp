/*
 * Reads the command line into an Args record, driven by one table of options. parse_args registers
 * each row with the CLI11 parser, which collects plain text and runs check_value on it; the text
 * then goes into a map by option name, with table defaults for what is absent, and read_args
 * converts it to the final types. Values are therefore read twice by the same functions, and the
 * second reading relies on the first having refused bad text. Help, version and usage errors come
 * back as an exit status in place of the record.
 */
#include "game/app/startup/args.hpp"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <ostream>

namespace saltmarch {

namespace {

// What an option's value is; the parser's own number conversion takes 0x
// prefixes, digit separators and blanks, so every value is read here.
enum class Kind : std::uint8_t {
    // A flag has no text of its own; in the collected values its presence alone means true.
    Flag,
    Path,
    Text,
    // 0 to 65535, so that the later cast to 16 bits loses nothing; 0 itself is accepted.
    Port,
    Unsigned,
    Float,
    Difficulty,
    Panel,
    // Two unsigned 32-bit numbers, used for window sizes and for map cells alike.
    Pair,
    // Comma-separated numbers from 0 to 255, each of which fits the byte it is stored in.
    Items,
    // Comma-separated unsigned numbers of 64 bits.
    Cells
};

// One option of the command line. An empty env or default_text means that there is none, and a
// hidden row is parsed like the others but left out of the help.
struct OptionRow {
    std::string_view name;
    Kind kind;
    std::string_view value_name;
    std::string_view help;
    std::string_view env = {};
    std::string_view default_text = {};
    bool hidden = false;
};

// The position of a word is cast to Difficulty, so the order here has to match the order of the
// enumerators.
constexpr std::array<std::string_view, 3> difficulty_words = {"easy", "normal", "hard"};
// The position is cast to BarPanel in the same way, so a word may not be moved on its own.
constexpr std::array<std::string_view, 5> panel_words = {"object", "file", "settings", "sound",
                                                         "help"};

// A new option needs a row here, a larger array size and a line in read_args, which looks values
// up by this name. Too many rows for the size do not compile, but too few leave rows with an empty
// name at the end. A default text is not run through check_value, so it has to be readable as its
// kind.
constexpr std::array<OptionRow, 44> options = {{
    {"data", Kind::Path, "DATA",
     "Game data directory (an installed Harrowmere, or one made by `saltmarch-extract install`). "
     "Without it Saltmarch uses the one chosen last time, or asks for the CD or install folder",
     "SALTMARCH_DATA"},
    {"mission", Kind::Text, "MISSION", "Mission to open (e.g. miss000, single03, battle12)"},
    {"host", Kind::Flag, "",
     "Host a multiplayer game of `--mission` (battle01 by default) for `--players` players, "
     "waiting for them to join on `--port`"},
    {"join", Kind::Text, "ADDRESS",
     "Join the multiplayer game hosted at this address (host or host:port)"},
    {"port", Kind::Port, "PORT", "", {}, "17999"},
    {"players", Kind::Unsigned, "PLAYERS", "", {}, "2"},
    {"load", Kind::Path, "FILE", "Continue a saved game (Ctrl+S saves to <data>/saves/quick.json)"},
    {"list-missions", Kind::Flag, "", "List the available missions and exit"},
    {"scale", Kind::Float, "SCALE",
     "Screen pixels per game pixel. By default derived from the window height, so the view is as "
     "tall as the original 600-line screen"},
    {"integer-scale", Kind::Flag, "", "Restrict scaling to whole multiples for crisp pixels"},
    {"fullscreen", Kind::Flag, "", "Start in borderless fullscreen"},
    {"edge-scroll", Kind::Flag, "",
     "Scroll when the cursor touches the window edge (always on in fullscreen)"},
    {"soundfont", Kind::Path, "SF2",
     "General MIDI SoundFont (.sf2) for the music; common install places are tried when it is not "
     "given",
     "SALTMARCH_SOUNDFONT"},
    {"cd-audio", Kind::Path, "DIR",
     "Folder of the game CD's audio tracks ripped by you (Track02 to Track09 as WAV, FLAC or "
     "Ogg); played instead of the MIDI music. Defaults to `<data>/cdaudio`",
     "SALTMARCH_CD_AUDIO"},
    {"no-intro", Kind::Flag, "", "Skip the company logos and title sequence at start-up"},
    {"no-fog", Kind::Flag, "", "Play without fog of war (the whole map visible from the start)"},
    {"difficulty",
     Kind::Difficulty,
     "DIFFICULTY",
     "How hard the computer players of the campaign play: how many ships they gather before "
     "raiding, and how soon",
     {},
     "normal"},
    {"mute", Kind::Flag, "", "Start with sound off (Alt+M toggles it in the game)"},
    {"window",
     Kind::Pair,
     "WINDOW",
     "Initial window size, e.g. 1600x900 (logical pixels)",
     {},
     "1280x720"},
    {"screenshot", Kind::Path, "PNG",
     "Render one frame of the game screen (or of `--menu-shot`'s screen), at the `--window` "
     "size, to this PNG file and exit"},
    {"bar-hidden", Kind::Flag, "", "The control bar hidden in the screenshot (Space)"},
    {"focus", Kind::Pair, "X,Y",
     "Map cell to centre the screenshot on, e.g. 12,30 (default: map centre)"},
    {"menu-shot",
     Kind::Text,
     "MENU_SHOT",
     "Render a front-end screen instead of the game (main, custom, load, briefing, victory, "
     "defeat, best, connect, multiplayer)",
     {},
     {},
     true},
    {"page",
     Kind::Text,
     "PAGE",
     "Menu page of the selected object to show (behaviour, research, structures, wind)",
     {},
     {},
     true},
    {"paused", Kind::Flag, "", "Show the pause sign in the screenshot", {}, {}, true},
    {"panel", Kind::Panel, "PANEL", "Bar panel to show in the screenshot", {}, "object"},
    {"help-page",
     Kind::Unsigned,
     "HELP_PAGE",
     "Quick help page to show on the help panel (instead of the mission objectives)",
     {},
     {},
     true},
    {"simulate",
     Kind::Float,
     "SECONDS",
     "Run the simulation for this many seconds before taking the screenshot",
     {},
     "0"},
    {"hover-button",
     Kind::Unsigned,
     "HOVER_BUTTON",
     "Command slot shown hovered in the screenshot (with the player's first ship selected)",
     {},
     {},
     true},
    {"skirmish", Kind::Flag, "",
     "Debugging: before simulating, order the focused ship to attack the nearest ship of another "
     "player"},
    {"gather",
     Kind::Text,
     "amber|fish",
     "Debugging: before simulating, order the player's merchant nearest the focus to gather the "
     "nearest amber (or fish)",
     {},
     {},
     true},
    {"sail",
     Kind::Pair,
     "X,Y",
     "Debugging: before simulating, send the player's ship nearest the focus to this cell",
     {},
     {},
     true},
    {"close",
     Kind::Text,
     "board|ram",
     "Debugging: before simulating, bring the nearest enemy ship two cells from the ship nearest "
     "the focus and order that one to board or ram it (to see the hooks, walkway and fight, or "
     "the ram)",
     {},
     {},
     true},
    {"at-start",
     Kind::Flag,
     "",
     "Centre the screenshot where the mission's view starts",
     {},
     {},
     true},
    {"reload",
     Kind::Flag,
     "",
     "Debugging: before simulating, send the player's ship nearest the focus to reload at the own "
     "port, shipyard or dock nearest it, and show the building's load panel (with --simulate long "
     "enough for the ship to get there)",
     {},
     {},
     true},
    {"train",
     Kind::Items,
     "ITEMS",
     "Debugging: before simulating, order these items (comma-separated, see "
     "`combat::ITEM_NAMES`) at the own settlement nearest the focus, weapons at a workshop put up "
     "beside it, and show the settlement",
     {},
     {},
     true},
    {"hull",
     Kind::Float,
     "PCT",
     "Debugging: set every ship's hull to this percent before simulating (to see the damaged "
     "pictures)",
     {},
     {},
     true},
    {"radar",
     Kind::Flag,
     "",
     "Debugging: show the radar map (Tab) in the screenshot",
     {},
     {},
     true},
    {"bar-left",
     Kind::Flag,
     "",
     "Debugging: the control bar on the left in the screenshot (the configuration panel's "
     "\"control bar left\")",
     {},
     {},
     true},
    {"build-site",
     Kind::Pair,
     "X,Y",
     "Debugging: show the site of a workshop at this cell, as when placing one from the "
     "settlement nearest it",
     {},
     {},
     true},
    {"burn",
     Kind::Flag,
     "",
     "Debugging: set every ship on fire (Greek fire) before simulating",
     {},
     {},
     true},
    {"hover",
     Kind::Pair,
     "X,Y",
     "Debugging: show the object info of the object under this map cell's centre (or the nearest "
     "one) in the strip below the view",
     {},
     {},
     true},
    {"select-group",
     Kind::Unsigned,
     "N",
     "Debugging: select this many of the player's ships nearest the focus (the object panel's "
     "group buttons)",
     {},
     {},
     true},
    {"slot-press",
     Kind::Cells,
     "CELLS",
     "Debugging: press these object panel slot cells in turn (a group opens or closes; anything "
     "else is shown big, as held down)",
     {},
     {},
     true},
}};

// Decimal digits after an optional "+", the whole text, nothing else.
template <typename U>
std::optional<U> read_unsigned(std::string_view text) {
    // One plus sign is dropped, so "+7" reads as 7, while "++7", "-7" and an empty text are
    // refused by the test for a leading digit.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    U value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping short of the end refuses "12a", and a number too large for the type, such as
    // 4294967296 for 32 bits, reports an error and gives none as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> read_signed(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // The minus sign is skipped only to test for a digit behind it; the conversion below gets the
    // text with its sign.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Plain decimal with sign, fraction and exponent: no hexadecimal, no
// infinities, no not-a-number.
std::variant<float, std::string> read_float(std::string_view text) {
    std::string_view body = text;
    // from_chars takes no leading plus, so it is removed here, but not before a minus: "+-1" stays
    // as it is and is refused.
    if (body.starts_with('+') && body.size() > 1 && body[1] != '-') body.remove_prefix(1);
    // The allowed characters shut out "inf", "nan" and "0x10" before the conversion, which would
    // accept the first two.
    const bool plain = !body.empty() && body.find_first_not_of("0123456789+-.eE") == body.npos;
    float value = 0;
    if (plain) {
        const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value,
                                                  std::chars_format::general);
        if (error == std::errc() && end == body.data() + body.size()) return value;
        // A well-formed number such as 1e99 gets its own message here, instead of being called no
        // number at all.
        if (error == std::errc::result_out_of_range)
            return std::string("the number is out of range of a 32-bit float");
    }
    return std::string("expected a decimal number");
}

// Reads a signed number and checks its range, naming the range.
std::variant<std::int64_t, std::string> read_in_range(std::string_view text, std::int64_t high) {
    // Reading with a sign lets "-1" be reported as out of range rather than as no integer. With a
    // high of 65535, "70000" gives "the number 70000 is not in the range 0 to 65535".
    const auto value = read_signed(text);
    if (!value) return std::string("expected an integer");
    if (*value < 0 || *value > high)
        return "the number " + std::string(text) + " is not in the range 0 to " +
               std::to_string(high);
    return *value;
}

template <std::size_t N>
std::string words_text(const std::array<std::string_view, N>& words) {
    // Joins the words for messages and help, as in "easy, normal, hard".
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += ", ";
        out += words[i];
    }
    return out;
}

template <std::size_t N>
std::optional<std::size_t> find_word(const std::array<std::string_view, N>& words,
                                     std::string_view text) {
    // The match is exact, so "Hard" is not found. The result is the position, which read_args
    // casts to an enumerator.
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == text) return i;
    return std::nullopt;
}

// Each comma-separated piece of a list option's value, by `each`.
template <typename Each>
std::string for_pieces(std::string_view text, Each&& each) {
    // There is one more piece than there are commas: "3,,5" gives "3", an empty piece and "5", and
    // an empty text gives one empty piece. The number readers refuse empty pieces, so a trailing
    // comma is an error.
    for (;;) {
        const std::size_t comma = text.find(',');
        // A non-empty text from the callback ends the walk and becomes the result.
        if (std::string error = each(text.substr(0, comma)); !error.empty()) return error;
        if (comma == text.npos) return {};
        text.remove_prefix(comma + 1);
    }
}

// The message that refuses a value, empty when it reads.
std::string check_value(Kind kind, std::string_view text) {
    // Each kind is tried with the reader that later converts it, so a text that passes here can be
    // converted without another check. Changing a reader on one side only would break that.
    switch (kind) {
    case Kind::Flag:
    case Kind::Path:
    case Kind::Text:
        return {};
    case Kind::Port: {
        auto read = read_in_range(text, 65535);
        return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "";
    }
    case Kind::Unsigned:
        return read_unsigned<std::uint64_t>(text) ? "" : "expected an unsigned integer";
    case Kind::Float: {
        auto read = read_float(text);
        return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "";
    }
    case Kind::Difficulty:
        return find_word(difficulty_words, text)
                   ? ""
                   : "expected one of " + words_text(difficulty_words);
    case Kind::Panel:
        return find_word(panel_words, text) ? "" : "expected one of " + words_text(panel_words);
    case Kind::Pair: {
        auto read = parse_pair(text);
        return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "";
    }
    case Kind::Items:
        return for_pieces(text, [](std::string_view piece) {
            auto read = read_in_range(piece, 255);
            return std::holds_alternative<std::string>(read) ? std::get<std::string>(read)
                                                             : std::string();
        });
    case Kind::Cells:
        return for_pieces(text, [](std::string_view piece) {
            return read_unsigned<std::uint64_t>(piece)
                       ? std::string()
                       : std::string("expected an unsigned integer");
        });
    }
    // Each enumerator returns inside the switch, so only a value outside the enumeration gets
    // here.
    return {};
}

std::string label(const OptionRow& row) {
    // Gives for example "<DIFFICULTY> [possible values: easy, normal, hard]"; only the two word
    // kinds list their values.
    std::string out = "<" + std::string(row.value_name) + ">";
    if (row.kind == Kind::Difficulty)
        out += " [possible values: " + words_text(difficulty_words) + "]";
    if (row.kind == Kind::Panel) out += " [possible values: " + words_text(panel_words) + "]";
    return out;
}

// The values of one run, by option name: every occurrence in order, or the
// default text when absent.
using Values = std::map<std::string_view, std::vector<std::string>>;

// Values are checked when parsed; these read them again into their types.
const std::vector<std::string>* present(const Values& values, std::string_view name) {
    auto found = values.find(name);
    // A missing name and an empty list both count as absent, so a caller that gets a pointer may
    // take the first element.
    return found == values.end() || found->second.empty() ? nullptr : &found->second;
}
std::optional<std::string> text_of(const Values& values, std::string_view name) {
    const auto* list = present(values, name);
    if (list == nullptr) return std::nullopt;
    // Options that are not lists are refused when repeated, so the first value is the only one.
    return list->front();
}
std::optional<std::filesystem::path> path_of(const Values& values, std::string_view name) {
    auto text = text_of(values, name);
    if (!text) return std::nullopt;
    return std::filesystem::path(*text);
}
bool flag_of(const Values& values, std::string_view name) {
    return present(values, name) != nullptr;
}
std::optional<std::uint64_t> unsigned_of(const Values& values, std::string_view name) {
    auto text = text_of(values, name);
    if (!text) return std::nullopt;
    return read_unsigned<std::uint64_t>(*text);
}
std::optional<float> float_of(const Values& values, std::string_view name) {
    auto text = text_of(values, name);
    if (!text) return std::nullopt;
    // std::get would throw if the text did not read as a float; check_value has already refused
    // such text, and a default from the table has to be readable too.
    return std::get<float>(read_float(*text));
}
std::optional<Pair> pair_of(const Values& values, std::string_view name) {
    auto text = text_of(values, name);
    if (!text) return std::nullopt;
    // This relies in the same way on the earlier check having accepted the pair.
    return std::get<Pair>(parse_pair(*text));
}

// Every piece of every occurrence, in command-line order.
template <typename T, typename Read>
std::vector<T> list_of(const Values& values, std::string_view name, Read&& read) {
    std::vector<T> out;
    if (const auto* given = present(values, name)) {
        // "--train 1,2 --train 3" gives 1, 2 and 3. The callback returns an empty text each time,
        // so the walk goes on to the last piece.
        for (const std::string& value : *given)
            for_pieces(value, [&](std::string_view piece) {
                out.push_back(read(piece));
                return std::string();
            });
    }
    return out;
}

// The lines that dereference a result directly, for port, players, difficulty, window, panel and
// simulate, depend on these rows having a default text. Without one an absent option would give an
// empty optional, and dereferencing that is undefined behaviour.
Args read_args(const Values& v) {
    Args args;
    args.data = path_of(v, "data");
    args.mission = text_of(v, "mission");
    args.host = flag_of(v, "host");
    args.join = text_of(v, "join");
    args.port = static_cast<std::uint16_t>(*read_signed(*text_of(v, "port")));
    args.players = *unsigned_of(v, "players");
    args.load = path_of(v, "load");
    args.list_missions = flag_of(v, "list-missions");
    args.scale = float_of(v, "scale");
    args.integer_scale = flag_of(v, "integer-scale");
    args.fullscreen = flag_of(v, "fullscreen");
    args.edge_scroll = flag_of(v, "edge-scroll");
    args.soundfont = path_of(v, "soundfont");
    args.cd_audio = path_of(v, "cd-audio");
    args.no_intro = flag_of(v, "no-intro");
    args.no_fog = flag_of(v, "no-fog");
    args.difficulty =
        static_cast<Difficulty>(*find_word(difficulty_words, *text_of(v, "difficulty")));
    args.mute = flag_of(v, "mute");
    args.window = *pair_of(v, "window");
    args.screenshot = path_of(v, "screenshot");
    args.bar_hidden = flag_of(v, "bar-hidden");
    args.focus = pair_of(v, "focus");
    args.menu_shot = text_of(v, "menu-shot");
    args.page = text_of(v, "page");
    args.paused = flag_of(v, "paused");
    args.panel = static_cast<BarPanel>(*find_word(panel_words, *text_of(v, "panel")));
    args.help_page = unsigned_of(v, "help-page");
    args.simulate = *float_of(v, "simulate");
    args.hover_button = unsigned_of(v, "hover-button");
    args.skirmish = flag_of(v, "skirmish");
    args.gather = text_of(v, "gather");
    args.sail = pair_of(v, "sail");
    args.close = text_of(v, "close");
    args.at_start = flag_of(v, "at-start");
    args.reload = flag_of(v, "reload");
    // check_value has held every piece to 0 to 255, so the cast to a byte keeps the number.
    args.train = list_of<std::uint8_t>(v, "train", [](std::string_view piece) {
        return static_cast<std::uint8_t>(*read_signed(piece));
    });
    args.hull = float_of(v, "hull");
    args.radar = flag_of(v, "radar");
    args.bar_left = flag_of(v, "bar-left");
    args.build_site = pair_of(v, "build-site");
    args.burn = flag_of(v, "burn");
    args.hover = pair_of(v, "hover");
    args.select_group = unsigned_of(v, "select-group");
    args.slot_press = list_of<std::uint64_t>(v, "slot-press", [](std::string_view piece) {
        return *read_unsigned<std::uint64_t>(piece);
    });
    return args;
}

std::string program_name(int argc, const char* const* argv) {
    // The name falls back to a fixed one when the first argument is missing or empty, or when its
    // path ends in a separator and so has no file name.
    if (argc < 1 || argv[0] == nullptr || *argv[0] == '\0') return "saltmarch";
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    return name.empty() ? "saltmarch" : name;
}

} // namespace

std::variant<Pair, std::string> parse_pair(std::string_view text) {
    // The first separator splits the text: "1600x900" gives 1600 and 900, "12,30" gives 12 and 30.
    // In "1x2x3" the second part is "2x3", which is no number and is reported as a bad height.
    const std::size_t split = text.find_first_of(",xX");
    if (split == text.npos) return std::string("expected WIDTHxHEIGHT or X,Y");
    const auto first = read_unsigned<std::uint32_t>(text.substr(0, split));
    if (!first) return std::string("bad width");
    const auto second = read_unsigned<std::uint32_t>(text.substr(split + 1));
    if (!second) return std::string("bad height");
    return Pair{*first, *second};
}

std::variant<Args, int> parse_args(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    const std::string name = program_name(argc, argv);
    CLI::App app("Open source reimplementation of Harrowmere", name);
    // The parser's own options come after ours in the help.
    app.set_help_flag();
    app.get_formatter()->column_width(40);

    // The parser keeps references to the elements of these two maps and fills them during the
    // parse. A std::map does not move its elements when others are added, so the references made
    // for earlier rows stay valid; a vector that grows would break them.
    std::map<std::string_view, std::vector<std::string>> bound;
    std::map<std::string_view, bool> flags;
    for (const OptionRow& row : options) {
        const std::string long_name = "--" + std::string(row.name);
        CLI::Option* option = nullptr;
        if (row.kind == Kind::Flag) {
            option = app.add_flag(long_name, flags[row.name], std::string(row.help));
        } else {
            option = app.add_option(long_name, bound[row.name], std::string(row.help));
            // The target is a vector, which by itself would let the option take several words.
            // These calls hold it to one word per occurrence, so the next word is not swallowed.
            option->type_name(label(row))->expected(1)->allow_extra_args(false);
            const Kind kind = row.kind;
            option->check(CLI::Validator(
                [kind, long_name](std::string& value) {
                    std::string why = check_value(kind, value);
                    if (why.empty()) return why;
                    // The catch block below looks for the opening words "invalid value '", so both
                    // places have to change together.
                    return "invalid value '" + value + "' for " + long_name + ": " + why;
                },
                "", ""));
            // This sets only the text shown in the help. The default itself is put in after the
            // parse, when the bound list is empty.
            if (!row.default_text.empty()) option->default_str(std::string(row.default_text));
            if (!row.env.empty()) option->envname(std::string(row.env));
        }
        const bool list = row.kind == Kind::Items || row.kind == Kind::Cells;
        // Only the comma-separated kinds may be repeated, and their occurrences add up.
        option->multi_option_policy(list ? CLI::MultiOptionPolicy::TakeAll
                                         : CLI::MultiOptionPolicy::Throw);
        // An empty group name keeps an option out of the help while it still parses.
        if (row.hidden) option->group("");
    }
    app.set_help_flag("-h,--help", "Print help");
    app.set_version_flag("-V,--version", "saltmarch 0.1.0", "Print version");

    auto usage_error = [&](const std::string& message) {
        // Writes the message and a short usage hint to the error stream and returns the status, so
        // callers can return its result directly.
        err << "error: " << message << "\n\nUsage: " << name
            << " [OPTIONS]\n\nFor more information, try '--help'.\n";
        return usage_error_status;
    };
    // The parser takes "--mute=true" as the flag itself, and it names no
    // hidden option in its messages: these two errors are found here.
    std::map<std::string_view, int> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--")) continue;
        const std::size_t equals = arg.find('=');
        // For "--port=5" the equals sign is at 6, so 4 characters from position 2 give "port";
        // without one the whole rest is the name.
        const std::string_view given = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
        for (const OptionRow& row : options) {
            if (row.name != given) continue;
            if (row.kind == Kind::Flag && equals != arg.npos)
                return usage_error("the flag --" + std::string(row.name) +
                                   " takes no value: " + std::string(arg));
            const bool list = row.kind == Kind::Items || row.kind == Kind::Cells;
            // The list kinds are tested first and never counted, so only a second occurrence of
            // another option is an error.
            if (!list && ++seen[row.name] > 1)
                return usage_error("--" + std::string(row.name) + " may be given only once");
        }
    }
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers have to stand before the general one to end with status 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        // Our checks name the option themselves; the parser puts its own
        // name in front, empty for a hidden option.
        std::string_view message = error.what();
        // Drops whatever the parser put in front of our own message, so the error starts at
        // "invalid value". Other parser messages are passed on unchanged.
        if (const std::size_t ours = message.find("invalid value '"); ours != message.npos)
            message.remove_prefix(ours);
        return usage_error(std::string(message));
    }

    Values values;
    for (const OptionRow& row : options) {
        if (row.kind == Kind::Flag) {
            // One empty string marks a flag as given; a flag that was not given gets no entry at
            // all.
            if (flags[row.name]) values[row.name].emplace_back();
        } else if (!bound[row.name].empty()) {
            // Text the parser collected wins over the default, which fills in only when nothing
            // came.
            values[row.name] = bound[row.name];
        } else if (!row.default_text.empty()) {
            values[row.name].emplace_back(row.default_text);
        }
    }
    Args args = read_args(values);
    // Asked of the bound list, because the collected values hold the default window size even when
    // none was given.
    args.window_given = !bound["window"].empty();
    return args;
}

Args Args::parse(int argc, const char* const* argv) {
    auto parsed = parse_args(argc, argv, std::cout, std::cerr);
    // A status means that the run is over, after help, version or an error, so the process exits
    // here and the caller only gets arguments to go on with.
    if (auto* status = std::get_if<int>(&parsed)) {
        std::cout.flush();
        std::exit(*status);
    }
    return std::get<Args>(std::move(parsed));
}

} // namespace saltmarch

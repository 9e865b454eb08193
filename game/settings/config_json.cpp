/*
 * Maps the settings value to JSON text and back. Reading goes through the record tables below,
 * which tie each JSON name to a member; writing walks the top-level members by hand into a compact
 * text and then lays it out with pretty_json. The two codecs cover what the general ones do not: a
 * path as a string and a free map of key names. Either direction hands back a whole result or an
 * error text.
 */
#include "game/settings/config_json.hpp"

#include "formats/utf8.hpp"
#include "game/json/json_record.hpp"

namespace saltmarch {

namespace {
// Index is the value of the Music enumerator, so the order here must follow the enum; a name
// swapped here changes what existing files mean.
constexpr std::array<std::string_view, 4> music_names = {"None", "Cd", "Midi", "Fx"};

// A folder as a JSON string; config_json refuses one that is not UTF-8 before
// anything is written.
struct PathCodec {
    static void write(JsonWriter& out, const std::filesystem::path& path) {
        // The path's native bytes go out as they are, which is why the UTF-8 test has to come
        // before any writing.
        out.write_string(path.native());
    }
    static JsonResult<void> read(JsonReader& in, std::filesystem::path& path) {
        std::string text;
        // Read into a local string first, so a failed read leaves the path as it was.
        SALTMARCH_CHECK(JsonCodec<std::string>::read(in, text));
        path = std::move(text);
        return {};
    }
    static std::string expected() { return "a string"; }
};

// Binding slot to key name: a map, not a record, so the last of two equal
// names wins.
struct HotkeysCodec {
    using Map = std::map<std::string, std::string>;
    static void write(JsonWriter& out, const Map& map) {
        out.raw('{');
        bool first = true;
        for (const auto& [key, value] : map) {
            if (!first) out.raw(',');
            first = false;
            out.write_string(key);
            out.raw(':');
            out.write_string(value);
        }
        out.raw('}');
    }
    // Takes one object into the map, replacing what it held. End of text and a value of another
    // kind are told apart before anything is consumed, so each gets its own error.
    static JsonResult<void> read(JsonReader& in, Map& map) {
        const int b = in.peek_blank();
        if (b == -1) return json_fail(in.error_next("EOF while parsing a value"));
        if (b != '{') return json_fail(in.wrong_kind("a map"));
        SALTMARCH_CHECK(in.enter());
        in.eat();
        map.clear();
        // The loop sits in a lambda so that an early return from a failed key, colon or value
        // still comes back here, and leave() is called for the enter() above on every path.
        auto result = [&]() -> JsonResult<void> {
            bool first = true;
            std::string scratch;
            for (;;) {
                SALTMARCH_TRY(bool more, in.next_key_start(first));
                if (!more) return {};
                SALTMARCH_TRY(std::string_view key_view, in.read_key(scratch));
                // Copied out of the view before the reader moves on to the value, so the key does
                // not depend on what the view points into.
                std::string key(key_view);
                SALTMARCH_CHECK(in.colon());
                std::string value;
                SALTMARCH_CHECK(JsonCodec<std::string>::read(in, value));
                map.insert_or_assign(std::move(key), std::move(value));
            }
        }();
        in.leave();
        auto closed = in.end_object();
        // An error from inside the object wins over one from its closing, since it came first.
        if (!result) return json_fail(in.placed(std::move(result).error()));
        return closed;
    }
    static std::string expected() { return "a map"; }
};
} // namespace

template <>
struct JsonEnum<Music> {
    static constexpr std::string_view name = "Music";
    static constexpr auto names = music_names;
};

template <>
struct JsonRecord<PanelSettings> {
    static constexpr std::string_view name = "PanelSettings";
    // The strings are the file's format and the member pointers are not: a member can be renamed
    // freely, but a changed string no longer matches files already written.
    static constexpr auto fields = std::tuple{
        field("game_speed", &PanelSettings::game_speed).defaulted(),
        field("mouse_scroll", &PanelSettings::mouse_scroll).defaulted(),
        field("key_scroll", &PanelSettings::key_scroll).defaulted(),
        field("message_popup", &PanelSettings::message_popup).defaulted(),
        field("chat_speed", &PanelSettings::chat_speed).defaulted(),
        field("chat_lines", &PanelSettings::chat_lines).defaulted(),
        field("bar_left", &PanelSettings::bar_left).defaulted(),
        field("button_animation", &PanelSettings::button_animation).defaulted(),
        field("help_string", &PanelSettings::help_string).defaulted(),
        field("graphic_trails", &PanelSettings::graphic_trails).defaulted(),
        field("lighting", &PanelSettings::lighting).defaulted(),
        field("pack_saves", &PanelSettings::pack_saves).defaulted(),
        field("music", &PanelSettings::music).defaulted(),
        field("unit_report", &PanelSettings::unit_report).defaulted(),
        field("battle_sounds", &PanelSettings::battle_sounds).defaulted(),
        field("ambient_sounds", &PanelSettings::ambient_sounds).defaulted(),
        field("music_volume", &PanelSettings::music_volume).defaulted(),
        field("effects_volume", &PanelSettings::effects_volume).defaulted(),
        field("wave_volume", &PanelSettings::wave_volume).defaulted(),
        field("master_volume", &PanelSettings::master_volume).defaulted(),
        field("map_tick", &PanelSettings::map_tick).defaulted(),
    };
};

template <>
struct JsonRecord<Row> {
    static constexpr std::string_view name = "Row";
    // Unlike the panel settings, these fields carry no defaulted() mark.
    static constexpr auto fields = std::tuple{
        field("name", &Row::name),
        field("score", &Row::score),
        field("id", &Row::id),
    };
};

template <>
struct JsonRecord<Table> {
    static constexpr std::string_view name = "Table";
    // The nested arrays have fixed sizes, four kinds of seven rows, so a written table always
    // holds 28 rows, unused ones with their default values.
    static constexpr auto fields = std::tuple{field("types", &Table::types)};
};

template <>
struct JsonRecord<Config> {
    static constexpr std::string_view name = "Config";
    // These names are repeated by hand in config_json, so a member added here must be added there
    // too or it is read but never written.
    static constexpr auto fields = std::tuple{
        field<OptionalOf<std::filesystem::path, PathCodec>>("data", &Config::data),
        field("modern_mouse", &Config::modern_mouse).defaulted(),
        field("panels", &Config::panels).defaulted(),
        field<HotkeysCodec>("hotkeys", &Config::hotkeys).defaulted(),
        field("best", &Config::best).defaulted(),
        field("player_name", &Config::player_name).defaulted(),
    };
};

Config default_config() {
    return Config{};
}

std::expected<Config, std::string> parse_config(std::span<const std::uint8_t> bytes) {
    // Only an object: the array form the engine also reads is no settings file.
    JsonReader probe(bytes);
    // An empty or all-blank text has no '{' either and ends here. The probe is a reader of its
    // own, so from_json still starts at the first byte.
    if (probe.peek_blank() != '{') return std::unexpected(std::string("expected an object"));
    auto config = from_json<Config>(bytes);
    if (!config) return std::unexpected(config.error().text());
    return std::move(*config);
}

std::expected<Config, std::string> parse_config(std::string_view text) {
    return parse_config(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::expected<std::string, std::string> config_json(const Config& config) {
    // Tested before the writer exists, so a failure leaves no partial text behind.
    if (config.data && !valid_utf8(config.data->native()))
        return std::unexpected(std::string("the data folder's path is not valid Unicode"));
    JsonWriter out;
    RecordWriter record(out);
    record.key("data");
    OptionalOf<std::filesystem::path, PathCodec>::write(out, config.data);
    record.key("modern_mouse");
    out.write_bool(config.modern_mouse);
    record.key("panels");
    JsonCodec<PanelSettings>::write(out, config.panels);
    // Leaving the key out is matched by its defaulted() mark on the reading side.
    if (!config.hotkeys.empty()) {
        record.key("hotkeys");
        HotkeysCodec::write(out, config.hotkeys);
    }
    record.key("best");
    JsonCodec<Table>::write(out, config.best);
    record.key("player_name");
    out.write_string(config.player_name);
    record.close();
    return pretty_json(out.text());
}

// Works in one pass over the characters and does not check the text: it relies on balanced
// brackets and on no blanks between tokens, as those would be copied through. The text
// {"a":[1],"b":{}} becomes six lines, with 1 indented by four spaces and {} kept whole.
std::string pretty_json(std::string_view compact) {
    std::string out;
    out.reserve(compact.size() * 2);
    std::size_t depth = 0;
    auto new_line = [&] {
        out += '\n';
        out.append(2 * depth, ' ');
    };
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        switch (c) {
        case '"': {
            // A string as it stands, escapes included.
            const std::size_t start = i++;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. Brackets, commas and colons inside strings are passed over here and never
            // reach the switch.
            while (i < compact.size() && compact[i] != '"')
                i += compact[i] == '\\' ? 2 : 1;
            out.append(compact.substr(start, i - start + 1));
            break;
        }
        case '{':
        case '[':
            out += c;
            if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                // An empty pair stays on one line; taking the closer here keeps it from lowering a
                // depth that was never raised.
                out += compact[++i];
                break;
            }
            ++depth;
            new_line();
            break;
        case '}':
        case ']':
            // Lowered before the line break, so the closer lines up with the line that opened it.
            --depth;
            new_line();
            out += c;
            break;
        case ',':
            out += c;
            new_line();
            break;
        case ':':
            out += ": ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace saltmarch

#pragma once
// The game program's command line: the choices of one run, parsed once at
// start-up and never changed afterwards.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

enum class Difficulty : std::uint8_t { Easy, Normal, Hard };
enum class BarPanel : std::uint8_t { Object, File, Settings, Sound, Help };

using Pair = std::pair<std::uint32_t, std::uint32_t>;

struct Args {
    std::optional<std::filesystem::path> data;
    std::optional<std::string> mission;
    bool host = false;
    std::optional<std::string> join;
    std::uint16_t port = 17999;
    std::uint64_t players = 2;
    std::optional<std::filesystem::path> load;
    bool list_missions = false;
    std::optional<float> scale;
    bool integer_scale = false;
    bool fullscreen = false;
    bool edge_scroll = false;
    std::optional<std::filesystem::path> soundfont;
    std::optional<std::filesystem::path> cd_audio;
    bool no_intro = false;
    bool no_fog = false;
    Difficulty difficulty = Difficulty::Normal;
    bool mute = false;
    Pair window{1280, 720};
    // `--window` was on the command line: its size is taken as it is, not
    // brought within the display.
    bool window_given = false;
    std::optional<std::filesystem::path> screenshot;
    bool bar_hidden = false;
    std::optional<Pair> focus;
    std::optional<std::string> menu_shot;
    std::optional<std::string> page;
    bool paused = false;
    BarPanel panel = BarPanel::Object;
    std::optional<std::uint64_t> help_page;
    float simulate = 0.0f;
    std::optional<std::uint64_t> hover_button;
    bool skirmish = false;
    std::optional<std::string> gather;
    std::optional<Pair> sail;
    std::optional<std::string> close;
    bool at_start = false;
    bool reload = false;
    std::vector<std::uint8_t> train;
    std::optional<float> hull;
    bool radar = false;
    bool bar_left = false;
    std::optional<Pair> build_site;
    bool burn = false;
    std::optional<Pair> hover;
    std::optional<std::uint64_t> select_group;
    std::vector<std::uint64_t> slot_press;

    bool operator==(const Args&) const = default;

    // Parses the process's arguments (the three environment variables read
    // now); on a usage error, --help or --version it prints and ends the
    // program (status 2, 0, 0).
    static Args parse(int argc, const char* const* argv);
};

inline constexpr int usage_error_status = 2;

// The record, or the exit status after the help or version (on `out`) or a
// usage error (on `err`) was printed.
std::variant<Args, int> parse_args(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

// WIDTHxHEIGHT or X,Y: split at the first comma, x or X.
std::variant<Pair, std::string> parse_pair(std::string_view text);

} // namespace saltmarch

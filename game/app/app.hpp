#pragma once
// The application record: everything the program keeps from one frame to the
// next once the data set is open, in the parts the handlers take. The frame,
// the commands and the screens read and change it on the main thread only.
// Large parts are held behind pointers to types declared elsewhere; a null
// pointer is an absent part.

#include "game/app/front_end.hpp"
#include "game/app/game_session.hpp"
#include "game/app/media.hpp"
#include "game/app/startup/args.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/app/window_state.hpp"
#include "game/platform/window.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

class ErrorChain;
struct Audio;
struct GameData;
struct SaveGame;

// What main hands to the constructor besides the data, from the command line.
struct StartOptions {
    std::optional<std::filesystem::path> soundfont{};
    std::optional<std::filesystem::path> cd_audio{};
    WindowSize window_size{.width = 1280, .height = 720};
    // The size was asked for: the window opens at it even when the display
    // is smaller.
    bool window_given = true;
    Difficulty difficulty = Difficulty::Normal;
    bool fullscreen = false;
    bool edge_scroll = false;
    bool mute = false;
    bool intro = true;
    bool fog = true;
};

// What the record asks of the machine; the real services by default, fakes
// in tests. Each is read by the constructor and kept.
struct AppServices {
    // Monotonic nanoseconds, never going back.
    std::function<std::uint64_t()> monotonic_ns{};
    // Nanoseconds since 1970 (negative before), for the game id.
    std::function<std::int64_t()> system_ns{};
    // Null: no sound device (the opener has said why).
    std::function<std::unique_ptr<Audio>()> open_audio{};
    std::function<std::expected<std::unique_ptr<Window>, std::string>(const WindowOptions&)>
        open_window{};
    // Where the settings file lies; none: the platform's folder.
    std::optional<std::filesystem::path> config_home{};
    // Where the printed lines go; null: the error stream.
    std::ostream* errors = nullptr;
};

// The application record: the machine's services, the data set, and four
// parts. A handler takes the part it changes, two when it changes two, and
// the whole record only when it needs the whole.
struct App {
    App();
    App(App&&) noexcept;
    App& operator=(App&&) noexcept;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    AppServices services{};

    // Where the printed lines go.
    std::ostream& err() const;
    std::uint64_t monotonic_ns() const;
    SettingsPlace settings_place() const;
    // `saves` in the data folder.
    std::filesystem::path saves_folder() const;

    std::unique_ptr<GameData> game_data;
    std::filesystem::path data_folder{};
    StartOptions start_options{};

    GameSession game;
    FrontEnd front;
    Media media;
    WindowState win;
};

// Builds the record: the scene of the start mission or of the saved game,
// the interface, the menus, the settings, the sound and the music. Fails on
// the scene, the system font or the interface, and on a mission list that
// has no entry at the start index.
std::expected<std::unique_ptr<App>, ErrorChain>
make_app(std::unique_ptr<GameData> data, std::vector<std::string> missions, std::size_t start,
         View view, StartOptions options, std::unique_ptr<SaveGame> saved, bool show_menus,
         AppServices services);

// (Re)starts the music from the settings' music option.
void start_music(Media& media, const GameSession& game, const GameData& data,
                 const std::filesystem::path& data_folder, std::ostream& err);

// The machine's own clocks, sound device and window.
AppServices real_services();

// The low 32 bits of the time in 100 ns steps since 1601, at whole
// milliseconds, from nanoseconds since 1970.
std::uint32_t game_id_at(std::int64_t unix_ns);
std::uint32_t clock_game_id(const AppServices& services);

// The three digits of a campaign mission's name, "miss" and three digits.
std::optional<std::uint32_t> campaign_digits(std::string_view mission);
// 1 << the first of those digits; 0 for any other name.
std::uint32_t campaign_bit(std::string_view mission);

std::uint32_t difficulty_value(Difficulty difficulty);

// The settings' volumes on the effects, the music and the cue.
void apply_app_volumes(GameSession& game, Media& media);

} // namespace saltmarch

#include "game/app/app.hpp"

#include "formats/mission.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/mission_panel.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/app/transition.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/text_font.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/platform/audio/audio_device.hpp"
#include "game/render/canvas.hpp"
#include "game/render/cursor.hpp"
#include "game/render/view.hpp"
#include "game/saved/restore.hpp"
#include "game/saved/save_game.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/ui/panel_states.hpp"
#include "game/ui/ui.hpp"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <chrono>
#include <iostream>

namespace saltmarch {

App::App() = default;
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

std::ostream& App::err() const {
    return services.errors != nullptr ? *services.errors : std::cerr;
}

std::uint64_t App::monotonic_ns() const {
    return services.monotonic_ns();
}

SettingsPlace App::settings_place() const {
    return services.config_home ? SettingsPlace{.config_home = services.config_home}
                                : SettingsPlace::system();
}

std::filesystem::path App::saves_folder() const {
    return data_folder / "saves";
}

AppServices real_services() {
    AppServices services;
    services.monotonic_ns = [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    };
    services.system_ns = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    };
    services.open_audio = []() -> std::unique_ptr<Audio> {
        auto audio = open_audio();
        if (!audio) return nullptr;
        return std::make_unique<Audio>(std::move(*audio));
    };
    services.open_window = [](const WindowOptions& options) { return open_window(options); };
    return services;
}

std::uint32_t game_id_at(std::int64_t unix_ns) {
    // The low 32 bits of the time in 100 ns steps since 1601, at whole
    // milliseconds; a clock before 1970 gives that epoch itself.
    constexpr std::uint64_t epoch_1601 = 116'444'736'000'000'000ULL;
    const std::uint64_t ms = unix_ns > 0 ? static_cast<std::uint64_t>(unix_ns) / 1'000'000 : 0;
    return static_cast<std::uint32_t>((ms * 10'000 + epoch_1601) & 0xFFFF'FFFFULL);
}

std::uint32_t clock_game_id(const AppServices& services) {
    return game_id_at(services.system_ns());
}

std::optional<std::uint32_t> campaign_digits(std::string_view mission) {
    if (mission.size() != 7 || !mission.starts_with("miss")) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : mission.substr(4)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

std::uint32_t campaign_bit(std::string_view mission) {
    const auto digits = campaign_digits(mission);
    return digits ? std::uint32_t{1} << (*digits / 100) : 0;
}

void apply_app_volumes(GameSession& game, Media& media) {
    Sink* music = media.music_player ? &music_sink(*media.music_player) : nullptr;
    Sink* cue = media.cue && media.cue->sink ? &*media.cue->sink : nullptr;
    apply_volumes(game.panels, media.audio.get(), VolumeTargets{media.music_gain, music, cue});
}

namespace {

void read_mission_list(App& app) {
    app.front.mission_titles.reserve(app.front.missions.size());
    app.front.mission_flags.reserve(app.front.missions.size());
    for (const std::string& name : app.front.missions) {
        app.front.mission_titles.push_back(mission_title(*app.game_data, name));
        app.front.mission_flags.push_back(mission_custom_flag(*app.game_data, name));
    }
}

std::vector<std::filesystem::path> intro_paths(const GameData& data) {
    std::vector<std::filesystem::path> found;
    for (const char* name : {"logo1.avi", "logo2.avi", "logo3.avi", "title.avi"})
        if (auto path = video_path(data, name)) found.push_back(std::move(*path));
    return found;
}

} // namespace

std::expected<std::unique_ptr<App>, ErrorChain>
make_app(std::unique_ptr<GameData> data, std::vector<std::string> missions, std::size_t start,
         View view, StartOptions options, std::unique_ptr<SaveGame> saved, bool show_menus,
         AppServices services) {
    // A caller's index past the list, or an empty list, would leave every
    // later mission step dividing by zero.
    if (missions.empty() || start >= missions.size())
        return std::unexpected(
            ErrorChain(fmt::format("{} holds no mission {}", display_path(data->dir), start + 1)));
    const AppServices real = real_services();
    if (!services.monotonic_ns) services.monotonic_ns = real.monotonic_ns;
    if (!services.system_ns) services.system_ns = real.system_ns;
    if (!services.open_audio) services.open_audio = real.open_audio;
    if (!services.open_window) services.open_window = real.open_window;

    auto app = std::make_unique<App>();
    App& a = *app;
    a.services = std::move(services);
    // The data and the folders the options name.
    a.media.soundfont_path = options.soundfont;
    a.media.cd_audio_dir = options.cd_audio;
    a.data_folder = data->dir;
    a.game_data = std::move(data);
    a.front.missions = std::move(missions);
    // The best-players tables and their titles.
    a.front.best_tables = load_best_table(a.settings_place(), a.err());
    a.front.table_titles = read_table_titles(a.data_folder);
    // The front-end screens' pictures and fonts; without them the game runs
    // with no menus.
    if (auto menus = load_menus(*a.game_data, '0'))
        a.front.menus = std::make_unique<Menus>(std::move(*menus));
    else
        fmt::print(a.err(), "no menus: {}\n", menus.error().joined());
    // Every mission's title and custom flag, and the sprite caches.
    read_mission_list(a);
    a.game.sprite_caches = std::make_unique<SpriteTables>();
    // The game's id: the saved game's, else one drawn from the clock.
    a.game.game_id = saved && saved->game_id ? *saved->game_id : clock_game_id(a.services);
    // The scene, restored from the saved game or built for the starting
    // mission, and its view.
    const std::string& start_name = a.front.missions[start];
    auto scene = saved
                     ? restore_scene(*a.game_data, *a.game.sprite_caches, *saved)
                     : build_scene(*a.game_data, *a.game.sprite_caches,
                                   SceneRequest{.mission = start_name,
                                                .difficulty = difficulty_value(options.difficulty),
                                                .carry = nullptr,
                                                .sides = std::nullopt,
                                                .brain_seed = std::nullopt,
                                                .computer_sides = {},
                                                .computers_off = {}},
                                   a.err());
    if (!scene) return std::unexpected(ErrorChain(scene.error()));
    a.game.scene = std::make_unique<Scene>(std::move(*scene));
    if (auto made = make_view(*a.game.scene, *a.game_data, *a.game.sprite_caches))
        a.game.scene_view = std::make_unique<SceneView>(std::move(*made));
    else
        return std::unexpected(ErrorChain(made.error()));
    // The system font has neither a second atlas nor a palette of its
    // own choosing: its first atlas in the colours it was drawn with.
    auto font = load_font(a.game_data->controlg, "0SYSTEM_FONT", 0, std::nullopt);
    if (!font) return std::unexpected(font.error());
    a.front.system_font = std::make_unique<TextFont>(std::move(*font));
    // The in-game interface's pictures and fonts.
    auto ui = load_ui(*a.game_data, '0');
    if (!ui) return std::unexpected(ui.error());
    a.front.ui = std::make_unique<Ui>(std::move(*ui));
    // The clocks, the cursor, the frame buffer, the map colours and the cue.
    a.win.start_time = a.monotonic_ns();
    a.win.last_frame_time = a.win.start_time;
    a.win.cursor = std::make_unique<CursorSet>();
    a.win.cursor_covered = std::make_unique<CoveredPixels>();
    a.win.frame = std::make_unique<Canvas>();
    a.win.map_colours = std::make_unique<MapColours>();
    a.win.map_colours->shades = make_shade_tables(a.game_data->palette);
    a.media.cue = std::make_unique<CueState>();
    // The intro films, when the menus open first and the options ask for
    // them.
    if (show_menus && options.intro)
        for (auto& path : intro_paths(*a.game_data))
            a.media.intro_videos.push_back(std::move(path));
    // The settings: the panels, the mouse, the hotkeys and the player's name.
    a.win.last_frame_time = a.monotonic_ns();
    const Config config = load_config(a.settings_place(), a.err());
    a.game.panels = config.panels;
    a.game.modern_mouse = config.modern_mouse;
    a.game.key_table = parse_hotkeys(config.hotkeys);
    a.front.player_name = config.player_name;
    // The audio device.
    a.media.audio = a.services.open_audio();
    // The first screen and the record's state from the options.
    a.front.screen = ScreenState{.screen = show_menus ? MenuScreen::Main : MenuScreen::None};
    a.game.in_game = !show_menus;
    a.game.awaiting_begin = !saved;
    a.front.mission_pick = start;
    a.game.view = view;
    a.game.radar_view = view;
    a.media.music_gain = 0.5F;
    a.game.pending_confirm = ConfirmBox::None;
    a.game.fog = options.fog;
    a.game.difficulty = options.difficulty;
    a.media.muted = options.mute;
    if (a.media.audio) a.media.audio->muted = a.media.muted;
    a.game.scene->map.fog = a.game.fog;
    a.start_options = std::move(options);
    // The campaign bit of a mission started from the command line.
    a.game.campaign_mask = show_menus ? 0 : campaign_bit(start_name);
    // A start from the command line fills the file page's list and the
    // objective lines as every other start does.
    refresh_lists(a.front, a.game, a.game_data.get(), a.saves_folder());
    // The volumes set, then the music started.
    apply_app_volumes(a.game, a.media);
    start_music(a.media, a.game, *a.game_data, a.data_folder, a.err());
    return app;
}

std::uint32_t difficulty_value(Difficulty difficulty) {
    return static_cast<std::uint32_t>(difficulty);
}

} // namespace saltmarch

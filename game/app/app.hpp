#pragma once
// The application record: everything the program keeps from one frame to the
// next once the data set is open. The frame, the commands and the screens read
// and change its fields on the main thread only. Large parts are held behind
// pointers to types declared elsewhere, so that every file of the application
// can include this one cheaply; a null pointer is an absent part.

#include "game/app/controls/controls.hpp"
#include "game/app/rules/table_titles.hpp"
#include "game/app/startup/args.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/net/session_frame.hpp"
#include "game/platform/window.hpp"
#include "game/render/map_view.hpp"
#include "game/render/object_info.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/settings/config.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/screen_state.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

class Archive;
class ErrorChain;
class Sink;
struct Audio;
struct Carry;
struct CargoControl;
struct CargoPanelState;
struct Canvas;
struct CdTracks;
struct CueState;
struct CoveredPixels;
struct CursorSet;
struct GameData;
struct GroupPanelState;
struct HostLobby;
struct Image;
struct JoinLobby;
struct MapColours;
struct Menus;
struct MidiTunes;
struct Object;
struct NetSession;
struct SaveGame;
struct Scene;
struct SceneView;
struct SpriteTables;
struct TextFont;
struct Transition;
struct Ui;
struct Video;
using MusicPlayer = std::variant<CdTracks, MidiTunes>;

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

// A point in window pixels.
struct WindowPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const WindowPoint&) const = default;
};

// A building site and what the site rules say of it.
struct BuildSite {
    Cell cell{};
    std::uint32_t kind = 0;
    bool allowed = false;
    // The facing the site rules give an allowed site.
    std::uint32_t variant = 0;
};

// What a click at the pointer would do, numbered as the cursor pictures.
enum class PointerKind : std::uint8_t {
    Standard,
    Fish,
    Whale,
    Amber,
    Own,
    Select,
    Sea,
    Attack,
    Board,
    Ram,
    Build,
    Repair,
    Magic,
    Treasure,
    Behaviour,
    Ban,
    Load,
    Unload,
    GetWhale,
    HelpText,
    Sell,
};

struct PointerAction {
    PointerKind kind = PointerKind::Standard;
    bool forbidden = false;
    bool operator==(const PointerAction&) const = default;
};

// The last right click's target: nothing, an object or a cell.
using PointerTarget = std::variant<std::monostate, ObjectId, Cell>;

struct LastClick {
    ObjectId id{};
    std::uint64_t at_ms = 0;
};

// Where the last order went and when, for its marker on the map. Not the
// overview's order-marker pictures.
struct GivenOrderMark {
    Point at{};
    std::uint64_t at_ms = 0;
};

// The object found under one map point at one clock while a frame draws:
// the hover text, the cursor's kind and its action all ask for the point
// under the pointer, and nothing moves between them.
struct FramePick {
    Point map{};
    std::uint64_t now_ms = 0;
    std::optional<ObjectId> id{};
};

// A saved game of the data folder's `saves`: its file, the mission it
// holds and the label the lists show (the file name without its extension).
struct SavedGameEntry {
    std::filesystem::path path;
    std::string mission;
    std::string label;
    bool operator==(const SavedGameEntry&) const = default;
};

// A start report of `saves/MISSIONS`, with its campaign number.
struct StartReportEntry {
    std::filesystem::path path;
    std::string label;
    std::uint32_t mission = 0;
    bool operator==(const StartReportEntry&) const = default;
};

// A text field's view: the first visible character, the cursor's offset from
// it (both in characters), and the cursor's x in pixels.
struct TextFieldState {
    std::uint64_t first = 0;
    std::uint64_t cursor = 0;
    float cursor_x = 0.0F;
    bool operator==(const TextFieldState&) const = default;
};

// The best-players row being named on the victory screen.
struct BestEntry {
    std::string name;
    TextFieldState field{};
    bool editing = true;
    std::uint8_t table = 0;
    std::uint64_t row = 0;
};

// The open seat-kind list of a custom set-up.
struct Dropdown {
    // 0 open, 1 a row is pressed.
    std::uint8_t state = 0;
    std::optional<std::uint64_t> pressed_row{};
    bool repeat_on = false;
    std::int32_t repeat_step = 0;
    std::uint64_t repeat_at_ms = 0;
    std::vector<std::uint8_t> choices{};
    std::uint64_t seat = 0;
    std::uint64_t highlighted = 0;
    float left = 0.0F;
    float top = 0.0F;
    bool closing = false;
};

// The list arrow held down on a front-end screen; kind 255 is none.
struct HeldArrow {
    std::uint8_t kind = 255;
    std::uint8_t list = 0;
    std::int64_t first = 0;
    std::int64_t direction = 0;
    std::uint64_t value = 0;
    std::uint64_t repeat_at_ms = 0;
};

struct PressedSeat {
    std::uint64_t value = 0;
    std::uint8_t byte = 0;
};

struct PreviewRequest {
    std::size_t mission = 0;
    std::uint64_t due_ms = 0;
};

// One object of a mission's object list as the preview marks it: where it
// stands in map pixels, its side, its type (1: marked) and size (4: the
// large marker), the palette index its marker leaves out and whether it
// shows.
struct PreviewObject {
    std::uint32_t class_id = 0;
    // All bits set: none.
    std::uint32_t key = 0xFFFFFFFF;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    bool visible = false;
    bool operator==(const PreviewObject&) const = default;
};

// The mission preview of a front-end screen: the mission it shows, its map
// picture at 8 pixels a cell, its description lines, its map size in cells
// and the start cell of its first used descriptor; its object list, the
// colours the picture was drawn in, and the picture with the seats' markers
// while the markers are on.
struct MissionPreview {
    std::size_t mission = 0;
    std::shared_ptr<const Image> picture{};
    std::vector<std::string> lines{};
    std::uint32_t map_width = 0;
    std::uint32_t map_height = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> start{};
    std::vector<PreviewObject> objects{};
    std::array<std::uint32_t, 256> palette{};
    std::shared_ptr<const Image> overlay{};
};

// A seat of the custom set-up: the typed name of the Human seat (else
// empty), the descriptor's side and the seat's kind (0 Disable, 1
// Available, 2 Human, 3 AI Weak, 4 AI Medium, 5 AI Strong).
struct SetupSeat {
    std::string name{};
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    std::uint8_t kind = 0;
    bool operator==(const SetupSeat&) const = default;
};

// The game screen coming up from black: the step reached and when it was
// taken (`now_ms`).
struct FadeIn {
    std::uint32_t count = 0;
    std::uint64_t last_ms = 0;
};

// The archive of the task pictures, opened on first use.
struct TasksNotTried {};
struct TasksFailed {};
using TasksArchive = std::variant<TasksNotTried, std::shared_ptr<const Archive>, TasksFailed>;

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

    // Data and the running game.
    std::unique_ptr<GameData> game_data;
    std::filesystem::path data_folder{};
    std::unique_ptr<Scene> scene;
    // What only the drawing keeps of the scene; replaced with it.
    std::unique_ptr<SceneView> scene_view;
    std::unique_ptr<SpriteTables> sprite_caches;
    std::vector<std::string> missions{};
    std::vector<std::string> mission_titles{};
    std::vector<bool> mission_flags{};
    std::size_t mission_pick = 0;
    std::optional<std::size_t> mission_index{};
    Difficulty difficulty = Difficulty::Normal;
    bool fog = true;
    std::uint32_t game_id = 0;
    std::uint32_t campaign_mask = 0;
    std::unique_ptr<Carry> campaign_carry;
    // The begin overlay with the mission's goals covers the game screen: set
    // at every single-player start that is not a load, it holds the
    // single-player tick until a left press on the game screen, Enter,
    // Space or Escape clears it; Alt+B shows it again. The construction sets
    // it; a bare record has none.
    bool awaiting_begin = false;
    bool in_game = false;
    bool paused = false;
    std::optional<float> outcome_seen_at{};
    TurnClock turn_clock{};
    std::unique_ptr<NetSession> session;
    std::unique_ptr<HostLobby> host_lobby;
    std::unique_ptr<JoinLobby> join_lobby;
    std::uint64_t players = 2;

    // Selection and commands of the game screen.
    std::optional<ObjectId> selected{};
    std::vector<ObjectId> selection{};
    std::optional<std::vector<ObjectId>> selection_group{};
    std::array<std::vector<ObjectId>, 10> selection_groups{};
    bool group_marked = false;
    std::map<ObjectId, std::uint64_t> selected_since{};
    std::map<ObjectId, std::uint64_t> deselected_at{};
    std::optional<LastClick> last_click{};
    std::optional<std::uint8_t> pending_command{};
    PointerTarget pointer_target{};
    std::uint32_t pointer_cycle = 0;
    PointerAction pointer_kind{};
    std::optional<WindowPoint> drag_start{};
    std::optional<WindowPoint> deferred_click{};
    // Where the right button went down.
    std::optional<WindowPoint> right_press{};
    std::optional<GivenOrderMark> order_marker{};
    std::uint32_t modifiers = 0;
    std::set<std::uint32_t> held_keys{};
    std::optional<WindowPoint> pointer{};
    bool map_drag = false;
    bool overview_drag = false;
    bool focused = true;
    bool center_camera = true;
    View view{};
    std::array<std::optional<Point>, 10> camera_marks{};
    bool radar_shown = false;
    View radar_view{};
    Cell radar_origin{};
    bool bar_hidden = false;
    // The object under the pointer last described, and the building-site
    // preview's key (cell x, cell y, building kind, site variant) and the
    // building made for it.
    std::optional<ObjectInfo> pointed_info{};
    // Kept only while the frame draws (`frame_picks`): outside it a handler
    // may move or remove objects between two questions.
    bool frame_picks = false;
    mutable std::optional<FramePick> frame_pick{};
    struct SiteCache {
        std::array<std::uint32_t, 4> key{};
        std::shared_ptr<const Object> building{};
    };
    std::optional<SiteCache> site_cache{};
    // What a picture taken without a pointer shows as hovered: the object
    // described below the view, the command slot and the building site.
    std::optional<ObjectId> shown_object{};
    std::optional<std::uint8_t> shown_slot{};
    std::optional<BuildSite> shown_site{};
    std::optional<std::string> status{};
    std::uint64_t status_time = 0;
    std::vector<std::string> messages{};
    std::uint64_t message_time = 0;
    // The top-left cell of the bar's overview map of a larger map; live
    // only, a saved game does not keep it.
    Cell overview_origin{};

    // Control bar panels.
    std::uint8_t panel_tab = 0;
    std::uint8_t panel_page = 0;
    std::uint8_t active_slider = 255;
    // The settings-panel element pressed.
    BarHit panel_pressed{};
    std::uint8_t pending_confirm = 255;
    std::uint8_t dialog_button = 2;
    std::uint8_t file_mode = 0;
    // Sorted by label; `save_names` holds copies of the labels in that order.
    std::vector<SavedGameEntry> saved_games{};
    std::vector<std::string> save_names{};
    std::string save_name{};
    std::optional<std::size_t> chosen_save{};
    std::size_t save_scroll = 0;
    // The saved game a pending load or delete acts on, taken when asked.
    std::optional<std::filesystem::path> confirm_path{};
    // In path order.
    std::vector<StartReportEntry> start_reports{};
    std::uint8_t help_mode = 0;
    std::uint64_t help_page = 0;
    std::uint64_t help_scroll = 0;
    std::vector<std::string> task_lines{};
    // Null: no load panel state. The other two are always there.
    std::unique_ptr<CargoPanelState> cargo_panel;
    std::unique_ptr<CargoControl> pressed_cargo_control;
    std::unique_ptr<GroupPanelState> group_panel_state;
    // The focus object and the selection's size the group panel's state was
    // made for; another selection starts it fresh.
    std::pair<std::optional<ObjectId>, std::size_t> group_panel_key{};
    PanelSettings panels{};
    HotkeyTable key_table{};
    bool modern_mouse = false;

    // Front-end screens.
    std::unique_ptr<Menus> menus;
    ScreenState screen{};
    ControlTable controls{};
    // The screen the controls were registered for; none: not yet.
    std::optional<MenuScreen> controls_screen{};
    std::optional<std::uint64_t> pressed_button{};
    HeldArrow held_arrow{};
    std::optional<Dropdown> dropdown{};
    std::optional<PressedSeat> pressed_seat{};
    bool map_tick_armed = false;
    std::uint8_t pressed_control = 255;
    std::size_t menu_scroll = 0;
    std::size_t text_scroll = 0;
    std::optional<MissionPreview> preview{};
    std::optional<PreviewRequest> preview_request{};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> start_view{};
    // Seat kinds of the custom set-up (0 Disable .. 5 AI Strong).
    std::vector<SetupSeat> seats{};
    // The mission's custom header: its three numbers.
    std::array<std::uint32_t, 3> mission_header{1, 1, 0};
    std::vector<std::pair<std::size_t, std::uint64_t>> multiplayer_missions{};
    std::string name_field{};
    TextFieldState name_field_state{};
    bool name_editing = false;
    bool name_field_set = false;
    std::string address_input{};
    std::optional<BestEntry> best_entry{};
    Table best_tables{};
    std::string player_name{};
    std::unique_ptr<TextFont> system_font;
    std::unique_ptr<Ui> ui;
    TableTitles table_titles{};

    // Media.
    std::unique_ptr<Audio> audio;
    bool muted = false;
    std::unique_ptr<MusicPlayer> music_player;
    std::vector<std::string> music_titles{};
    float music_gain = 0.5F;
    std::optional<std::filesystem::path> soundfont_path{};
    std::optional<std::filesystem::path> cd_audio_dir{};
    // The background cue: its name and sink live in the cue's state.
    std::unique_ptr<CueState> cue;
    std::unique_ptr<Sink> surf_sound;
    bool surf_failed = false;
    std::deque<std::filesystem::path> intro_videos{};
    std::unique_ptr<Video> playing_video;
    TasksArchive tasks_archive{};

    // Window, loop and frame timing.
    std::unique_ptr<Window> window;
    // The frame drawn and presented, reused from frame to frame, and the
    // map's colour state.
    std::unique_ptr<Canvas> frame;
    std::unique_ptr<MapColours> map_colours;
    WindowSize window_px{.width = 1, .height = 1};
    std::optional<std::string> loop_error{};
    bool quit_requested = false;
    std::unique_ptr<CursorSet> cursor;
    // What the cursor covered of the frame it was drawn on.
    std::unique_ptr<CoveredPixels> cursor_covered;
    // Monotonic nanoseconds.
    std::uint64_t start_time = 0;
    std::uint64_t last_frame_time = 0;
    std::uint64_t now_ms = 0;
    // When the typing caret's blink began: a key typed into a field starts
    // it over in its shown phase.
    std::uint64_t caret_from_ms = 0;
    std::unique_ptr<Transition> transition;
    // The last finished frame is the frame canvas itself, the cursor taken
    // off it after presenting: its size and the screen it showed (255 the
    // game). A fade copies it when it starts.
    WindowSize snapshot_size{};
    std::optional<std::uint8_t> snapshot_screen{};
    std::optional<FadeIn> fade_in{};
    bool loading_picture = false;
    bool loading_black = false;
    std::string typed_text{};
    StartOptions start_options{};

    // Keyboard and pointer state of the window-event handling.
    // Scan codes of the keys' automatic repetitions since the last frame.
    std::vector<std::uint8_t> repeat_keys{};
    // Left and right Shift held, as the shift mode saw them, and the mode.
    std::array<bool, 2> shift_down{};
    bool shift_mode = false;
    // The chat line being typed; none while it is closed.
    std::optional<std::string> chat_line{};
    // The part of a wheel line a front-end list has not scrolled yet.
    float wheel_carry = 0.0F;
    // The right or middle button is held: the camera follows the pointer
    // from this point.
    std::optional<WindowPoint> pan_from{};
    // Since the right press: 0 still, 1 moved, 2 no press.
    std::uint8_t right_press_state = 2;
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
void start_music(App& app);

// The machine's own clocks, sound device and window.
AppServices real_services();

// The low 32 bits of the time in 100 ns steps since 1601, at whole
// milliseconds, from nanoseconds since 1970.
std::uint32_t game_id_at(std::int64_t unix_ns);
std::uint32_t clock_game_id(const App& app);

// The three digits of a campaign mission's name, "miss" and three digits.
std::optional<std::uint32_t> campaign_digits(std::string_view mission);
// 1 << the first of those digits; 0 for any other name.
std::uint32_t campaign_bit(std::string_view mission);

std::uint32_t difficulty_value(Difficulty difficulty);

// The settings' volumes on the effects, the music and the cue.
void apply_app_volumes(App& app);

} // namespace saltmarch

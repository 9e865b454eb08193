#pragma once
// The running game's part of the application record: the scene and what
// the drawing keeps of it, the mission, the network session and lobbies,
// the camera, the selection and the commands of the game screen, its lines
// and the control bar's panels.

#include "game/app/startup/args.hpp"
#include "game/net/session_frame.hpp"
#include "game/render/map_view.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/settings/config.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/settings_panel.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

class Archive;
struct Carry;
struct CargoControl;
struct CargoPanelState;
struct GroupPanelState;
struct HostLobby;
struct JoinLobby;
struct NetSession;
struct Scene;
struct SceneView;
struct SpriteTables;
enum class PanelCode : std::uint8_t;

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

// The archive of the task pictures, opened on first use.
struct TasksNotTried {};
struct TasksFailed {};
using TasksArchive = std::variant<TasksNotTried, std::shared_ptr<const Archive>, TasksFailed>;

struct GameSession {
    GameSession();
    GameSession(GameSession&&) noexcept;
    GameSession& operator=(GameSession&&) noexcept;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    // The running game.
    std::unique_ptr<Scene> scene;
    // What only the drawing keeps of the scene; replaced with it.
    std::unique_ptr<SceneView> scene_view;
    std::unique_ptr<SpriteTables> sprite_caches;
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
    // The chat line being typed; none while it is closed.
    std::optional<std::string> chat_line{};

    // Selection and commands of the game screen.
    std::optional<ObjectId> selected{};
    std::vector<ObjectId> selection{};
    std::optional<std::vector<ObjectId>> selection_group{};
    std::array<std::vector<ObjectId>, 10> selection_groups{};
    bool group_marked = false;
    std::map<ObjectId, std::uint64_t> selected_since{};
    std::map<ObjectId, std::uint64_t> deselected_at{};
    std::optional<LastClick> last_click{};
    // The armed command: the button pressed, waiting for its target.
    std::optional<PanelCode> pending_command{};
    std::optional<GivenOrderMark> order_marker{};
    bool center_camera = true;
    View view{};
    std::array<std::optional<Point>, 10> camera_marks{};
    bool radar_shown = false;
    View radar_view{};
    Cell radar_origin{};
    bool bar_hidden = false;
    std::optional<std::string> status{};
    std::uint64_t status_time = 0;
    std::vector<std::string> messages{};
    std::uint64_t message_time = 0;
    // The top-left cell of the bar's overview map of a larger map; live
    // only, a saved game does not keep it.
    Cell overview_origin{};

    // Control bar panels.
    PanelTab panel_tab = PanelTab::Object;
    std::uint8_t panel_page = 0;
    SliderKind active_slider = SliderKind::None;
    // The settings-panel element pressed.
    BarHit panel_pressed{};
    ConfirmBox pending_confirm = ConfirmBox::None;
    std::uint8_t dialog_button = 2;
    FileMode file_mode = FileMode::Save;
    HelpMode help_mode = HelpMode::Tasks;
    std::uint64_t help_page = 0;
    std::uint64_t help_scroll = 0;
    std::vector<std::string> task_lines{};
    TasksArchive tasks_archive{};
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
};

} // namespace saltmarch

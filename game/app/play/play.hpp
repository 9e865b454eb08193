#pragma once
// What the game screen's input reads and changes: the player's selection and
// its remembered groups, the armed command, the status line, the pointer's
// action and the keys held; and the one road by which an order leaves the
// interface. The application record owns a `PlayState`; each input call
// borrows it with the scene and the view as a `Play`.

#include "game/render/map_view.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/orders/order.hpp"
#include "game/scene/orders/refusal.hpp"
#include "game/ui/hotkey_slots.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct GameData;
struct Scene;
struct SpriteTables;

// A point of the window in window pixels.
struct WindowPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const WindowPoint&) const = default;
};

// The own ship of the last modern-mouse click, for double clicks.
struct LastClick {
    ObjectId ship = 0;
    std::uint64_t time_ms = 0;
};

// What the last original-mouse right click was on.
struct PointerTarget {
    enum class Kind : std::uint8_t { Object = 0, Cell = 1, Nothing = 2 };
    Kind kind = Kind::Nothing;
    ObjectId id = 0;
    Cell cell{};
    bool operator==(const PointerTarget&) const = default;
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

struct OrderMarker {
    Point point{};
    std::uint64_t time_ms = 0;
};

inline constexpr std::size_t selection_group_count = 10;

struct PlayState {
    // The focus object, first of every selection list; `selection` never
    // holds it.
    std::optional<ObjectId> selected{};
    std::vector<ObjectId> selection{};
    // The ships last formed into a group from the selection.
    std::optional<std::vector<ObjectId>> selection_group{};
    std::array<std::vector<ObjectId>, selection_group_count> selection_groups{};
    std::optional<LastClick> last_click{};
    std::uint8_t panel_page = 0;
    std::optional<std::uint8_t> pending_command{};
    std::optional<std::string> status{};
    std::uint64_t status_time = 0;
    std::uint32_t modifiers = 0;
    bool right_held = false;
    HeldKeys held_keys{};
    PointerTarget pointer_target{};
    std::uint64_t pointer_cycle = 0;
    PointerAction pointer_kind{};
    bool modern_mouse = true;
    bool paused = false;
    std::optional<OrderMarker> order_marker{};
    std::optional<WindowPoint> drag_start{};
    std::uint8_t panel_tab = 0;
    bool bar_hidden = false;
    bool radar_shown = false;
    // The front-end screen shown; 255 while the game screen shows.
    std::uint8_t screen = 255;
    bool playing_video = false;
    std::uint64_t now_ms = 0;
};

// One input call's view of the application: the state it changes, the scene
// the orders act on and the map view it reads points through. `queue` is set
// in a multiplayer game: orders go to the session, none is applied here.
struct Play {
    PlayState& state;
    Scene& scene;
    const GameData& data;
    SpriteTables& sprites;
    View& view;
    const ScreenLayout& layout;
    const HotkeyTable& hotkeys;
    std::function<void(Order)> queue{};
};

// The status line, shown for 3 seconds; an empty text changes nothing.
void set_status(PlayState& state, std::string_view text);
void clear_status(PlayState& state);
// Whether the line still shows: fewer than 3 whole seconds since it was set.
bool status_shown(const PlayState& state);

// The keys byte of the group orders: 2 right button, 4 Shift, 8 Control.
std::uint8_t order_keys(const PlayState& state);

// `selected` then `selection`, only ids of objects still in the scene.
std::vector<ObjectId> live_ids(const Play& play);

// `selected` to the list's first id (the page back to 0 when that changes
// it), `selection` to the rest without repeats, `selection_group` none.
void set_selection(PlayState& state, const std::vector<ObjectId>& list);

// Whether the live selection is exactly the remembered group.
bool selection_is_group(const Play& play);

// Hands the order on, forming the selection's own ships into a group first
// where the order acts through them: applied at once with its refusal as the
// answer, or queued in a multiplayer game, whose answer is always none.
Refusal issue_order(Play& play, const Order& order);

} // namespace saltmarch

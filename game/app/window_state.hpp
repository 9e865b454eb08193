#pragma once
// The window's part of the application record: the window and the frame it
// presents, the loop's clock, the pointer and what it points at, and the
// keys held and typed.

#include "game/platform/window.hpp"
#include "game/render/object_info.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

struct Canvas;
struct CoveredPixels;
struct CursorSet;
struct MapColours;
struct Object;
struct Transition;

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

// The object found under one map point at one clock while a frame draws:
// the hover text, the cursor's kind and its action all ask for the point
// under the pointer, and nothing moves between them.
struct FramePick {
    Point map{};
    std::uint64_t now_ms = 0;
    std::optional<ObjectId> id{};
};

// The game screen coming up from black: the step reached and when it was
// taken (`now_ms`).
struct FadeIn {
    std::uint32_t count = 0;
    std::uint64_t last_ms = 0;
};

// The right button since it went down: still, moved, or not held.
enum class RightPress : std::uint8_t { Still = 0, Moved = 1, None = 2 };

// The building-site preview's key (cell x, cell y, building kind, site
// variant) and the building made for it.
struct SiteCache {
    std::array<std::uint32_t, 4> key{};
    std::shared_ptr<const Object> building{};
};

struct WindowState {
    WindowState();
    WindowState(WindowState&&) noexcept;
    WindowState& operator=(WindowState&&) noexcept;
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;
    ~WindowState();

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

    // The pointer and what it points at.
    PointerTarget pointer_target{};
    std::uint32_t pointer_cycle = 0;
    PointerAction pointer_kind{};
    std::optional<WindowPoint> drag_start{};
    std::optional<WindowPoint> deferred_click{};
    // Where the right button went down.
    std::optional<WindowPoint> right_press{};
    std::optional<WindowPoint> pointer{};
    bool map_drag = false;
    bool overview_drag = false;
    bool focused = true;
    // The object under the pointer last described.
    std::optional<ObjectInfo> pointed_info{};
    // Kept only while the frame draws (`frame_picks`): outside it a handler
    // may move or remove objects between two questions.
    bool frame_picks = false;
    mutable std::optional<FramePick> frame_pick{};
    std::optional<SiteCache> site_cache{};
    // What a picture taken without a pointer shows as hovered: the object
    // described below the view, the command slot and the building site.
    std::optional<ObjectId> shown_object{};
    std::optional<std::uint8_t> shown_slot{};
    std::optional<BuildSite> shown_site{};
    // The part of a wheel line a front-end list has not scrolled yet.
    float wheel_carry = 0.0F;
    // The right or middle button is held: the camera follows the pointer
    // from this point.
    std::optional<WindowPoint> pan_from{};
    RightPress right_press_state = RightPress::None;

    // The keys.
    std::uint32_t modifiers = 0;
    std::set<std::uint32_t> held_keys{};
    std::string typed_text{};
    // Scan codes of the keys' automatic repetitions since the last frame.
    std::vector<std::uint8_t> repeat_keys{};
    // Left and right Shift held, as the shift mode saw them, and the mode.
    std::array<bool, 2> shift_down{};
    bool shift_mode = false;
};

} // namespace saltmarch

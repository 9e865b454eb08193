#pragma once
// Questions the game screen's commands ask about the pointer and the
// selection again and again: the layout of the window, the control-bar
// point and the command button under the pointer, the loading panel of the
// selection, the selected ids, and the Shift keys' switch of the shift mode.

#include "game/app/window_state.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/panel_states.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

struct FrontEnd;
struct GameSession;
struct Media;

// The game screen's layout in a window of that size; the empty layout
// without the interface or a scene. An input call makes it once and asks
// every question below of it.
ScreenLayout current_layout(const FrontEnd& front, const GameSession& game, WindowSize size);

// A window point as the queries take it, in 32-bit floats.
inline Point window_point(WindowPoint at) {
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

// The map point (map pixels) under a window point: on the radar map while it
// is shown beside a visible bar (none off its picture), else on the map
// view (none outside it). Every question of the game screen about the map
// point under the pointer is answered here, so that a press, a hover and
// the drawing's pointer feedback all read the same point.
std::optional<Point> map_point_at(const GameSession& game, const ScreenLayout& layout,
                                  Point window);

// The same transform without the bounds, so that a drag's corner beyond the
// map view (or beyond the radar map's picture) still gives a map point.
Point map_point_unclamped(const GameSession& game, const ScreenLayout& layout, Point window);

// The map point under the window point, or on the bar's overview box while
// the radar map is off or the bar hidden.
std::optional<Point> map_point_with_overview(const GameSession& game, const ScreenLayout& layout,
                                             Point window);

// The object drawn under the window point on the map, at the window's
// clock; the frame's pick is kept in the window state.
std::optional<ObjectId> object_under_point(const GameSession& game, const WindowState& win,
                                           const ScreenLayout& layout, Point window);

// Game pixels from the control bar's top-left corner; none while the bar is
// hidden or the point lies beside it. Below the bar's 600 still counts. The
// bar's hit tests (the tabs and pages, the object panel, the load panel)
// all take their point from here.
std::optional<Pixel> bar_point(const GameSession& game, const ScreenLayout& layout, Point window);

// The selected object first, then the selected ships, each only while the
// scene still has it.
std::vector<ObjectId> selection_ids(const GameSession& game);

// Whether the id is absent from the list: the frame drops from its marked
// objects those that are no longer selected.
bool not_in_selection(std::span<const ObjectId> ids, ObjectId id);

// Side 0 the left Shift key, 1 the right. Refused, clearing the side's flag,
// while a film plays or a screen transition runs, or while a front-end
// screen is shown.
void shift_key(GameSession& game, WindowState& win, const FrontEnd& front, const Media& media,
               std::uint8_t side, bool down);

// The loading panel of the selected object, while the bar shows its Object
// panel.
std::optional<LoadPanel> load_panel_of_selection(const GameSession& game);

// A loading session of the selected object has begun: its panel state is
// made fresh unless the kept one is the object's own.
void open_loading_panel(GameSession& game);

// The command button (0 to 11) under the window point, while the bar shows
// its Object panel and the selection has no loading panel open.
std::optional<std::size_t> command_slot_at(const GameSession& game, const ScreenLayout& layout,
                                           WindowPoint at);

// The hit of the selection's load panel under the window point, whatever
// its kind; none while the bar is hidden, off its Object panel or without an
// open load panel.
std::optional<LoadHit> load_panel_hover(const GameSession& game, const ScreenLayout& layout,
                                        WindowPoint point);

// The building site an armed build command would take at the window point.
// None without an armed build command, a selected object, or a map point
// under the window point.
std::optional<BuildSite> build_site_preview(const GameSession& game, const ScreenLayout& layout,
                                            WindowPoint point);

// Stores the mode; the group the selection forms shows its whole plan while
// it is on.
void set_shift_mode(GameSession& game, WindowState& win, bool on);

} // namespace saltmarch

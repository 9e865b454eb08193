#pragma once
// The game screen's layout for the window, and the camera moved by the
// start of a game, the arrow keys and the window's edges.

#include "game/platform/window.hpp"
#include "game/render/screen_layout.hpp"

#include <cstdint>

namespace saltmarch {

struct FrontEnd;
struct GameSession;
struct MapSize;
struct Scene;
struct StartOptions;
struct WindowState;

// The window's size with no side below 1 (the window itself, else the
// start options' size when no window is open).
WindowSize frame_size(const WindowState& win, const StartOptions& options);

MapExtent map_extent(const GameSession& game);
// The map's size in map pixels.
MapSize map_size(const Scene& scene);

ScreenLayout app_layout(const FrontEnd& front, const GameSession& game, WindowSize size,
                        bool full_field);

// One frame of camera movement, `step` seconds long: the start's centring,
// the arrow keys held and the pointer at the window's edges.
void move_camera(GameSession& game, const WindowState& win, const FrontEnd& front,
                 const StartOptions& options, float step);

// The bar's overview-map window moved to keep the camera's cells in it.
void follow_overview(GameSession& game, const ScreenLayout& layout);

} // namespace saltmarch

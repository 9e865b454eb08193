/*
 * Turns held arrow keys and a pointer resting at the window's edge into camera movement, then
 * keeps the overview and radar origins in step with the camera. The camera in `game.view` is the
 * top-left corner of the visible field, in map units of 64 to a cell. Each frame's move runs in a
 * fixed order: a requested recentring, the scroll, the clamp to the map, then the radar origin.
 * Layouts are built from `game.view`, so one made before a move describes the old position.
 */
#include "game/app/camera.hpp"

#include "game/app/app.hpp"
#include "game/app/rules/camera_moves.hpp"
#include "game/render/view.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/hotkey_slots.hpp"
#include "game/ui/hotkeys.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace saltmarch {

namespace {

HoleRect hole(const UiRect& rect) {
    return HoleRect{.x = rect.x, .y = rect.y, .width = rect.width, .height = rect.height};
}

// Brings a key and an edge pushing the same way, which sum to 2, back to 1, so together they
// scroll no faster than one alone.
float sign(std::int32_t direction) {
    return direction > 0 ? 1.0F : (direction < 0 ? -1.0F : 0.0F);
}

// Whether the key of that code is held: `held_keys` keeps the window layer's
// numbers, which the key-name table gives for each code.
bool held(const WindowState& win, std::string_view code) {
    // A code the table lacks counts as not held.
    const KeyName* key = key_of_code(code);
    return key != nullptr && win.held_keys.contains(key->window_key);
}

// Opposite keys held together cancel to 0.
std::int32_t axis(const WindowState& win, std::string_view minus, std::string_view plus) {
    return (held(win, plus) ? 1 : 0) - (held(win, minus) ? 1 : 0);
}

// Where the scene's start table places the human side, in cells.
std::optional<Cell> human_start(const Scene& scene) {
    if (!scene.has_human()) return std::nullopt;
    const Side side = scene.human_side();
    // Four slots to a nation: nation 2, player 1 reads entry 9. An index past the table or an
    // empty entry gives no start.
    const std::size_t index = std::size_t{side.nation} * 4 + side.player;
    if (index >= scene.mission.views.size() || !scene.mission.views[index]) return std::nullopt;
    return Cell{scene.mission.views[index]->first, scene.mission.views[index]->second};
}

} // namespace

WindowSize frame_size(const WindowState& win, const StartOptions& options) {
    // An open window's real size wins over the size asked for at the start. Both sides are kept at
    // 1 or more, so no layout is made for an empty frame.
    WindowSize size = win.window ? win.window->size() : options.window_size;
    size.width = std::max<std::uint32_t>(size.width, 1);
    size.height = std::max<std::uint32_t>(size.height, 1);
    return size;
}

MapExtent map_extent(const GameSession& game) {
    // Before a scene is there (or its view), the layout has no map to fit.
    if (!game.scene) return MapExtent{};
    // Without a view the overview is taken as 8 pixels to a cell: a map 100 cells wide is 6400
    // units wide, with an 800-pixel overview.
    return MapExtent{.map_width = game.scene->width() * 64,
                     .map_height = game.scene->height() * 64,
                     .overview_width = game.scene_view ? game.scene_view->small_picture.width
                                                       : game.scene->width() * 8,
                     .overview_height = game.scene_view ? game.scene_view->small_picture.height
                                                        : game.scene->height() * 8,
                     .overview_origin = game.overview_origin};
}

MapSize map_size(const Scene& scene) {
    return {scene.width() * 64, scene.height() * 64};
}

ScreenLayout app_layout(const FrontEnd& front, const GameSession& game, WindowSize size,
                        bool full_field) {
    // Without the interface's pictures the whole window is the map view.
    const ScreenHoles holes = front.ui ? ScreenHoles{.view_hole = hole(front.ui->view_hole),
                                                     .overview_hole = hole(front.ui->lmap_hole)}
                                       : ScreenHoles{};
    return screen_layout(holes, size.width, size.height, game.view, map_extent(game),
                         game.panels.bar_left, full_field);
}

void move_camera(GameSession& game, const WindowState& win, const FrontEnd& front,
                 const StartOptions& options, float step) {
    const WindowSize size = frame_size(win, options);
    const ScreenLayout layout = app_layout(front, game, size, game.bar_hidden);
    const ViewRect rect = view_rect(layout);
    const MapExtent map = map_extent(game);
    const float z0 = layout_zoom(game.view, size.height);
    const float z = camera_zoom(game.view, size.height);
    // The request is cleared as it is read, so it recentres once and later scrolling is not
    // undone. A scene must be there when it is set.
    if (std::exchange(game.center_camera, false)) {
        if (const auto start = human_start(*game.scene)) {
            game.view.x = static_cast<float>(start->x) * 64.0F;
            game.view.y = static_cast<float>(start->y) * 64.0F;
        } else if (game.scene->has_human()) {
            // Half the map less half the visible field, whose pixels are divided by the zoom to
            // give map units: a 6400-wide map in a 1280-pixel field at zoom 1 gives 3200 - 640 =
            // 2560.
            game.view.x = static_cast<float>(map.map_width) / 2.0F -
                          static_cast<float>(rect.width) / z / 2.0F;
            game.view.y = static_cast<float>(map.map_height) / 2.0F -
                          static_cast<float>(rect.height) / z / 2.0F;
        } else {
            game.view.x = 0.0F;
            game.view.y = 0.0F;
        }
    }
    const std::int32_t kx = axis(win, "ArrowLeft", "ArrowRight");
    const std::int32_t ky = axis(win, "ArrowUp", "ArrowDown");
    std::int32_t ex = 0;
    std::int32_t ey = 0;
    const bool fullscreen = win.window ? win.window->fullscreen() : options.fullscreen;
    // Fullscreen turns edge scrolling on whatever the option says. An unfocused window, an absent
    // pointer or a map drag turns it off.
    if ((options.edge_scroll || fullscreen) && win.focused && win.pointer && !win.map_drag) {
        const double w = size.width;
        const double h = size.height;
        if (win.pointer->x < 8.0) ex -= 1;
        if (win.pointer->x > w - 8.0) ex += 1;
        if (win.pointer->y < 8.0) ey -= 1;
        if (win.pointer->y > h - 8.0) ey += 1;
    }
    const std::int32_t dx = kx + ex;
    const std::int32_t dy = ky + ey;
    if (dx != 0 || dy != 0) {
        const bool keys = kx != 0 || ky != 0;
        // The setting divides, so a larger one scrolls slower: keys at 7 give 14 / 7 * 1400 = 2800
        // per unit of `step`, before the zoom factor. If a key and an edge both act, the key speed
        // holds for both.
        const float constant = keys ? 14.0F : 59.0F;
        const std::uint32_t setting = keys ? game.panels.key_scroll : game.panels.mouse_scroll;
        const float v =
            constant / static_cast<float>(std::max<std::uint32_t>(setting, 1)) * 1400.0F;
        game.view.x += sign(dx) * step * v * z0 / z;
        game.view.y += sign(dy) * step * v * z0 / z;
    }
    // Runs even when nothing scrolled, since a recentring or a changed zoom can also leave the
    // camera outside the map.
    clamp_camera(game.view, rect, map.map_width, map.map_height);
    if (game.radar_shown && !game.bar_hidden) {
        // Laid out afresh because the layout above was built before the camera moved.
        const ScreenLayout field = app_layout(front, game, size, false);
        game.radar_origin = view_cell_bounds(field, map, game.view, game.radar_origin);
    }
}

void follow_overview(GameSession& game, const ScreenLayout& layout) {
    const MapExtent map = map_extent(game);
    const float z = camera_zoom(game.view, layout.window_height);
    // Moves origin `o` just far enough for a window of `m` cells to take in the `n` cells from
    // `c`, then clamps it to the map. With o = 0, c = 20, n = 10, m = 24 and size = 64, the end at
    // 30 passes 24, so the origin becomes 6.
    const auto follow = [](std::int32_t o, std::int32_t c, std::int32_t n, std::int32_t m,
                           std::int32_t size) {
        std::int32_t moved = std::min(o, c);
        if (c + n > moved + m) moved = c + n - m;
        return std::clamp(moved, 0, std::max(size - m, 0));
    };
    const auto cells_w = static_cast<std::int32_t>(game.scene->width());
    const auto cells_h = static_cast<std::int32_t>(game.scene->height());
    // A map under 24 cells across gets a window of its own size, which pins that origin at 0.
    const std::int32_t mx = std::min(cells_w, 24);
    const std::int32_t my = std::min(cells_h, 24);
    const auto cx = static_cast<std::int32_t>(std::floor(game.view.x / 64.0F));
    const auto cy = static_cast<std::int32_t>(std::floor(game.view.y / 64.0F));
    const auto nx =
        static_cast<std::int32_t>(std::ceil(static_cast<float>(layout.view_width) / z / 64.0F));
    const auto ny =
        static_cast<std::int32_t>(std::ceil(static_cast<float>(layout.view_height) / z / 64.0F));
    (void)map;
    game.overview_origin.x = follow(game.overview_origin.x, cx, nx, mx, cells_w);
    game.overview_origin.y = follow(game.overview_origin.y, cy, ny, my, cells_h);
}

} // namespace saltmarch

#include "game/app/pointer_queries.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/points.hpp"
#include "game/render/map_view.hpp"
#include "game/render/view.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/key_tables.hpp"
#include "game/ui/load_panel_lists.hpp"
#include "game/ui/page_hit.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace saltmarch {

ScreenLayout current_layout(const App& app) {
    // Without an interface or a map there is nothing to lay out; the empty
    // layout keeps every hole and field at zero.
    if (!app.front.ui || !app.game.scene) return ScreenLayout{};
    return app_layout(app.front, app.game, frame_size(app.win, app.start_options),
                      app.game.bar_hidden);
}

namespace {

bool inside(float x, float y, std::uint32_t left, std::uint32_t top, std::uint32_t width,
            std::uint32_t height) {
    const auto l = static_cast<float>(left);
    const auto t = static_cast<float>(top);
    return x >= l && y >= t && x < l + static_cast<float>(width) &&
           y < t + static_cast<float>(height);
}

} // namespace

namespace {

bool radar_in_view(const GameSession& game) {
    return game.radar_shown && !game.bar_hidden;
}

// One radar-picture pixel is 8 map pixels.
Point on_radar(const OverviewGeometry& radar, Point window) {
    return Point{((window.x - static_cast<float>(radar.drawn_x)) / radar.scale +
                  static_cast<float>(radar.origin_x)) *
                     8.0F,
                 ((window.y - static_cast<float>(radar.drawn_y)) / radar.scale +
                  static_cast<float>(radar.origin_y)) *
                     8.0F};
}

// The view's zoom as the map drawing takes it, so that the point read is the
// one drawn under the pointer.
Point on_view(const GameSession& game, const ScreenLayout& layout, Point window) {
    const float zoom = view_scale(game.view, view_rect(layout));
    return Point{game.view.x + (window.x - static_cast<float>(layout.view_x)) / zoom,
                 game.view.y + (window.y - static_cast<float>(layout.view_y)) / zoom};
}

} // namespace

std::optional<Point> map_point_at(const App& app, Point window) {
    if (!app.game.scene) return std::nullopt;
    const ScreenLayout layout = current_layout(app);
    if (radar_in_view(app.game)) {
        const OverviewGeometry radar =
            radar_geometry(layout, map_extent(app.game), app.game.radar_origin);
        if (!inside(window.x, window.y, radar.drawn_x, radar.drawn_y, radar.drawn_width,
                    radar.drawn_height))
            return std::nullopt;
        return on_radar(radar, window);
    }
    if (!inside(window.x, window.y, layout.view_x, layout.view_y, layout.view_width,
                layout.view_height))
        return std::nullopt;
    return on_view(app.game, layout, window);
}

Point map_point_unclamped(const App& app, Point window) {
    const ScreenLayout layout = current_layout(app);
    if (radar_in_view(app.game))
        return on_radar(radar_geometry(layout, map_extent(app.game), app.game.radar_origin),
                        window);
    return on_view(app.game, layout, window);
}

std::optional<Point> map_point_with_overview(const App& app, Point window) {
    if (const auto point = map_point_at(app, window)) return point;
    if (!app.game.scene || radar_in_view(app.game)) return std::nullopt;
    const ScreenLayout layout = current_layout(app);
    if (!inside(window.x, window.y, layout.overview_x, layout.overview_y, layout.overview_width,
                layout.overview_height))
        return std::nullopt;
    return Point{((window.x - static_cast<float>(layout.overview_x)) / layout.overview_scale +
                  static_cast<float>(layout.overview_origin.x)) *
                     8.0F,
                 ((window.y - static_cast<float>(layout.overview_y)) / layout.overview_scale +
                  static_cast<float>(layout.overview_origin.y)) *
                     8.0F};
}

std::optional<ObjectId> object_under_point(const App& app, Point window) {
    const auto point = map_point_at(app, window);
    if (!point) return std::nullopt;
    auto& pick = app.win.frame_pick;
    if (app.win.frame_picks && pick && pick->map == *point && pick->now_ms == app.win.now_ms)
        return pick->id;
    const std::optional<ObjectId> id =
        object_at(*app.game.scene, point->x, point->y, app.win.now_ms);
    if (app.win.frame_picks) pick = FramePick{.map = *point, .now_ms = app.win.now_ms, .id = id};
    return id;
}

std::optional<Pixel> bar_point(const App& app, Point window) {
    if (app.game.bar_hidden) return std::nullopt;
    const ScreenLayout layout = current_layout(app);
    const float bx = (window.x - layout.bar_x) / layout.zoom;
    const float by = window.y / layout.zoom;
    if (!(bx >= 0 && bx < 208 && by >= 0)) return std::nullopt;
    // Whole game pixels; below the bar's 600 still counts.
    return Pixel{static_cast<std::int32_t>(saturating_cast<std::uint32_t>(bx)),
                 static_cast<std::int32_t>(
                     std::min<std::uint32_t>(saturating_cast<std::uint32_t>(by), INT32_MAX))};
}

std::vector<ObjectId> selection_ids(const GameSession& game) {
    std::vector<ObjectId> ids;
    if (!game.scene) return ids;
    const auto exists = [&](ObjectId id) {
        return object_by_id(game.scene->objects, id) != nullptr;
    };
    if (game.selected && exists(*game.selected)) ids.push_back(*game.selected);
    for (const ObjectId id : game.selection)
        if (exists(id)) ids.push_back(id);
    return ids;
}

bool not_in_selection(std::span<const ObjectId> ids, ObjectId id) {
    return std::ranges::find(ids, id) == ids.end();
}

void shift_key(App& app, std::uint8_t side, bool down) {
    bool& held = app.win.shift_down[side == 0 ? 0 : 1];
    // A front-end screen is shown only with the menus present and a screen
    // other than the game: the shift mode must still follow the keys in play.
    const bool front_end = !app.front.screen.game() && app.front.menus != nullptr;
    if (app.media.playing_video || app.win.transition || front_end) {
        held = false;
        return;
    }
    if (held == down) return;
    held = down;
    // The mode stays on while the other side's key is still held.
    const bool mode = app.win.shift_down[0] || app.win.shift_down[1];
    if (mode != app.win.shift_mode) set_shift_mode(app.game, app.win, mode);
}

std::optional<LoadPanel> load_panel_of_selection(const GameSession& game) {
    if (game.bar_hidden || game.panel_tab != PanelTab::Object || !game.selected || !game.scene)
        return std::nullopt;
    const CargoPanelState fresh{};
    return load_panel_lists(*game.scene, *game.selected,
                            game.cargo_panel ? *game.cargo_panel : fresh);
}

void open_loading_panel(GameSession& game) {
    if (!game.selected || (game.cargo_panel && game.cargo_panel->owner == *game.selected)) return;
    if (!load_panel_of_selection(game)) return;
    game.cargo_panel = std::make_unique<CargoPanelState>(CargoPanelState{.owner = *game.selected});
}

std::optional<std::size_t> command_slot_at(const App& app, WindowPoint at) {
    if (app.game.bar_hidden || app.game.panel_tab != PanelTab::Object || !app.game.scene)
        return std::nullopt;
    if (load_panel_of_selection(app.game)) return std::nullopt;
    const Point p = window_point(at);
    return command_grid_slot(current_layout(app), p.x, p.y);
}

std::optional<LoadHit> load_panel_hover(const App& app, WindowPoint point) {
    const auto panel = load_panel_of_selection(app.game);
    if (!panel) return std::nullopt;
    // Beside the bar nothing of the panel lies under the point.
    const auto at = bar_point(app, window_point(point));
    if (!at) return LoadHit{};
    const CargoPanelState fresh{};
    const CargoPanelState& state = app.game.cargo_panel ? *app.game.cargo_panel : fresh;
    return load_panel_hit(*panel, state.scroll, at->x, at->y);
}

std::optional<BuildSite> build_site_preview(const App& app, WindowPoint point) {
    if (!app.game.pending_command || !app.game.selected || !app.game.scene) return std::nullopt;
    const auto kind = build_button_kind(std::to_underlying(*app.game.pending_command));
    if (!kind) return std::nullopt;
    const auto at = map_point_at(app, window_point(point));
    if (!at) return std::nullopt;
    const Cell cell = cell_of_point(*at);
    const SiteVerdict verdict =
        check_found_site(*app.game.scene, *app.game.selected, *kind, cell.x, cell.y);
    return BuildSite{.cell = cell,
                     .kind = *kind,
                     .allowed = verdict.has_value(),
                     .variant = verdict.value_or(0)};
}

} // namespace saltmarch

/*
 * Turns window points into map points, objects, bar pixels, command buttons and building sites,
 * and keeps the selection's loading panel and the Shift keys' state. Map questions go through
 * map_point_at, which chooses between the radar picture and the map view, and object_under_point
 * and build_site_preview build on it. Bar questions go through bar_point, and the command buttons
 * give way to the loading panel whenever load_panel_of_selection finds one. Callers pass in a
 * layout made by current_layout, and an absent result means the point or the state does not fit
 * the question.
 */
#include "game/app/pointer_queries.hpp"

#include "game/app/camera.hpp"
#include "game/app/front_end.hpp"
#include "game/app/game_session.hpp"
#include "game/app/media.hpp"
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

ScreenLayout current_layout(const FrontEnd& front, const GameSession& game, WindowSize size) {
    // Without an interface or a map there is nothing to lay out; the empty
    // layout keeps every hole and field at zero.
    if (!front.ui || !game.scene) return ScreenLayout{};
    return app_layout(front, game, size, game.bar_hidden);
}

namespace {

// Left and top edges count, right and bottom do not: left 10 with width 5 takes 10 up to just
// under 15. A rectangle of zero size therefore holds no point, which is how the empty layout
// answers none. The sums are made in floats, so large unsigned edges cannot wrap.
bool inside(float x, float y, std::uint32_t left, std::uint32_t top, std::uint32_t width,
            std::uint32_t height) {
    const auto l = static_cast<float>(left);
    const auto t = static_cast<float>(top);
    return x >= l && y >= t && x < l + static_cast<float>(width) &&
           y < t + static_cast<float>(height);
}

} // namespace

namespace {

// A hidden bar also switches the radar off for every query here, even though radar_shown stays
// set.
bool radar_in_view(const GameSession& game) {
    return game.radar_shown && !game.bar_hidden;
}

// One radar-picture pixel is 8 map pixels.
Point on_radar(const OverviewGeometry& radar, Point window) {
    // Window pixels become picture pixels, then the picture's origin is added, then the result is
    // scaled to the map. With drawn_x 10, scale 2 and origin_x 5, window x 30 gives (20 / 2 + 5) *
    // 8 = 120.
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
    // The view's position is the map point at its top-left corner. With view.x 100, view_x 208 and
    // zoom 2, window x 308 gives 100 + 100 / 2 = 150.
    return Point{game.view.x + (window.x - static_cast<float>(layout.view_x)) / zoom,
                 game.view.y + (window.y - static_cast<float>(layout.view_y)) / zoom};
}

} // namespace

std::optional<Point> map_point_at(const GameSession& game, const ScreenLayout& layout,
                                  Point window) {
    if (!game.scene) return std::nullopt;
    if (radar_in_view(game)) {
        const OverviewGeometry radar = radar_geometry(layout, map_extent(game), game.radar_origin);
        // While the radar is shown, a point off its picture gives none and does not fall back to
        // the map view.
        if (!inside(window.x, window.y, radar.drawn_x, radar.drawn_y, radar.drawn_width,
                    radar.drawn_height))
            return std::nullopt;
        return on_radar(radar, window);
    }
    if (!inside(window.x, window.y, layout.view_x, layout.view_y, layout.view_width,
                layout.view_height))
        return std::nullopt;
    return on_view(game, layout, window);
}

// The result can lie outside the map, even below zero: with view.x 0, view_x 208 and zoom 1,
// window x 108 gives -100. Callers must not use it as a valid map position without a check of
// their own.
Point map_point_unclamped(const GameSession& game, const ScreenLayout& layout, Point window) {
    if (radar_in_view(game))
        return on_radar(radar_geometry(layout, map_extent(game), game.radar_origin), window);
    return on_view(game, layout, window);
}

std::optional<Point> map_point_with_overview(const GameSession& game, const ScreenLayout& layout,
                                             Point window) {
    if (const auto point = map_point_at(game, layout, window)) return point;
    // The overview box is read only when the radar is out of view; otherwise a point off the radar
    // picture stays without a map point.
    if (!game.scene || radar_in_view(game)) return std::nullopt;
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

// The kept pick is reused only for exactly the same map point and clock value, and only while
// frame_picks is on. A pick that found nothing is kept too, so empty water is not searched twice
// in a frame.
std::optional<ObjectId> object_under_point(const GameSession& game, const WindowState& win,
                                           const ScreenLayout& layout, Point window) {
    const auto point = map_point_at(game, layout, window);
    if (!point) return std::nullopt;
    auto& pick = win.frame_pick;
    if (win.frame_picks && pick && pick->map == *point && pick->now_ms == win.now_ms)
        return pick->id;
    // map_point_at gives none without a scene, so a point here means there is one to search.
    const std::optional<ObjectId> id = object_at(*game.scene, point->x, point->y, win.now_ms);
    if (win.frame_picks) pick = FramePick{.map = *point, .now_ms = win.now_ms, .id = id};
    return id;
}

// Only the x axis has an offset, as the bar starts at the window's top. With bar_x 1000 and zoom
// 2, window point (1100, 300) gives (50, 150).
std::optional<Pixel> bar_point(const GameSession& game, const ScreenLayout& layout, Point window) {
    if (game.bar_hidden) return std::nullopt;
    const float bx = (window.x - layout.bar_x) / layout.zoom;
    const float by = window.y / layout.zoom;
    // Written as a negated test so that a NaN, as 0 / 0 gives with a zero zoom, is turned away as
    // well.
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
    // The selected object must come first, since callers take the order of this list as the order
    // of the selection.
    if (game.selected && exists(*game.selected)) ids.push_back(*game.selected);
    for (const ObjectId id : game.selection)
        if (exists(id)) ids.push_back(id);
    return ids;
}

bool not_in_selection(std::span<const ObjectId> ids, ObjectId id) {
    return std::ranges::find(ids, id) == ids.end();
}

void shift_key(GameSession& game, WindowState& win, const FrontEnd& front, const Media& media,
               std::uint8_t side, bool down) {
    bool& held = win.shift_down[side == 0 ? 0 : 1];
    // A front-end screen is shown only with the menus present and a screen
    // other than the game: the shift mode must still follow the keys in play.
    const bool front_end = !front.screen.game() && front.menus != nullptr;
    // A refused key event clears only the held flag; the mode is not recomputed on this path.
    if (media.playing_video || win.transition || front_end) {
        held = false;
        return;
    }
    // Repeated key-down events from a held key end here, so set_shift_mode runs only when the mode
    // really changes.
    if (held == down) return;
    held = down;
    // The mode stays on while the other side's key is still held.
    const bool mode = win.shift_down[0] || win.shift_down[1];
    if (mode != win.shift_mode) set_shift_mode(game, win, mode);
}

// Without a kept panel state the lists are made from a default one, so asking the question never
// creates a state.
std::optional<LoadPanel> load_panel_of_selection(const GameSession& game) {
    if (game.bar_hidden || game.panel_tab != PanelTab::Object || !game.selected || !game.scene)
        return std::nullopt;
    const CargoPanelState fresh{};
    return load_panel_lists(*game.scene, *game.selected,
                            game.cargo_panel ? *game.cargo_panel : fresh);
}

void open_loading_panel(GameSession& game) {
    // A state that already belongs to the selected object is kept, scroll position included; one
    // of another object is replaced, provided the selection has a loading panel at all.
    if (!game.selected || (game.cargo_panel && game.cargo_panel->owner == *game.selected)) return;
    if (!load_panel_of_selection(game)) return;
    game.cargo_panel = std::make_unique<CargoPanelState>(CargoPanelState{.owner = *game.selected});
}

std::optional<std::size_t> command_slot_at(const GameSession& game, const ScreenLayout& layout,
                                           WindowPoint at) {
    if (game.bar_hidden || game.panel_tab != PanelTab::Object || !game.scene) return std::nullopt;
    // An open loading panel rules out command buttons, so one point never answers as both.
    if (load_panel_of_selection(game)) return std::nullopt;
    const Point p = window_point(at);
    return command_grid_slot(layout, p.x, p.y);
}

std::optional<LoadHit> load_panel_hover(const GameSession& game, const ScreenLayout& layout,
                                        WindowPoint point) {
    const auto panel = load_panel_of_selection(game);
    if (!panel) return std::nullopt;
    // Beside the bar nothing of the panel lies under the point.
    const auto at = bar_point(game, layout, window_point(point));
    // An empty hit differs from none: none means no panel is open, the empty hit means one is open
    // but the point is beside the bar.
    if (!at) return LoadHit{};
    const CargoPanelState fresh{};
    const CargoPanelState& state = game.cargo_panel ? *game.cargo_panel : fresh;
    return load_panel_hit(*panel, state.scroll, at->x, at->y);
}

std::optional<BuildSite> build_site_preview(const GameSession& game, const ScreenLayout& layout,
                                            WindowPoint point) {
    if (!game.pending_command || !game.selected || !game.scene) return std::nullopt;
    const auto kind = build_button_kind(std::to_underlying(*game.pending_command));
    if (!kind) return std::nullopt;
    const auto at = map_point_at(game, layout, window_point(point));
    if (!at) return std::nullopt;
    const Cell cell = cell_of_point(*at);
    // A refused site also carries variant 0, so callers must go by allowed and not by the variant.
    const SiteVerdict verdict =
        check_found_site(*game.scene, *game.selected, *kind, cell.x, cell.y);
    return BuildSite{.cell = cell,
                     .kind = *kind,
                     .allowed = verdict.has_value(),
                     .variant = verdict.value_or(0)};
}

} // namespace saltmarch

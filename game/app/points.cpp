#include "game/app/points.hpp"

#include "game/app/pointer_queries.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/page_hit.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <cmath>

namespace saltmarch {

namespace {

bool inside(double v, std::uint32_t start, std::uint32_t size) {
    return v >= static_cast<double>(start) && v < static_cast<double>(start) + size;
}

bool overview_shown(const App& state) {
    return !state.radar_shown || state.bar_hidden;
}

} // namespace

bool radar_mode(const App& app) {
    return app.radar_shown && !app.bar_hidden;
}

std::optional<Point> radar_point(const ScreenLayout& layout, const Scene& scene, Cell origin,
                                 WindowPoint at, bool anywhere) {
    const double f = std::max(0.01, static_cast<double>(layout.overview_scale));
    const auto along = [&](double p, double area_start, double area, std::uint32_t map_cells,
                           std::int32_t first) -> std::optional<double> {
        const double n = std::floor(area / (8.0 * f));
        const double o = std::min(n, static_cast<double>(map_cells));
        const double corner = area_start + std::floor((n - o) / 2.0) * 8.0 * f;
        if (!anywhere && (p < corner || p >= corner + o * 8.0 * f)) return std::nullopt;
        return ((p - corner) / f + 8.0 * std::max(first, 0)) * 8.0;
    };
    const auto x = along(at.x, layout.view_x, layout.view_width, scene.width(), origin.x);
    const auto y = along(at.y, layout.view_y, layout.view_height, scene.height(), origin.y);
    if (!x || !y) return std::nullopt;
    return Point{static_cast<float>(*x), static_cast<float>(*y)};
}

Point map_point_unclamped(const Play& play, WindowPoint at) {
    if (radar_mode(play.app))
        return *radar_point(play.layout, play.scene, play.app.radar_origin, at, true);
    const ViewRect rect = view_rect(play.layout);
    const double scale = view_scale(play.app.view, rect);
    return {static_cast<float>(play.app.view.x + (at.x - rect.x) / scale),
            static_cast<float>(play.app.view.y + (at.y - rect.y) / scale)};
}

std::optional<Point> map_point_in_view(const Play& play, WindowPoint at) {
    if (radar_mode(play.app))
        return radar_point(play.layout, play.scene, play.app.radar_origin, at);
    const ViewRect rect = view_rect(play.layout);
    if (!inside(at.x, rect.x, rect.width) || !inside(at.y, rect.y, rect.height))
        return std::nullopt;
    return map_point_unclamped(play, at);
}

std::optional<Point> map_point_or_overview(const Play& play, WindowPoint at) {
    if (auto point = map_point_in_view(play, at)) return point;
    const ScreenLayout& l = play.layout;
    if (!overview_shown(play.app) || !inside(at.x, l.overview_x, l.overview_width) ||
        !inside(at.y, l.overview_y, l.overview_height))
        return std::nullopt;
    const double scale = l.overview_scale > 0.0F ? l.overview_scale : 1.0;
    return Point{static_cast<float>(((at.x - l.overview_x) / scale + l.overview_origin.x) * 8.0),
                 static_cast<float>(((at.y - l.overview_y) / scale + l.overview_origin.y) * 8.0)};
}

Cell cell_of_point(Point point) {
    return {saturating_cast<std::int32_t>(std::floor(point.x / 64.0F)),
            saturating_cast<std::int32_t>(std::floor(point.y / 64.0F))};
}

std::optional<Cell> map_cell_at(const Play& play, WindowPoint at) {
    auto point = map_point_in_view(play, at);
    if (!point) return std::nullopt;
    return cell_of_point(*point);
}

std::optional<ObjectId> object_under(const Play& play, WindowPoint at) {
    auto point = map_point_in_view(play, at);
    if (!point) return std::nullopt;
    return object_at(play.scene, point->x, point->y, play.app.now_ms);
}

std::optional<std::size_t> command_slot_at(const Play& play, WindowPoint at) {
    const App& app = play.app;
    if (app.bar_hidden || app.panel_tab != 0 || load_panel_of_selection(app)) return std::nullopt;
    return command_grid_slot(play.layout, static_cast<float>(at.x), static_cast<float>(at.y));
}

void mark_order_point(Play& play, WindowPoint at) {
    if (auto point = map_point_or_overview(play, at))
        play.app.order_marker = GivenOrderMark{*point, play.app.now_ms};
}

std::optional<BarPointHit> bar_hit_at(const Play& play, WindowPoint at) {
    const App& app = play.app;
    if (app.bar_hidden) return std::nullopt;
    const double z = play.layout.zoom;
    const double bx = (at.x - play.layout.bar_x) / z;
    const double by = at.y / z;
    if (!(bx >= 0.0 && bx < 208.0 && by >= 0.0)) return std::nullopt;
    const BarState state{.panel = app.panel_tab,
                         .saved_games = app.save_names.size(),
                         .first_row = app.save_scroll,
                         .help_page =
                             app.help_mode == 1 ? std::optional{app.help_page} : std::nullopt,
                         .music = app.panels.music};
    const BarPictures pictures = app.ui ? bar_pictures(app.ui->panel_images) : BarPictures{};
    const Pixel pixel{saturating_cast<std::int32_t>(std::trunc(bx)),
                      saturating_cast<std::int32_t>(std::trunc(by))};
    return BarPointHit{bar_hit_test(state, pictures, pixel), bx, by};
}

} // namespace saltmarch

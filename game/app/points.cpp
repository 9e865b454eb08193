#include "game/app/points.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/picking.hpp"

#include <array>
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

Point map_point_unclamped(const Play& play, WindowPoint at) {
    const ViewRect rect = view_rect(play.layout);
    const double scale = view_scale(play.app.view, rect);
    return {static_cast<float>(play.app.view.x + (at.x - rect.x) / scale),
            static_cast<float>(play.app.view.y + (at.y - rect.y) / scale)};
}

std::optional<Point> map_point_in_view(const Play& play, WindowPoint at) {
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
    constexpr std::array<double, 4> columns = {2, 53, 104, 155};
    constexpr std::array<double, 3> rows = {403, 455, 507};
    constexpr double side = 49;
    if (play.app.bar_hidden || play.app.panel_tab != 0) return std::nullopt;
    const double z = play.layout.zoom;
    const double bx = (at.x - play.layout.bar_x) / z;
    const double by = at.y / z;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (bx >= columns[c] && bx < columns[c] + side && by >= rows[r] && by < rows[r] + side)
                return r * columns.size() + c;
    return std::nullopt;
}

void mark_order_point(Play& play, WindowPoint at) {
    if (auto point = map_point_or_overview(play, at))
        play.app.order_marker = OrderMarker{*point, play.app.now_ms};
}

} // namespace saltmarch

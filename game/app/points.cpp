/*
 * Reads the map cell and the bar element under a window point and sets the order marker, each by
 * way of the matching pointer query, so a point that query rejects gives no result and leaves the
 * marker alone.
 */
#include "game/app/points.hpp"

#include "game/app/app.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/scene/numeric.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <cmath>

namespace saltmarch {

// Cells are 64 map pixels wide, so (130, 70) lies in cell (2, 1). The floor comes before the cast
// because a cast alone rounds towards zero and would put x -1 in cell 0 instead of -1.
Cell cell_of_point(Point point) {
    return {saturating_cast<std::int32_t>(std::floor(point.x / 64.0F)),
            saturating_cast<std::int32_t>(std::floor(point.y / 64.0F))};
}

std::optional<Cell> map_cell_at(const Play& play, WindowPoint at) {
    const auto point = map_point_at(play.app.game, play.layout, window_point(at));
    if (!point) return std::nullopt;
    return cell_of_point(*point);
}

void mark_order_point(Play& play, WindowPoint at) {
    // A point on the overview box counts too; off both map and box the previous marker stays.
    if (auto point = map_point_with_overview(play.app.game, play.layout, window_point(at)))
        play.app.game.order_marker = GivenOrderMark{*point, play.app.win.now_ms};
}

std::optional<BarPointHit> bar_hit_at(const Play& play, WindowPoint at) {
    const App& app = play.app;
    const std::optional<Pixel> point = bar_point(app.game, play.layout, window_point(at));
    if (!point) return std::nullopt;
    const BarState state{.panel = std::to_underlying(app.game.panel_tab),
                         .saved_games = app.front.save_names.size(),
                         .first_row = app.front.save_scroll,
                         .help_page = app.game.help_mode == HelpMode::Pages
                                          ? std::optional{app.game.help_page}
                                          : std::nullopt,
                         .music = app.game.panels.music};
    // Without a loaded interface the hit test still runs, on empty pictures.
    const BarPictures pictures =
        app.front.ui ? bar_pictures(app.front.ui->panel_images) : BarPictures{};
    return BarPointHit{bar_hit_test(state, pictures, *point), *point};
}

} // namespace saltmarch

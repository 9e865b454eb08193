#include "game/app/pointer_queries.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/load_panel_lists.hpp"
#include "game/ui/page_hit.hpp"

#include <algorithm>

namespace saltmarch {

ScreenLayout current_layout(const App& app) {
    return app_layout(app, frame_size(app), app.bar_hidden);
}

std::optional<Pixel> bar_point(const App& app, Point window) {
    if (app.bar_hidden) return std::nullopt;
    const ScreenLayout layout = current_layout(app);
    const float bx = (window.x - layout.bar_x) / layout.zoom;
    const float by = window.y / layout.zoom;
    if (!(bx >= 0 && bx < 208 && by >= 0)) return std::nullopt;
    // Whole game pixels; below the bar's 600 still counts.
    return Pixel{static_cast<std::int32_t>(saturating_cast<std::uint32_t>(bx)),
                 static_cast<std::int32_t>(
                     std::min<std::uint32_t>(saturating_cast<std::uint32_t>(by), INT32_MAX))};
}

std::vector<ObjectId> selection_ids(const App& app) {
    std::vector<ObjectId> ids;
    if (!app.scene) return ids;
    const auto exists = [&](ObjectId id) {
        return object_by_id(app.scene->objects, id) != nullptr;
    };
    if (app.selected && exists(*app.selected)) ids.push_back(*app.selected);
    for (const ObjectId id : app.selection)
        if (exists(id)) ids.push_back(id);
    return ids;
}

bool not_in_selection(std::span<const ObjectId> ids, ObjectId id) {
    return std::ranges::find(ids, id) == ids.end();
}

void shift_key(App& app, std::uint8_t side, bool down) {
    bool& held = app.shift_held[side == 0 ? 0 : 1];
    // A front-end screen is shown only with the menus present and a screen
    // other than the game: the shift mode must still follow the keys in play.
    const bool front_end = !app.screen.game() && app.menus != nullptr;
    if (app.playing_video || app.transition || front_end) {
        held = false;
        return;
    }
    if (held == down) return;
    held = down;
    set_shift_mode(app, down);
}

std::optional<LoadPanel> load_panel_of_selection(const App& app) {
    if (app.bar_hidden || app.panel_tab != 0 || !app.selected || !app.scene) return std::nullopt;
    const CargoPanelState fresh{};
    return load_panel_lists(*app.scene, *app.selected, app.cargo_panel ? *app.cargo_panel : fresh);
}

std::optional<std::uint32_t> command_button_at(const App& app, float x, float y) {
    if (app.bar_hidden || app.panel_tab != 0 || !app.scene) return std::nullopt;
    if (load_panel_of_selection(app)) return std::nullopt;
    return command_grid_slot(current_layout(app), x, y);
}

} // namespace saltmarch

#include "game/app/front_end_pointer.hpp"

#include "game/app/app.hpp"
#include "game/app/campaign_report.hpp"
#include "game/app/front_end_pending.hpp"
#include "game/app/game_start.hpp"
#include "game/app/key_services.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/shell/menu_rules.hpp"
#include "game/scene/carry.hpp"
#include "game/ui/page_hit.hpp"

#include <algorithm>
#include <string_view>
#include <variant>

namespace saltmarch {

namespace {

constexpr std::uint64_t preview_delay_ms = 200;

MenuAction hit_at(const App& app, const ScreenPage& page, WindowPoint point) {
    return hit_widget(button_sizes(*app.menus), page, static_cast<float>(point.x),
                      static_cast<float>(point.y));
}

void request_preview(App& app, std::size_t mission) {
    app.text_scroll = 0;
    app.start_view.reset();
    app.preview_request = PreviewRequest{mission, app.now_ms + preview_delay_ms};
}

// The mission list's Start: a campaign mission or a battle shows its
// briefing; a custom game waits for its seats' set-up.
void start_listed(App& app, const ScreenState& state) {
    if (!state.selection || state.flag == 1) return;
    const std::vector<std::size_t> rows = mission_list(app, state.flag);
    if (*state.selection >= rows.size()) return;
    app.campaign_carry.reset();
    start_mission(app, rows[*state.selection], std::nullopt);
}

// The labels that change the screen or start a mission; the others wait for
// the actions that load games and play over the network.
void screen_label(App& app, const ScreenState& state, std::string_view label) {
    if (label == "Start" && state.screen == MenuScreen::MissionList) {
        start_listed(app, state);
        return;
    }
    if (label == "Start" && state.screen == MenuScreen::Briefing) {
        save_mission_report(app);
        app.screen = ScreenState{.screen = MenuScreen::None};
        return;
    }
    if (label == "OK" && state.screen == MenuScreen::Outcome) {
        const ScreenState before = app.screen;
        leave_outcome(app);
        if (scroll_resets(before, app.screen)) {
            app.menu_scroll = 0;
            app.text_scroll = 0;
        }
        return;
    }
    ScreenState next = app.screen;
    if (label == "Custom missions") {
        next = ScreenState{.screen = MenuScreen::MissionList, .flag = 1};
    } else if (label == "Best Conquerors") {
        next.screen = MenuScreen::BestPlayers;
    } else if (label == "Back" || label == "Main menu" ||
               (label == "OK" && state.screen == MenuScreen::BestPlayers) ||
               (label == "Cancel" &&
                (state.screen == MenuScreen::MissionList ||
                 state.screen == MenuScreen::SavedGames || state.screen == MenuScreen::Briefing))) {
        next.screen = MenuScreen::Main;
    } else {
        return;
    }
    if (scroll_resets(app.screen, next)) {
        app.menu_scroll = 0;
        app.text_scroll = 0;
    }
    app.screen = next;
    if (next.screen == MenuScreen::MissionList && !mission_list(app, next.flag).empty()) {
        select_row(app, next, 0);
    }
}

} // namespace

void select_row(App& app, const ScreenState& state, std::uint64_t row) {
    switch (state.screen) {
    case MenuScreen::MultiplayerSetup:
        if (row < app.multiplayer_missions.size()) {
            app.players = std::min(app.players, app.multiplayer_missions[row].second);
        }
        break;
    case MenuScreen::SavedGames: {
        const std::vector<LoadRow> rows = load_rows(app, state.flag);
        if (row < rows.size()) {
            const std::optional<std::size_t> mission = entry_mission(app, rows[row]);
            if (mission) {
                const bool shown = app.preview && app.preview->mission == *mission;
                app.text_scroll = 0;
                app.start_view.reset();
                if (!shown) request_preview(app, *mission);
            }
        }
        break;
    }
    case MenuScreen::MissionList: {
        const std::vector<std::size_t> rows = mission_list(app, state.flag);
        if (row < rows.size()) request_preview(app, rows[row]);
        break;
    }
    default:
        app.screen = state;
        return;
    }
    ScreenState next = state;
    next.selection = row;
    app.screen = next;
}

void menu_press(App& app, WindowPoint point) {
    if (app.screen.game() || !app.menus) return;
    const ScreenState state = app.screen;
    const ScreenPage page = build_page(app, state);
    const MenuAction hit = hit_at(app, page, point);
    if (const auto* row = std::get_if<ListRowAction>(&hit)) {
        select_row(app, state, row->row);
    } else if (const auto* button = std::get_if<ButtonAction>(&hit)) {
        app.pressed_button = button->index;
    }
}

void menu_release(App& app, WindowPoint menu_point) {
    if (!app.pressed_button || app.screen.game() || !app.menus) return;
    const std::uint64_t pressed = *app.pressed_button;
    app.pressed_button.reset();
    const ScreenState state = app.screen;
    const ScreenPage page = build_page(app, state);
    const MenuAction hit = hit_at(app, page, menu_point);
    const auto* button = std::get_if<ButtonAction>(&hit);
    if (!button || button->index != pressed || pressed >= page.buttons.size()) return;
    screen_label(app, state, page.buttons[pressed].text);
}

} // namespace saltmarch

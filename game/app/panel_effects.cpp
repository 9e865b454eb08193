/*
 * Lends the settings panel a copy of its state and carries out what it answers with. panel_fields
 * gathers values spread over the game session and the front end into one record,
 * store_panel_fields writes such a record back, and carry_out_panel_effects performs the returned
 * effects one by one. The arms for settings, mouse mode and music change the session's fields
 * before they save or apply anything.
 */
#include "game/app/panel_effects.hpp"

#include "formats/overloaded.hpp"
#include "game/app/app.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/saving.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/app/status.hpp"

#include <variant>

namespace saltmarch {

// The result is a copy, so a change to it reaches the game only through store_panel_fields. A
// field added here has to be written back there too, or the panel's change to it is lost.
PanelFields panel_fields(const GameSession& game, const FrontEnd& front) {
    PanelFields f;
    f.panel_tab = game.panel_tab;
    f.file_mode = game.file_mode;
    f.save_names = front.save_names;
    f.chosen_save = front.chosen_save;
    f.save_name = front.save_name;
    f.save_scroll = front.save_scroll;
    f.active_slider = game.active_slider;
    f.help_mode = game.help_mode;
    f.help_page = game.help_page;
    f.help_scroll = game.help_scroll;
    f.pending_confirm = game.pending_confirm;
    f.panels = game.panels;
    f.modern_mouse = game.modern_mouse;
    f.panel_pressed = game.panel_pressed;
    return f;
}

void store_panel_fields(GameSession& game, FrontEnd& front, const PanelFields& f) {
    game.panel_tab = f.panel_tab;
    game.file_mode = f.file_mode;
    front.save_names = f.save_names;
    // An empty choice clears the stored one, so a save chosen earlier does not linger.
    front.chosen_save = f.chosen_save ? std::optional<std::size_t>{*f.chosen_save} : std::nullopt;
    front.save_name = f.save_name;
    front.save_scroll = f.save_scroll;
    game.active_slider = f.active_slider;
    game.help_mode = f.help_mode;
    game.help_page = f.help_page;
    game.help_scroll = f.help_scroll;
    game.pending_confirm = f.pending_confirm;
    game.panels = f.panels;
    game.modern_mouse = f.modern_mouse;
    game.panel_pressed = f.panel_pressed;
}

void carry_out_panel_effects(App& app, const PanelEffects& effects) {
    // One arm per effect and none for the rest: an effect that is added to
    // the panel and not here does not compile.
    for (const PanelEffect& effect : effects)
        std::visit(
            Overloaded{
                [&](const panel_effects::FileAction& e) {
                    file_panel_action(app.front, app.game, app.win, app.game_data.get(),
                                      app.saves_folder(), e.mode, e.name);
                },
                [&](const panel_effects::ListsStale&) {
                    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
                },
                [&](const panel_effects::SettingsChanged& e) {
                    // The new settings are stored first because the save and the volumes below
                    // both work from the session's fields.
                    app.game.panels = e.settings;
                    save_panel_settings(app.settings_place(), app.game.panels);
                    apply_app_volumes(app.game, app.media);
                },
                [&](const panel_effects::MouseModeChanged& e) {
                    // The mouse mode is a field of its own beside the panel settings, so it has
                    // its own save call.
                    app.game.modern_mouse = e.modern;
                    save_modern_mouse(app.settings_place(), e.modern);
                },
                [&](const panel_effects::MusicChanged& e) {
                    // Stored first, since start_music is handed the session and not the new value.
                    // The game data is dereferenced here, while the file arms pass a pointer, so
                    // it has to be loaded by now.
                    app.game.panels.music = e.music;
                    start_music(app.media, app.game, *app.game_data, app.data_folder, app.err());
                },
                [&](const panel_effects::StatusText& e) { set_status(app.game, app.win, e.text); },
            },
            effect);
}

} // namespace saltmarch

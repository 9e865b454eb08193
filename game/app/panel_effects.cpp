#include "game/app/panel_effects.hpp"

#include "game/app/app.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/saving.hpp"
#include "game/app/startup/settings_file.hpp"
#include "game/app/status.hpp"

#include <variant>

namespace saltmarch {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

} // namespace

PanelFields panel_fields(const App& app) {
    PanelFields f;
    f.panel_tab = static_cast<PanelTab>(app.panel_tab);
    f.file_mode = app.file_mode;
    f.save_names = app.save_names;
    f.chosen_save = app.chosen_save;
    f.save_name = app.save_name;
    f.save_scroll = app.save_scroll;
    f.active_slider = app.active_slider;
    f.help_mode = app.help_mode;
    f.help_page = app.help_page;
    f.help_scroll = app.help_scroll;
    f.pending_confirm = app.pending_confirm;
    f.panels = app.panels;
    f.modern_mouse = app.modern_mouse;
    f.panel_pressed = app.panel_pressed;
    return f;
}

void store_panel_fields(App& app, const PanelFields& f) {
    app.panel_tab = static_cast<std::uint8_t>(f.panel_tab);
    app.file_mode = f.file_mode;
    app.save_names = f.save_names;
    app.chosen_save = f.chosen_save ? std::optional<std::size_t>{*f.chosen_save} : std::nullopt;
    app.save_name = f.save_name;
    app.save_scroll = f.save_scroll;
    app.active_slider = f.active_slider;
    app.help_mode = f.help_mode;
    app.help_page = f.help_page;
    app.help_scroll = f.help_scroll;
    app.pending_confirm = f.pending_confirm;
    app.panels = f.panels;
    app.modern_mouse = f.modern_mouse;
    app.panel_pressed = f.panel_pressed;
}

void carry_out_panel_effects(App& app, const PanelEffects& effects) {
    // One arm per effect and none for the rest: an effect that is added to
    // the panel and not here does not compile.
    for (const PanelEffect& effect : effects)
        std::visit(
            Overloaded{
                [&](const panel_effects::FileAction& e) { file_panel_action(app, e.mode, e.name); },
                [&](const panel_effects::ListsStale&) { refresh_lists(app); },
                [&](const panel_effects::SettingsChanged& e) {
                    app.panels = e.settings;
                    save_panel_settings(app.settings_place(), app.panels);
                    apply_app_volumes(app);
                },
                [&](const panel_effects::MouseModeChanged& e) {
                    app.modern_mouse = e.modern;
                    save_modern_mouse(app.settings_place(), e.modern);
                },
                [&](const panel_effects::MusicChanged& e) {
                    app.panels.music = e.music;
                    start_music(app);
                },
                [&](const panel_effects::StatusText& e) { set_status(app, e.text); },
            },
            effect);
}

} // namespace saltmarch

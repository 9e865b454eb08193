/*
 * Applies presses and slider drags to the panel's fields and converts between slider steps and
 * stored settings. press_settings_panel changes the fields at once and returns, as effects, what
 * is left for the caller to carry out, such as file actions or a change of music. A press on a
 * slider also makes it the active one, which drag_settings_slider then moves, so the press has to
 * come first. set_slider_step and slider_drawn_step are counterparts and must be changed together.
 */
#include "game/ui/settings_panel.hpp"

#include "formats/overloaded.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace saltmarch {

namespace {

// The option a check box switches; none for the mouse mode, which is not a
// panel option.
bool* option_of(PanelSettings& s, std::uint8_t code) {
    // Box 6, the mouse mode, is dealt with before this is called; like an unknown code it gives
    // null, which the caller takes as nothing to switch. The pointer leads into `s`.
    switch (code) {
    case 0:
        return &s.message_popup;
    case 1:
        return &s.button_animation;
    case 2:
        return &s.help_string;
    case 3:
        return &s.graphic_trails;
    case 4:
        return &s.lighting;
    case 5:
        return &s.pack_saves;
    case 7:
        return &s.unit_report;
    case 8:
        return &s.battle_sounds;
    case 9:
        return &s.ambient_sounds;
    default:
        return nullptr;
    }
}

// Moves a list position by `step` and keeps it within 0 to `high`. The value is capped just below
// the signed maximum so that a step of 1 cannot overflow. The upper limit comes last, so a
// position left beyond a shortened list is pulled back whichever way it moves.
std::uint64_t clamped_step(std::uint64_t value, std::int64_t step, std::uint64_t high) {
    // Signed so that a step below the top of the list stops at 0.
    const std::int64_t moved =
        static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX - 1)) + step;
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<std::int64_t>(moved, 0)),
                                   high);
}

} // namespace

// Turns a slider step into the stored setting, counting a negative step as 0 and one past the end
// as the last. For kinds 0 to 3 the setting falls as the step rises.
void set_slider_step(PanelSettings& settings, std::uint8_t kind, std::int32_t step) {
    const std::uint32_t s = static_cast<std::uint32_t>(std::max(step, 0));
    switch (kind) {
    case 0:
        // Step 0 stores 9, and step 8 or more stores 1.
        settings.game_speed = static_cast<std::uint8_t>(9 - std::min(s, 8U));
        break;
    case 1:
        // Runs from 200 at step 0 down to 200 - 171 = 29 at step 9; the key scroll below runs from
        // 95 to 14 in the same way.
        settings.mouse_scroll = 200 - 19 * std::min(s, 9U);
        break;
    case 2:
        settings.key_scroll = 95 - 9 * std::min(s, 9U);
        break;
    case 3:
        // Step 0 stores 15 and step 11 stores 4; from step 12 on it stays at 3.
        settings.chat_speed = static_cast<std::uint8_t>(s < 12 ? 15 - s : 3);
        break;
    case 4:
        settings.chat_lines = static_cast<std::uint8_t>(s < 22 ? s + 3 : 25);
        break;
    case 5:
        // The limit of 4000 is applied before the cast, so the 16-bit field cannot cut the value
        // short.
        settings.music_volume = static_cast<std::uint16_t>(std::min(s, 4000U));
        break;
    case 6:
        settings.effects_volume = static_cast<std::uint16_t>(std::min(s, 4000U));
        break;
    case 7:
        settings.wave_volume = static_cast<std::uint16_t>(std::min(s, 4000U));
        break;
    case 8:
        settings.master_volume = static_cast<std::uint16_t>(std::min(s, 4000U));
        break;
    default:
        break;
    }
}

std::uint32_t slider_drawn_step(const PanelSettings& settings, std::uint8_t kind) {
    // Unsigned 32-bit divisions, as the settings file may hold any value.
    const auto scroll_step = [](std::uint32_t v, std::uint32_t low, std::uint32_t per) {
        // With low 10 and per 19, a value of 200 gives 10 - 10 = 0 and 29 gives 10 - 1 = 9,
        // undoing set_slider_step. Values below `low`, or more than ten whole steps above it, give
        // 0 instead of wrapping.
        if (v < low) return 0U;
        const std::uint32_t q = (v - low) / per;
        return q > 10 ? 0U : 10 - q;
    };
    switch (kind) {
    case 0:
        return settings.game_speed > 9 ? 0U : 9U - settings.game_speed;
    case 1:
        return scroll_step(settings.mouse_scroll, 10, 19);
    case 2:
        return scroll_step(settings.key_scroll, 5, 9);
    case 3:
        return settings.chat_speed > 15 ? 0U : 15U - settings.chat_speed;
    case 4:
        // There is no upper limit here; draw_slider holds the knob at the right end for larger
        // values.
        return settings.chat_lines < 3 ? 0U : settings.chat_lines - 3U;
    case 5:
        return settings.music_volume;
    case 6:
        return settings.effects_volume;
    case 7:
        return settings.wave_volume;
    case 8:
        return settings.master_volume;
    default:
        return 0;
    }
}

std::string ui_text(const PanelImages& images, std::uint32_t id, std::string_view fallback) {
    // A string that is present but empty still wins over the fallback.
    if (auto found = images.strings.find(id); found != images.strings.end()) return found->second;
    return std::string{fallback};
}

// Handles one press by the kind of part that was hit. The effects come back in the order they were
// added, and a hit that changes nothing may return none.
PanelEffects press_settings_panel(PanelFields& f, const PanelHit& hit, const HelpCounts& help) {
    // Recorded before the hit is looked at, so even one that is then ignored becomes the pressed
    // part.
    f.panel_pressed = hit;
    const std::uint64_t n = f.save_names.size();
    PanelEffects effects;
    const auto settings_changed = [&] {
        // Passes on the settings as they stand at the call, so it must run after the change.
        effects.emplace_back(panel_effects::SettingsChanged{f.panels});
    };
    std::visit(
        Overloaded{
            [](const NoBarHit&) {},
            [&](const TabHit& h) {
                f.panel_tab = static_cast<PanelTab>(std::min<std::uint8_t>(h.panel, 4));
                effects.emplace_back(panel_effects::ListsStale{});
            },
            [&](const ChooserHit& h) {
                f.file_mode = static_cast<FileMode>(std::min<std::uint8_t>(h.action, 2));
            },
            [&](const SavedGameHit& h) {
                // A row past the end leaves the earlier choice alone. A valid one also fills the
                // name field, so saving next uses that game's name.
                if (h.row >= n) return;
                f.chosen_save = h.row;
                f.save_name = f.save_names[h.row];
            },
            [&](const ScrollArrowHit& h) {
                // With 20 games the last first row is 4; with 16 or fewer it is 0.
                f.save_scroll = clamped_step(f.save_scroll, h.step, n > 16 ? n - 16 : 0);
            },
            [&](const ScrollTrackHit& h) { f.save_scroll = h.first_row; },
            [&](const FileActionHit&) {
                if (f.file_mode == FileMode::Save) {
                    effects.emplace_back(panel_effects::FileAction{FileMode::Save, f.save_name});
                    return;
                }
                // Load and delete act on the chosen saved game only.
                if (!f.chosen_save || *f.chosen_save >= n) return;
                effects.emplace_back(
                    panel_effects::FileAction{f.file_mode, f.save_names[*f.chosen_save]});
            },
            [&](const RestartHit&) { f.pending_confirm = ConfirmBox::Restart; },
            [&](const MainMenuHit&) { f.pending_confirm = ConfirmBox::MainMenu; },
            [&](const QuitHit&) { f.pending_confirm = ConfirmBox::Quit; },
            [&](const SliderHit& h) {
                // Remembered so that later drags go to this slider.
                f.active_slider = SliderKind{h.slider};
                set_slider_step(f.panels, h.slider, h.step);
                settings_changed();
            },
            [&](const CheckBoxHit& h) {
                // The mouse mode lies outside PanelSettings, so it reports its own effect and
                // returns without SettingsChanged.
                if (h.box == 6) {
                    f.modern_mouse = !f.modern_mouse;
                    effects.emplace_back(panel_effects::MouseModeChanged{f.modern_mouse});
                    // Made in place from the text: g++ 12 takes a moved string
                    // inside the variant for an overrun at -O3.
                    effects.emplace_back(std::in_place_type<panel_effects::StatusText>,
                                         f.modern_mouse
                                             ? "Modern mouse: right click gives orders"
                                             : "Original mouse: right click changes the pointer");
                    return;
                }
                bool* option = option_of(f.panels, h.box);
                if (option == nullptr) return;
                *option = !*option;
                settings_changed();
            },
            [&](const ChoiceHit& h) {
                f.panels.bar_left = h.upper;
                settings_changed();
            },
            [&](const MusicHit& h) {
                // Pressing the source already chosen returns no effects, so no MusicChanged is
                // reported for it.
                if (h.music == f.panels.music) return;
                f.panels.music = h.music;
                settings_changed();
                effects.emplace_back(panel_effects::MusicChanged{h.music});
            },
            [&](const HelpLeftHit&) {
                // Passing the current position as the upper limit leaves only the stop at 0 to
                // matter.
                if (f.help_mode == HelpMode::Tasks)
                    f.help_scroll = clamped_step(f.help_scroll, -1, f.help_scroll);
                else
                    f.help_page = clamped_step(f.help_page, -1, f.help_page);
            },
            [&](const HelpRightHit&) {
                if (f.help_mode == HelpMode::Pages) {
                    // Handled apart because pages - 1 would wrap with no pages; with 3 pages, page
                    // 2 stays at 2.
                    f.help_page = help.pages == 0 ? 0 : std::min(f.help_page + 1, help.pages - 1);
                } else {
                    const std::uint64_t last =
                        help.lines > help.lines_per_page ? help.lines - help.lines_per_page : 0;
                    f.help_scroll = clamped_step(f.help_scroll, 1, last);
                }
            },
            [&](const HelpBottomHit& h) {
                const HelpMode mode = h.right ? HelpMode::Pages : HelpMode::Tasks;
                // Pressing the open mode again keeps the current page. A real change returns to
                // page 0 but leaves the task scroll as it was.
                if (mode == f.help_mode) return;
                f.help_mode = mode;
                f.help_page = 0;
            },
            [&](const HelpLinkHit& h) {
                f.help_mode = HelpMode::Pages;
                // Stored as given; draw_help_page draws no pictures for a page past the last.
                f.help_page = h.target;
            },
        },
        hit);
    return effects;
}

PanelEffects drag_settings_slider(PanelFields& f, std::int32_t step) {
    // A value above MasterVolume means that no slider is being dragged.
    if (f.active_slider > SliderKind::MasterVolume) return {};
    // Comparing with a copy keeps a drag within one step from reporting a change, as when step -5
    // follows step 0.
    const PanelSettings before = f.panels;
    // The enum value serves as the slider kind, so SliderKind must keep the numbering of
    // set_slider_step.
    set_slider_step(f.panels, std::to_underlying(f.active_slider), step);
    if (f.panels == before) return {};
    return {panel_effects::SettingsChanged{f.panels}};
}

} // namespace saltmarch

#include "game/app/game_screen_draw.hpp"

#include "game/app/camera.hpp"
#include "game/app/object_panel_press.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/status.hpp"
#include "game/assets/fog_pictures.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/assets/text_font.hpp"
#include "game/render/canvas.hpp"
#include "game/render/game_frame.hpp"
#include "game/render/map_layers.hpp"
#include "game/render/overview.hpp"
#include "game/render/screen_layout.hpp"
#include "game/render/view.hpp"
#include "game/scene/object.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/spawn.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/panel_states.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace saltmarch {

namespace {

constexpr std::uint64_t kDeselectedMs = 400;

struct DialogText {
    std::uint32_t string;
    const char* text;
};
constexpr std::array<DialogText, 8> kDialogs = {{
    {13, "Exit to Windows.\nAre you sure?"},
    {15, "Exit to main menu.\nAre you sure?"},
    {16, "Restart mission.\nAre you sure?"},
    {18, "Slot already exists.\nOverwrite saved game?"},
    {17, "Load game.\nAre you sure?"},
    {14, "Delete game.\nAre you sure?"},
    {19, "Slot name is\nnot entered!"},
    {20, "Error while saving\ngame!"},
}};

// A rectangle drag shows its rectangle while it may still become a zone of
// an armed command or, with the modern mouse, a selection.
std::optional<DragRect> drag_rect(const App& app, const ScreenLayout&) {
    if (!app.pointer || !app.drag_start || !(app.pending_command || app.modern_mouse))
        return std::nullopt;
    const double moved =
        std::abs(app.pointer->x - app.drag_start->x) + std::abs(app.pointer->y - app.drag_start->y);
    if (moved <= 6.0) return std::nullopt;
    return DragRect{static_cast<float>(app.drag_start->x), static_cast<float>(app.drag_start->y),
                    static_cast<float>(app.pointer->x), static_cast<float>(app.pointer->y)};
}

std::optional<BarPointer> bar_pointer(const App& app) {
    if (!app.pointer) return std::nullopt;
    const std::optional<Pixel> at = bar_point(app, window_point(*app.pointer));
    if (!at) return std::nullopt;
    return BarPointer{at->x, at->y};
}

// The frame's read-only view of the panel's fields; the lists and texts
// stay the application's.
SettingsPanelState settings_panel_state(const App& app) {
    return SettingsPanelState{
        .tab = static_cast<PanelTab>(std::min<std::uint8_t>(app.panel_tab, 4)),
        .selected = app.chosen_save ? std::optional<std::uint64_t>(*app.chosen_save) : std::nullopt,
        .help_mode = app.help_mode,
        .help_page = app.help_page,
        .pressed = app.panel_pressed,
        .saves = app.save_names,
        .save_name = app.save_name,
        .settings = app.panels,
        .music_titles = app.music_titles,
        .task_lines = app.task_lines,
        .save_scroll = app.save_scroll,
        .help_scroll = app.help_scroll,
        .now_ms = app.now_ms,
        .modern_mouse = app.modern_mouse,
        .file_mode = app.file_mode,
    };
}

// The preview of the site under the pointer; the building shown on an
// allowed site is made again only when the site's key changes.
std::optional<SitePreview> site_preview(App& app) {
    auto site = app.shown_site;
    if (!site && app.pointer) site = build_site_preview(app, *app.pointer);
    if (!site) return std::nullopt;
    SitePreview preview{.allowed = site->allowed,
                        .cell = site->cell,
                        .shape = static_cast<std::uint8_t>(site->kind == 50 ? 2 : 1)};
    if (!site->allowed) {
        app.site_cache.reset();
        return preview;
    }
    const std::array<std::uint32_t, 4> key = {static_cast<std::uint32_t>(site->cell.x),
                                              static_cast<std::uint32_t>(site->cell.y), site->kind,
                                              site->variant};
    if (!app.site_cache || app.site_cache->key != key) {
        App::SiteCache cache{.key = key};
        if (site->cell.x >= 0 && site->cell.y >= 0)
            if (auto made = new_site_object(*app.scene, site->kind, key[0], key[1], site->variant,
                                            *app.game_data, *app.sprite_caches))
                cache.building = std::make_shared<const Object>(std::move(*made));
        app.site_cache = std::move(cache);
    }
    preview.building = app.site_cache->building.get();
    return preview;
}

// The object under the pointer in the map view while the setting asks for
// the help strings; the hover text and the strip below the view both read
// it.
std::optional<ObjectId> pointed_object(const App& app) {
    if (!app.panels.help_string || !app.pointer) return std::nullopt;
    return object_under_point(app, window_point(*app.pointer));
}

// The object under the pointer, noted while no command is armed.
std::optional<HoveredObject> hovered_object(const App& app, std::optional<ObjectId> pointed) {
    if (app.pending_command || !pointed) return std::nullopt;
    return HoveredObject{.id = *pointed, .shown = true};
}

// The strip below the view keeps the last object it described: an object it
// has nothing to say of, or empty water, leaves it as it was.
void note_pointed_info(App& app, std::optional<ObjectId> pointed) {
    if (!pointed || !app.scene->has_human()) return;
    const Object* object = object_by_id(app.scene->objects, *pointed);
    if (object == nullptr) return;
    if (auto info = object_info(*app.scene, *object)) app.pointed_info = std::move(info);
}

std::optional<std::uint8_t> hovered_slot(const App& app) {
    if (!app.pointer) return std::nullopt;
    const auto slot = command_slot_at(app, *app.pointer);
    if (!slot || *slot > 255) return std::nullopt;
    return static_cast<std::uint8_t>(*slot);
}

// The overview's fog and markers only while the map view draws its fog.
OverviewSources overview_sources(App& app, const FogPictures* pictures) {
    OverviewSources sources = overview_of(*app.scene_view);
    if (pictures == nullptr || !app.scene->map.fog || !app.scene->has_human()) return sources;
    sources.cells = view_fog_cells(*app.scene_view, *app.scene);
    sources.pictures = pictures;
    return sources;
}

// The mission's fog pictures, loaded with the view; none when they did not
// load, and then the fog is not drawn.
const FogPictures* fog_pictures(const App& app) {
    return app.scene_view->pictures.fog.get();
}

// Loaded with the view, as the fog pictures are.
const std::vector<OrderMarker>* order_markers(const App& app) {
    return app.scene_view->pictures.order_markers.get();
}

} // namespace

void note_selection_times(App& app) {
    const std::vector<ObjectId> now = selection_ids(app);
    for (auto it = app.selected_since.begin(); it != app.selected_since.end();) {
        if (!not_in_selection(now, it->first)) {
            ++it;
            continue;
        }
        app.deselected_at[it->first] = app.now_ms;
        it = app.selected_since.erase(it);
    }
    std::erase_if(app.deselected_at, [&](const auto& entry) {
        return !not_in_selection(now, entry.first) || app.now_ms - entry.second >= kDeselectedMs;
    });
    for (const ObjectId id : now)
        app.selected_since.try_emplace(id, app.now_ms);
}

std::optional<std::string> shown_text(const App& app) {
    if (status_shown(app)) return app.status;
    if (!app.pointer) return std::nullopt;
    // Over the load panel's two buttons, the executable's texts for them.
    const auto hit = load_panel_hover(app, *app.pointer);
    if (!hit || (hit->kind != 1 && hit->kind != 2)) return std::nullopt;
    const auto found = app.game_data->strings.find(hit->kind == 1 ? 401U : 400U);
    if (found == app.game_data->strings.end()) return std::nullopt;
    return found->second;
}

std::string dialog_text(const App& app, std::uint8_t kind) {
    if (kind >= kDialogs.size()) return {};
    const auto found = app.game_data->strings.find(kDialogs[kind].string);
    return found != app.game_data->strings.end() ? found->second : kDialogs[kind].text;
}

void draw_game_screen(App& app, Canvas& canvas) {
    const WindowSize size{canvas.width, canvas.height};
    const ScreenLayout layout = app_layout(app, size, app.bar_hidden);
    note_selection_times(app);
    open_loading_panel(app);
    const std::vector<ObjectId> ids = selection_ids(app);
    const bool radar = app.radar_shown && !app.bar_hidden;
    GameScreenInput input{
        .data = *app.game_data,
        .scene = *app.scene,
        .scene_view = *app.scene_view,
        .view = app.view,
        .ui = *app.ui,
        .font = *app.system_font,
        .keys = app.key_table,
        .sprites = app.sprite_caches->pictures,
        .fog_pictures = fog_pictures(app),
        .sprite_tables = app.sprite_caches.get(),
        .order_markers = order_markers(app),
    };
    input.group_panel_state = group_panel_of(app);
    input.site_preview = site_preview(app);
    const std::optional<ObjectId> pointed = pointed_object(app);
    input.hovered_object =
        app.shown_object ? std::optional(HoveredObject{.id = *app.shown_object, .shown = true})
                         : hovered_object(app, pointed);
    input.hovered_slot = app.shown_slot ? app.shown_slot : hovered_slot(app);
    note_pointed_info(app, pointed);
    input.object_info = app.pointed_info;
    if (app.order_marker)
        input.order_marker = OrderMark{.point = app.order_marker->at,
                                       .age_ms = app.now_ms >= app.order_marker->at_ms
                                                     ? app.now_ms - app.order_marker->at_ms
                                                     : 0};
    input.settings_panel = settings_panel_state(app);
    input.bar_pointer = bar_pointer(app);
    if (app.cargo_panel && app.selected && app.cargo_panel->owner == *app.selected)
        input.cargo_panel = *app.cargo_panel;
    input.pressed_cargo_control = *app.pressed_cargo_control;
    if (app.pending_confirm != 255)
        input.message_box = MessageBox{.text = dialog_text(app, app.pending_confirm),
                                       .two_buttons = app.pending_confirm <= 5,
                                       .pressed = app.dialog_button};
    input.selected = app.selected;
    input.selection = app.selection;
    input.selected_since = &app.selected_since;
    input.deselected_at = &app.deselected_at;
    if (app.panels.message_popup) input.messages = app.messages;
    input.shown_text = shown_text(app);
    input.now_ms = app.now_ms;
    input.drag_rect = drag_rect(app, layout);
    input.button_animation = app.panels.button_animation;
    input.awaiting_begin = app.awaiting_begin;
    input.paused = app.paused;
    input.panel_page = app.panel_page;
    if (radar) input.radar_view = RadarView{.rect = view_rect(layout), .view = app.radar_view};

    const ViewRect rect = view_rect(layout);
    const GameFrameLayout frame_layout{
        .map_view = rect,
        .overview =
            OverviewRect{.first_column = static_cast<std::uint32_t>(layout.overview_origin.x),
                         .first_row = static_cast<std::uint32_t>(layout.overview_origin.y),
                         .x = layout.overview_x,
                         .y = layout.overview_y,
                         .width = layout.overview_width,
                         .height = layout.overview_height,
                         .scale = layout.overview_scale},
        .overview_scale = layout.overview_scale};
    const GameFrame frame{.data = *app.game_data,
                          .scene = *app.scene,
                          .view = app.view,
                          .layout = frame_layout,
                          .overview = overview_sources(app, input.fog_pictures),
                          .radar = radar,
                          .radar_scroll = app.radar_origin,
                          .clock = static_cast<std::uint32_t>(app.now_ms),
                          .focus = app.selected};
    draw_game_frame(canvas, *app.map_colours, frame, game_view_draw(input),
                    interface_draw(input, layout));
}

} // namespace saltmarch

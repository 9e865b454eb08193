/*
 * Gathers all that one frame of the game screen shows and draws it. draw_game_screen works with
 * two layouts, the canvas's for placing things and the window's for finding what the pointer is
 * on, and fills one GameScreenInput that feeds both the map view and the interface. On the way it
 * updates what the App remembers between frames: when objects were selected or deselected, the
 * building made for a site preview and the last object described. These updates must come before
 * the input takes their results.
 */
#include "game/app/game_screen_draw.hpp"

#include "game/app/app.hpp"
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
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace saltmarch {

namespace {

// How long a deselected object's time is kept before note_selection_times forgets it.
constexpr std::uint64_t kDeselectedMs = 400;

// A question's string number in the game data, with the text used when the data has no such
// string.
struct DialogText {
    std::uint32_t string;
    const char* text;
};
// Indexed by the value of ConfirmBox, so the order must follow that enum; the string numbers do
// not run in the same order.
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
    if (!app.win.pointer || !app.win.drag_start ||
        !(app.game.pending_command || app.game.modern_mouse))
        return std::nullopt;
    // Adds the distances across and down: 3 and 3 make 6 and show nothing yet, 4 and 3 make 7 and
    // show the rectangle.
    const double moved = std::abs(app.win.pointer->x - app.win.drag_start->x) +
                         std::abs(app.win.pointer->y - app.win.drag_start->y);
    if (moved <= 6.0) return std::nullopt;
    // The corners are start and pointer as they are, so the second may lie left of or above the
    // first.
    return DragRect{static_cast<float>(app.win.drag_start->x),
                    static_cast<float>(app.win.drag_start->y),
                    static_cast<float>(app.win.pointer->x), static_cast<float>(app.win.pointer->y)};
}

std::optional<BarPointer> bar_pointer(const App& app, const ScreenLayout& window) {
    if (!app.win.pointer) return std::nullopt;
    const std::optional<Pixel> at = bar_point(app.game, window, window_point(*app.win.pointer));
    if (!at) return std::nullopt;
    return BarPointer{at->x, at->y};
}

// The frame's read-only view of the panel's fields; the lists and texts
// stay the application's.
SettingsPanelState settings_panel_state(const App& app) {
    return SettingsPanelState{
        .tab = app.game.panel_tab,
        .selected = app.front.chosen_save ? std::optional<std::uint64_t>(*app.front.chosen_save)
                                          : std::nullopt,
        .help_mode = app.game.help_mode,
        .help_page = app.game.help_page,
        .pressed = app.game.panel_pressed,
        .saves = app.front.save_names,
        .save_name = app.front.save_name,
        .settings = app.game.panels,
        .music_titles = app.media.music_titles,
        .task_lines = app.game.task_lines,
        .save_scroll = app.front.save_scroll,
        .help_scroll = app.game.help_scroll,
        .now_ms = app.win.now_ms,
        .modern_mouse = app.game.modern_mouse,
        .file_mode = app.game.file_mode,
    };
}

// The preview of the site under the pointer; the building shown on an
// allowed site is made again only when the site's key changes.
std::optional<SitePreview> site_preview(App& app, const ScreenLayout& window) {
    // A site set in shown_site goes before the one under the pointer.
    auto site = app.win.shown_site;
    if (!site && app.win.pointer) site = build_site_preview(app.game, window, *app.win.pointer);
    if (!site) return std::nullopt;
    SitePreview preview{.allowed = site->allowed,
                        .cell = site->cell,
                        .shape = static_cast<std::uint8_t>(site->kind == 50 ? 2 : 1)};
    if (!site->allowed) {
        // Forgets the building, so the next allowed site makes its own, even if it is the one
        // shown before.
        app.win.site_cache.reset();
        return preview;
    }
    // The cast turns a negative coordinate into a huge one, -1 into 4294967295. The signed cell is
    // therefore checked below before these values are used to make the object.
    const std::array<std::uint32_t, 4> key = {static_cast<std::uint32_t>(site->cell.x),
                                              static_cast<std::uint32_t>(site->cell.y), site->kind,
                                              site->variant};
    // A building that could not be made is remembered too, as an empty entry under its key, so it
    // is not tried again each frame while the pointer rests on the same site.
    if (!app.win.site_cache || app.win.site_cache->key != key) {
        SiteCache cache{.key = key};
        if (site->cell.x >= 0 && site->cell.y >= 0)
            if (auto made = new_site_object(*app.game.scene, site->kind, key[0], key[1],
                                            site->variant, *app.game_data, *app.game.sprite_caches))
                cache.building = std::make_shared<const Object>(std::move(*made));
        app.win.site_cache = std::move(cache);
    }
    // Borrowed from the cache, which owns the object; it holds until site_cache is reset or
    // replaced.
    preview.building = app.win.site_cache->building.get();
    return preview;
}

// The object under the pointer in the map view while the setting asks for
// the help strings; the hover text and the strip below the view both read
// it.
std::optional<ObjectId> pointed_object(const App& app, const ScreenLayout& window) {
    if (!app.game.panels.help_string || !app.win.pointer) return std::nullopt;
    return object_under_point(app.game, app.win, window, window_point(*app.win.pointer));
}

// The object under the pointer, noted while no command is armed.
std::optional<HoveredObject> hovered_object(const App& app, std::optional<ObjectId> pointed) {
    if (app.game.pending_command || !pointed) return std::nullopt;
    return HoveredObject{.id = *pointed, .shown = true};
}

// The strip below the view keeps the last object it described: an object it
// has nothing to say of, or empty water, leaves it as it was.
void note_pointed_info(App& app, std::optional<ObjectId> pointed) {
    if (!pointed || !app.game.scene->has_human()) return;
    // The id may name no object in the scene, and then the strip is left alone.
    const Object* object = object_by_id(app.game.scene->objects, *pointed);
    if (object == nullptr) return;
    if (auto info = object_info(*app.game.scene, *object)) app.win.pointed_info = std::move(info);
}

std::optional<std::uint8_t> hovered_slot(const App& app, const ScreenLayout& window) {
    if (!app.win.pointer) return std::nullopt;
    const auto slot = command_slot_at(app.game, window, *app.win.pointer);
    // Refused before the cast to 8 bits, where 256 would turn into slot 0.
    if (!slot || *slot > 255) return std::nullopt;
    return static_cast<std::uint8_t>(*slot);
}

// The overview's fog and markers only while the map view draws its fog.
OverviewSources overview_sources(App& app, const FogPictures* pictures) {
    OverviewSources sources = overview_of(*app.game.scene_view);
    // Without the pictures, the map's fog or a human player the plain overview is returned.
    if (pictures == nullptr || !app.game.scene->map.fog || !app.game.scene->has_human())
        return sources;
    sources.cells = view_fog_cells(*app.game.scene_view, *app.game.scene);
    sources.pictures = pictures;
    return sources;
}

// The mission's fog pictures, loaded with the view; none when they did not
// load, and then the fog is not drawn.
const FogPictures* fog_pictures(const App& app) {
    return app.game.scene_view->pictures.fog.get();
}

// Loaded with the view, as the fog pictures are.
const std::vector<OrderMarker>* order_markers(const App& app) {
    // The scene view keeps ownership; null when it holds no markers.
    return app.game.scene_view->pictures.order_markers.get();
}

} // namespace

// Keeps two times per object: selected_since for those in the selection, deselected_at for those
// that left it within the last 400 ms. The steps run in this order so that an object is in only
// one of the maps afterwards: those gone move over, those back or expired are dropped, and new
// ones are added. An object found gone at 5000 ms is dropped at 5400.
void note_selection_times(GameSession& game, std::uint64_t now_ms) {
    const std::vector<ObjectId> now = selection_ids(game);
    for (auto it = game.selected_since.begin(); it != game.selected_since.end();) {
        // Still selected, so its time stays.
        if (!not_in_selection(now, it->first)) {
            ++it;
            continue;
        }
        game.deselected_at[it->first] = now_ms;
        // erase returns the next entry, so the loop does not step on here.
        it = game.selected_since.erase(it);
    }
    // The difference is unsigned, so now_ms must not run backwards; a time later than now would
    // seem very old and be dropped at once.
    std::erase_if(game.deselected_at, [&](const auto& entry) {
        return !not_in_selection(now, entry.first) || now_ms - entry.second >= kDeselectedMs;
    });
    // try_emplace leaves an existing time alone, so it stays the moment the object was first seen
    // selected.
    for (const ObjectId id : now)
        game.selected_since.try_emplace(id, now_ms);
}

// A status message goes before the hover text. With neither, or with no such string in the data,
// the result is nullopt.
std::optional<std::string> shown_text(const GameSession& game, const WindowState& win,
                                      const GameData& data, const ScreenLayout& window) {
    if (status_shown(game, win)) return game.status;
    if (!win.pointer) return std::nullopt;
    // Over the load panel's two buttons, the executable's texts for them.
    const auto hit = load_panel_hover(game, window, *win.pointer);
    if (!hit || (hit->kind != 1 && hit->kind != 2)) return std::nullopt;
    const auto found = data.strings.find(hit->kind == 1 ? 401U : 400U);
    if (found == data.strings.end()) return std::nullopt;
    return found->second;
}

std::string dialog_text(const GameData& data, ConfirmBox box) {
    const std::size_t kind = std::to_underlying(box);
    // A value beyond the table gives an empty text.
    if (kind >= kDialogs.size()) return {};
    // The game data's own wording comes first, the built-in English text only when it has none.
    const auto found = data.strings.find(kDialogs[kind].string);
    return found != data.strings.end() ? found->second : kDialogs[kind].text;
}

// Needs the game data, scene, scene view, UI, system font, sprite caches and map colours to be
// there. Not a pure drawing step: it changes the App as it goes, so it takes it by a plain
// reference.
void draw_game_screen(App& app, Canvas& canvas) {
    const WindowSize size{canvas.width, canvas.height};
    const ScreenLayout layout = app_layout(app.front, app.game, size, app.game.bar_hidden);
    // The pointer is read in the window's layout, which a shot at another
    // size does not share.
    const ScreenLayout window =
        current_layout(app.front, app.game, frame_size(app.win, app.start_options));
    // Brings the times up to date before the input takes the addresses of both maps.
    note_selection_times(app.game, app.win.now_ms);
    // Done before the game is read into the input, so that what it changes shows in this same
    // frame.
    open_loading_panel(app.game);
    const std::vector<ObjectId> ids = selection_ids(app.game);
    // The radar needs the bar, so hiding the bar hides it while radar_shown stays set.
    const bool radar = app.game.radar_shown && !app.game.bar_hidden;
    GameScreenInput input{
        .data = *app.game_data,
        .scene = *app.game.scene,
        .scene_view = *app.game.scene_view,
        .view = app.game.view,
        .ui = *app.front.ui,
        .font = *app.front.system_font,
        .keys = app.game.key_table,
        .sprites = app.game.sprite_caches->pictures,
        .fog_pictures = fog_pictures(app),
        .sprite_tables = app.game.sprite_caches.get(),
        .order_markers = order_markers(app),
    };
    input.group_panel_state = group_panel_of(app.game);
    input.site_preview = site_preview(app, window);
    const std::optional<ObjectId> pointed = pointed_object(app, window);
    // An object set in shown_object is shown in place of the one under the pointer, even with a
    // command armed; shown_slot does the same for the command slots.
    input.hovered_object =
        app.win.shown_object
            ? std::optional(HoveredObject{.id = *app.win.shown_object, .shown = true})
            : hovered_object(app, pointed);
    input.hovered_slot = app.win.shown_slot ? app.win.shown_slot : hovered_slot(app, window);
    // Must come before pointed_info is read on the next line, or the strip would describe the
    // object of the frame before. It goes by the pointer alone and not by shown_object.
    note_pointed_info(app, pointed);
    input.object_info = app.win.pointed_info;
    // A marker stamped later than now_ms counts as age 0, where the unsigned difference would
    // become huge.
    if (app.game.order_marker)
        input.order_marker = OrderMark{.point = app.game.order_marker->at,
                                       .age_ms = app.win.now_ms >= app.game.order_marker->at_ms
                                                     ? app.win.now_ms - app.game.order_marker->at_ms
                                                     : 0};
    input.settings_panel = settings_panel_state(app);
    input.bar_pointer = bar_pointer(app, window);
    // The panel belongs to one object. Selecting another leaves it out of the frame without
    // closing it, and it is back once its owner is selected again.
    if (app.game.cargo_panel && app.game.selected &&
        app.game.cargo_panel->owner == *app.game.selected)
        input.cargo_panel = *app.game.cargo_panel;
    input.pressed_cargo_control = *app.game.pressed_cargo_control;
    if (app.game.pending_confirm != ConfirmBox::None)
        input.message_box =
            MessageBox{.text = dialog_text(*app.game_data, app.game.pending_confirm),
                       .two_buttons = two_buttons(app.game.pending_confirm),
                       .pressed = app.game.dialog_button};
    input.selected = app.game.selected;
    input.selection = app.game.selection;
    // Passed by address, not copied, so the maps must not change until the frame is drawn.
    input.selected_since = &app.game.selected_since;
    input.deselected_at = &app.game.deselected_at;
    // With the setting off the messages stay in the game but are not handed to the screen.
    if (app.game.panels.message_popup) input.messages = app.game.messages;
    input.shown_text = shown_text(app.game, app.win, *app.game_data, window);
    input.now_ms = app.win.now_ms;
    input.drag_rect = drag_rect(app, layout);
    input.button_animation = app.game.panels.button_animation;
    input.awaiting_begin = app.game.awaiting_begin;
    input.paused = app.game.paused;
    input.panel_page = app.game.panel_page;
    if (radar) input.radar_view = RadarView{.rect = view_rect(layout), .view = app.game.radar_view};

    // Placed by the canvas's layout, as is the overview below, since both are drawn and not
    // pointed at.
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
    // The clock keeps only the low 32 bits of the time, so it starts again from 0 after about 49.7
    // days.
    const GameFrame frame{.data = *app.game_data,
                          .scene = *app.game.scene,
                          .view = app.game.view,
                          .layout = frame_layout,
                          .overview = overview_sources(app, input.fog_pictures),
                          .radar = radar,
                          .radar_scroll = app.game.radar_origin,
                          .clock = static_cast<std::uint32_t>(app.win.now_ms),
                          .focus = app.game.selected};
    // The map view and the interface are made from the same input, so both show one state of the
    // game.
    draw_game_frame(canvas, *app.win.map_colours, frame, game_view_draw(input),
                    interface_draw(input, layout));
}

} // namespace saltmarch

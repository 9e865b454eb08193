#pragma once
// The game screen of one frame: the map view with its object layer and its
// marks, and the interface around and over it. The frame gathers a
// `GameScreenInput` of references and values and hands the two drawings to
// `draw_game_frame`; nothing here changes the scene.

#include "game/render/game_frame.hpp"
#include "game/render/object_info.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/ui/panel_states.hpp"
#include "game/ui/settings_panel.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct Scene;
struct SceneView;
struct FogPictures;
struct OrderMarker;
struct SpriteCache;
struct SpriteTables;
struct TextFont;
struct HotkeyTable;
struct Ui;
struct Object;
struct Image;

// Where the last order was given, and how long ago.
struct OrderMark {
    Point point{};
    std::uint64_t age_ms = 0;
};

// The confirmation dialog waiting for an answer; `pressed` 2 is no button.
struct MessageBox {
    std::string text;
    bool two_buttons = false;
    std::uint8_t pressed = 2;
};

struct HoveredObject {
    ObjectId id = no_object;
    bool shown = false;
};

// The building site under the pointer while a build command is armed; the
// shape is 2 for a settlement's site, else 1.
struct SitePreview {
    bool allowed = false;
    Cell cell{};
    std::uint8_t shape = 1;
    // The building made for the preview, while the site is allowed.
    const Object* building = nullptr;
};

// The pointer's drag rectangle between two corners, in canvas pixels.
struct DragRect {
    float x0 = 0.0F;
    float y0 = 0.0F;
    float x1 = 0.0F;
    float y1 = 0.0F;
};

// The camera the game view is drawn with inside the overview box in radar
// mode.
struct RadarView {
    ViewRect rect{};
    View view{};
};

struct GameScreenInput {
    const GameData& data;
    const Scene& scene;
    // Writable for the overview's shrunk copy of the small picture, which
    // drawing keeps up to date.
    SceneView& scene_view;
    const View& view;
    const Ui& ui;
    // The interface font.
    const TextFont& font;
    const HotkeyTable& keys;
    // The selection frames' pictures.
    SpriteCache& sprites;
    // None: no fog pictures, the fog is not drawn.
    const FogPictures* fog_pictures = nullptr;
    // The sprite tables the shots in flight load their pictures from; none:
    // no shot is drawn.
    SpriteTables* sprite_tables = nullptr;
    // The number badges of the selected group's marks and waypoints; none:
    // no mark is drawn.
    const std::vector<OrderMarker>* order_markers = nullptr;
    std::optional<std::uint8_t> hovered_slot{};
    GroupPanelState group_panel_state{};
    std::optional<OrderMark> order_marker{};
    std::optional<SettingsPanelState> settings_panel{};
    std::optional<BarPointer> bar_pointer{};
    std::optional<CargoPanelState> cargo_panel{};
    CargoControl pressed_cargo_control{};
    std::optional<MessageBox> message_box{};
    std::optional<ObjectId> selected{};
    std::optional<HoveredObject> hovered_object{};
    std::optional<RadarView> radar_view{};
    // The strip below the view; none draws no strip.
    std::optional<ObjectInfo> object_info{};
    std::span<const ObjectId> selection{};
    const std::map<ObjectId, std::uint64_t>* selected_since = nullptr;
    const std::map<ObjectId, std::uint64_t>* deselected_at = nullptr;
    std::span<const std::string> messages{};
    std::optional<std::string> shown_text{};
    std::uint64_t now_ms = 0;
    std::optional<SitePreview> site_preview{};
    std::optional<DragRect> drag_rect{};
    bool button_animation = true;
    bool awaiting_begin = false;
    bool paused = false;
    std::uint8_t panel_page = 0;
};

// The map view into `rect`: terrain, objects, fog and the interface's marks.
void draw_game_view(const GameScreenInput& input, Canvas& canvas, const ViewRect& rect,
                    const View& view, MapColours& colours);

// Map pixels the camera moves down at a screen shake's time in milliseconds.
float shake_offset(std::optional<float> shake_ms);

// Everything of the screen that is not the map, over what is drawn.
void draw_interface(const GameScreenInput& input, Canvas& canvas, const ScreenLayout& layout,
                    const InterfaceFrame& frame);

// The confirmation dialog's button under a window point, on the box as it is
// drawn: centred in the game view's rectangle at the zoom, the size of its
// background picture (205 × 197 game pixels without one). 1 is Yes (or the
// single OK), 0 No, 2 none.
std::uint8_t message_box_button_at(const ViewRect& view, const Image* back, float zoom,
                                   bool two_buttons, double x, double y);

// The two drawings `draw_game_frame` takes, for this input and layout; both
// must outlive the call.
GameViewDraw game_view_draw(const GameScreenInput& input);
InterfaceDraw interface_draw(const GameScreenInput& input, const ScreenLayout& layout);

} // namespace saltmarch

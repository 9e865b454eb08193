/*
 * Paints the command panel of the focused object: the default arming switch first, then the button
 * slots. `draw_command_panel` asks `command_slots` for the page afresh on each call and takes
 * pictures, captions and colours from the Ui and the game data. Within a slot the layers go down
 * in a fixed order of back, face, marks, caption, progress clock and count, so later ones cover or
 * recolour earlier ones.
 */
#include "game/ui/command_panel.hpp"

#include "game/render/text.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/ui.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace saltmarch {

namespace {

bool opens_page(std::uint8_t id) {
    return id == 7 || id == 12 || id == 16 || id == 61 || id == 86 || id == 108;
}

void draw_switch_area(const GameScreenInput& in, Canvas& canvas, const PanelOrigin& bar,
                      const Object& focus, bool group_mode) {
    const Ui& ui = in.ui;
    const bool own = in.scene.is_human(focus.owner);
    const auto kind = building_number(focus);
    const bool yard = kind && (*kind == 58 || *kind == 59);
    bool with_switch = false;
    if (in.panel_page == 0) {
        // The plate and the switch have separate conditions: group mode leaves the plate out but
        // keeps the switch, and on page 0 both need an own building of kind 58 or 59.
        if (yard && own && !group_mode && ui.clear_defaults[1])
            draw_at(canvas, bar, *ui.clear_defaults[1], 0.0F, 366.0F);
        with_switch = yard;
    } else {
        if (!group_mode && ui.clear_defaults[1])
            draw_at(canvas, bar, *ui.clear_defaults[1], 0.0F, 366.0F);
        with_switch = in.panel_page == 1 || in.panel_page == 6;
    }
    if (!with_switch || !own) return;
    if (ui.trigger_back) draw_at(canvas, bar, *ui.trigger_back, 7.0F, 371.0F);
    if (in.scene.sides.default_arming && ui.marker) draw_at(canvas, bar, *ui.marker, 10.0F, 374.0F);
    const auto text = in.data.strings.find(501);
    const std::string label = text != in.data.strings.end() ? text->second : "default arming";
    draw_text(in.font, canvas, saturating_cast<std::int32_t>(bar.x + 37.0F * bar.zoom),
              saturating_cast<std::int32_t>(373.0F * bar.zoom), text_scale(bar.zoom), label,
              no_right_limit);
}

} // namespace

std::size_t button_face_frame(std::size_t frames, bool enabled, bool hovered, bool animating,
                              std::uint64_t now_ms) {
    if (frames == 0) return 0;
    // The last frame is the disabled picture, so the animation below runs over frames - 1
    // pictures. With 5 frames and now_ms 190, 190 / 60 = 3 and 3 % 4 gives frame 3.
    if (!enabled) return frames - 1;
    // More than 2 frames are required because a single frame would make the divisor 0 and two
    // would leave nothing to alternate.
    if (hovered && animating && frames > 2) return (now_ms / 60) % (frames - 1);
    return 0;
}

void draw_progress_clock(Canvas& canvas, const std::map<std::uint32_t, std::uint32_t>& remap,
                         float x, float y, float zoom, float progress) {
    const std::int64_t p = saturating_cast<std::int64_t>(progress * 100.0F);
    // Written as a negated test so a NaN zoom stops here too, along with zero, which the loop
    // would divide by.
    if (p > 99 || !(zoom > 0.0F)) return;
    // The elapsed part in degrees, clockwise from the top: 25 percent gives 90, so the first
    // quarter keeps its colours and the rest is recoloured.
    const float limit = static_cast<float>(std::max<std::int64_t>(p, 0)) * 3.6F;
    const std::int64_t side = round_half_away<std::int64_t>(49.0F * zoom);
    const std::int64_t x0 = round_half_away<std::int64_t>(x);
    const std::int64_t y0 = round_half_away<std::int64_t>(y);
    // Only the part of the square that lies on the canvas is visited.
    const std::int64_t c0 = std::max<std::int64_t>(0, -x0);
    const std::int64_t r0 = std::max<std::int64_t>(0, -y0);
    const std::int64_t c1 = std::min<std::int64_t>(side, std::int64_t{canvas.width} - x0);
    const std::int64_t r1 = std::min<std::int64_t>(side, std::int64_t{canvas.height} - y0);
    for (std::int64_t r = r0; r < r1; ++r) {
        for (std::int64_t c = c0; c < c1; ++c) {
            // Taking x first and y upwards makes atan2 measure clockwise from twelve o'clock.
            // Points left of the centre come out negative, so -90 becomes 270.
            float angle = std::atan2(static_cast<float>(c) / zoom - 24.0F,
                                     24.0F - static_cast<float>(r) / zoom) *
                          (180.0F / std::numbers::pi_v<float>);
            if (angle < 0.0F) angle += 360.0F;
            if (angle < limit) continue;
            std::uint32_t& d =
                canvas.pixels[static_cast<std::size_t>((y0 + r) * canvas.width + (x0 + c))];
            if (auto found = remap.find(d); found != remap.end()) d = found->second;
        }
    }
}

void draw_command_panel(const GameScreenInput& in, Canvas& canvas, const PanelOrigin& bar,
                        const Object& focus, bool group_mode) {
    draw_switch_area(in, canvas, bar, focus, group_mode);
    const Ui& ui = in.ui;
    const float z = bar.zoom;
    const std::int32_t s = text_scale(z);
    const CommandSlots slots = command_slots(in.scene, focus, in.panel_page);
    const bool animating = in.button_animation && in.hovered_slot.has_value();
    const std::uint8_t nation =
        in.scene.has_human() ? static_cast<std::uint8_t>(in.scene.human_side().nation) : 1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const CommandSlot& slot = slots[i];
        if (slot.state == SlotState::Empty) continue;
        const auto name = button_image_name(slot.id, nation);
        // A button without a face is skipped whole, caption and count included.
        if (!name) continue;
        const std::vector<SharedImage> series = cached_frames(ui, in.data, *name, 0);
        if (series.empty()) continue;
        const float col = static_cast<float>(i % 4);
        const float row = static_cast<float>(i / 4);
        // Slot 6 sits in column 2 of row 1, at 104 and 455 in panel units. `draw_at` takes these
        // units, while the text and the clock take the scaled `ox` and `oy`.
        const float gx = 2.0F + 51.0F * col;
        const float gy = 403.0F + 52.0F * row;
        const float ox = bar.x + gx * z;
        const float oy = gy * z;
        if (ui.button_back && *ui.button_back) draw_at(canvas, bar, **ui.button_back, gx, gy + 2.0F);
        const bool hovered = in.hovered_slot && *in.hovered_slot == i;
        const SharedImage& face =
            series[button_face_frame(series.size(), slot.enabled, hovered, animating, in.now_ms)];
        if (face) draw_at(canvas, bar, *face, gx + 1.0F, gy);
        const auto mark = [&](bool shown, std::size_t first) {
            // The pictures come in pairs, enabled and then disabled, so `first` is 0, 2 or 4. Too
            // short a list just drops the mark.
            const std::size_t k = first + (slot.enabled ? 0 : 1);
            if (shown && k < ui.special_buttons.size() && ui.special_buttons[k])
                draw_at(canvas, bar, *ui.special_buttons[k], gx + 1.0F, gy);
        };
        mark(slot.cancel, 0);
        mark(opens_page(slot.id) && !slot.cancel, 2);
        mark(slot.mark == 1, 4);
        if (auto text = in.data.strings.find(button_text_id(slot.id));
            text != in.data.strings.end()) {
            const TextFont& font = ui.button_fonts[slot.enabled ? 0 : 1];
            std::vector<std::string_view> lines;
            std::string_view rest = text->second;
            for (std::size_t at; (at = rest.find('\n')) != std::string_view::npos;) {
                lines.push_back(rest.substr(0, at));
                rest.remove_prefix(at + 1);
            }
            lines.push_back(rest);
            const auto n = static_cast<std::int64_t>(lines.size());
            const std::int64_t h = font.height;
            for (std::int64_t k = 0; k < n; ++k) {
                const std::string_view line = lines[static_cast<std::size_t>(k)];
                const std::int64_t w = label_width(font, line);
                // A line wider than 49 gets a negative offset and hangs over both sides.
                const float x = ox + z + static_cast<float>((49 - w) / 2) * z;
                // Lines stack upwards from 47, so the last one keeps its place whatever their
                // number: with height 12 and two lines they start at 31 and 39.
                const float y = oy + static_cast<float>(47 - (n - k) * (h - 4)) * z;
                draw_text(font, canvas, saturating_cast<std::int32_t>(x),
                          saturating_cast<std::int32_t>(y), s, line, no_right_limit);
            }
        }
        if (slot.state == SlotState::InProgress)
            draw_progress_clock(canvas, ui.colour_remap, ox + z, oy, z, slot.progress);
        // Drawn after the clock so its recolouring leaves the digits alone. The range covers
        // ships, training and refits.
        if (slot.id >= 33 && slot.id <= 57 && slot.count != 0) {
            draw_text(ui.number_font, canvas, saturating_cast<std::int32_t>(ox + 4.0F * z),
                      saturating_cast<std::int32_t>(oy + 3.0F * z), s, std::to_string(slot.count),
                      no_right_limit);
        }
    }
}

} // namespace saltmarch

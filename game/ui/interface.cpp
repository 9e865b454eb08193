// The game screen's interface over the map view: frame, control bar and its
// panels, counters, messages, overlays and the status line.

#include "game/assets/fog_pictures.hpp"
#include "game/render/object_info.hpp"
#include "game/render/pixel_layer.hpp"
#include "game/render/portraits.hpp"
#include "game/render/text.hpp"
#include "game/render/view.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sight.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_panel.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/load_panel_lists.hpp"
#include "game/ui/object_panel.hpp"
#include "game/ui/slot_texts.hpp"
#include "game/ui/text_wrap.hpp"
#include "game/ui/ui.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// One also stands for an open load panel. Group may be set only while the panel content holds
// GroupSelected, because draw_panels then fetches that alternative with std::get.
enum class PanelMode : std::uint8_t { None, One, Group };

// The layout shared by the drawing functions below. Positions are mostly given in game pixels and
// multiplied by z to get window pixels; s is the separate whole-number scale for text.
struct Place {
    float z = 1.0F;
    std::int32_t s = 1;
    bool full = false;
    // Game pixels.
    float ox = 0.0F;
    // Width of the game field in game pixels, counted from ox.
    std::int64_t l = 0;
    PanelOrigin bar{};
    PanelOrigin frame{};
    // Where the game view is shown, window pixels.
    std::int64_t vx = 0;
    std::int64_t vy = 0;
    std::int64_t vw = 0;
    std::int64_t vh = 0;
};

float f(std::int64_t v) {
    return static_cast<float>(v);
}
std::int32_t px(float v) {
    return saturating_cast<std::int32_t>(v);
}

// The frame picture in three bands spanning the view's width: a picture of
// 200 columns or fewer has no middle to repeat.
void draw_frame_bands(Canvas& canvas, const Place& p, const Image& image) {
    const std::int64_t w = image.width;
    const std::int64_t l = p.l;
    const auto band = [&](std::int64_t sx, std::int64_t width, std::int64_t at) {
        // Both values are cast to unsigned below, where a negative one would become a huge source
        // rectangle.
        if (width <= 0 || sx < 0) return;
        draw_image_rect(
            canvas, image,
            SourceRect{static_cast<std::uint32_t>(sx), 0, static_cast<std::uint32_t>(width), 600},
            (p.ox + f(at)) * p.z, 0.0F, p.z);
    };
    band(0, std::min<std::int64_t>(100, w), 0);
    if (w > 200) {
        // Repeats the picture's middle columns until 100 columns are left for the right band,
        // cutting the last copy to fit. With l = 1000 and w = 800 it draws 600 columns at 100 and
        // 200 at 700. Since w is above 200, each pass advances and the loop ends.
        for (std::int64_t at = 100; at < l - 100;) {
            const std::int64_t width = std::min(l - 100 - at, w - 200);
            band(100, width, at);
            at += width;
        }
    }
    // The right band is set from the right end, so it overlaps the left one when the field is
    // narrower than 200.
    band(std::max<std::int64_t>(w - 100, 0), std::min<std::int64_t>(100, w), l - 100);
}

} // namespace

// What the backdrop's pictures are drawn with: the canvas and the layout.
// The interface's record keeps it, and ui.hpp declares that record for the
// whole program, so the key is not file-local either.
struct BackdropKey {
    // Whatever draw_backdrop reads from the layout has to be a field here; otherwise a change in
    // it would leave an outdated layer on the screen.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float z = 1.0F;
    float ox = 0.0F;
    std::int64_t l = 0;
    float bar_x = 0.0F;
    bool full = false;
    bool operator==(const BackdropKey&) const = default;
};

namespace {

// The pictures under everything else of the interface, which change only
// with the layout: drawn from the key and the interface's own pictures
// alone, so that the key is all they depend on.
void draw_backdrop(const Ui& ui, Canvas& canvas, const BackdropKey& key) {
    // Only the fields copied here are valid in this Place. The text scale and the view rectangle
    // keep their defaults, so nothing drawn from here may rely on them.
    Place p;
    p.z = key.z;
    p.full = key.full;
    p.ox = key.ox;
    p.l = key.l;
    p.bar = PanelOrigin{key.bar_x, 0.0F, p.z};
    p.frame = PanelOrigin{p.ox * p.z, 0.0F, p.z};
    // The bands come first because the pictures below are drawn over them.
    draw_frame_bands(canvas, p, p.full ? ui.game_field_fs : ui.game_field);
    // Keeps the money picture 106 pixels from the field's right end, at 894 for l = 1000.
    // draw_interface repeats the formula to place the counters, so the two must change together.
    const float money_x = f(std::max<std::int64_t>(p.l - 106, 0));
    draw_at(canvas, p.frame, ui.money_back, money_x, 527.0F);
    draw_at(canvas, p.frame, ui.rose_wind, 3.0F, 527.0F);
    draw_at(canvas, p.frame, p.full ? ui.medit_fs : ui.medit, 107.0F, 568.0F);
    if (!p.full) {
        draw_at(canvas, p.bar, ui.ctrlbar, 0.0F, 0.0F);
        draw_at(canvas, p.bar, ui.lmap_back, 4.0F, 4.0F);
    }
}

} // namespace

// The backdrop as the interface last laid it, kept with the interface's
// pictures.
struct InterfaceBackdrop {
    // The layout for which the layer was recorded.
    BackdropKey key{};
    // None: the pictures do more than write and darken, and are drawn.
    std::optional<PixelLayer> layer;
};

namespace {

// Records the backdrop once per layout and then only lays the recorded layer. The covered box goes
// to the layer alone; drawing directly ignores it.
void lay_backdrop(const Ui& ui, Canvas& canvas, const Place& p, std::optional<PixelBox> covered) {
    const BackdropKey key{.width = canvas.width,
                          .height = canvas.height,
                          .z = p.z,
                          .ox = p.ox,
                          .l = p.l,
                          .bar_x = p.bar.x,
                          .full = p.full};
    // True on the first call and after any change of layout. The pictures themselves are not part
    // of the key, so exchanging one in ui takes effect only once ui.backdrop is reset or the
    // layout changes.
    if (!ui.backdrop || ui.backdrop->key != key) {
        auto made = std::make_shared<InterfaceBackdrop>();
        made->key = key;
        made->layer =
            record_layer(key.width, key.height, [&](Canvas& c) { draw_backdrop(ui, c, key); });
        ui.backdrop = std::move(made);
    }
    if (ui.backdrop->layer)
        lay(*ui.backdrop->layer, canvas, covered);
    else
        draw_backdrop(ui, canvas, key);
}

// Blanks a box 50 by 20 game pixels and centres the number in it. mx and by are window pixels,
// while dy is in game pixels.
void draw_amount(Canvas& canvas, const Place& p, float mx, float by, std::uint32_t amount, float dy,
                 const TextFont& font) {
    const float z = p.z;
    // The loop below writes straight into the pixel array, so the box is clipped to the canvas on
    // all four sides. With mx = 100 and z = 2 it runs from 190 up to, but not including, 290.
    const std::int64_t x0 =
        std::max<std::int64_t>(round_half_away<std::int64_t>(mx + 45.0F * z), 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(round_half_away<std::int64_t>(mx + 95.0F * z), canvas.width);
    const std::int64_t y0 = std::max<std::int64_t>(round_half_away<std::int64_t>(by + dy * z), 0);
    const std::int64_t y1 = std::min<std::int64_t>(
        round_half_away<std::int64_t>(by + dy * z + 20.0F * z), canvas.height);
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x < x1; ++x)
            canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = 0;
    // Padding to seven places counts towards the width that is centred; longer numbers are not
    // cut.
    const std::string text = fmt::format("{:>7}", amount);
    const std::int64_t w = label_width(font, text);
    const std::int64_t h = font.height;
    // A text 30 wide starts at 45 + 10 = 55. One wider than 50 starts at 45 and runs out to the
    // right.
    draw_text(font, canvas, px(mx + f(45 + std::max<std::int64_t>(50 - w, 0) / 2) * z),
              px(by + (dy + f(std::max<std::int64_t>(20 - h, 0) / 2)) * z), p.s, text,
              no_right_limit);
}

const Object* object_in(const Scene& scene, std::optional<ObjectId> id) {
    return id ? object_by_id(scene.objects, *id) : nullptr;
}

// Bundles the pictures, colours and callbacks that slot drawing needs. The callbacks hold
// references to the Ui and the game data, so the set must not outlive them.
InterfaceSet slot_set(const GameScreenInput& in) {
    const Ui& ui = in.ui;
    InterfaceSet set;
    // Copies the whole picture, which is why callers build the set once per panel and not once per
    // slot.
    if (ui.small_slot) set.slot_background = std::make_shared<const Image>(*ui.small_slot);
    if (ui.load_panel.action_mark) set.highlight = *ui.load_panel.action_mark;
    for (std::size_t i = 0; i < 3; ++i) {
        // Bar i takes colours 2i and 2i + 1 and is set only if both exist: five colours fill bars
        // 0 and 1 and leave bar 2 at its default.
        if (2 * i + 1 < ui.ui_colours.size())
            set.bar_colours[i] = {ui.ui_colours[2 * i], ui.ui_colours[2 * i + 1]};
    }
    // Folds a failed lookup into a null picture.
    const auto look = [&ui, &data = in.data](std::string_view name) -> SharedImage {
        auto found = cached_bitmap(ui, data, name);
        return found ? *found : nullptr;
    };
    set.picture = look;
    set.load = look;
    set.text = [&ui](Canvas& canvas, std::string_view text, std::int64_t x, std::int64_t y,
                     std::uint32_t scale) {
        // Clamped first, because the cast alone would wrap a 64-bit position beyond the 32-bit
        // range.
        draw_text(ui.number_font, canvas,
                  static_cast<std::int32_t>(std::clamp<std::int64_t>(x, INT32_MIN, INT32_MAX)),
                  static_cast<std::int32_t>(std::clamp<std::int64_t>(y, INT32_MIN, INT32_MAX)),
                  static_cast<std::int32_t>(scale), text, no_right_limit);
    };
    return set;
}

// Only x adds an origin, because the bar begins at the window's top edge. An entry without a bar
// passes 0 percent along with has_bar false.
void draw_slot(const InterfaceSet& set, Canvas& canvas, const Place& p, const load_panel::Entry& e,
               std::int64_t x, std::int64_t y, std::uint32_t base, bool chosen) {
    const std::vector<std::uint8_t> marks = slot_marks(e.flags);
    const SelectionSlot slot{.count = e.count,
                             .picture =
                                 static_cast<std::uint8_t>(std::min(slot_icon(e, base), 255U)),
                             .has_bar = e.bar.has_value(),
                             .percent = e.bar.value_or(0)};
    draw_selection_slot(set, canvas, p.bar.x + f(x) * p.z, f(y) * p.z, p.z, slot, marks, chosen);
}

// Draws the contents of the single selected object. The chosen entry is not highlighted in the
// list; it appears as a large slot with its description instead.
void draw_one_list(const GameScreenInput& in, Canvas& canvas, const Place& p,
                   const OneSelected& one) {
    const Object* o = object_by_id(in.scene.objects, one.id);
    if (o == nullptr) return;
    const Ui& ui = in.ui;
    const bool persian = o->owner && o->owner->nation == 3;
    const std::uint32_t base = persian ? 13 : 10;
    const auto& entries = one.entries;
    // The scroll background and the scroll bar further down depend on the same condition. This
    // list scrolls from ten entries on, those of the load panel from eleven.
    const bool scrolls = entries.size() > 9 && has_head(entries);
    if (scrolls && ui.load_panel.scroll_backs[0])
        draw_at(canvas, p.bar, *ui.load_panel.scroll_backs[0], 168.0F, 212.0F);
    const InterfaceSet set = slot_set(in);
    const GroupPanelState& state = in.group_panel_state;
    for (const LoadSlot& s : load_slots(entries, 0, state.first_shown))
        draw_slot(set, canvas, p, entries[s.entry], s.x, s.y, base, false);
    std::optional<Image> big;
    // The index comes from stored panel state, so it is checked against the present list before
    // use.
    if (state.chosen_slot && *state.chosen_slot < entries.size()) {
        const load_panel::Entry& e = entries[*state.chosen_slot];
        std::optional<SharedImage> picture;
        // A picture can be absent in two ways, as an empty optional or as a null pointer; both end
        // as null for compose_big_slot.
        if (auto name = slot_picture_name(e, persian)) picture = cached_bitmap(ui, in.data, *name);
        // The human side is asked for only if there is one; otherwise the description uses default
        // levels.
        const Levels levels =
            in.scene.has_human() ? research_levels_of(in.scene, in.scene.human_side()) : Levels{};
        const std::string description =
            slot_description(in.data.strings, e, levels, slot_treasure(in.scene, *o, e));
        big =
            compose_big_slot(ui.group, picture && *picture ? picture->get() : nullptr, description);
    }
    if (scrolls) {
        const std::uint64_t n = entries.size();
        // The scroll limit, with the division rounding down: n = 10 gives 20 - 8 - 8 = 4, and n =
        // 13 gives 26 - 12 - 8 = 6. Since n is at least 10 here, the unsigned subtraction cannot
        // wrap.
        const std::uint64_t m = 2 * n - 2 * ((n - 1) / 2) - 8;
        draw_panel_scroll_bar(ui.group, canvas, p.bar, ui.load_panel, false, state.first_shown, m,
                              state.pressed.kind);
    }
    // Composed before the scroll bar but drawn after it, so it lies on top where they overlap.
    if (big) draw_at(canvas, p.bar, *big, 9.0F, 210.0F);
}

void draw_group_panel(const GameScreenInput& in, Canvas& canvas, const Place& p,
                      const GroupSelected& group) {
    const Ui& ui = in.ui;
    const std::uint64_t n = group.ids.size();
    const GroupWindow w = group_window(n, in.group_panel_state.first_shown);
    // The layout's indices refer to the whole group, not to the visible window, so they serve both
    // for the ids and for the pressed icon.
    for (const IconPlace& at : group_icon_layout(w.first, w.end, w.columns)) {
        const Object* o = object_by_id(in.scene.objects, group.ids[at.index]);
        // An id without an object leaves a gap; the other icons keep their places.
        if (o == nullptr) continue;
        std::optional<SharedImage> portrait;
        const auto kind = std::get_if<ObjectKind::Building>(&o->kind.value);
        // These three building types have pictures numbered four to a type, by nation: type 53 of
        // nation 2 gives 1 * 4 + 2, hence INF_GOBJ06. A building without an owner counts as nation
        // 1.
        if (kind != nullptr && kind->type >= 52 && kind->type <= 54) {
            const std::uint32_t nation = o->owner ? o->owner->nation : 1;
            portrait = cached_bitmap(ui, in.data,
                                     fmt::format("INF_GOBJ{:02}", (kind->type - 52) * 4 + nation));
        } else if (o->ship) {
            if (auto pic = portrait_of(*o)) portrait = cached_bitmap(ui, in.data, pic->name);
        }
        std::int64_t life = 0;
        // Hull as a percentage, held within 0 to 100: 40 of 80 gives 50, and a negative hull gives
        // 0. The test on max_hull keeps the division from a zero divisor; without combat data the
        // value stays 0.
        if (o->combat && o->combat->max_hull > 0.0F) {
            const float share = std::max(o->combat->hull, 0.0F) * 100.0F / o->combat->max_hull;
            life = std::min<std::int64_t>(saturating_cast<std::int64_t>(share), 100);
        }
        const PanelControl& pressed = in.group_panel_state.pressed;
        draw_group_icon(ui.group, canvas, p.bar, at.x, at.y,
                        portrait && *portrait ? portrait->get() : nullptr, life, ui.ui_colours,
                        pressed.kind == 1 && pressed.index == at.index);
    }
    // The same limit of 16 selects the scroll background in draw_panels, so the two must change
    // together.
    if (n > 16) {
        draw_panel_scroll_bar(ui.group, canvas, p.bar, ui.load_panel, true,
                              in.group_panel_state.first_shown, w.largest_first,
                              in.group_panel_state.pressed.kind);
    }
}

// Draws two lists one above the other, each with its holder's portrait, slots and scroll bar, then
// the two buttons between them. k selects the list in each pair of arrays.
void draw_load_panel(const GameScreenInput& in, Canvas& canvas, const Place& p,
                     const LoadPanel& panel) {
    const Ui& ui = in.ui;
    const LoadPanelImages& images = ui.load_panel;
    // Without a cargo panel the default state applies.
    const CargoPanelState state = in.cargo_panel.value_or(CargoPanelState{});
    const CargoControl& pressed = in.pressed_cargo_control;
    const InterfaceSet set = slot_set(in);
    constexpr std::array<float, 2> tops{206.0F, 400.0F};
    for (std::uint8_t k = 0; k < 2; ++k) {
        const auto& entries = panel.lists[k];
        const std::int64_t b = load_list_base[k];
        // The conditional yields a temporary copy in both cases; binding it to a const reference
        // keeps it alive to the end of the loop body.
        const std::optional<Image>& back =
            k == 0 ? std::optional<Image>{ui.obj_back} : images.load_back;
        if (back) draw_at(canvas, p.bar, *back, 3.0F, tops[k]);
        const bool scrolls = entries.size() > 10 && has_head(entries);
        if (scrolls && images.scroll_backs[k])
            draw_at(canvas, p.bar, *images.scroll_backs[k], 168.0F, k == 0 ? 212.0F : 404.0F);
        const Object* holder = object_by_id(in.scene.objects, panel.holders[k]);
        if (holder != nullptr) {
            if (auto portrait = portrait_of(*holder)) {
                if (auto picture = cached_bitmap(ui, in.data, portrait->name); picture && *picture)
                    draw_at(canvas, p.bar, **picture, f(3 + portrait->x), tops[k] + f(portrait->y));
            }
        }
        // A missing holder or owner falls back to 10. draw_one_list uses the same pair of numbers.
        const std::uint32_t base =
            holder != nullptr && holder->owner && holder->owner->nation == 3 ? 13 : 10;
        for (const LoadSlot& s : load_slots(entries, k, state.scroll[k])) {
            // Compares the entry's index in the list, not its place on the screen, so the mark
            // moves with its entry when the list is scrolled.
            const bool chosen = state.chosen_list == k && state.chosen_entry == s.entry;
            draw_slot(set, canvas, p, entries[s.entry], s.x, s.y, base, chosen);
        }
        if (!scrolls) continue;
        const std::uint64_t n = entries.size();
        // The same limit as in draw_one_list; n is at least 11 here, which gives 4.
        const std::uint64_t m = 2 * n - 2 * ((n - 1) / 2) - 8;
        if (images.scroll_bars[k])
            draw_at(canvas, p.bar, *images.scroll_bars[k], 168.0F, f(b + 28));
        if (images.slider_knob) {
            const std::int64_t t = thumb_offset(96, images.slider_knob->height, state.scroll[k], m);
            draw_at(canvas, p.bar, *images.slider_knob, 172.0F, f(b + 28 + t));
        }
        // Shows the second picture only while this list's own arrow is pressed, and the first if
        // the series has no second.
        const auto arrow = [&](const std::vector<Image>& run, std::int8_t kind, std::int64_t y) {
            if (run.empty()) return;
            const bool lit = pressed.kind == kind && pressed.list == k && run.size() > 1;
            draw_at(canvas, p.bar, lit ? run[1] : run[0], 172.0F, f(y));
        };
        arrow(images.slider_up, 3, b + 6);
        arrow(images.slider_down, 4, b + 124);
    }
    // The mask keeps the index at 0 or 1 whatever number the state holds: 2 would select list 0.
    const auto& chosen = panel.lists[state.chosen_list & 1U];
    // The kill button is enabled when at least one entry of the chosen list has cargo and neither
    // flag bit 0x01 nor 0x08. It looks at the whole list, not just the chosen entry.
    const bool discard = std::any_of(chosen.begin(), chosen.end(), [](const load_panel::Entry& e) {
        return e.cargo.has_value() && (e.flags & 0x09U) == 0;
    });
    struct Button {
        const std::vector<Image>& run;
        std::int64_t x;
        std::uint32_t text;
        std::string_view fallback;
        bool enabled;
        std::int8_t kind;
    };
    // The last number in each row is the value pressed.kind must have for that button to show as
    // pressed.
    const std::array<Button, 2> buttons{{{images.kill_buttons, 4, 474, "Kill item", discard, 1},
                                         {images.end_buttons, 105, 473, "Finish reload", true, 2}}};
    for (const Button& button : buttons) {
        if (button.run.empty()) continue;
        const bool lit = pressed.kind == button.kind && button.enabled && button.run.size() > 1;
        draw_at(canvas, p.bar, button.run[lit ? 1 : 0], f(button.x), 365.0F);
        // A disabled button takes its label from the second button font. If the list font is
        // missing, an enabled button is drawn without a label.
        const TextFont* font = button.enabled ? (images.list_font ? &*images.list_font : nullptr)
                                              : &ui.button_fonts[1];
        if (font == nullptr) continue;
        auto found = in.data.strings.find(button.text);
        const std::string label =
            found != in.data.strings.end() ? found->second : std::string{button.fallback};
        // A pressed label moves 2 game pixels left and 2 down: a text 60 wide starts 20 into the
        // button normally and 18 when pressed.
        const float d = lit ? 2.0F : 0.0F;
        const float w = f(label_width(*font, label));
        const float h = f(font->height);
        draw_text(*font, canvas, px(p.bar.x + (f(button.x) + (100.0F - w) / 2.0F - d) * p.z),
                  px((365.0F + (34.0F - h) / 2.0F + d) * p.z), p.s, label, no_right_limit);
    }
}

// Draws the background for the mode, then the portrait, and over these either the load panel or
// the commands with the list or group. The background is drawn even when nothing is selected or a
// settings page is open.
void draw_panels(const GameScreenInput& in, Canvas& canvas, const Place& p,
                 const PanelContent& content, PanelMode mode,
                 const std::optional<LoadPanel>& load) {
    const Ui& ui = in.ui;
    switch (mode) {
    case PanelMode::One:
        draw_at(canvas, p.bar, ui.obj_back, 3.0F, 206.0F);
        if (ui.clear_defaults[0]) draw_at(canvas, p.bar, *ui.clear_defaults[0], 0.0F, 366.0F);
        break;
    case PanelMode::Group:
        if (ui.group.group_back) draw_at(canvas, p.bar, *ui.group.group_back, 3.0F, 206.0F);
        // std::get would throw for other content; the mode guarantees the right alternative.
        if (std::get<GroupSelected>(content).ids.size() > 16 && ui.group.group_scroll_back)
            draw_at(canvas, p.bar, *ui.group.group_scroll_back, 168.0F, 213.0F);
        break;
    case PanelMode::None:
        if (ui.group.clear_back) draw_at(canvas, p.bar, *ui.group.clear_back, 0.0F, 206.0F);
        break;
    }
    // An open settings page other than the object tab needs this space, so only the background is
    // drawn.
    if (in.settings_panel && in.settings_panel->tab != PanelTab::Object) return;
    const Object* focus = object_in(in.scene, in.selected);
    if (focus == nullptr) return;
    if (mode != PanelMode::Group) {
        if (auto portrait = portrait_of(*focus)) {
            if (auto picture = cached_bitmap(ui, in.data, portrait->name); picture && *picture)
                draw_at(canvas, p.bar, **picture, f(3 + portrait->x), f(206 + portrait->y));
        }
    }
    // The load panel replaces commands and lists alike. It draws its own background at the same
    // place as the one above, and its own portraits on that.
    if (load) {
        draw_load_panel(in, canvas, p, *load);
        return;
    }
    draw_command_panel(in, canvas, p.bar, *focus, mode == PanelMode::Group);
    if (const auto* one = std::get_if<OneSelected>(&content)) draw_one_list(in, canvas, p, *one);
    if (const auto* group = std::get_if<GroupSelected>(&content))
        draw_group_panel(in, canvas, p, *group);
}

// The message box's top-left corner: centred in the game view.
PanelOrigin message_box_origin(const Place& p, const Image* back) {
    // The fallback size lets the box be placed without its picture. Drawing and
    // message_box_button_at both take the corner from here, so clicks keep matching what is shown.
    const float width = back != nullptr ? f(back->width) : 205.0F;
    const float height = back != nullptr ? f(back->height) : 197.0F;
    return PanelOrigin{f(p.vx) + (f(p.vw) - width * p.z) / 2.0F,
                       f(p.vy) + (f(p.vh) - height * p.z) / 2.0F, p.z};
}

void draw_message_box(const GameScreenInput& in, Canvas& canvas, const Place& p) {
    const PanelImages& images = in.ui.panel_images;
    if (!in.message_box || !images.message_back) return;
    const MessageBox& box = *in.message_box;
    const Image& back = *images.message_back;
    const PanelOrigin origin = message_box_origin(p, &back);
    draw_at(canvas, origin, back, 0.0F, 0.0F);
    if (images.system_font_wide) {
        draw_button_label(origin, canvas, *images.system_font_wide, 0,
                          PanelRect{10, 10, std::int64_t{back.width} - 20, 130}, box.text);
    }
    struct Button {
        std::size_t series;
        std::int64_t x;
        std::uint8_t answer;
        std::uint32_t text;
        std::string_view fallback;
    };
    // Picture series, left edge, answer, text number and fallback text. The left edges 53, 7 and
    // 99 are repeated as limits in message_box_button_at and must stay equal to them.
    static constexpr std::array<Button, 1> one{{{0, 53, 1, 10, "OK"}}};
    static constexpr std::array<Button, 2> two{{{1, 7, 1, 11, "Yes"}, {2, 99, 0, 12, "No"}}};
    const std::span<const Button> buttons =
        box.two_buttons ? std::span<const Button>(two) : std::span<const Button>(one);
    for (const Button& b : buttons) {
        const ButtonSeries& series = images.message_buttons[b.series];
        const bool pressed = box.pressed == b.answer;
        // Without a pressed picture the button keeps its normal one, and only the label's
        // rectangle changes.
        const std::optional<Image>& picture = pressed && series[1] ? series[1] : series[0];
        if (!picture) continue;
        draw_at(canvas, origin, *picture, f(b.x), 152.0F);
        if (!images.system_font_plain) continue;
        const PanelRect rect = pressed ? PanelRect{b.x, 152, std::int64_t{picture->width} - 2,
                                                   std::int64_t{picture->height} + 2}
                                       : PanelRect{b.x, 152, picture->width, picture->height};
        draw_button_label(origin, canvas, *images.system_font_plain, 0, rect,
                          ui_text(images, b.text, b.fallback));
    }
}

} // namespace

// Returns 1 for OK or Yes, 0 for No and 2 for no button. It reverses the drawing by taking off the
// box's corner and dividing by the zoom: with the corner at 400 and zoom 2, x = 520 falls on
// column 60, which is inside OK.
std::uint8_t message_box_button_at(const ViewRect& view, const Image* back, float zoom,
                                   bool two_buttons, double x, double y) {
    Place p;
    // The position is divided by this below; a zoom of zero, below zero or not a number becomes 1.
    p.z = zoom > 0.0F ? zoom : 1.0F;
    p.vx = view.x;
    p.vy = view.y;
    p.vw = view.width;
    p.vh = view.height;
    const PanelOrigin origin = message_box_origin(p, back);
    const double z = p.z;
    const double bx = std::floor((x - origin.x) / z);
    const double by = std::floor((y - origin.y) / z);
    // Written as negations so that a position that is not a number also counts as a miss. Both
    // ends of the rows 152 to 197 belong to the buttons.
    if (!(bx >= 0) || !(by >= 152) || by > 197) return 2;
    if (!two_buttons) return bx >= 53 && bx <= 143 ? 1 : 2;
    if (bx >= 7 && bx <= 97) return 1;
    if (bx >= 99 && bx <= 189) return 0;
    return 2;
}

namespace {

void draw_begin_overlay(const GameScreenInput& in, Canvas& canvas, const Place& p) {
    // Shown also for a mission without goals: the prompt alone tells why the
    // game waits.
    const std::vector<std::string>& goals = in.scene.mission.description_lines;
    if (!in.awaiting_begin) return;
    const TextFont& font = in.font;
    const std::int64_t s = p.s;
    // Three fifths of the view, but at least 200 unscaled pixels: at scale 1 a view 1000 wide
    // gives 600, and one 300 wide gives 200 instead of 180.
    const std::int64_t tw = std::max<std::int64_t>(p.vw * 3 / 5, 200 * s);
    std::vector<std::string> lines;
    bool first = true;
    for (const std::string& goal : goals) {
        if (goal.empty()) continue;
        // A blank line goes between goals, not before the first; empty goals are skipped before
        // this and add none.
        if (!first) lines.emplace_back();
        first = false;
        // The width is divided by the scale because the text is wrapped in unscaled font pixels.
        for (std::string& line : wrap_text(font, goal, static_cast<std::uint32_t>(tw / s)))
            lines.push_back(std::move(line));
    }
    if (!lines.empty()) lines.emplace_back();
    lines.emplace_back("Click or press Enter to begin (B shows this again)");
    const std::int64_t lh = std::int64_t{font.height} * s;
    // Leaves 12 scaled pixels above and below, the margin by which the dark rectangle exceeds the
    // text.
    const std::int64_t th = std::min<std::int64_t>(std::max<std::int64_t>(p.vh - 24 * s, 0),
                                                   lh * static_cast<std::int64_t>(lines.size()));
    const std::int64_t x = p.vx + std::max<std::int64_t>(p.vw - tw, 0) / 2;
    const std::int64_t y = p.vy + std::max<std::int64_t>(p.vh - th, 0) / 2;
    darken_rect(canvas, x - 12 * s, y - 12 * s, tw + 24 * s, th + 24 * s);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::int64_t top = y + static_cast<std::int64_t>(k) * lh;
        // Stops at the first line that would not fit whole, so no text passes the lower edge of
        // the dark rectangle.
        if (top + lh > y + th) break;
        draw_text(font, canvas, static_cast<std::int32_t>(x), static_cast<std::int32_t>(top), p.s,
                  lines[k], no_right_limit);
    }
}

// The first source with something to say wins: the given text, then the command slot under the
// pointer, then the object under it.
std::optional<std::string> status_text(const GameScreenInput& in) {
    if (in.shown_text) return in.shown_text;
    // The index is checked before it is used on the slots. An empty slot, or no selected object,
    // falls through to the hovered object.
    if (in.hovered_slot && *in.hovered_slot < command_slot_count) {
        if (const Object* focus = object_in(in.scene, in.selected)) {
            const CommandSlots slots = command_slots(in.scene, *focus, in.panel_page);
            const CommandSlot& slot = slots[*in.hovered_slot];
            if (slot.state != SlotState::Empty) {
                return button_tooltip(slot.id, slot.cancel, slot.amber, slot.fish,
                                      button_shortcut_text(in.keys, slot), in.data.strings);
            }
        }
    }
    if (in.hovered_object && in.hovered_object->shown) {
        // The id may no longer match an object, and one that is not visible gives no text either.
        const Object* o = object_in(in.scene, in.hovered_object->id);
        if (o != nullptr && is_object_visible(in.scene, *o))
            return object_hover_text(in.data.strings, *o);
    }
    return std::nullopt;
}

void draw_status_line(const GameScreenInput& in, Canvas& canvas, const Place& p) {
    const std::optional<std::string> text = status_text(in);
    if (!text) return;
    const UiRect& hole = in.ui.medit_hole;
    float x = (p.ox + 107.0F + f(hole.x) + 3.0F) * p.z;
    // Centres the line in the hole. The font's height is scaled by s and the hole by z, so both
    // are taken to window pixels before the subtraction.
    const float y = (f(hole.height) * p.z - f(std::int64_t{in.font.height} * p.s)) / 2.0F +
                    (568.0F + f(hole.y)) * p.z;
    for (const StatusSegment& segment : status_segments(*text)) {
        // Segment fonts are numbered from 1; 0 or a number past the list selects the default font.
        const TextFont& font = segment.font >= 1 && segment.font <= in.ui.system_fonts.size()
                                   ? in.ui.system_fonts[segment.font - 1]
                                   : in.font;
        draw_text(font, canvas, px(x), px(y), p.s, segment.text, no_right_limit);
        // The glyph advances and one spacing for every character.
        const std::int64_t advance =
            segment.text.empty() ? 0 : std::int64_t{text_width(font, segment.text)} + font.spacing;
        x += f(advance * p.s);
    }
}

} // namespace

// Draws the interface back to front, so the order of the blocks decides what covers what. The
// layout is gathered into one Place first, and the panel's content and mode are settled before any
// drawing.
void draw_interface(const GameScreenInput& in, Canvas& canvas, const ScreenLayout& layout,
                    const InterfaceFrame& frame) {
    const Ui& ui = in.ui;
    const Scene& scene = in.scene;
    Place p;
    p.z = layout.zoom;
    p.s = text_scale(p.z);
    p.full = layout.bar_hidden;
    p.ox = f(layout.field_offset);
    p.l = layout.game_width;
    p.bar = PanelOrigin{layout.bar_x, 0.0F, p.z};
    p.frame = PanelOrigin{p.ox * p.z, 0.0F, p.z};
    // With a radar view the game view is shown in that rectangle, and the message box, goals,
    // outcome and pause sign are centred there too.
    const ViewRect& v = in.radar_view ? in.radar_view->rect : frame.layout.map_view;
    p.vx = v.x;
    p.vy = v.y;
    p.vw = v.width;
    p.vh = v.height;

    // What the panel shows.
    std::vector<ObjectId> ids;
    // The selected object goes first, ahead of the rest of the selection.
    if (in.selected) ids.push_back(*in.selected);
    ids.insert(ids.end(), in.selection.begin(), in.selection.end());
    const PanelContent content = selection_panel(scene, ids, in.group_panel_state);
    std::optional<LoadPanel> load;
    if (in.selected && in.cargo_panel)
        load = load_panel_lists(scene, *in.selected, *in.cargo_panel);
    PanelMode mode = PanelMode::None;
    // An open load panel takes precedence even when the content is a group.
    if (load || std::holds_alternative<OneSelected>(content))
        mode = PanelMode::One;
    else if (std::holds_alternative<GroupSelected>(content))
        mode = PanelMode::Group;

    // 2 to 5. The frame, the bottom strip, the message strip and the
    // control bar's pictures.
    // An open page of the settings panel takes the overview box's place;
    // otherwise the overview, drawn last in the bar, covers its box whole,
    // and the backdrop is not laid there.
    const bool page_open = in.settings_panel && in.settings_panel->tab != PanelTab::Object;
    // This must hold exactly when the overview is drawn below. If it held without that drawing,
    // its box would keep whatever the canvas contained before.
    const bool overview_shown = !p.full && !page_open && !in.radar_view;
    OverviewSources sources = overview_of(in.scene_view);
    lay_backdrop(ui, canvas, p,
                 overview_shown ? overview_box(canvas, frame.overview, sources.raster)
                                : std::nullopt);
    const float money_x = f(std::max<std::int64_t>(p.l - 106, 0));
    const float mx = (p.ox + money_x) * p.z;
    const float by = 527.0F * p.z;

    // The control bar.
    if (!p.full) {
        draw_panels(in, canvas, p, content, mode, load);
        // With a radar view but no colours, neither picture is drawn, since overview_shown is
        // false then as well.
        if (!page_open && in.radar_view && frame.colours != nullptr) {
            draw_game_view(in, canvas, in.radar_view->rect, in.radar_view->view, *frame.colours);
        } else if (overview_shown) {
            // Filled in only now, because finding the covered box above needed just the raster.
            sources.cells = view_fog_cells(in.scene_view, scene);
            sources.pictures = in.fog_pictures;
            draw_overview(canvas, frame.overview, scene, sources, in.view, frame.layout.map_view,
                          frame.palette);
        }
        // Comes after the panels and the overview, so that an open page lies over them.
        if (in.settings_panel) {
            draw_settings_panel(ui.panel_images, canvas, layout.bar_x, p.z, *in.settings_panel,
                                in.font, in.bar_pointer);
        }
    }

    // The pop-up message lines.
    if (ui.message_font) {
        for (std::size_t i = 0; i < in.messages.size(); ++i) {
            const float x = (p.ox + 8.0F + (p.full ? 8.0F : 0.0F)) * p.z;
            // Lines are 20 game pixels apart, beginning at 8: the third one stands at 48.
            const float y = (8.0F + 20.0F * f(static_cast<std::int64_t>(i))) * p.z;
            draw_text(*ui.message_font, canvas, px(x), px(y), p.s, in.messages[i],
                      px(x) + px((p.full ? 768.0F : 576.0F) * p.z));
        }
    }

    // The outcome.
    if (scene.tick.outcome) {
        const std::string_view text = *scene.tick.outcome == Outcome::Victory
                                          ? "Victory! The mission is accomplished."
                                          : "Defeat. Your fleet and towns are lost.";
        // The outcome is written at twice the normal text scale, so its width and height are
        // measured with the same factor.
        const std::int64_t s2 = 2 * std::int64_t{p.s};
        const std::int64_t w = label_width(in.font, text) * s2;
        const std::int64_t h = std::int64_t{in.font.height} * s2;
        const std::int64_t x = p.vx + std::max<std::int64_t>(p.vw - w, 0) / 2;
        // A third of the free height goes above the text: a view 900 high and a text 60 high put
        // it 280 below the view's top.
        const std::int64_t y = p.vy + std::max<std::int64_t>(p.vh - h, 0) / 3;
        darken_rect(canvas, x - 16 * p.s, y - 16 * p.s, w + 32 * p.s, h + 32 * p.s);
        draw_text(in.font, canvas, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                  static_cast<std::int32_t>(s2), text, no_right_limit);
    }

    // 8 to 10. The message box, the mission-start overlay, the pause sign.
    draw_message_box(in, canvas, p);
    // Drawn over the message box, with the pause sign over both.
    draw_begin_overlay(in, canvas, p);
    if (in.paused) {
        if (!ui.pause_anim.empty()) {
            // Each frame lasts 60 ms and the series repeats: with 10 frames, 1500 ms gives 25 %
            // 10, frame 5.
            const SharedImage& sign = ui.pause_anim[(in.now_ms / 60) % ui.pause_anim.size()];
            // A null frame leaves its turn blank; the text below appears only when the whole
            // series is empty.
            if (sign) {
                draw_image_rect(canvas, *sign, whole(*sign),
                                f(p.vx) + (f(p.vw) - f(sign->width) * p.z) / 2.0F,
                                f(p.vy) + (f(p.vh) - f(sign->height) * p.z) / 2.0F, p.z);
            }
        } else {
            const std::int64_t w = label_width(in.font, "Paused") * 2 * p.s;
            draw_text(in.font, canvas,
                      static_cast<std::int32_t>(p.vx + std::max<std::int64_t>(p.vw - w, 0) / 2),
                      static_cast<std::int32_t>(p.vy + p.vh / 2), 2 * p.s, "Paused",
                      no_right_limit);
        }
    }

    // 11 to 13. The counters and the wind.
    const auto animation = [&](const std::vector<SharedImage>& frames, float dy) {
        // An empty series would make the remainder below a division by zero.
        if (frames.empty()) return;
        const SharedImage& shown = frames[(in.now_ms / 40) % frames.size()];
        if (shown)
            draw_image_rect(canvas, *shown, whole(*shown), mx + 10.0F * p.z, by + dy * p.z, p.z);
    };
    animation(ui.money_anim, 5.0F);
    animation(ui.fish_anim, 35.0F);
    // Without a human side, or without a purse for it, the counters show a default purse.
    Purse purse{};
    if (scene.has_human()) {
        if (auto found = scene.sides.purses.find(scene.human_side());
            found != scene.sides.purses.end())
            purse = found->second;
    }
    // The amounts follow the animations because draw_amount blanks its box first and would erase
    // what lies in it; drawn in this order, the digits stay on top.
    draw_amount(canvas, p, mx, by, purse.amber, 10.0F, ui.money_font);
    draw_amount(canvas, p, mx, by, purse.fish, 41.0F, ui.fish_font);
    const Wind& wind = scene.combat.wind;
    // A strength of 2 or less shows no arrow.
    if (wind.strength > 2) {
        // Three sets of eight arrows, chosen by strength: 3 and 4 use the first, 5 and 6 the
        // second, anything higher the third. Direction 5 at strength 6 gives 5 + 8 = 13. The mask
        // keeps the direction within its set.
        const std::size_t arrow = (wind.direction & 7U) + (wind.strength <= 4   ? 0U
                                                           : wind.strength <= 6 ? 8U
                                                                                : 16U);
        if (arrow < ui.wind_arrows.size() && ui.wind_arrows[arrow])
            draw_at(canvas, p.frame, *ui.wind_arrows[arrow], 3.0F, 527.0F);
    }

    // The object information strip.
    if (in.object_info) {
        draw_info_strip(ui.info, canvas, (p.ox + 107.0F) * p.z, 527.0F * p.z, p.z, *in.object_info,
                        p.full ? 1 : 0);
    }

    // The status line.
    draw_status_line(in, canvas, p);
}

} // namespace saltmarch

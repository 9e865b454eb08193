/*
 * Paints a finished page onto a canvas. draw_menu clears the pixels, takes one scale from the
 * canvas size and draws layer by layer, later ones covering earlier ones. Page positions are in
 * menu space and are converted to canvas pixels only as each item is drawn. A picture or keyed
 * font that is not loaded is skipped and the rest still appears. The button sizes used for
 * centring labels and for the hover test come from button_sizes, so the two agree.
 */
#include "game/app/menus/menu_drawing.hpp"

#include "game/render/text.hpp"
#include "game/scene/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace saltmarch {

namespace {

// Printed with at least two digits after "2.", so 30 shows as "Version 2.30" and 5 would show as
// "Version 2.05".
constexpr std::uint32_t version_number = 30;

// Rounds down for negative values too: -3 gives -2, where plain division gives -1. Text larger
// than its box is therefore centred by the same rule as smaller text.
std::int64_t floor_half(std::int64_t a) {
    return a >= 0 ? a / 2 : (a - 1) / 2;
}

void draw_picture(Canvas& canvas, const MenuScale& scale, const Image& image, float x, float y) {
    draw_image_rect(canvas, image, whole(image), x * scale.f + scale.g, y * scale.f + scale.h,
                    scale.f);
}

void draw_pictures(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                   std::span<const PageImage> images) {
    if (menus.pictures.empty()) return;
    for (const PageImage& image : images) {
        const auto found = menus.pictures.find(image.name);
        if (found != menus.pictures.end())
            draw_picture(canvas, scale, found->second, image.x, image.y);
    }
}

void draw_line(const TextFont& font, Canvas& canvas, const MenuScale& scale, float x, float y,
               std::string_view text) {
    const Pixel at = text_pixel(scale, x, y);
    draw_text(font, canvas, at.x, at.y, scale.s, text, no_right_limit);
}

void draw_preview(Canvas& canvas, const MenuScale& scale, const MapPreview& preview) {
    if (!preview.picture) return;
    const Image& picture = *preview.picture;
    const std::uint32_t box_w = saturating_cast<std::uint32_t>(preview.width);
    const std::uint32_t box_h = saturating_cast<std::uint32_t>(preview.height);
    // The comparison comes before the unsigned subtraction, which would wrap for a start beyond
    // the picture. A picture 300 wide, read from 250 into a box of 100, gives 50.
    const std::uint32_t w =
        std::min(picture.width > preview.source_x ? picture.width - preview.source_x : 0u, box_w);
    const std::uint32_t h =
        std::min(picture.height > preview.source_y ? picture.height - preview.source_y : 0u, box_h);
    if (w == 0 || h == 0) return;
    draw_image_rect(canvas, picture, SourceRect{preview.source_x, preview.source_y, w, h},
                    preview.x * scale.f + scale.g, preview.y * scale.f + scale.h, scale.f);
}

void draw_title(const Menus& menus, Canvas& canvas, const MenuScale& scale) {
    const auto version_height = static_cast<std::int64_t>(menus.version_font.height);
    draw_line(menus.version_font, canvas, scale, 10, static_cast<float>((27 - version_height) / 2),
              fmt::format("Version 2.{:02}", version_number));
    const auto height = static_cast<std::int64_t>(menus.notice_font.height);
    // Centres a block two lines high in a band of 38 starting at 561: a height of 12 leaves 14, so
    // the first line is at 568. Each line is then centred across 799 by its own width.
    const std::int64_t y1 = floor_half(38 - 2 * height) + 561;
    for (std::size_t i = 0; i < std::size(notice_lines); ++i) {
        const auto width =
            static_cast<std::int64_t>(text_width(menus.notice_font, notice_lines[i]));
        draw_line(menus.notice_font, canvas, scale, static_cast<float>(floor_half(799 - width)),
                  static_cast<float>(y1 + height * static_cast<std::int64_t>(i)), notice_lines[i]);
    }
}

void fill_rects(Canvas& canvas, const MenuScale& scale, std::span<const FillRect> rects) {
    for (const FillRect& rect : rects) {
        // Each edge is scaled and rounded by itself, so rectangles that share an edge meet without
        // gap or overlap. Clamping to the canvas keeps the writes inside the pixel array, and a
        // rectangle wholly outside gives empty loops.
        const std::int64_t y0 =
            std::max<std::int64_t>(round_half_away<std::int64_t>(rect.y * scale.f + scale.h), 0);
        const std::int64_t y1 = std::min<std::int64_t>(
            round_half_away<std::int64_t>((rect.y + rect.height) * scale.f + scale.h),
            canvas.height);
        const std::int64_t x0 =
            std::max<std::int64_t>(round_half_away<std::int64_t>(rect.x * scale.f + scale.g), 0);
        const std::int64_t x1 = std::min<std::int64_t>(
            round_half_away<std::int64_t>((rect.x + rect.width) * scale.f + scale.g), canvas.width);
        for (std::int64_t y = y0; y < y1; ++y)
            for (std::int64_t x = x0; x < x1; ++x)
                canvas.pixels[static_cast<std::size_t>(y) * canvas.width +
                              static_cast<std::size_t>(x)] = rect.colour;
    }
}

// Null means that picture is not loaded, and callers then skip it. The pointer refers into the
// pair and is valid only while the pair is unchanged.
const Image* picture_of(const PicturePair& pair, bool second) {
    const std::optional<Image>& image = second ? pair.second : pair.first;
    return image ? &*image : nullptr;
}

void draw_options(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                  std::span<const PageButton> options, std::size_t background) {
    for (const PageButton& option : options) {
        // A nonzero style marks the chosen option, which gets the second picture and the brighter
        // of the two fonts. The text is drawn even when the box picture is absent.
        if (const Image* box = picture_of(menus.check_pictures[background], option.style != 0))
            draw_picture(canvas, scale, *box, option.x, option.y);
        draw_line(option.style != 0 ? menus.caption_font : menus.caption_dim_font, canvas, scale,
                  option.x + 30, option.y, option.text);
    }
}

void draw_buttons(const Menus& menus, Canvas& canvas, const MenuScale& scale,
                  std::span<const PageButton> buttons, std::size_t background,
                  std::optional<std::size_t> pressed_button, std::optional<Point> pointer) {
    const ButtonSizes sizes = button_sizes(menus);
    const auto s = static_cast<float>(scale.s);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const PageButton& button = buttons[k];
        // Capped so that a larger style still indexes one of the four picture pairs.
        const std::size_t kind = std::min<std::size_t>(button.style, 3);
        const PictureSize size = button_size(sizes, button.style);
        const auto w = static_cast<float>(size.width);
        const auto h = static_cast<float>(size.height);
        // An empty optional equals no index, so with nothing pressed this is false for every
        // button.
        const bool pressed = pressed_button == k;
        // The left and top edges belong to the button, the right and bottom do not: at x 100 with
        // width 90, a pointer at 189 hits and one at 190 misses. The pointer must already be in
        // menu space.
        const bool hovered = pointer && button.x <= pointer->x && pointer->x < button.x + w &&
                             button.y <= pointer->y && pointer->y < button.y + h;
        const bool lit = hovered || pressed;
        if (const Image* picture = picture_of(menus.button_pictures[background][kind], lit))
            draw_picture(canvas, scale, *picture, button.x, button.y);
        const TextFont& font = lit ? menus.label_lit_font : menus.label_font;
        // Glyphs are drawn at the text scale, but positions are multiplied by the picture scale,
        // so the size is converted to menu units first. A width of 60 at text scale 2 and picture
        // scale 1.5 counts as 80.
        const auto tw = round_half_away<std::int64_t>(
            static_cast<float>(text_width(font, button.text)) * s / scale.f);
        const auto th =
            round_half_away<std::int64_t>(static_cast<float>(font.height) * s / scale.f);
        const auto dx = static_cast<float>(floor_half(static_cast<std::int64_t>(size.width) - tw));
        const auto dy = static_cast<float>(floor_half(static_cast<std::int64_t>(size.height) - th));
        // Hovering raises the lit label 2 up and left over a shadow. Pressing drops the shadow and
        // puts the lit label back at the base position, so it looks pushed in.
        if (hovered && !pressed) {
            draw_line(menus.label_shadow_font, canvas, scale, button.x + dx, button.y + dy,
                      button.text);
            draw_line(menus.label_lit_font, canvas, scale, button.x + dx - 2, button.y + dy - 2,
                      button.text);
        } else {
            draw_line(font, canvas, scale, button.x + dx, button.y + dy, button.text);
        }
    }
}

} // namespace

// Sizes come from the normal pictures of background 0 and apply on every background. A style
// without a picture keeps its initial entry.
ButtonSizes button_sizes(const Menus& menus) {
    ButtonSizes sizes{};
    for (std::size_t style = 0; style < sizes.size(); ++style)
        if (const auto& normal = menus.button_pictures[0][style].first)
            sizes[style] = PictureSize{normal->width, normal->height};
    return sizes;
}

void draw_keyed_texts(const Menus& menus, Canvas& canvas, std::span<const PageText> texts,
                      const MenuScale& scale) {
    if (menus.fonts.empty()) return;
    for (const PageText& text : texts) {
        const auto found = menus.fonts.find(text.style);
        if (found == menus.fonts.end()) continue;
        const Pixel at = text_pixel(scale, text.x, text.y);
        // The clip width is in menu units from the text's own start, so the limit is scaled like a
        // position: a name at 410 with width 286 ends at 696 before scaling.
        const std::int32_t right =
            text.clip_width
                ? round_half_away<std::int32_t>((text.x + *text.clip_width) * scale.f + scale.g)
                : no_right_limit;
        draw_text(found->second, canvas, at.x, at.y, scale.s, text.text, right);
    }
}

void draw_menu(const Menus& menus, Canvas& canvas, const ScreenPage& page,
               std::optional<std::size_t> pressed_button, std::optional<Point> pointer) {
    // Clearing comes first because the background may be absent or leave part of the canvas
    // uncovered, where the last frame would show through.
    std::ranges::fill(canvas.pixels, 0u);
    const MenuScale scale = menu_scale(canvas.width, canvas.height);
    // A frame out of range draws no background, but buttons and options still need a valid index
    // and use set 0.
    const std::size_t background = page.frame < kMenuBackgrounds ? page.frame : 0;
    if (page.frame < kMenuBackgrounds && menus.backgrounds[page.frame])
        draw_picture(canvas, scale, *menus.backgrounds[page.frame], 0, 0);
    draw_pictures(menus, canvas, scale, page.images);
    if (page.map_preview) draw_preview(canvas, scale, *page.map_preview);
    if (page.title != 0) draw_title(menus, canvas, scale);
    if (page.heading) draw_line(menus.label_font, canvas, scale, 62, 80, *page.heading);
    draw_main_list(menus, canvas, scale, page, pointer);
    draw_status_panel(menus, canvas, scale, page.status_lines);
    draw_info_box(menus, canvas, scale, page.info_lines);
    draw_text_block(menus, canvas, scale, page);
    draw_keyed_texts(menus, canvas, page.texts, scale);
    // Drawn after the texts, so the caret lies on top of the typed name.
    fill_rects(canvas, scale, page.rects);
    for (const PageLabel& label : page.labels)
        draw_line(menus.caption_font, canvas, scale, label.x, label.y, label.text);
    draw_options(menus, canvas, scale, page.options, background);
    draw_buttons(menus, canvas, scale, page.buttons, background, pressed_button, pointer);
    // Popups come last so that they cover the buttons and everything else, pictures before their
    // texts.
    draw_pictures(menus, canvas, scale, page.popup_images);
    draw_keyed_texts(menus, canvas, page.popup_texts, scale);
}

} // namespace saltmarch

// What the control bar's hit test and the help page's paging read of the
// loaded panel pictures.

#include "game/assets/help_pages.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

std::optional<PictureSize> size_of(const std::optional<Image>& image) {
    if (!image) return std::nullopt;
    return PictureSize{image->width, image->height};
}

// A button's size is that of its first picture. When that one is missing the result is none,
// whatever the rest of the series holds.
std::optional<PictureSize> size_of(const ButtonSeries& series) {
    return size_of(series[0]);
}

// Brings an unsigned size into BarLink's signed fields: above INT32_MAX it stays at INT32_MAX
// instead of turning negative.
std::int32_t clamped(std::uint32_t v) {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(v, INT32_MAX));
}

} // namespace

// The font's height plus 2, or 20 without a help font. help_counts divides by the result, so a sum
// of 0 becomes 1.
std::int64_t help_line_height(const PanelImages& images) {
    const std::int64_t lh = images.help_font ? std::int64_t{images.help_font->height} + 2 : 20;
    return lh == 0 ? 1 : lh;
}

HelpCounts help_counts(const Ui& ui, std::span<const std::string> task_lines,
                       const TextFont* fallback) {
    const PanelImages& images = ui.panel_images;
    HelpCounts counts;
    counts.pages = images.help_pages.size();
    // The count takes the help font itself when there is one, else the
    // fallback; without either there are no lines.
    if (fallback != nullptr)
        counts.lines = objective_line_count(ui, task_lines, *fallback);
    else if (images.help_font)
        counts.lines = objective_line_count(ui, task_lines, *images.help_font);
    // A line taller than the page still shows one line's worth of scrolling.
    const std::int64_t per_page = 447 / help_line_height(images);
    // A font 16 pixels high takes 18 a line, and 447 / 18 gives 24 lines. A quotient below 0 is
    // raised to 0 first, as the cast would turn it into a huge count.
    counts.lines_per_page = static_cast<std::uint64_t>(std::max<std::int64_t>(per_page, 0));
    return counts;
}

std::vector<BarLink> help_links(const HelpPagePictures& page) {
    std::vector<BarLink> links;
    for (const HelpPagePicture& picture : page.pictures) {
        // Only a picture with exactly one frame and a number other than 0 is a link; the number
        // becomes its target.
        if (picture.frames.size() != 1 || picture.number == 0) continue;
        const Image& shown = picture.frames.front();
        links.push_back(BarLink{.x = picture.x,
                                .y = picture.y,
                                .width = clamped(shown.width),
                                .height = clamped(shown.height),
                                .target = picture.number});
    }
    return links;
}

BarPictures bar_pictures(const PanelImages& images) {
    BarPictures out;
    for (std::size_t i = 0; i < out.choosers.size(); ++i)
        out.choosers[i] = size_of(images.file_marks[i]);
    out.file_buttons = {size_of(images.load_game_button), size_of(images.restart_button),
                        size_of(images.main_menu_button), size_of(images.quit_button)};
    out.scroll_arrows = {size_of(images.slider_up), size_of(images.slider_down)};
    out.scroll_thumb = size_of(images.slider_knob);
    // Both layers can be empty, so both are tested before the double dereference.
    if (images.trackbar_knob && *images.trackbar_knob) {
        const Image& knob = **images.trackbar_knob;
        out.slider_thumb = PictureSize{knob.width, knob.height};
    }
    for (const auto& [kind, image] : images.captions) {
        // The caption's kind is the slider number. The test keeps a kind of 9 or more from writing
        // past the array.
        if (kind < out.slider_bars.size()) out.slider_bars[kind] = size_of(image);
    }
    out.help_pages.reserve(images.help_pages.size());
    // A page without links still adds an empty list, so that an index into help_pages stays the
    // page's own.
    for (const HelpPagePictures& page : images.help_pages)
        out.help_pages.push_back(help_links(page));
    return out;
}

} // namespace saltmarch

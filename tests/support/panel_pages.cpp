#include "tests/support/panel_pages.hpp"

#include "tests/support/font_raster.hpp"
#include "tests/support/image_writer.hpp"
#include "tests/support/interface_writer.hpp"
#include "tests/support/shapes.hpp"
#include "tests/support/world_pictures.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace saltmarch::test {

namespace {

// A button's three pictures: 0 up, 1 held down, 2 not available.
enum class Look : std::uint8_t { Up, Down, Off };
constexpr std::array<Look, 3> kLooks{Look::Up, Look::Down, Look::Off};

constexpr std::uint8_t kDeep = shade(Ramp::Wood, 0);
constexpr std::uint8_t kWell = shade(Ramp::Sea, 1);
constexpr std::uint8_t kDimRim = shade(Ramp::Gold, 5);
constexpr std::uint8_t kKnobFace = shade(Ramp::Grey, 15);
constexpr std::uint8_t kTick = shade(Ramp::Grass, 12);

EntryData bitmap(std::string name, const Drawing& d) {
    return bitmap_entry(std::move(name),
                        {.width = static_cast<std::int32_t>(d.width()),
                         .height = static_cast<std::int32_t>(d.height()),
                         .colours = frame_colours(),
                         .pixels = d.indices()},
                        true);
}

float f(std::uint32_t v) {
    return static_cast<float>(v);
}

// Dark wood inside a gold rim: the ground every page's texts are written on.
Drawing page_back(std::uint32_t width, std::uint32_t height) {
    Drawing d(width, height);
    const float w = f(width), h = f(height);
    d.rect(0, 0, w, h, kFrameRim);
    d.rect(2, 2, w - 4, h - 4, shade(Ramp::Wood, 1));
    d.rect(3, 3, w - 6, h - 6, kFrameBody);
    return d;
}

// A sunken dark field inside a thin dim rim: a list, a name, a track.
void well(Drawing& d, float x, float y, float w, float h, std::uint8_t inside = kWell) {
    d.rect(x, y, w, h, kDimRim);
    d.rect(x + 1, y + 1, w - 2, h - 2, inside);
}

// Bronze lit along the top and left and dark along the others; swapped
// while held down; grey when not available.
std::uint8_t icon_ink(Look look) {
    return look == Look::Off ? shade(Ramp::Grey, 5) : kInk;
}
void button(Drawing& d, float x, float y, float w, float h, Look look) {
    const bool down = look == Look::Down;
    const std::uint8_t lit = look == Look::Off ? shade(Ramp::Grey, 12) : kButtonLit;
    const std::uint8_t dark = look == Look::Off ? shade(Ramp::Grey, 3) : kButtonDark;
    const std::uint8_t body = look == Look::Off ? shade(Ramp::Grey, 8)
                              : down            ? shade(Ramp::Gold, 3)
                                                : kButtonBody;
    d.rect(x, y, w, h, down ? dark : lit);
    d.rect(x + 1, y + 1, w - 1, h - 1, down ? lit : dark);
    d.rect(x + 1, y + 1, w - 2, h - 2, body);
}
Drawing button_picture(std::uint32_t width, std::uint32_t height, Look look) {
    Drawing d(width, height);
    button(d, 0, 0, f(width), f(height), look);
    return d;
}

enum class Arrow : std::uint8_t { Up, Down, Left, Right };
// A solid triangle of half size r pointing its way from the centre.
void arrow(Drawing& d, float cx, float cy, float r, Arrow way, std::uint8_t index) {
    switch (way) {
    case Arrow::Up:
        d.polygon({{cx, cy - r}, {cx + r, cy + r * 0.7F}, {cx - r, cy + r * 0.7F}}, index);
        break;
    case Arrow::Down:
        d.polygon({{cx - r, cy - r * 0.7F}, {cx + r, cy - r * 0.7F}, {cx, cy + r}}, index);
        break;
    case Arrow::Left:
        d.polygon({{cx - r, cy}, {cx + r * 0.7F, cy - r}, {cx + r * 0.7F, cy + r}}, index);
        break;
    case Arrow::Right:
        d.polygon({{cx - r * 0.7F, cy - r}, {cx + r, cy}, {cx - r * 0.7F, cy + r}}, index);
        break;
    }
}

const RasterFont& word_font(unsigned size) {
    static const RasterFont small = raster_font(TypeFace::SansBold, 10);
    static const RasterFont large = raster_font(TypeFace::SansBold, 13);
    return size < 12 ? small : large;
}

const GlyphRecord* glyph_of(const RasterFont& font, char c) {
    for (const GlyphRecord& g : font.glyphs)
        if (g.code == static_cast<unsigned char>(c)) return &g;
    return nullptr;
}

// A word set as the game sets a text (one pixel after every glyph),
// centred on (cx, cy).
void word(Drawing& d, const RasterFont& font, float cx, float cy, std::string_view text,
          std::uint8_t ink) {
    std::int64_t width = 0;
    for (const char c : text)
        if (const GlyphRecord* g = glyph_of(font, c)) width += g->width + 1;
    auto x = static_cast<std::int64_t>(std::lround(cx - static_cast<float>(width - 1) / 2));
    const auto y = static_cast<std::int64_t>(std::lround(cy - f(font.line_height) / 2));
    for (const char c : text) {
        const GlyphRecord* g = glyph_of(font, c);
        if (g == nullptr) continue;
        for (std::uint32_t gy = 0; gy < g->height; ++gy)
            for (std::uint32_t gx = 0; gx < g->width; ++gx)
                if (font.ink[std::size_t{g->y + gy} * font.atlas_width + g->x + gx] != 0)
                    d.pixel(x + gx, y + gy, ink);
        x += g->width + 1;
    }
}

// ---- the tab row ----

// A tab: dark wood with a gold word, or lit bronze with a dark word while
// its page is open or the pointer is over it.
Drawing tab_picture(std::uint32_t width, std::string_view text, Look look) {
    constexpr std::uint32_t height = 42;
    Drawing d(width, height);
    const float w = f(width), h = f(height);
    const bool lit = look == Look::Down;
    d.rect(0, 0, w, h, lit ? kButtonLit : kDimRim);
    d.rect(1, 1, w - 2, h - 2, lit ? shade(Ramp::Gold, 10) : shade(Ramp::Wood, 3));
    d.rect(0, h - 1, w, 1, kButtonDark);
    word(d, word_font(10), w / 2, h / 2, text,
         lit                 ? kInk
         : look == Look::Off ? shade(Ramp::Grey, 8)
                             : shade(Ramp::Gold, 13));
    return d;
}

void add_tabs(std::vector<EntryData>& out) {
    // The tab row shows the VTASK group on its file tab and the FILE, CFG and
    // VHELP groups on the settings, sound and help tabs: each picture carries
    // the word of the tab it is shown on, at that tab's width.
    struct Tab {
        std::string_view group;
        std::uint32_t width;
        std::string_view text;
    };
    constexpr std::array<Tab, 5> tabs{{{"COBJ", 44, "Units"},
                                       {"VTASK", 41, "File"},
                                       {"FILE", 41, "Setup"},
                                       {"CFG", 41, "Sound"},
                                       {"VHELP", 41, "Help"}}};
    for (const Tab& tab : tabs)
        for (std::size_t n = 0; n < kLooks.size(); ++n)
            out.push_back(bitmap(fmt::format("0BMARK_{}_{:02}", tab.group, n),
                                 tab_picture(tab.width, tab.text, kLooks[n])));
}

// ---- lists and sliders shared by the pages ----

void add_scroll_parts(std::vector<EntryData>& out) {
    for (std::size_t n = 0; n < kLooks.size(); ++n) {
        for (const auto& [name, way] :
             {std::pair{"0SLIDER_UP_", Arrow::Up}, std::pair{"0SLIDER_DN_", Arrow::Down}}) {
            Drawing d = button_picture(22, 22, kLooks[n]);
            arrow(d, 11, 11, 6, way, icon_ink(kLooks[n]));
            out.push_back(bitmap(fmt::format("{}{:02}", name, n), d));
        }
    }
    // The lists' scroll knob: light gold with dark grips, on the dark tracks.
    Drawing knob(22, 22);
    knob.rect(0, 0, 22, 22, shade(Ramp::Gold, 15));
    knob.rect(1, 1, 21, 21, shade(Ramp::Gold, 4));
    knob.rect(1, 1, 20, 20, shade(Ramp::Gold, 12));
    for (const float y : {7.0F, 10.0F, 13.0F})
        knob.rect(5, y, 12, 2, kInk);
    out.push_back(sprite_entry("0SLIDER_BB", knob.sprite()));
    // The sliders' knob: white with a red line down its middle.
    Drawing thumb(12, 14);
    thumb.rect(0, 0, 12, 14, kInk);
    thumb.rect(1, 1, 10, 12, kKnobFace);
    thumb.rect(5, 2, 2, 10, shade(Ramp::Red, 8));
    out.push_back(sprite_entry("0TRACKBAR_BB", thumb.sprite()));
    // The check box and its tick.
    Drawing box(20, 20);
    box.rect(0, 0, 20, 20, kFrameRim);
    box.rect(2, 2, 16, 16, kDeep);
    out.push_back(bitmap("TRIGGER_BKGND", box));
    Drawing tick(20, 20);
    tick.line({4.5F, 10.0F}, {8.5F, 14.5F}, 3, kTick);
    tick.line({8.5F, 14.5F}, {15.5F, 4.5F}, 3, kTick);
    out.push_back(sprite_entry("TRIGGER_BB", tick.sprite()));
}

// A slider's track: a dark groove with a gold line along it.
Drawing track(std::uint32_t width) {
    constexpr std::uint32_t height = 14;
    Drawing d(width, height);
    well(d, 0, 0, f(width), f(height), kDeep);
    d.rect(3, 6, f(width) - 6, 2, shade(Ramp::Gold, 7));
    return d;
}

// A list's scroll track, 30 wide: dark, with a groove down its middle.
Drawing scroll_track(std::uint32_t height) {
    Drawing d(30, height);
    well(d, 0, 0, 30, f(height), kDeep);
    d.rect(14, 2, 2, f(height) - 4, shade(Ramp::Wood, 4));
    return d;
}

// ---- the file page ----

enum class Icon : std::uint8_t { Save, Load, Delete };

Drawing chooser(Icon icon, Look look) {
    // Chosen (1) bright-rimmed, not chosen (0) dim; the game writes the
    // mode's word across the top, the icon sits below it.
    Drawing d(66, 70);
    const bool chosen = look == Look::Down;
    const std::uint8_t rim = look == Look::Off ? shade(Ramp::Grey, 6)
                             : chosen          ? shade(Ramp::Gold, 13)
                                               : kDimRim;
    d.rect(0, 0, 66, 70, rim);
    d.rect(3, 3, 60, 64, chosen ? shade(Ramp::Wood, 6) : shade(Ramp::Wood, 3));
    const std::uint8_t ink = look == Look::Off ? shade(Ramp::Grey, 7)
                             : chosen          ? shade(Ramp::Gold, 13)
                                               : shade(Ramp::Gold, 8);
    switch (icon) {
    case Icon::Save:
    case Icon::Load:
        // A chest, the arrow going into it or coming out.
        d.rect(17, 48, 32, 14, ink);
        d.rect(20, 51, 26, 8, chosen ? shade(Ramp::Wood, 6) : shade(Ramp::Wood, 3));
        d.rect(31, 30, 4, 12, ink);
        arrow(d, 33, icon == Icon::Save ? 43 : 29, 7, icon == Icon::Save ? Arrow::Down : Arrow::Up,
              ink);
        break;
    case Icon::Delete: {
        const std::uint8_t red = look == Look::Off ? ink
                                 : chosen          ? shade(Ramp::Red, 11)
                                                   : shade(Ramp::Red, 7);
        d.line({21, 32}, {45, 60}, 5, red);
        d.line({45, 32}, {21, 60}, 5, red);
        break;
    }
    }
    return d;
}

void add_file_page(std::vector<EntryData>& out) {
    // Drawn at (3, 5): a field for the typed name and a well for the list of
    // saved games, 16 rows of 17 from y 44, left of the scroll column.
    Drawing back = page_back(202, 553);
    well(back, 9, 7, 156, 22);
    well(back, 9, 37, 154, 280);
    out.push_back(bitmap("0CFILE_BKGND", back));
    out.push_back(bitmap("0CFILE_SLSL", scroll_track(244)));
    constexpr std::array<std::pair<const char*, Icon>, 3> choosers{
        {{"0CFILE_BMRKSAVE", Icon::Save},
         {"0CFILE_BMRKLOAD", Icon::Load},
         {"0CFILE_BMRKDEL", Icon::Delete}}};
    for (const auto& [name, icon] : choosers)
        for (std::size_t n = 0; n < kLooks.size(); ++n)
            out.push_back(bitmap(fmt::format("{}{:02}", name, n), chooser(icon, kLooks[n])));
    // The game writes each button's caption on it.
    struct Action {
        const char* name;
        std::uint32_t width, height;
    };
    constexpr std::array<Action, 4> actions{{{"0CFILE_SLDGAME", 186, 40},
                                             {"0CFILE_RSTART", 200, 44},
                                             {"0CFILE_MMENU", 98, 44},
                                             {"0CFILE_QUIT", 98, 44}}};
    for (const Action& a : actions)
        for (std::size_t n = 0; n < kLooks.size(); ++n)
            out.push_back(bitmap(fmt::format("{}{:02}", a.name, n),
                                 button_picture(a.width, a.height, kLooks[n])));
}

// ---- the settings and sound pages ----

void add_settings_pages(std::vector<EntryData>& out) {
    out.push_back(bitmap("0CCFG_BKGND", page_back(202, 553)));
    // The sliders' tracks; the two beside the message counters are shorter,
    // ending before their MAX.
    for (const char* name : {"0CFGSCR_GSPD", "0CFGSCR_MSPD", "0CFGSCR_KSPD", "0CFGSND_MUSVOL",
                             "0CFGSND_EFFVOL", "0CFGSND_WAVOL", "0CFGSND_MAINVOL"})
        out.push_back(bitmap(name, track(141)));
    for (const char* name : {"0CFGSCR_CHATSPD", "0CFGSCR_CHATSTR"})
        out.push_back(bitmap(name, track(96)));
    Drawing counter(40, 20);
    well(counter, 0, 0, 40, 20, kDeep);
    out.push_back(bitmap("0CFGSCR_CHATIND", counter));
    // The music list, its scroll column and track.
    Drawing list(158, 138);
    well(list, 0, 0, 158, 138);
    out.push_back(bitmap("0CFGSND_BKLIST", list));
    out.push_back(bitmap("0CFGSND_BKSLLIST", scroll_track(136)));
    out.push_back(bitmap("0CFGSND_SLLIST", scroll_track(87)));
    // The music buttons: mark a title, move it up or down, play it.
    constexpr std::array<const char*, 4> names{"0CFGSND_MARK_", "0CFGSND_UP_", "0CFGSND_DN_",
                                               "0CFGSND_PLAY_"};
    for (std::size_t b = 0; b < names.size(); ++b) {
        for (std::size_t n = 0; n < kLooks.size(); ++n) {
            Drawing d = button_picture(46, 40, kLooks[n]);
            const std::uint8_t ink = icon_ink(kLooks[n]);
            if (b == 0) {
                d.line({14, 20}, {20, 27}, 4, ink);
                d.line({20, 27}, {32, 12}, 4, ink);
            } else {
                arrow(d, 23, 20, 9, b == 1 ? Arrow::Up : b == 2 ? Arrow::Down : Arrow::Right, ink);
            }
            out.push_back(bitmap(fmt::format("{}{:02}", names[b], n), d));
        }
    }
}

// ---- the help page ----

void add_help_page(std::vector<EntryData>& out) {
    out.push_back(bitmap("0HVIEW_BKGND", page_back(200, 452)));
    for (std::size_t n = 0; n < kLooks.size(); ++n) {
        // Back and forward, a line of the task or a page of the help.
        for (const auto& [name, way] :
             {std::pair{"0VIEW_BUTUP_", Arrow::Left}, std::pair{"0VIEW_BUTDN_", Arrow::Right}}) {
            Drawing d = button_picture(90, 46, kLooks[n]);
            arrow(d, 45, 23, 12, way, icon_ink(kLooks[n]));
            out.push_back(bitmap(fmt::format("{}{:02}", name, n), d));
        }
        // Picture 1 is the shown text's tab.
        for (const auto& [name, text] :
             {std::pair{"0HVIEW_TASK", "Task"}, std::pair{"0HVIEW_HELP", "Help"}}) {
            Drawing d(100, 44);
            const bool shown = kLooks[n] == Look::Down;
            d.rect(0, 0, 100, 44, shown ? kButtonLit : kDimRim);
            d.rect(2, 2, 96, 40, shown ? shade(Ramp::Gold, 10) : shade(Ramp::Wood, 3));
            word(d, word_font(13), 50, 22, text, shown ? kInk : shade(Ramp::Gold, 13));
            out.push_back(bitmap(fmt::format("{}{:02}", name, n), d));
        }
    }
}

} // namespace

std::vector<EntryData> panel_page_entries() {
    std::vector<EntryData> out;
    add_tabs(out);
    add_scroll_parts(out);
    add_file_page(out);
    add_settings_pages(out);
    add_help_page(out);
    return out;
}

} // namespace saltmarch::test

/*
 * Reads the interface's bitmaps, fonts and frame sequences from the game archives and gathers them
 * into one Ui value. load_ui goes down a fixed list: a required resource that fails ends it with
 * that error, while an optional one leaves its field empty. The helpers in the anonymous namespace
 * fill the panels and turn errors into empty values. The holes are measured in frame pictures, so
 * those pictures have to be loaded before them. Later, cached_bitmap and cached_frames fetch
 * further bitmaps on demand and keep them in the Ui's mutable cache, even through a const Ui.
 */
#include "game/ui/ui.hpp"

#include "formats/anim.hpp"
#include "formats/archive.hpp"
#include "game/assets/picture_series.hpp"

#include <fmt/format.h>

namespace saltmarch {

namespace {

// Makes one pixel per palette index, in the same order. The transparency test is on the index and
// not on the colour: with the key on, index 0 becomes an empty pixel whatever colour entry 0
// holds, and another index of that same colour is still drawn.
Image image_of(const BitmapImage& bitmap, bool key_transparent) {
    Image image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.pixels.reserve(bitmap.pixels.size());
    for (const std::uint8_t index : bitmap.pixels) {
        if (key_transparent && index == 0)
            image.pixels.emplace_back(std::nullopt);
        else
            image.pixels.emplace_back(rgb_colour(bitmap.palette[index]));
    }
    return image;
}

// Drops the error of load_ui_bitmap, so an absent entry and one that does not decode both come
// back as none. The key is off, so index 0 keeps its palette colour.
std::optional<Image> optional_bitmap(const Archive& archive, char prefix, std::string_view name) {
    auto image = load_ui_bitmap(archive, prefix, name, false);
    if (!image) return std::nullopt;
    return std::move(*image);
}

// The interface's own sprites and masked bitmaps: shadow key 254, no shades.
// Its numbered series, variant pictures and command pictures come from the
// picture-series loaders instead, which take no shadow key.
std::optional<Image> interface_image(const GameData& data, const Archive& archive,
                                     std::string_view name) {
    auto image = load_image(data, archive, name, std::uint8_t{254}, false);
    // There are two layers to unwrap: the load can fail, or succeed without holding a picture.
    // Both end as none here, which makes the double dereference below valid.
    if (!image || !*image) return std::nullopt;
    return std::move(**image);
}

// The name is used as it stands, so a caller that wants the prefixed entry has to build it with
// prefixed first. The error is dropped, as in optional_bitmap.
std::optional<TextFont> optional_font(const Archive& archive, std::string_view name,
                                      std::uint32_t atlas, const std::optional<Palette>& palette) {
    auto font = load_font(archive, name, atlas, palette);
    if (!font) return std::nullopt;
    return std::move(*font);
}

// 0base00, 0base01, ... up to the first that is none.
std::vector<Image> bitmap_run(const Archive& archive, char prefix, std::string_view base) {
    std::vector<Image> run;
    // With prefix '0' and base SLIDER_UP_ this tries 0SLIDER_UP_00, then 0SLIDER_UP_01. A gap ends
    // the run, so 00, 01 and 03 give two images, and an image's index equals the number in its
    // name. The limit of 100 keeps that number at two digits.
    for (unsigned n = 0; n < 100; ++n) {
        auto image = optional_bitmap(archive, prefix, fmt::format("{}{:02}", base, n));
        if (!image) break;
        run.push_back(std::move(*image));
    }
    return run;
}

// Moves the picture into shared ownership, so that copies of the handle refer to one immutable
// Image. None stays none and does not become a null pointer, so a holder has only the optional to
// test.
std::optional<SharedImage> shared(std::optional<Image> image) {
    if (!image) return std::nullopt;
    return std::make_shared<const Image>(std::move(*image));
}

// Building the std::string first makes this a concatenation: '0' and MARKER give 0MARKER.
std::string prefixed(char prefix, std::string_view name) {
    return prefix + std::string{name};
}

// A button's three states, X00 to X02, each the prefixed Bitmap or else the
// plain one, fully opaque.
ButtonSeries button_states(const GameData& data, char prefix, std::string_view base) {
    std::vector<std::optional<Image>> loaded = load_opaque_series(data, prefix, base, {0, 2});
    ButtonSeries series;
    // Stops at the shorter of the two lengths: states the loader did not return stay none, and a
    // longer result cannot write past the three slots.
    for (std::size_t n = 0; n < series.size() && n < loaded.size(); ++n)
        series[n] = std::move(loaded[n]);
    return series;
}

// The font entry with the prefix, else the plain one; the tag its atlases
// come with is the set's letter spacing and the extra value its line gap.
std::optional<FontSet> font_set(const GameData& data, char prefix, std::string_view name,
                                std::int32_t spacing, std::int32_t line_gap) {
    std::optional<VariantFonts> loaded = load_variant_fonts(data, prefix, name, spacing, line_gap);
    if (!loaded) return std::nullopt;
    FontSet set{.fonts = {}, .line_gap = loaded->extra};
    for (auto& [font, tag] : loaded->fonts) {
        // The spacing has to be set before the move below. Set afterwards, it would land on the
        // moved-from font and not on the one kept in the set.
        font.spacing = tag;
        set.fonts.push_back(std::move(font));
    }
    return set;
}

// Fills the side panels through three short lookups: series for three-state buttons, fallback for
// opaque bitmaps and fonts for a font with its spacing and line gap. It returns no error, so
// load_ui goes on when a picture here is absent.
PanelImages load_panel_images(const GameData& data, char prefix) {
    const Archive& archive = data.controlg;
    const auto series = [&](std::string_view base) { return button_states(data, prefix, base); };
    const auto fallback = [&](std::string_view name) {
        return load_opaque_bitmap(prefix, archive, name);
    };
    const auto fonts = [&](std::string_view name, std::int32_t spacing, std::int32_t gap) {
        return font_set(data, prefix, name, spacing, gap);
    };
    PanelImages images;
    constexpr std::array<std::string_view, 5> tabs{"COBJ", "FILE", "CFG", "VHELP", "VTASK"};
    // The names become BMARK_COBJ_, BMARK_FILE_ and so on, and the order of the list fixes the
    // index of each tab. The formatted string is a temporary, but it lives until the call ends, so
    // passing it on as a view is valid.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        images.tabs[i] = series(fmt::format("BMARK_{}_", tabs[i]));
    images.file_marks = {series("CFILE_BMRKSAVE"), series("CFILE_BMRKLOAD"),
                         series("CFILE_BMRKDEL")};
    images.load_game_button = series("CFILE_SLDGAME");
    images.restart_button = series("CFILE_RSTART");
    images.main_menu_button = series("CFILE_MMENU");
    images.quit_button = series("CFILE_QUIT");
    images.slider_up = series("SLIDER_UP_");
    images.slider_down = series("SLIDER_DN_");
    images.sound_buttons = {series("CFGSND_MARK_"), series("CFGSND_UP_"), series("CFGSND_DN_"),
                            series("CFGSND_PLAY_")};
    constexpr std::array<std::string_view, 9> captions{
        "CFGSCR_GSPD",   "CFGSCR_MSPD",   "CFGSCR_KSPD",  "CFGSCR_CHATSPD", "CFGSCR_CHATSTR",
        "CFGSND_MUSVOL", "CFGSND_EFFVOL", "CFGSND_WAVOL", "CFGSND_MAINVOL"};
    // The key stored with a caption is its position in the list, from 0 for CFGSCR_GSPD to 8 for
    // CFGSND_MAINVOL. A caption without a picture still gets its pair, but reordering the names
    // changes the keys.
    for (std::size_t i = 0; i < captions.size(); ++i)
        images.captions.emplace_back(static_cast<std::uint8_t>(i), fallback(captions[i]));
    images.view_buttons = {series("VIEW_BUTUP_"), series("VIEW_BUTDN_")};
    images.view_tabs = {series("HVIEW_TASK"), series("HVIEW_HELP")};
    // A page without items still adds its entry, so the index in help_pages stays the number in
    // SPHELP_NNN.
    for (const std::vector<HelpItem>& items : load_help_pages(data)) {
        std::vector<HelpElement> elements;
        elements.reserve(items.size());
        for (const HelpItem& item : items)
            elements.push_back(help_element(item));
        images.help_pages.push_back(load_help_page_pictures(data, elements, prefix));
    }
    images.message_buttons = {series("MESS_BUT01"), series("MESS_BUT11"), series("MESS_BUT12")};
    // The two numbers are letter spacing and line gap. The same font entry serves several sets:
    // INT_FONT is loaded with 1 and 1 and again with 0 and -2, SYSTEM_FONT with four different
    // pairs.
    images.int_font = fonts("INT_FONT", 1, 1);
    images.int_font_tight = fonts("INT_FONT", 0, -2);
    images.little_font = fonts("LITTLE_FONT", 2, 1);
    images.system_font_spaced = fonts("SYSTEM_FONT", 2, 1);
    images.system_font_tight = fonts("SYSTEM_FONT", 1, 0);
    // This font goes by the prefixed name alone, with no step back to the plain entry as the sets
    // above have, and it gets no palette.
    images.help_font = optional_font(archive, prefixed(prefix, "HELP_FONT"), 0, std::nullopt);
    images.file_back = fallback("CFILE_BKGND");
    images.file_list_back = fallback("CFILE_SLSL");
    images.slider_knob = load_variant_image(prefix, data, "SLIDER_BB");
    images.config_back = fallback("CCFG_BKGND");
    images.sound_list_back = fallback("CFGSND_BKLIST");
    images.sound_slider_back = fallback("CFGSND_BKSLLIST");
    images.sound_slider = fallback("CFGSND_SLLIST");
    images.chat_indicator = fallback("CFGSCR_CHATIND");
    images.trigger_box = fallback("TRIGGER_BKGND");
    images.trigger_knob = load_variant_image(prefix, data, "TRIGGER_BB");
    images.view_back = fallback("HVIEW_BKGND");
    images.message_back = fallback("MESS_BKGND");
    images.system_font_wide = fonts("SYSTEM_FONT", 2, 5);
    images.system_font_plain = fonts("SYSTEM_FONT", 1, 1);
    images.strings = data.strings;
    images.trackbar_knob = shared(load_variant_image(prefix, data, "TRACKBAR_BB"));
    return images;
}

// Bitmaps here are looked up by their prefixed name only, unlike the side panels', which can fall
// back to the plain entry. The slider buttons carry the same base names as in load_panel_images
// but are read as runs of open length, not as three fixed states. The action mark is read by its
// plain name.
LoadPanelImages load_load_panel_images(const GameData& data, char prefix) {
    const Archive& archive = data.controlg;
    LoadPanelImages images;
    images.end_buttons = bitmap_run(archive, prefix, "CLOAD_END");
    images.kill_buttons = bitmap_run(archive, prefix, "CLOAD_KILL");
    images.slider_up = bitmap_run(archive, prefix, "SLIDER_UP_");
    images.slider_down = bitmap_run(archive, prefix, "SLIDER_DN_");
    images.load_back = optional_bitmap(archive, prefix, "CLOAD_BKMAIN");
    // In both arrays index 0 is the COBJ picture and index 1 the CLOAD one, so a single index
    // picks a matching back and bar.
    images.scroll_backs = {optional_bitmap(archive, prefix, "COBJ_BKGSCROLL"),
                           optional_bitmap(archive, prefix, "CLOAD_BKGSCROLL")};
    images.scroll_bars = {optional_bitmap(archive, prefix, "COBJ_BKSCROLL"),
                          optional_bitmap(archive, prefix, "CLOAD_BKSCROLL")};
    images.slider_knob = interface_image(data, archive, prefixed(prefix, "SLIDER_BB"));
    images.list_font = optional_font(archive, prefixed(prefix, "INT_FONT"), 0, data.palette);
    images.action_mark = shared(interface_image(data, archive, "COBJ_SACT"));
    return images;
}

GroupPanelImages load_group_images(const GameData& data, char prefix) {
    const Archive& archive = data.controlg;
    GroupPanelImages images;
    images.group_back = optional_bitmap(archive, prefix, "CGRP_BKG");
    images.group_scroll_back = optional_bitmap(archive, prefix, "CGRP_BKGSCROLL");
    images.group_scroll_bar = optional_bitmap(archive, prefix, "CGRP_BKSCROLL");
    images.button_frame = optional_bitmap(archive, prefix, "CGRP_BUTFRAME");
    // This picture goes through interface_image and so takes shadow key 254, while its neighbours
    // are read as opaque bitmaps.
    images.button_back_small = interface_image(data, archive, prefixed(prefix, "CGRP_BUTBK"));
    images.clear_back = optional_bitmap(archive, prefix, "COBJ_CLEAR");
    images.big_slot = optional_bitmap(archive, prefix, "COBJ_BKBIGSLOT");
    images.slot_font = optional_font(archive, "BSLT_FONT", 0, data.palette);
    return images;
}

// The halves are whole numbers, so a picture of 641 by 480 is probed from pixel (320, 240). If the
// pixels on all four sides of the seed are drawn, the result is that one pixel.
UiRect hole_at_centre(const Image& image) {
    return free_rect_around(image, image.width / 2, image.height / 2);
}

} // namespace

std::expected<Image, ErrorChain> load_ui_bitmap(const Archive& archive, char prefix,
                                                std::string_view name, bool key_transparent) {
    const std::string full = prefix + std::string{name};
    auto bytes = load_entry(archive, full, EntryKind::Bitmap);
    if (!bytes) return std::unexpected(ErrorChain(std::move(bytes).error()));
    // The full name, prefix included, goes along with the decoding result to give its error a
    // context.
    auto bitmap = context_decoding(decode_bitmap(*bytes), full);
    if (!bitmap) return std::unexpected(std::move(bitmap).error());
    return image_of(*bitmap, key_transparent);
}

std::expected<Ui, ErrorChain> load_ui(const GameData& data, char prefix) {
    const Archive& archive = data.controlg;
    const std::optional<Palette> game_palette = data.palette;
    Ui ui;
    // Gives none on success and the error on failure, the reverse of load_ui_bitmap, so that the
    // macro below can take a filled value as the sign to stop. The field is written only on
    // success.
    const auto required = [&](Image& field, std::string_view name, bool key) {
        auto image = load_ui_bitmap(archive, prefix, name, key);
        if (!image) return std::optional<ErrorChain>{std::move(image).error()};
        field = std::move(*image);
        return std::optional<ErrorChain>{};
    };
    // Unlike required, this takes the name without adding the prefix, and it passes the game
    // palette on.
    const auto required_font = [&](TextFont& field, std::string_view name, std::uint32_t atlas) {
        auto font = load_font(archive, name, atlas, game_palette);
        if (!font) return std::optional<ErrorChain>{std::move(font).error()};
        field = std::move(*font);
        return std::optional<ErrorChain>{};
    };
// This is a macro because the return has to leave load_ui itself, which a lambda cannot do for its
// caller. The variable is scoped to the if, so repeated uses do not clash.
#define SALTMARCH_REQUIRE(call)                                                                    \
    if (auto failed = (call)) return std::unexpected(std::move(*failed))

    // Only the two game field pictures have index 0 keyed to transparent. The other frames keep it
    // as a colour, so an opening in them is found only where its pixels are black.
    SALTMARCH_REQUIRE(required(ui.game_field, "GAME_FIELD", true));
    SALTMARCH_REQUIRE(required(ui.game_field_fs, "GAME_FIELD_FS", true));
    SALTMARCH_REQUIRE(required(ui.lmap_back, "BKGND_LMAPA", false));
    SALTMARCH_REQUIRE(required(ui.obj_back, "COBJ_BKMAIN", false));
    ui.view_hole = hole_at_centre(ui.game_field);
    ui.lmap_hole = hole_at_centre(ui.lmap_back);
    // The seed lies near the top left corner here, so the opening found need not cover the middle
    // of the picture.
    ui.obj_hole = free_rect_around(ui.obj_back, 20, 20);
    SALTMARCH_REQUIRE(required(ui.money_back, "GAME_BKMONEY", false));
    SALTMARCH_REQUIRE(required(ui.medit, "GAME_MEDIT", false));
    ui.medit_hole = hole_at_centre(ui.medit);
    SALTMARCH_REQUIRE(required(ui.medit_fs, "GAME_MEDIT_FS", false));
    SALTMARCH_REQUIRE(required(ui.ctrlbar, "GAME_CTRLBAR", false));
    ui.clear_defaults = {optional_bitmap(archive, prefix, "CCTRL_CLRDEF1"),
                         optional_bitmap(archive, prefix, "CCTRL_CLRDEF2")};
    ui.small_slot = optional_bitmap(archive, prefix, "COBJ_BKSMSLOT");
    SALTMARCH_REQUIRE(required_font(ui.number_font, "NUMBER_FONT", 0));
    ui.colour_remap = colour_remap(data.palette);
    ui.ui_colours = palette_colours(data.palette, ui_colour_indices);
    SALTMARCH_REQUIRE(required(ui.rose_wind, "GAME_ROSEWIND", false));
    ui.wind_arrows = load_numbered_images(data, "GAME_WIND_", {0, 23});
    SALTMARCH_REQUIRE(required_font(ui.money_font, "MONEY_FONT", 0));
    SALTMARCH_REQUIRE(required_font(ui.fish_font, "FISH_FONT", 0));
    ui.money_anim = load_ui_sequence(data, archive, "GAME_MONEY");
    ui.fish_anim = load_ui_sequence(data, archive, "GAME_FISH");
    ui.pause_anim = load_ui_sequence(data, archive, prefixed(prefix, "WIN_PAUSE"));
    ui.message_font = optional_font(archive, "MESS_FONT", 0, std::nullopt);
    // The run of atlases ends at the first that fails, and after atlas 14.
    for (std::uint32_t atlas = 1; atlas <= 14; ++atlas) {
        // The leading 0 is a fixed part of this name and does not follow the prefix argument.
        auto font = optional_font(archive, "0SYSTEM_FONT", atlas, std::nullopt);
        if (!font) break;
        ui.system_fonts.push_back(std::move(*font));
    }
    ui.panel_images = load_panel_images(data, prefix);
    ui.load_panel = load_load_panel_images(data, prefix);
    ui.take_buttons = load_command_pictures(data, "TAKE_CMD", NumberDigits::Two, {0, 3});
    ui.veto_build = load_command_pictures(data, "VETOBUILD_", NumberDigits::Plain, {0, 1});
    if (auto image = interface_image(data, archive, "CBUT_BK"))
        ui.button_back = std::make_shared<const Image>(std::move(*image));
    // The index in button_fonts equals the atlas number of the one BUT_FONT entry. These are the
    // last required resources: no step after them returns an error.
    SALTMARCH_REQUIRE(required_font(ui.button_fonts[0], "BUT_FONT", 0));
    SALTMARCH_REQUIRE(required_font(ui.button_fonts[1], "BUT_FONT", 1));
#undef SALTMARCH_REQUIRE
    ui.info = load_info_panel_pictures(data, prefix);
    ui.group = load_group_images(data, prefix);
    ui.trigger_back = optional_bitmap(archive, prefix, "TRIGGER_BKGND");
    ui.marker = interface_image(data, archive, prefixed(prefix, "MARKER"));
    ui.special_buttons = load_numbered_images(data, "CBUT_SPEC_", {0, 5});
    return ui;
}

std::vector<std::vector<HelpItem>> load_help_pages(const GameData& data) {
    std::vector<std::vector<HelpItem>> pages;
    for (unsigned n = 0; n < 1000; ++n) {
        auto bytes =
            load_entry(data.controlg, fmt::format("SPHELP_{:03}", n), EntryKind::other(24));
        if (!bytes) break;
        auto page = decode_help_page(*bytes);
        // The empty page holds its place in the numbering: if SPHELP_001 does not decode,
        // SPHELP_002 is still pages[2].
        pages.push_back(page ? std::move(*page) : std::vector<HelpItem>{});
    }
    return pages;
}

// The first call for a name reads and decodes the entry; later ones answer from the map. The key
// is the name alone, so one Ui has to be used with the same data throughout. The map is changed
// through a const Ui and without a lock, so calls on one Ui must not overlap between threads.
std::optional<SharedImage> cached_bitmap(const Ui& ui, const GameData& data,
                                         std::string_view name) {
    // The map compares with std::less<>, so find takes the string_view directly and a hit builds
    // no string.
    if (const auto found = ui.bitmap_cache.find(name); found != ui.bitmap_cache.end())
        return found->second;
    std::optional<SharedImage> image;
    if (auto bytes = load_entry(data.controlg, name, EntryKind::Bitmap))
        if (auto bitmap = decode_bitmap(*bytes))
            image = std::make_shared<const Image>(image_of(*bitmap, false));
    // Stored whether or not the load worked, so a failed name is not read again. The map and the
    // caller share one picture, since only the handle is copied.
    ui.bitmap_cache.emplace(std::string{name}, image);
    return image;
}

// With base X and first 1 the names are X_01, X_02 and so on, and frame n sits at index n - first.
// The number that ends the run is remembered as none too, so a repeated call reads nothing from
// the archive. A first of 100 or more gives an empty list.
std::vector<SharedImage> cached_frames(const Ui& ui, const GameData& data, std::string_view base,
                                       std::uint32_t first) {
    std::vector<SharedImage> frames;
    for (std::uint32_t n = first; n < 100; ++n) {
        auto image = cached_bitmap(ui, data, fmt::format("{}_{:02}", base, n));
        if (!image) break;
        frames.push_back(std::move(*image));
    }
    return frames;
}

// Finds the entry, reads it, decodes it and then loads each frame it names through
// interface_image, with shadow key 254 and outside the bitmap cache. A frame that fails is skipped
// and later ones move up, so an index here can differ from the position in the sequence.
std::vector<SharedImage> load_ui_sequence(const GameData& data, const Archive& archive,
                                          std::string_view name) {
    const ArchiveEntry* entry = find_entry(archive, name, EntryKind::Sequence);
    if (entry == nullptr) return {};
    auto bytes = read_entry(archive, *entry);
    if (!bytes) return {};
    auto sequence = read_sequence(*bytes, *entry);
    if (!sequence) return {};
    std::vector<SharedImage> frames;
    for (const std::string& frame : sequence_frames(*sequence, archive))
        if (auto image = shared(interface_image(data, archive, frame)))
            frames.push_back(std::move(*image));
    return frames;
}

} // namespace saltmarch

#pragma once
// The interface's pictures and fonts, read once by resource name from the
// interface archive (and a few from the menu archive). Fourteen of them are
// required; every other one is silently absent when it cannot be had.

#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/help_pages.hpp"
#include "game/assets/image.hpp"
#include "game/assets/info_pictures.hpp"
#include "game/assets/text_font.hpp"
#include "game/ui/ui_resources.hpp"

#include <array>
#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

struct InterfaceBackdrop;

// One font entry in its atlases 0 and 1 (those that load), each with the
// set's letter spacing.
struct FontSet {
    std::vector<TextFont> fonts;
    std::int32_t line_gap = 0;
};

// Three states of one button: X00, X01, X02.
using ButtonSeries = std::array<std::optional<Image>, 3>;

// The side panels' pictures and fonts: file, settings, help and task views
// and the message box.
struct PanelImages {
    std::array<ButtonSeries, 5> tabs;
    std::array<ButtonSeries, 3> file_marks;
    ButtonSeries load_game_button;
    ButtonSeries restart_button;
    ButtonSeries main_menu_button;
    ButtonSeries quit_button;
    ButtonSeries slider_up;
    ButtonSeries slider_down;
    std::array<ButtonSeries, 4> sound_buttons;
    std::vector<std::pair<std::uint8_t, std::optional<Image>>> captions;
    std::array<ButtonSeries, 2> view_buttons;
    std::array<ButtonSeries, 2> view_tabs;
    // The help pictures' pages with the pictures their elements name.
    std::vector<HelpPagePictures> help_pages;
    std::array<ButtonSeries, 3> message_buttons;
    std::optional<FontSet> int_font;
    std::optional<FontSet> int_font_tight;
    std::optional<FontSet> little_font;
    std::optional<FontSet> system_font_spaced;
    std::optional<FontSet> system_font_tight;
    std::optional<TextFont> help_font;
    std::optional<Image> file_back;
    std::optional<Image> file_list_back;
    std::optional<Image> slider_knob;
    std::optional<Image> config_back;
    std::optional<Image> sound_list_back;
    std::optional<Image> sound_slider_back;
    std::optional<Image> sound_slider;
    std::optional<Image> chat_indicator;
    std::optional<Image> trigger_box;
    std::optional<Image> trigger_knob;
    std::optional<Image> view_back;
    std::optional<Image> message_back;
    std::optional<FontSet> system_font_wide;
    std::optional<FontSet> system_font_plain;
    ExeStrings strings;
    std::optional<SharedImage> trackbar_knob;
};

// The items of SPHELP_000, SPHELP_001, ... up to the first that is missing or
// cannot be read (at most SPHELP_999); one that does not decode is an empty
// page.
std::vector<std::vector<HelpItem>> load_help_pages(const GameData& data);

// The load panel's pictures; a run lists 0X00, 0X01, ... up to the first
// that is missing.
struct LoadPanelImages {
    std::vector<Image> end_buttons;
    std::vector<Image> kill_buttons;
    std::vector<Image> slider_up;
    std::vector<Image> slider_down;
    std::optional<Image> load_back;
    std::array<std::optional<Image>, 2> scroll_backs;
    std::array<std::optional<Image>, 2> scroll_bars;
    std::optional<Image> slider_knob;
    std::optional<TextFont> list_font;
    std::optional<SharedImage> action_mark;
};

// The pictures of the panel of a group of several selected objects.
struct GroupPanelImages {
    std::optional<Image> group_back;
    std::optional<Image> group_scroll_back;
    std::optional<Image> group_scroll_bar;
    std::optional<Image> button_frame;
    std::optional<Image> button_back_small;
    std::optional<Image> clear_back;
    std::optional<Image> big_slot;
    std::optional<TextFont> slot_font;
};

struct Ui {
    Image game_field;
    Image game_field_fs;
    Image ctrlbar;
    Image lmap_back;
    Image obj_back;
    TextFont number_font;
    Image money_back;
    Image medit;
    Image medit_fs;
    Image rose_wind;
    std::vector<std::optional<Image>> wind_arrows;
    TextFont money_font;
    TextFont fish_font;
    std::array<TextFont, 2> button_fonts;
    std::vector<std::optional<Image>> special_buttons;
    std::vector<SharedImage> money_anim;
    std::vector<SharedImage> fish_anim;
    std::vector<SharedImage> pause_anim;
    std::vector<TextFont> system_fonts;
    PanelImages panel_images;
    LoadPanelImages load_panel;
    GroupPanelImages group;
    std::vector<Image> take_buttons;
    std::vector<Image> veto_build;
    InfoPanelPictures info;
    std::array<std::optional<Image>, 2> clear_defaults;
    std::optional<Image> small_slot;
    std::optional<Image> trigger_back;
    std::optional<Image> marker;
    std::optional<TextFont> message_font;
    std::optional<SharedImage> button_back;
    std::map<std::uint32_t, std::uint32_t> colour_remap;
    std::vector<std::uint32_t> ui_colours;
    UiRect view_hole;
    UiRect lmap_hole;
    UiRect obj_hole;
    UiRect medit_hole;
    // Filled while the game runs, never emptied; a failed name stays none.
    mutable std::map<std::string, std::optional<SharedImage>, std::less<>> bitmap_cache;
    mutable std::map<std::string, std::shared_ptr<const std::vector<SharedImage>>, std::less<>>
        frames_cache;
    // The interface's backdrop pictures as last laid, for the layout they
    // were laid in.
    mutable std::shared_ptr<const InterfaceBackdrop> backdrop;
};

// The first required resource that cannot be read or decoded is the error.
std::expected<Ui, ErrorChain> load_ui(const GameData& data, char prefix);

// The Bitmap entry `prefix` + `name` in its own colours; with
// `key_transparent` index 0 is no pixel.
std::expected<Image, ErrorChain> load_ui_bitmap(const Archive& archive, char prefix,
                                                std::string_view name, bool key_transparent);

// A Bitmap entry of the interface archive by its plain name, opaque, read
// once and remembered, also when it fails.
std::optional<SharedImage> cached_bitmap(const Ui& ui, const GameData& data, std::string_view name);

// base_NN from `first` on, through cached_bitmap, up to the first missing one
// (at most up to _99).
std::vector<SharedImage> cached_frames(const Ui& ui, const GameData& data, std::string_view base,
                                       std::uint32_t first);

// The frames a Sequence entry names, the missing ones left out; none for a
// sequence that cannot be had.
std::vector<SharedImage> load_ui_sequence(const GameData& data, const Archive& archive,
                                          std::string_view name);

} // namespace saltmarch

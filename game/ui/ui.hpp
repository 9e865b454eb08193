#pragma once
// The interface's pictures and fonts, read once by resource name from the
// interface archive (and a few from the menu archive). Fourteen of them are
// required; every other one is silently absent when it cannot be had.

#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/assets/text_font.hpp"
#include "game/ui/ui_resources.hpp"

#include <array>
#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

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
    LoadPanelImages load_panel;
    GroupPanelImages group;
    std::vector<Image> take_buttons;
    std::vector<Image> veto_build;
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

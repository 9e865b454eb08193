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
    std::vector<TextFont> system_fonts;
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
};

// The first required resource that cannot be read or decoded is the error.
std::expected<Ui, ErrorChain> load_ui(const GameData& data, char prefix);

// The Bitmap entry `prefix` + `name` in its own colours; with
// `key_transparent` index 0 is no pixel.
std::expected<Image, ErrorChain> load_ui_bitmap(const Archive& archive, char prefix,
                                                std::string_view name, bool key_transparent);

} // namespace saltmarch

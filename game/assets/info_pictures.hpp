#pragma once
// What the object information strip draws with: its two backgrounds, the
// picture behind every cell, the hero and treasure indicators, the label
// font, the six labels from the executable's strings and the bar colours.
// Built once with the interface and read-only afterwards.

#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/assets/text_font.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {

struct InfoPanelPictures {
    // By variant: 0 with the control bar, 1 in the full-field layout.
    std::array<std::optional<Image>, 2> backgrounds{};
    std::optional<SharedImage> object_picture{};
    // Picture 0 the treasure, picture h + 1 hero h.
    std::vector<std::optional<Image>> indicators{};
    std::optional<TextFont> font{};
    // Life, fire, board, experience, cargo, volume.
    std::array<std::string, 6> labels{};
    // The upper and lower fill of the good, medium and low bars.
    std::array<std::uint32_t, 6> colours{};
    // The bars' outline.
    std::uint32_t base_colour = 0;
};

// Never fails: whatever cannot be had is absent or empty.
InfoPanelPictures load_info_panel_pictures(const GameData& data, char variant);

} // namespace saltmarch

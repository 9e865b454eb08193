#pragma once
// The command buttons a key presses, and the reloading pair whose transfer
// panel stands in the buttons' place.

#include "game/app/play.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct HotkeyButton {
    std::size_t slot = 0;
    std::uint8_t id = 0;
    bool operator==(const HotkeyButton&) const = default;
};

// The buttons of the focus object's panel the key presses, in slot order;
// none while the bar is hidden, another tab is open, nothing is focused or
// the focus object shows its transfer panel.
std::vector<HotkeyButton> hotkey_buttons(const Play& play, std::uint32_t window_key);
// The button id in a slot of the focus object's panel; none for an empty
// slot or without a focus object.
std::optional<std::uint8_t> slot_id_at(const Play& play, std::size_t slot);

// Presses each button the key names, as long as its slot still holds it.
void press_hotkey(Play& play, std::uint32_t window_key);

} // namespace saltmarch

#pragma once
// Small fixed mappings of the game screen's keyboard and command panel. A
// physical key is named by its W3C UI Events `code` text ("KeyA", "Digit1",
// "NumpadEnter"), whatever the keyboard layout.

#include "game/scene/kinds.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace saltmarch {

// The scan code of the key-name table's row for a physical key the input
// controls read (key_names in hotkeys.hpp); none for every other key.
std::optional<std::uint8_t> scan_code(std::string_view key);

// Digit1 to Digit9 are groups 0 to 8, Digit0 group 9.
std::optional<std::uint8_t> digit_group(std::string_view key);

// The status line while a spell waits for its target; empty for the spells
// cast without one.
std::string_view spell_prompt(SpellKind spell);

// The building class id of a build button (codes 22 to 32).
std::optional<std::uint8_t> build_button_kind(std::uint8_t code);

std::string_view building_name(std::uint32_t kind);

struct RefitButton {
    UpgradeKind upgrade;
    std::uint8_t level = 0;
    bool operator==(const RefitButton&) const = default;
};

// The smithy's refit buttons (codes 54 to 57).
std::optional<RefitButton> refit_button(std::uint8_t code);

} // namespace saltmarch

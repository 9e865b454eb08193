#pragma once
// The command codes of the panel's build, spell and research buttons turned
// back into the game values they stand for.

#include "game/scene/kinds.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// The ship class id of a ship-building button (codes 33 to 44).
std::optional<std::uint8_t> ship_class_of_code(std::uint8_t code);

std::optional<SpellKind> spell_of_code(std::uint8_t code);
// The cast button of a spell: the code that spell_of_code reads back.
std::uint8_t spell_code(SpellKind spell);
// The ship-building button of a ship class; none beyond the last class.
std::optional<std::uint8_t> ship_code(std::uint32_t ship_class);

struct ResearchButton {
    // A grouped kind's item is the level.
    UpgradeKind kind;
    std::uint8_t level = 0;
    bool operator==(const ResearchButton&) const = default;
};

// The button of a research kind (by its variant) at a level: levels above
// the kind's last share its button.
std::uint8_t research_code(const UpgradeKind& kind, std::uint8_t level);

// Codes 60 to 83 but 61.
std::optional<ResearchButton> research_of_code(std::uint8_t code);

} // namespace saltmarch

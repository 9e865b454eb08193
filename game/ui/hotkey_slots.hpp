#pragma once
// Which command-panel buttons a key press triggers: the bindings of the
// slots' buttons against the key and the modifiers held. Keys are the
// window layer's key numbers, as the key-name table holds them.

#include "game/ui/command_slots.hpp"
#include "game/ui/hotkeys.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace saltmarch {

// The window layer's numbers of the keys held down now.
using HeldKeys = std::set<std::uint32_t>;

// The modifier bits of the window layer's state.
inline constexpr std::uint32_t modifier_shift = 0x4;
inline constexpr std::uint32_t modifier_control = 0x20;
inline constexpr std::uint32_t modifier_alt = 0x100;
inline constexpr std::uint32_t modifier_logo = 0x800;

// The key-name row of a window-layer key number; none for a key the table
// does not name.
const KeyName* key_of_window_key(std::uint32_t window_key);
// The first row whose `code` is the key.
const KeyName* key_of_code(std::string_view code);

// Whether the key of that scan code is down: either Ctrl (the logo key
// counts as Ctrl), either Shift and either Alt from the modifiers, any other
// key from the held keys.
bool key_held(std::uint8_t scan, std::uint32_t modifiers, const HeldKeys& held);

// The slots the pressed key presses, in slot order: every enabled match, or
// else the first disabled match alone. A slot that closes its page answers to
// Escape whatever its button is bound to.
std::vector<std::size_t> slots_for_key(const CommandSlots& slots, const HotkeyTable& table,
                                       std::uint32_t window_key, std::uint32_t modifiers,
                                       const HeldKeys& held);

} // namespace saltmarch

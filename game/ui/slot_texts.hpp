#pragma once
// The texts and pictures of the load panel's chosen entry, and the label of
// the object under the pointer.

#include "formats/exe_strings.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/orders/cargo_lists.hpp"
#include "game/scene/treasure.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/hotkeys.hpp"

#include <optional>
#include <string>

namespace saltmarch {

struct Object;
struct Scene;

// Lines are separated by '#'; numbers the table lacks read as empty texts.
std::string slot_description(const ExeStrings& texts, const load_panel::Entry& entry,
                             const Levels& levels, const std::optional<Treasure>& treasure);

// The big picture's name: base name and a two-digit number.
std::optional<std::string> slot_picture_name(const load_panel::Entry& entry, bool persian);

// The treasure a treasure entry of the holder's list stands for.
std::optional<Treasure> slot_treasure(const Scene& scene, const Object& holder,
                                      const load_panel::Entry& entry);

// The slot's key as the tooltip shows it: "Escape" for a cancel slot, else
// the modifier and the key of its binding joined by a hyphen, or whichever of
// the two has a name.
std::string button_shortcut_text(const HotkeyTable& keys, const CommandSlot& slot);

// The status line's label of a hovered object: the owner's nation, text 29
// and the kind's name run together.
std::string object_hover_text(const ExeStrings& texts, const Object& object);

} // namespace saltmarch

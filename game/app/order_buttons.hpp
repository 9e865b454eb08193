#pragma once
// What a press on one of the command panel's twelve buttons does: an order
// at once, a command armed for a target on the map, another page, or, for a
// greyed button, the reason in the status line; and the right click that
// calls off what a button queued.

#include "game/app/play.hpp"

#include <cstddef>
#include <optional>

namespace saltmarch {

// The left press on slot 0 to 11 of the focus object's panel.
void press_command_button(Play& play, std::size_t slot);
// The right click on slot 0 to 11.
void cancel_command_button(Play& play, std::size_t slot);

// The Temple of the Sea and the Temple of War; none for anything else.
std::optional<TempleKind> temple_kind(const Object& object);

} // namespace saltmarch

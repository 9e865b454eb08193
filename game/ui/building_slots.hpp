#pragma once
// The main page of each kind of own building, filled into the twelve slots
// by `command_slots`, and the rules the builders and the panel share.

#include "game/scene/kinds.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/command_slots.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

void settlement_slots(const Scene& scene, const Object& object, CommandSlots& slots);
void workshop_slots(const Scene& scene, const Object& object, CommandSlots& slots);
void smithy_slots(const Scene& scene, const Object& object, CommandSlots& slots);
void yard_slots(const Scene& scene, const Object& object, CommandSlots& slots);
void school_slots(const Scene& scene, const Object& object, CommandSlots& slots);
void temple_slots(const Scene& scene, const Object& object, CommandSlots& slots);
void fort_slots(const Scene& scene, const Object& object, CommandSlots& slots);

// The smallest spell param (0 to 7, 9 to 11) among the magic items the
// object holds.
std::optional<SpellKind> first_carried_magic_item(const Scene& scene, ObjectId id);

// The human side's purse holds both amounts; never without a human side.
bool affordable(const Scene& scene, std::uint32_t amber, std::uint32_t fish);

// A Ready slot with the id.
CommandSlot ready_slot(std::uint8_t id, bool enabled);

// The building's hull in whole percent, 0 to 100.
std::uint32_t hull_share(const Combatant& combat);

// Elapsed over a duration, kept to 0 to 1: a zero duration is done, NaN none.
float progress_share(float elapsed, float duration);

} // namespace saltmarch

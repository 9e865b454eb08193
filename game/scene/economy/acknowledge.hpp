#pragma once
// The spoken answers of buildings to orders: a name from the owner's
// nation's list, drawn with the second generator when there is a choice.

#include "game/scene/scene.hpp"

#include <span>
#include <string_view>

namespace saltmarch {

enum class AckList : std::uint8_t { Settlement, Workshop, SageSchool };

// The list for the nation (capped at 3); empty for nations 0 and 2.
std::span<const std::string_view> ack_names(AckList list, std::uint32_t nation);

// One name of the list at the point: a draw only when there is a choice. It
// plays for the player of `owner` alone.
void queue_acknowledgement(Scene& scene, std::span<const std::string_view> names, Point at,
                           std::optional<Side> owner);

// The acknowledgement of a building from a list, for its owner's nation.
void building_ack_sound(Scene& scene, ObjectId id, AckList list);

// A Settlement or Town of the acting side that is not sold answers.
void settlement_ack_sound(Scene& scene, ObjectId id);

} // namespace saltmarch

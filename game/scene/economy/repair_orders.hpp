#pragma once
// Sending ships to a dock to be repaired or sold, and putting buildings on
// the mending list: the handlers start the work, the tick carries it out.

#include "game/scene/arms.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace saltmarch {

Refusal order_repair(Scene& scene, ObjectId ship, ObjectId dock, bool sell);
Refusal order_mend(Scene& scene, ObjectId site, ObjectId target);
Refusal order_town_mend(Scene& scene, ObjectId site, ObjectId target);
Refusal order_self_mend(Scene& scene, ObjectId id);
// Why the settlement cannot mend the target now, a text of the refusals'
// table, none when it can. The computer's asks try one damaged building
// after another and read only whether each is refused: a refusal's own
// string would be made and thrown away for every one.
std::optional<std::string_view> building_repair_bar(const Scene& scene, ObjectId site,
                                                    ObjectId target);
void fort_damage(Scene& scene, std::size_t index);
void fort_ack_sound(Scene& scene, ObjectId id);
// The first condition below 100, walking the lists in order.
std::optional<std::uint8_t> next_damaged(const ArmsConditions& lists);
// hull / max(max_hull, 1) × 100, clamped to 0 to 100.
std::uint32_t hull_percent_of(const Combatant& combat);

} // namespace saltmarch

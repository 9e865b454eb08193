#pragma once
// The town executor of the land agendas: one part of a town order carried
// out at a town through the economy's requests.

#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/job.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace saltmarch {

struct Scene;

// The economy's answer code (0 nothing more to do, 1 a ship ordered, 2 and 3
// under way, 4 to 6 not now, 7 too poor or not yet, 8 no berth, 9 invalid;
// 5 also a named town that is not the agenda's), the town or yard that
// answered and the count the economy handed back.
struct TownAnswer {
    std::uint32_t code = 0;
    ObjectId building = no_object;
    std::uint64_t count = 0;
    bool operator==(const TownAnswer&) const = default;
};

// Asks the owner's town for the part: the part's own town or the home base's
// site, which must be among the allowed towns. With `record` a ship ordered
// for a flotilla is noted so that the new ship joins it.
TownAnswer brain_town_orders(Scene& scene, const LandOwner& owner,
                             std::span<const ObjectId> allowed, std::uint64_t home, bool record,
                             std::optional<std::uint64_t> fleet, const OrderStep& ask);

} // namespace saltmarch

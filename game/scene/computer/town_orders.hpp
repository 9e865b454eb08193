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

// The economy's answer as the agenda reads it: the economy's own answers,
// and the two that only the towns give. The numbers are the economy's.
enum class TownCode : std::uint8_t {
    // Nothing more to do.
    Done = 0,
    ShipOrdered = 1,
    // Under way: an order queued by the economy.
    Queued = 2,
    // Under way at the building answered, which the part then watches.
    UnderWayAt = 3,
    NotNow = 4,
    // A named town that cannot be asked: not the agenda's, or gone.
    NotTheAgendas = 5,
    // The ship class is not allowed.
    NotAllowed = 6,
    // Too poor, or not yet.
    TooPoor = 7,
    NoBerth = 8,
    Invalid = 9,
};

// The answer, the town or yard that answered and the count the economy
// handed back.
struct TownAnswer {
    TownCode code = TownCode::Done;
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

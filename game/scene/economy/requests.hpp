#pragma once
// What a mission script's land agenda asks of its side's settlements: one
// request at one site turned into the order that carries it out (queued in
// the outbox like a player's order), or the reason it cannot be done now.

#include "game/scene/job.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

// The economy's answer to a request; the numbers are the answer codes the
// mission scripts' agendas were written against.
enum class RequestCode : std::uint8_t {
    // Nothing (more) to do.
    Done = 0,
    ShipOrdered = 1,
    // An order queued.
    Queued = 2,
    NotNow = 4,
    // The ship class is not allowed.
    NotAllowed = 6,
    // Too little amber or fish, or a repair not done yet.
    TooPoor = 7,
    // The site is going up, or every yard's launch cell is taken.
    NoBerth = 8,
    Invalid = 9,
};

struct RequestResult {
    RequestCode code = RequestCode::Done;
    // The yard, for code 1.
    ObjectId id = no_object;
    // The building mended, or the count of buildings of the type near the
    // site for a new building.
    std::uint32_t number = 0;

    bool operator==(const RequestResult&) const = default;
};

RequestResult economy_request_order(Scene& scene, ObjectId site, Side side, const Magic* magic,
                                    const OrderStep& request);

struct StudySite {
    std::optional<ObjectId> building;
    // Whether that building may study the item now.
    bool now = false;
};

// Which finished building of the side near the site studies the item, and
// whether it may start now.
StudySite study_site_check(const Scene& scene, ObjectId site, Side side, const UpgradeKind& kind,
                           std::uint32_t level);
// The building when it may start now.
std::optional<ObjectId> study_site_for(const Scene& scene, ObjectId site, Side owner,
                                       const UpgradeKind& kind, std::uint32_t level);

bool building_near(const Scene& scene, ObjectId site, Side side, std::uint32_t type);

// The side's damaged buildings with a combat part that are not being mended,
// in list order, written over what `out` held: the computer's asks look for
// them most steps, and a kept list fills without taking its room anew.
void mend_candidates(const Scene& scene, Side side, std::vector<ObjectId>& out);

} // namespace saltmarch

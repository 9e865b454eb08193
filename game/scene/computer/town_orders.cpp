#include "game/scene/computer/town_orders.hpp"

#include "game/scene/computer/pending.hpp"
#include "game/scene/economy/requests.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// A named town that cannot be asked is 5; the home town missing is 9.
TownAnswer computer_town_orders(Scene& scene, std::size_t player, std::span<const ObjectId> allowed,
                                std::uint64_t home, bool record, std::optional<std::uint64_t> fleet,
                                const OrderStep& ask) {
    if (!scene.computer.computers || player >= scene.computer.computers->players.size()) return {9};
    Computer& computer = scene.computer.computers->players[player];
    const std::uint32_t missing = ask.town ? 5 : 9;
    std::optional<ObjectId> town = ask.town;
    if (!town && home < computer.bases.size()) town = computer.bases[home].site;
    if (!town) return {missing};
    if (std::find(allowed.begin(), allowed.end(), *town) == allowed.end() ||
        object_by_id(scene.objects, *town) == nullptr)
        return {missing};
    const RequestResult answer =
        economy_request_order(scene, *town, computer.owner, &computer.magic, ask);
    const auto* ship = std::get_if<PartOp::Ship>(&ask.op.value);
    // A ship ordered for no flotilla has nobody waiting for it.
    if (answer.code == 1 && ship != nullptr && record && fleet)
        computer.building.push_back(YardOrder{answer.id, ship->ship_class, *fleet});
    return {answer.code, answer.code == 1 ? answer.id : *town, answer.number};
}

} // namespace

TownAnswer brain_town_orders(Scene& scene, const LandOwner& owner,
                             std::span<const ObjectId> allowed, std::uint64_t home, bool record,
                             std::optional<std::uint64_t> fleet, const OrderStep& ask) {
    if (const auto* computer = std::get_if<LandOwner::Computer>(&owner.value))
        return computer_town_orders(scene, computer->player, allowed, home, record, fleet, ask);
    const auto& brain = std::get<LandOwner::Brain>(owner.value);
    return brain_fleet_town_orders(scene, brain.fleet, allowed, record, fleet, ask);
}

} // namespace saltmarch

#pragma once
// Whether a side may build a ship class now and can pay for it, and what a
// ship of a class would cost and carry if a yard built it now.

#include "game/scene/economy/arming.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct ShipOffer {
    Arming arming;
    Stock stock;
    Fittings fittings;
    StockCounts counts{};
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    std::optional<ObjectId> settlement;
};

Refusal check_ship_class(const Scene& scene, std::optional<Side> side, std::uint32_t ship_class);

// The finished settlement buildings a side holds: the part of a class's check
// that reads every object, read once where many classes are checked.
struct HeldBuildings {
    bool settlement = false;
    bool town = false;
    bool yard = false;
    bool workshop = false;
    bool smithy = false;
};
HeldBuildings held_buildings(const Scene& scene, std::optional<Side> side);
// Whether check_ship_class passes, without wording a refusal. The side's
// buildings are read into `held` when first needed and reused from there, so
// a caller checking many classes reads them at most once.
bool ship_class_open(const Scene& scene, std::optional<Side> side, std::uint32_t ship_class,
                     std::optional<HeldBuildings>& held);
Refusal check_ship_affordable(const Scene& scene, std::optional<Side> side,
                              std::uint32_t ship_class);
Refusal human_ship_affordable(const Scene& scene, std::uint32_t ship_class);
bool human_ship_class_open(const Scene& scene, std::uint32_t ship_class);
ShipOffer ship_offer(const Scene& scene, ObjectId yard, std::uint32_t ship_class, bool with_arming);
bool offer_can_make(std::optional<ObjectId> settlement, std::optional<Side> owner,
                    const Scene& scene, std::uint32_t kind, std::uint32_t value);

} // namespace saltmarch

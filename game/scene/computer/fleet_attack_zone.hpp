#pragma once
// The zone-attack task: a fleet keeps attacking the strongest enemy in a
// rectangle, re-picks when an attack on the target ends and on a fixed
// period, and lets the fleet go once the zone holds no target.

#include "game/scene/cell_rect.hpp"
#include "game/scene/computer/fleet_views.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;
class TargetPlaces;
struct Computer;
struct Fleet;

class ZoneFleet {
public:
    virtual ~ZoneFleet() = default;
    virtual const std::vector<ObjectId>& ships() const = 0;
    virtual std::optional<CellRect> zone() const = 0;
    virtual ObjectId& target_mut() = 0;
    // The high 16 bits choose the chance rule of a re-target.
    virtual std::uint32_t masks() const = 0;
    virtual std::optional<BehaviourValue> behaviour() const = 0;
    virtual std::uint32_t& elapsed_mut() = 0;
    virtual Side owner() const = 0;
    virtual std::uint32_t period() const = 0;
    virtual bool freed() const = 0;
    virtual bool has_notices() const = 0;
    virtual std::vector<TaskNotice> take_notices() = 0;
    virtual void release() = 0;
};

class FlotillaZone final : public ZoneFleet {
public:
    explicit FlotillaZone(FlotillaRef ref) : ref_(ref) {}
    const std::vector<ObjectId>& ships() const override;
    std::optional<CellRect> zone() const override;
    ObjectId& target_mut() override;
    std::uint32_t masks() const override;
    std::optional<BehaviourValue> behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    Side owner() const override;
    std::uint32_t period() const override;
    bool freed() const override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;
    void release() override;

private:
    FlotillaRef ref_;
};

class BrainZone final : public ZoneFleet {
public:
    explicit BrainZone(Fleet& fleet) : fleet_(fleet) {}
    const std::vector<ObjectId>& ships() const override;
    std::optional<CellRect> zone() const override;
    ObjectId& target_mut() override;
    std::uint32_t masks() const override;
    std::optional<BehaviourValue> behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    Side owner() const override;
    std::uint32_t period() const override { return 90; }
    bool freed() const override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;
    void release() override;

private:
    Fleet& fleet_;
};

// The side a fleet without a player fights for.
inline constexpr Side no_side{0xFFFFFFFFU, 0xFFFFFFFFU};

void retarget_zone_attack(Scene& scene, ZoneFleet& fleet);
// The objects' places are read from `places` when given.
void fleet_zone_attack_step(Scene& scene, ZoneFleet& fleet, TargetPlaces* places = nullptr);
// Whether the fleet's step would only count it: no notices to take (or the
// fleet let go, when it takes none), and no re-pick due (its time not come,
// or no ships). The computers' fleet tick asks it to count such steps in
// place.
bool zone_attack_step_only_counts(ZoneFleet& fleet);
// An attack order for an armed ship, else a move to the target's cell, which
// the cache keeps for the rest of the pass.
void order_ship_at_object(Scene& scene, std::size_t ship, ObjectId target,
                          std::optional<Cell>& cache);

} // namespace saltmarch

#pragma once
// The fleet tasks are written once and run on a computer player's flotilla,
// a mission script's fleet and the human player's group commands. A task is
// handed a view: the fleet and the operations its kind offers for that task.
// Views are made for one call and never kept.

#include "game/scene/computer/treasure_block.hpp"
#include "game/scene/found_block.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/guard_block.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/route.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;
struct Computer;
struct Fleet;
struct HumanFound;
struct HumanGuard;
struct FlotillaNotice;
struct FleetNotice;

// A notice as a task reads it.
struct TaskNotice {
    ObjectId ship = no_object;
    std::uint32_t code = 0;
    std::uint32_t parameter = 0;
    bool operator==(const TaskNotice&) const = default;
};

// Players mask, classes mask, third value; zeros when the fleet has none.
using BehaviourValue = std::array<std::uint32_t, 3>;

// The notices posted under one task mode (founding 140, treasure 190, zone
// attack 112), in posting order, without the mode they were posted under.
std::vector<TaskNotice> pairs_of_kind(std::span<const FlotillaNotice> joined, std::uint32_t mode);
// A mission-script fleet's notices as a task reads them: each copied field
// for field.
std::vector<TaskNotice> leading_fields(std::span<const FleetNotice> notices);
// A flotilla's notices posted under the task mode; the list is emptied
// whatever was kept, so a notice of another task is lost.
std::vector<TaskNotice> take_joined(std::vector<FlotillaNotice>& joined, std::uint32_t mode);
// A mission-script fleet's notices, all of them.
std::vector<TaskNotice> take_fleet_notices(Fleet& fleet);

class FoundingFleet {
public:
    virtual ~FoundingFleet() = default;
    virtual const std::vector<ObjectId>& ships() const = 0;
    virtual const std::optional<FoundBlock>& found_block() const = 0;
    virtual std::optional<FoundBlock>& found_block_mut() = 0;
    virtual BehaviourValue behaviour() const = 0;
    virtual std::uint32_t& elapsed_mut() = 0;
    virtual bool has_notices() const = 0;
    // Moves the waiting notices out, in posting order.
    virtual std::vector<TaskNotice> take_notices() = 0;
    virtual const std::optional<Route>& route() const = 0;
    virtual std::optional<Route>& route_mut() = 0;
    virtual bool is_player_group() const = 0;
    virtual void post_notice(const Notice& notice) = 0;
};

// A computer player's flotilla, looked up by its index on every call.
struct FlotillaRef {
    Computer& computer;
    std::size_t index = 0;
};

class FlotillaFounding final : public FoundingFleet {
public:
    explicit FlotillaFounding(FlotillaRef ref) : ref_(ref) {}
    const std::vector<ObjectId>& ships() const override;
    const std::optional<FoundBlock>& found_block() const override;
    std::optional<FoundBlock>& found_block_mut() override;
    BehaviourValue behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;
    const std::optional<Route>& route() const override { return no_route_; }
    std::optional<Route>& route_mut() override { return no_route_; }
    bool is_player_group() const override { return false; }
    void post_notice(const Notice&) override {}

private:
    FlotillaRef ref_;
    // Flotillas sail no routes: always empty.
    std::optional<Route> no_route_{};
};

class BrainFounding final : public FoundingFleet {
public:
    explicit BrainFounding(Fleet& fleet) : fleet_(fleet) {}
    const std::vector<ObjectId>& ships() const override;
    const std::optional<FoundBlock>& found_block() const override;
    std::optional<FoundBlock>& found_block_mut() override;
    BehaviourValue behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;
    const std::optional<Route>& route() const override { return no_route_; }
    std::optional<Route>& route_mut() override { return no_route_; }
    bool is_player_group() const override { return false; }
    void post_notice(const Notice&) override {}

private:
    Fleet& fleet_;
    std::optional<Route> no_route_{};
};

class HumanFounding final : public FoundingFleet {
public:
    explicit HumanFounding(HumanFound& found) : found_(found) {}
    const std::vector<ObjectId>& ships() const override;
    const std::optional<FoundBlock>& found_block() const override;
    std::optional<FoundBlock>& found_block_mut() override;
    BehaviourValue behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;
    const std::optional<Route>& route() const override;
    std::optional<Route>& route_mut() override;
    bool is_player_group() const override { return true; }
    void post_notice(const Notice& notice) override;

private:
    HumanFound& found_;
};

// The guard task reads its notices as (ship, code) pairs.
using GuardNotice = std::pair<ObjectId, std::uint32_t>;

class GuardingFleet {
public:
    virtual ~GuardingFleet() = default;
    virtual const std::vector<ObjectId>& ships() const = 0;
    virtual const std::optional<GuardBlock>& guard_block() const = 0;
    virtual std::optional<GuardBlock>& guard_block_mut() = 0;
    virtual Side owner() const = 0;
    virtual BehaviourValue behaviour() const = 0;
    virtual std::uint32_t period() const = 0;
    virtual std::uint32_t& elapsed_mut() = 0;
    // Whether take_notices would take anything off the fleet's list.
    virtual bool has_notices() const = 0;
    virtual std::vector<GuardNotice> take_notices() = 0;
};

class FlotillaGuarding final : public GuardingFleet {
public:
    explicit FlotillaGuarding(FlotillaRef ref) : ref_(ref) {}
    const std::vector<ObjectId>& ships() const override;
    const std::optional<GuardBlock>& guard_block() const override;
    std::optional<GuardBlock>& guard_block_mut() override;
    Side owner() const override;
    BehaviourValue behaviour() const override;
    std::uint32_t period() const override;
    std::uint32_t& elapsed_mut() override;
    bool has_notices() const override;
    // Nothing, and the list untouched, while the flotilla takes no notices.
    std::vector<GuardNotice> take_notices() override;

private:
    FlotillaRef ref_;
};

class HumanGuarding final : public GuardingFleet {
public:
    explicit HumanGuarding(HumanGuard& guard) : guard_(guard) {}
    const std::vector<ObjectId>& ships() const override;
    const std::optional<GuardBlock>& guard_block() const override;
    std::optional<GuardBlock>& guard_block_mut() override;
    Side owner() const override;
    BehaviourValue behaviour() const override;
    std::uint32_t period() const override { return 75; }
    std::uint32_t& elapsed_mut() override;
    bool has_notices() const override;
    std::vector<GuardNotice> take_notices() override;

private:
    HumanGuard& guard_;
};

class TreasureFleet {
public:
    virtual ~TreasureFleet() = default;
    // The ships that hunt: a ship being sold does not.
    virtual std::vector<ObjectId> ships(const Scene& scene) const = 0;
    virtual const std::optional<TreasureBlock>& treasure_block() const = 0;
    virtual std::optional<TreasureBlock>& treasure_block_mut() = 0;
    virtual BehaviourValue behaviour() const = 0;
    virtual std::uint32_t& elapsed_mut() = 0;
    virtual Side owner() const = 0;
    // The settlements (or barbarian sites) whose ports take the treasure.
    virtual std::vector<ObjectId> home_sites(Scene& scene) = 0;
    virtual bool has_notices() const = 0;
    virtual std::vector<TaskNotice> take_notices() = 0;
};

class FlotillaTreasure final : public TreasureFleet {
public:
    explicit FlotillaTreasure(FlotillaRef ref) : ref_(ref) {}
    std::vector<ObjectId> ships(const Scene& scene) const override;
    const std::optional<TreasureBlock>& treasure_block() const override;
    std::optional<TreasureBlock>& treasure_block_mut() override;
    BehaviourValue behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    Side owner() const override;
    std::vector<ObjectId> home_sites(Scene& scene) override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;

private:
    FlotillaRef ref_;
};

// The fleet must not be the brain's fleet that its block's manager names
// while that list grows: the view keeps a reference into it.
class BrainTreasure final : public TreasureFleet {
public:
    explicit BrainTreasure(Fleet& fleet) : fleet_(fleet) {}
    std::vector<ObjectId> ships(const Scene& scene) const override;
    const std::optional<TreasureBlock>& treasure_block() const override;
    std::optional<TreasureBlock>& treasure_block_mut() override;
    BehaviourValue behaviour() const override;
    std::uint32_t& elapsed_mut() override;
    Side owner() const override;
    std::vector<ObjectId> home_sites(Scene& scene) override;
    bool has_notices() const override;
    std::vector<TaskNotice> take_notices() override;

private:
    Fleet& fleet_;
};

// Whether the id is to be taken out of its fleet: its object became an
// ownerless building without a combat part, or the id is being sold.
bool ship_leaves_fleet(const Scene& scene, ObjectId id);
// The ids that name an existing object and are not leaving, in order.
std::vector<ObjectId> collect_living_ships(const Scene& scene, const std::vector<ObjectId>& ships);

} // namespace saltmarch

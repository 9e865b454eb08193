#pragma once
// The jobs of a gather zone's ships: gather at a deposit (with a port to
// unload at, or none yet) or unload at a port. A job becomes an order in the
// outbox, or waits in the zone while the ship first sails its route.

#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/economy/zone_queries.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace saltmarch {

struct Scene;

using Job = GatherZone::Deferred;

inline constexpr std::uint32_t unload_job = 31;

void dispatch_gather_job(Scene& scene, GatherZone& zone, const Job& job, bool defer);
void release_deferred_job(Scene& scene, GatherZone& zone, std::size_t position, std::size_t ship);
// The job of this ship kept in the zone, if any.
std::optional<std::size_t> deferred_job_of(const GatherZone& zone, ObjectId ship);
void issue_gather_job(Scene& scene, GatherZone& zone, ObjectId ship, ObjectId deposit,
                      ObjectId port, bool defer);
bool assign_gather_job(Scene& scene, GatherZone& zone, std::size_t ship, bool skip_regather,
                       bool defer);
bool regather_ship(Scene& scene, GatherZone& zone, std::size_t ship, bool defer);
std::uint32_t choose_gather_job(Scene& scene, GatherZone& zone, std::size_t ship,
                                const std::vector<DepositEntry>& entries, bool with_port,
                                bool defer);
void start_along_route(Scene& scene, GatherZone& zone, std::size_t ship, ObjectId deposit,
                       ObjectId port);
// A warship of the zone follows a gatherer as its escort.
void start_escort(Scene& scene, GatherZone& zone, ObjectId warship, ObjectId ward);
void resume_escort(Scene& scene, GatherZone& zone, std::size_t escort);
// The group's behaviour for its ships; none when the group has none.
std::optional<TargetFilter> group_behaviour(const Scene& scene, const GatherZone& zone);
// The gather job for a deposit: its class and code from the deposit's kind.
Job gather_job(const Scene& scene, ObjectId ship, ObjectId deposit, ObjectId port);

} // namespace saltmarch

#pragma once
// Fully populated values of every order, task and job variant: every optional
// field present, lists non-empty, negative numbers where the type allows and
// floats that need more than a few digits, so that a writer or reader that
// drops or swaps a field shows up in a round trip.

#include "game/scene/creatures/struck.hpp"
#include "game/scene/job.hpp"
#include "game/scene/order.hpp"
#include "game/scene/task.hpp"

#include <vector>

namespace saltmarch::test {

// One order of each of the variants, in variant order.
std::vector<Order> sample_orders();
// One task of each variant, in variant order.
std::vector<Task> sample_tasks();
std::vector<GatherPhase> sample_gather_phases();
std::vector<Cargo> sample_cargo();
std::vector<UpgradeKind> sample_upgrade_kinds();
std::vector<Struck> sample_strucks();
std::vector<computer::Job> sample_computer_jobs();
std::vector<brain::Job> sample_brain_jobs();
std::vector<PartOp> sample_part_ops();
std::vector<PartAfter> sample_part_afters();
std::vector<FleetOrder> sample_fleet_orders();
std::vector<ZoneGroup> sample_zone_groups();
std::vector<HeroPlace> sample_hero_places();

} // namespace saltmarch::test

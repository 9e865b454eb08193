#pragma once
// Settlements and forts founded from the sea: the Found order, the berth and
// landing cell beside a site, and the building put up when the landing party
// reaches it.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/refusal.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace saltmarch {

struct Scene;
struct Party;
struct GameData;
struct SpriteTables;

struct LandingCells {
    Cell berth{};
    Cell land{};
    bool operator==(const LandingCells&) const = default;
};

std::optional<LandingCells> landing_cell_for_site(const Scene& scene, std::size_t ship,
                                                  std::uint32_t class_id, std::int32_t cx,
                                                  std::int32_t cy);
bool cell_taken(const Scene& scene, std::int32_t x, std::int32_t y);
Refusal order_found(Scene& scene, ObjectId ship, std::int32_t cx, std::int32_t cy,
                    std::uint32_t class_id);

// The landing job a party ashore hands over: kind 1 takes a treasure for
// the ship `target`; any other kind founds `class_id` at `site` for `side`.
struct LandingJob {
    std::uint32_t kind = 0;
    ObjectId target = no_object;
    Side side{};
    Cell site{};
    std::uint32_t class_id = 0;
};
LandingJob landing_job_of(const Party& party);
void complete_founding(Scene& scene, const LandingJob& job, const GameData& data,
                       SpriteTables& sprites);

} // namespace saltmarch

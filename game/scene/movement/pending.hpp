#pragma once
// What the group commands call of subsystems that are not built yet: target
// measures and the guard, founding and gathering tasks of the computer
// players and the economy, and the combat queries. Each gives the answer that
// changes nothing.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/landing.hpp"
#include "game/scene/path_step.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct HumanGuard;
struct HumanFound;
struct GameData;
struct SpriteTables;

// pending: target measures
std::int32_t threat_value(const Scene& scene, std::size_t index);
// pending: target measures
std::int32_t ship_firepower(const Scene& scene, std::size_t index);
// pending: target measures
std::int32_t fort_firepower(const Scene& scene, std::size_t index);
// The best target in the rectangle (x, y, width, height in cells) of the
// sides in the players mask, not of the given side.
// pending: target measures
std::optional<std::size_t> strongest_target(const Scene& scene, std::uint32_t nation,
                                            std::uint32_t player, std::uint32_t players,
                                            std::uint32_t classes,
                                            const std::array<std::int32_t, 4>& rect);

struct ClosestCell {
    std::optional<std::size_t> index;
    // 1 the reference cell is reached strictly better, 0 not, 2 no reference
    // cell or no listed cell.
    std::uint8_t comparison = 2;
};
// pending: sailing distances to listed cells
ClosestCell closest_listed_cell(const Scene& scene, const std::vector<CellXY>& cells,
                                std::size_t ship_index, std::int32_t reference);

// pending: guard task
void start_guard(Scene& scene, HumanGuard& guard, const std::array<std::int32_t, 4>& zone,
                 const std::optional<std::array<std::int32_t, 4>>& second, std::uint32_t flags,
                 std::uint8_t mode);
// pending: guard task
void fleet_guard_step(Scene& scene, HumanGuard& guard);
// pending: founding task
void fleet_found_step(Scene& scene, HumanFound& found);
// A landed party's ship takes the treasure object at `treasure` aboard.
// pending: treasure landings
void take_treasure_ashore(Scene& scene, std::size_t ship, std::size_t treasure);

// The landing moves of a ship beside a shore, a deposit or a quay.
// pending: landing moves
bool landing_turn_step(Scene& scene, std::size_t ship, Landing& landing, std::uint8_t mode);
// pending: landing moves
bool landing_slide_step(Scene& scene, std::size_t ship, Landing& landing, bool fast);
// pending: landing moves
void start_landing_slide(Scene& scene, std::size_t ship, Landing& landing, CellXY cell,
                         std::uint8_t dir, std::int32_t distance);
// pending: landing moves
std::optional<Landing> landing_step_cell(Scene& scene, std::size_t ship, CellXY target, bool flag);
// The party of a founding ship walks ashore to the site.
// pending: landing parties
void walk_landing_party(Scene& scene, SidePair side, std::uint32_t class_id, std::int32_t cx,
                        std::int32_t cy, PixelXY start, std::uint32_t flag, const GameData& data,
                        SpriteTables& sprites);
// The goods of a loading run pass between the ship and the target.
// pending: loading runs
void load_run_step(Scene& scene, std::size_t ship, ObjectId target);

} // namespace saltmarch

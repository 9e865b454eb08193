#pragma once
// A settlement extends itself: a new building paid for, made under
// construction at the chosen cell and linked to the settlement; a new fort
// takes its weapons from the settlement's stock.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A facing in the order skips the site test: only the building planner's own
// orders carry one (a seat's facing is dropped at the order entry). The cell
// and a given facing are kept inside the map on every path.
Refusal order_place_building(Scene& scene, ObjectId site, std::uint32_t class_id, std::int32_t cx,
                             std::int32_t cy, std::optional<std::uint32_t> facing,
                             const GameData& data, SpriteTables& images);

// The object of a new or rebuilt building from its record words, starting
// at a tenth of its hull; else the refusal text.
std::expected<Object, std::string> make_building_object(const Scene& scene, ObjectId id,
                                                        std::uint32_t class_id,
                                                        std::vector<std::uint32_t> words,
                                                        const GameData& data, SpriteTables& images);

// The drawing depth of a building-like object from its first frame.
std::uint32_t building_depth(const Object& object);

} // namespace saltmarch

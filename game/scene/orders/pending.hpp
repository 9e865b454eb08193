#pragma once
// What the order road calls of subsystems that are not built yet. The order
// handlers among them refuse with an honest text; the services give the
// answer that changes nothing.

#include "formats/bytes.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/orders/refusal.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// ---- Movement ----

// ---- Economy ----

// ---- Combat ----

// ---- Computer players ----

// pending: founding fleets
Refusal order_fleet_found(Scene& scene, const std::vector<ObjectId>& ships, std::int32_t x,
                          std::int32_t y, std::uint8_t code, std::uint8_t keys);

// ---- Mission scripts ----

// pending: story responses
void hero_joins(Scene& scene, std::optional<SidePair> side, std::uint8_t hero);
// pending: story responses
bool miss007_switch(Scene& scene, ObjectId id, std::uint32_t code);

} // namespace saltmarch

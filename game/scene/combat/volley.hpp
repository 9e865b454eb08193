#pragma once
// A ship's loaded arms fire: per ready category a target, the reach test,
// the hit roll, the damage from the category's firepower, an aim point, one
// shot request, and the reload.

#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// A reload rate per arms category and level 0 to 2: the category is loaded
// again 6000 / rate ticks after firing, plus a random 0 to 29.
extern const std::array<std::array<std::uint32_t, 3>, 12> reload_rate;

// What a volley hands over for launching.
struct ShotRequest {
    std::vector<std::uint8_t> items{};
    ObjectId shooter = no_object;
    std::optional<Side> side{};
    std::optional<Point> fixed{};
    ObjectId target = no_object;
    std::optional<Pixel> aim{};
    // Hull points.
    float damage = 0.0F;
    bool flaming = false;
    // 0: the shot does not strike.
    std::uint8_t strikes = 0;
};

// Hands a volley's request to the battle code, which answers for the target
// and launches one shot per weapon item.
void engage_target(Scene& scene, const ShotRequest& request, const GameData& data,
                   SpriteTables& sprites);

// 200 ship, 50 building, 500 creature, 400, 700 or 0.
std::uint32_t target_code(const Object& target);

// The seconds of flame the side has left.
float flame_time(const Scene& scene, const std::optional<Side>& side);

// Fires the ready categories of the groups in the mask; pick mode shoots at
// entry 0 of each category's candidate list, else at the group's aim. The
// groups that fired.
std::uint8_t fire_volley(Scene& scene, std::size_t ship, std::uint8_t groups, bool pick,
                         const GameData& data, SpriteTables& sprites);

} // namespace saltmarch

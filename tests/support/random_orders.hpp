#pragma once
// The soak runs' stand-in for a restless player: one of the current seat's
// ships, picked by the caller's own generator, gets a stop, a scouting run or
// (most often) a move to a random point of the map. No ship, no draw.

#include "game/scene/order.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"

#include <optional>
#include <vector>

namespace saltmarch::test {

inline std::optional<Order> random_human_order(const Scene& scene, RngState& rng) {
    std::vector<ObjectId> own;
    for (const Object& o : scene.objects)
        if (o.ship && scene.is_human(o.owner)) own.push_back(o.id);
    if (own.empty()) return std::nullopt;
    const float w = static_cast<float>(scene.width() * 64);
    const float h = static_cast<float>(scene.height() * 64);
    const ObjectId ship = own[draw_below(rng, static_cast<std::uint32_t>(own.size()))];
    const float x = static_cast<float>(draw_below(rng, 10000)) / 10000.0F * w;
    const float y = static_cast<float>(draw_below(rng, 10000)) / 10000.0F * h;
    switch (draw_below(rng, 8)) {
    case 0:
        return Order{Order::Stop{.id = ship}};
    case 1:
        return Order{Order::Scout{.ship = ship, .x = x, .y = y}};
    default:
        return Order{Order::Move{.ship = ship, .x = x, .y = y}};
    }
}

} // namespace saltmarch::test

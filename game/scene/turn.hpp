#pragma once
// One lockstep turn of a multiplayer game: the turn's orders, each in the
// name of its seat, the turn's ticks, and the check value that every machine
// sends to the host so that a machine that went its own way is noticed.

#include "game/scene/order.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

struct TurnItem {
    // An index into the scene's seats.
    std::uint64_t seat = 0;
    Order order{};
    bool operator==(const TurnItem&) const = default;
};

struct TurnResult {
    std::uint64_t check = 0;
    // The refusals of the local seat's orders, in item order.
    std::vector<std::string> refusals;
    bool operator==(const TurnResult&) const = default;
};

// FNV-1a 64 over the objects (id, x, y, hull), the acting purse, the purse
// map and `rng`, in the byte layout every machine shares.
std::uint64_t check_value(const Scene& scene);

TurnResult advance_turn(Scene& scene, std::span<const TurnItem> items, std::uint64_t local_seat,
                        std::uint32_t tick_count, float dt, const GameData& data,
                        SpriteTables& sprites);

} // namespace saltmarch

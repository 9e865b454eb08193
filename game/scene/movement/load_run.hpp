#pragma once
// A loading run: the ship hooks a ship or building, is pulled alongside,
// works with it over a plank and returns to where it started.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>

namespace saltmarch {

enum class LoadRunStage : std::uint8_t { Hook, Pull, Furl, Plank, Linked, PlankUp, Back };

enum class HookFlight : std::uint8_t { Free, Flying, Taken };

struct LoadRun {
    ObjectId target = no_object;
    bool building = false;
    LoadRunStage stage = LoadRunStage::Hook;
    HookFlight contact = HookFlight::Free;
    bool released = false;
    // Tick the hook was thrown and its flight time in ticks.
    std::uint32_t thrown = 0;
    std::uint32_t flight = 0;
    Point at{};
    Point home{};
    Point from{};
    std::uint8_t face = 0;
    std::uint8_t facing = 0;
    // Progress and length of the return move, in steps.
    std::uint32_t point = 0;
    std::uint32_t count = 0;
    std::uint32_t ticks = 0;
    std::int32_t plank = 0;
    std::int32_t sail = 0;
    bool rope = false;
    Point hook_at{};

    bool operator==(const LoadRun&) const = default;
};

} // namespace saltmarch

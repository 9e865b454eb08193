#pragma once
// Training crews and making weapons one piece after another per building,
// and the making check: whether a settlement could make a stock item, an
// armour piece or a ram right now for a side.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

// Making time of one piece in ticks, by tier (item / 3): 70, 80, 95.
std::uint32_t making_ticks(std::uint32_t item);

Refusal order_train(Scene& scene, ObjectId site, std::uint8_t item);
Refusal order_cancel_train(Scene& scene, ObjectId site, std::uint8_t item);

struct QueueProgress {
    bool waiting = false;
    std::optional<float> fraction;
};
QueueProgress queue_progress(const Training& training, std::uint8_t item, bool with_fraction);

enum class MakingWhat : std::uint8_t { Item, Armour, Ram };
// 0 no obstacle, -1 busy, -2 not enough amber, -3 not enough fish, -5 cannot
// be made there.
std::int32_t making_check(const Scene& scene, ObjectId settlement, std::optional<Side> side,
                          MakingWhat what, std::uint32_t index);

// The training phase of a tick: a site that may work makes for dt seconds;
// each piece finished goes into its counts; finished or orphaned queues go.
void step_training(Scene& scene, float dt);

} // namespace saltmarch

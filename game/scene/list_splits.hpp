#pragma once
// How the tick splits three of the scene's lists into what goes on and what
// it handles itself: sink drops that are due, flyers and walkers that ended.
// Both parts keep the records' order.

#include "game/scene/combat/sinking.hpp"
#include "game/scene/creatures/flyers.hpp"
#include "game/scene/creatures/walkers.hpp"

#include <cstdint>
#include <vector>

namespace saltmarch {

struct Object;

struct SinkDropSplit {
    std::vector<SinkDrop> due;
    std::vector<SinkDrop> later;
};
// A drop is due at its tick and after.
SinkDropSplit split_due_sink_drops(std::vector<SinkDrop> drops, std::uint32_t now);

struct FlyerSplit {
    std::vector<Flyer> continuing;
    std::vector<Flyer> ended;
};
// A flyer ends when it is gone or its object is.
FlyerSplit split_ended_flyers(std::vector<Flyer> flyers, const std::vector<Object>& objects);

struct WalkerSplit {
    std::vector<Walker> ended;
    std::vector<Walker> continuing;
};
// A walker ends when it is gone, or its object is, has no combat part or no
// hull above 0 (one that is not a number too).
WalkerSplit split_ended_walkers(std::vector<Walker> walkers, const std::vector<Object>& objects);

} // namespace saltmarch

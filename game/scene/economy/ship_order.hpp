#pragma once
// The yards' and smithies' running work: ships ordered and waiting, and the
// refit batch of each smithy.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

// The fittings a ship order may carry; the system makes none itself.
struct Arming {
    // Stock item numbers.
    std::vector<std::uint8_t> items;
    std::uint8_t armour = 0;
    std::uint8_t ram = 0;
    // The items' conditions in percent.
    std::vector<std::uint8_t> conditions;

    bool operator==(const Arming&) const = default;
};

struct ShipOrder {
    // The Shipyard or Dock.
    ObjectId site = no_object;
    // Ship class 0 to 11.
    std::uint8_t ship = 0;
    bool argo = false;
    bool default_arming = false;
    std::optional<Arming> arming;
    // Amber and fish paid.
    std::pair<std::uint32_t, std::uint32_t> paid{};

    bool operator==(const ShipOrder&) const = default;
};

// A ship about to be created in front of its yard. The list of them lives
// only within one step: whatever fills it empties it through the launch.
struct Launch {
    std::optional<Arming> arming;
    std::optional<Side> owner;
    Cell cell{};
    std::uint8_t heading = 0;
    // Amber and fish paid.
    std::pair<std::uint32_t, std::uint32_t> price{};
    ObjectId yard = no_object;
    bool argo = false;
    std::uint8_t ship_class = 0;

    bool operator==(const Launch&) const = default;
};

struct Batch {
    // Amber paid for the batch's refits.
    std::uint32_t paid = 0;
    // Working time in units of 0.04 s.
    std::uint32_t ticks = 0;
    // Seconds worked on the batch.
    float elapsed = 0.0F;

    bool operator==(const Batch&) const = default;
};

// By smithy id.
using RefitBatches = std::map<ObjectId, Batch>;

} // namespace saltmarch

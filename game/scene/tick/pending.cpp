#include "game/scene/tick/pending.hpp"

namespace saltmarch {

// pending: order entry
Refusal apply_order(Scene&, const Order&, const GameData&, SpriteTables&) {
    return std::nullopt;
}

// pending: navigation
bool strait_open(const Scene&) {
    return false;
}

// pending: research
float upgrade_seconds(const UpgradeKind&, std::uint8_t) {
    return 0.0F;
}

// pending: computer players
Computer new_computer(const Scene&, SidePair side) {
    Computer computer{};
    computer.owner = side;
    return computer;
}

} // namespace saltmarch

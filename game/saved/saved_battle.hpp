#pragma once
// The saved form of the scene's battle state. The snapshot fills it from the
// live lists and tables and the restore puts it back; the keyed tables travel
// as [id, record] pairs. `sea_monsters` and `wizards` are always written
// empty and read only to be checked.

#include "game/saved/saved_shot.hpp"
#include "game/scene/combat/castle.hpp"
#include "game/scene/combat/chest.hpp"
#include "game/scene/combat/sinking.hpp"
#include "game/scene/creatures/charm.hpp"
#include "game/scene/creatures/sea_monster.hpp"
#include "game/scene/creatures/siren.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/party.hpp"

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// One fireball spell in progress; a live fireball is made from it again with
// its animations loaded for its state.
struct SavedFireball {
    CellXY cell{};
    std::optional<SidePair> owner;
    // 1 coming, 2 between strikes, 3 dying out, 4 striking, 0 over.
    std::uint8_t state = 0;
    std::uint64_t frame = 0;
    // Seconds gathered toward the next frame.
    float clock = 0.0F;
    std::uint32_t strikes = 0;
    std::uint32_t struck = 0;

    bool operator==(const SavedFireball&) const = default;
};

// A record no part of the game gives a meaning; it is read and written all
// the same.
struct Wizard {
    float next = 0.0F;
    std::optional<std::pair<std::uint32_t, float>> attacker;

    bool operator==(const Wizard&) const = default;
};

// A bolt: the struck cell's centre in map pixels and its remaining seconds.
using SavedBolt = std::tuple<float, float, float>;
// A temporary sight source: cell x, y, radius in cells and remaining seconds.
using SavedSightPoint = std::tuple<std::int32_t, std::int32_t, std::int32_t, float>;

template <typename Record>
using KeyedList = std::vector<std::pair<ObjectId, Record>>;

struct Battle {
    std::vector<SavedShot> shots;
    std::vector<SavedFireball> fireballs;
    std::vector<SavedBolt> lightning;
    // The caster of the bolt of `lightning` with the same index.
    std::vector<std::optional<SidePair>> lightning_by;
    std::vector<SavedSightPoint> sight_points;
    KeyedList<Charm> charmed;
    KeyedList<Siren> sirens;
    KeyedList<Gorgon> gorgons;
    std::vector<std::pair<ObjectId, PointXY>> sea_monsters;
    KeyedList<SeaMonster> sea_monster_states;
    KeyedList<Wizard> wizards;
    KeyedList<Castle> castles;
    KeyedList<Chest> chests;
    std::vector<SinkDrop> sink_drops;
    std::vector<Sinking> sinkings;
    std::vector<Party> parties;

    bool operator==(const Battle&) const = default;
};

} // namespace saltmarch

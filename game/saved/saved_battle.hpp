#pragma once
// The saved form of the scene's battle state. The snapshot fills it from the
// live lists and tables and the restore puts it back; the keyed tables travel
// as [id, record] pairs. `sea_monsters` and `wizards` are always written
// empty and read only to be checked.

#include "game/scene/combat/battle_records.hpp"
#include "game/scene/combat/castle.hpp"
#include "game/scene/combat/chest.hpp"
#include "game/scene/combat/shot.hpp"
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

template <typename Record>
using KeyedList = std::vector<std::pair<ObjectId, Record>>;

struct Battle {
    std::vector<Shot> shots;
    std::vector<Fireball> fireballs;
    std::vector<Bolt> lightning;
    // The caster of the bolt of `lightning` with the same index.
    std::vector<std::optional<Side>> lightning_by;
    std::vector<SavedSightPoint> sight_points;
    KeyedList<Charm> charmed;
    KeyedList<Siren> sirens;
    KeyedList<Gorgon> gorgons;
    std::vector<std::pair<ObjectId, Point>> sea_monsters;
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

#pragma once
// The scene's table of combat, magic, creatures and hazards: the mechanics'
// own state, which the scene holds whole.

#include "formats/image.hpp"
#include "game/scene/combat/battle_records.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/combat/candidates.hpp"
#include "game/scene/combat/castle.hpp"
#include "game/scene/combat/chest.hpp"
#include "game/scene/combat/hazard.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/combat/one_shot.hpp"
#include "game/scene/combat/shield.hpp"
#include "game/scene/combat/ship_fire.hpp"
#include "game/scene/combat/shot.hpp"
#include "game/scene/combat/sinking.hpp"
#include "game/scene/creatures/charm.hpp"
#include "game/scene/creatures/flyers.hpp"
#include "game/scene/creatures/leviathan.hpp"
#include "game/scene/creatures/sea_monster.hpp"
#include "game/scene/creatures/siren.hpp"
#include "game/scene/creatures/volcano.hpp"
#include "game/scene/creatures/walkers.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/party.hpp"
#include "game/scene/movement/plank.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/wind.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// A temporary sight source of the human side: cell, radius and seconds left.
struct SightPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t radius = 0;
    float time = 0.0F;
    bool operator==(const SightPoint&) const = default;
};

// Combat, magic, creatures and hazards.
struct CombatState {
    std::map<ObjectId, RngState> building_lcgs;
    std::vector<std::pair<ObjectId, float>> summons;
    Magic magic{};
    Wind wind{.strength = 9,
              .direction = 3,
              .next_strength = 7,
              .next_direction = 5,
              .elapsed = 0.0F,
              .period = 10000.0F,
              .rng = RngState{0x3FC4DF32U},
              .forced = std::nullopt};
    float creature_clock = 0.0F;
    std::vector<Flyer> flyers;
    std::vector<Nest> nests;
    std::vector<Walker> walkers;
    std::vector<Jam> jams;
    std::map<ObjectId, Lair> lairs;
    std::vector<Plank> planks;
    std::vector<ShipFire> fires;
    std::vector<BuildingFire> building_fires;
    std::map<ObjectId, Hazard> hazards;
    std::map<ObjectId, Leviathan> leviathans;
    std::map<ObjectId, Volcano> volcanoes;
    // The battle tables.
    std::vector<Shot> shots;
    std::vector<Fireball> fireballs;
    std::vector<Bolt> lightning;
    std::vector<std::optional<Side>> lightning_by;
    std::vector<SightPoint> sight_points;
    std::map<ObjectId, Charm> charmed;
    std::map<ObjectId, Siren> sirens;
    std::map<ObjectId, Gorgon> gorgons;
    std::map<ObjectId, SeaMonster> sea_monster_states;
    std::map<ObjectId, Wizard> wizards;
    std::map<ObjectId, Castle> castles;
    std::map<ObjectId, Chest> chests;
    std::vector<SinkDrop> sink_drops;
    std::vector<Sinking> sinkings;
    std::vector<Party> parties;
    // Live only.
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> queued_walkers;
    std::vector<WalkerThrow> walker_throws;
    std::vector<OneShot> one_shots;
    std::vector<ShieldEntry> shields;
    // The firing turn's candidate lists.
    CandidateLists fire_pass{};
    float shot_clock = 0.0F;
    // Set by a view that draws shot trails: the shot clock's steps then
    // report the shots that leave smoke.
    bool graphic_trails = false;
    // The shots that arrived this tick, by index, for their landing.
    std::vector<std::size_t> arrived_shots;
    // The hit masks of the pictures of flyers and leviathans, by object id,
    // one per frame; kept by the creature code that loads their pictures.
    std::map<ObjectId, std::shared_ptr<const std::vector<MaskImage>>> creature_masks;
};

} // namespace saltmarch

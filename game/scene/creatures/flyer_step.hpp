#pragma once
// Harpies and dragons: their states, pictures and frame steps, the step of
// the tick, the damage they take, and the nests that breed them.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The flyer's object type: 504 a harpy (also when its object is gone), 505
// a dragon.
std::uint32_t flyer_type(const Scene& scene, const Flyer& flyer);
// Ticks per frame of the flyer's state.
std::uint32_t flyer_frame_delay(std::uint32_t type, const Flyer& flyer);
// The animation of the flyer's state and heading.
std::string flyer_animation_name(std::uint32_t type, const Flyer& flyer);

void flyer_set_state(Scene& scene, std::size_t index, FlyerState state, const GameData& data,
                     SpriteTables& sprites);
void flyer_refresh_sprite(Scene& scene, std::size_t index, const GameData& data,
                          SpriteTables& sprites);
// Loaded, and the number of frames.
std::pair<bool, std::int32_t> flyer_sprite(Scene& scene, std::size_t index, const GameData& data,
                                           SpriteTables& sprites);

void respawn_flyers(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);
// Alarms older than 3000 ticks end, with their flyers' forced targets.
void expire_nest_alarms(Scene& scene);
void flyer_tick(Scene& scene, const GameData& data, SpriteTables& sprites);
// Breeding, then the dead flyers go with their objects.
void nest_tick(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

// The damage step's part for flyers and nests: d hull points dealt to the
// object, by the attacker when known.
void flyer_damaged(Scene& scene, std::size_t flyer, float damage);
void nest_alarm(Scene& scene, ObjectId nest, float damage, std::optional<ObjectId> attacker);

} // namespace saltmarch

#pragma once
// Sirens: they rest, hop to a cell of their area, rise and sing; the song
// charms the ships around them and draws them in. They take damage only
// while they are up.

#include "game/scene/combat/shots.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The frame at which the song is sung.
inline constexpr std::int32_t song_frame = 45;

void hit_siren(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker);
// The ids of the objects at the entries' indices, in order, each once.
std::vector<ObjectId> siren_targets(const std::vector<RectTarget>& entries,
                                    const std::vector<Object>& objects);
// The charm of each ship a song of n entries reaches, per tick.
std::uint32_t song_share(std::size_t n);
// One step of the siren with that id; a dead siren leaves at the end of its
// rest.
void siren_step(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch

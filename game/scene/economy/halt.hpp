#pragma once
// Calling off what an object is doing: a ship stops, a building gives up its
// upgrade, repair, training, research, refits, temple work, mending or
// construction with the refund each kind of work allows.

#include "game/scene/economy/acknowledge.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace saltmarch {

struct GameData;
struct SpriteTables;

Refusal order_halt(Scene& scene, ObjectId id, const GameData& data, SpriteTables& images);
// 1 a mending ended, 2 a construction not yet under way undone (the building
// is gone), 0 neither.
std::uint32_t cancel_mending_or_construction(Scene& scene, ObjectId id);
bool undo_upgrade(Scene& scene, ObjectId id, std::uint32_t upgraded, std::uint32_t base,
                  const GameData& data, SpriteTables& images);
bool cancel_training(Scene& scene, ObjectId id);
bool cancel_research(Scene& scene, ObjectId id);
void cancel_refits(Scene& scene, ObjectId id);
bool cancel_temple_work(Scene& scene, ObjectId id, bool war);
void building_ack_sound(Scene& scene, std::optional<Side> owner, AckList list, Point position);

// A time kept in seconds as whole ticks: seconds / 0.04 + 0.001, truncated
// and saturated.
std::uint32_t ticks_of(float seconds);

// A settlement's fish store: the amount c × 100 + r − 100 of its two bytes.
std::uint32_t town_fish_amount(std::pair<std::uint8_t, std::uint8_t> store);
// The two bytes of an amount; beyond 25,500 the store holds 25,500.
std::pair<std::uint8_t, std::uint8_t> town_fish_store(std::uint64_t amount);

} // namespace saltmarch

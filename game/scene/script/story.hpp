#pragma once
// The campaign's story: what a won mission hands to the next (ships,
// buildings, heroes, what the side learnt), the Argo, the story objects a
// mission starts with, and the answers to heroes joining and story items
// changing hands while a mission runs.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/spawn.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct Carry;
struct GameData;
struct Scene;
struct SpriteTables;

// The number of "miss" and three digits, whatever the digits; none for any
// other name.
std::optional<std::uint32_t> story_number(std::string_view mission);

Carry build_carry(const Scene& scene);

// True only when the scene has a human side and something of the carry was
// placed; `start_heroes` then holds the heroes placed.
bool place_carried_ships(Scene& scene, const Carry& carry, const GameData& data,
                         SpriteTables& sprites);

// Every hero flagged in the missions before this one, each once.
std::vector<std::uint8_t> heroes_before(const GameData& data, std::string_view mission);

// The index of the human side's Argo, found among its Royal Ships or made;
// none when there is none to be had.
std::optional<std::size_t> ensure_argo(Scene& scene, const GameData& data, SpriteTables& sprites);

// The story objects a mission starts with; `argo` is the Argo's index when
// one was found or made.
void place_story_events(Scene& scene, std::optional<std::size_t> argo, const GameData& data,
                        SpriteTables& sprites);

Added new_ship(Scene& scene, Side side, std::uint8_t ship_class, Cell cell, const GameData& data,
               SpriteTables& sprites);

// The heroes whose joining the mission counts.
std::vector<std::uint8_t> mission_heroes(std::string_view mission);

// `taken`: a ship took the hero from a hero's house (else a loading or
// transfer moved the hero into a holder of the taker).
void hero_joins(Scene& scene, std::optional<Side> taker, bool taken, std::uint8_t hero);

// `into_holder`: an unloaded item went into the holder's held items;
// `counts` is false when a ship uses the item as a spell.
void story_item_taken(Scene& scene, std::optional<Side> taker, bool into_holder,
                      std::optional<ObjectId> holder, std::uint32_t param, std::uint8_t kind,
                      bool counts);

// A building casting or receiving the magic sword switches its story state
// off.
SwitchResult miss007_switch(Scene& scene, ObjectId id, std::uint32_t kind);

// A story item aboard a captured ship resets its story state.
void reset_story_item(Scene& scene, std::uint8_t kind);

} // namespace saltmarch

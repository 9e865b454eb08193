#pragma once
// What several missions' scripts share: the hold steps and the plain wait,
// the hold at a partner's dock, research grants, objects placed by hooks,
// the volcano trigger and the class bits of the target masks.

#include "game/scene/cell_rect.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/script/records.hpp"
#include "game/scene/spawn.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct Scene;
struct SpriteTables;

// State 0 takes every target, then state 10 holds at the dock found through
// the group's step of order m, starting over on every turn.
StepAction hold_step_0(std::uint32_t state);
StepAction hold_step_2(std::uint32_t state);
StepAction hold_step_3(std::uint32_t state);
StepAction hold_step_5(std::uint32_t state);
StepAction hold_step_7(std::uint32_t state);
// 1500 ticks, then state 0, whatever the state.
StepAction wait_step(std::uint32_t state);

void hold_at_partner(Scene& scene, std::size_t fleet, std::uint64_t partner);

// Sides by key (nation × 4 + player).
void grant_script_levels(Scene& scene, const std::vector<std::uint32_t>& sides, bool standard,
                         const std::vector<std::uint8_t>& specials);
// r1 is the low byte of `rates`, r2 the high one.
void raise_human_levels(Scene& scene, std::uint16_t rates, std::uint8_t armour);

Added place_script_record(Scene& scene, std::uint32_t class_id, std::vector<std::uint32_t> words,
                          const GameData& data, SpriteTables& sprites);
// An unowned object of the class over the rectangle (amber deposits, fish
// zones); nothing, and no word, when it cannot be made.
Added place_script_object(Scene& scene, std::uint32_t class_id, const CellRect& rect,
                          const GameData& data, SpriteTables& sprites);
Added place_leviathan_zone(Scene& scene, const CellRect& rect, std::uint32_t parameter,
                           const GameData& data, SpriteTables& sprites);

void set_off_volcano(Scene& scene, ObjectId volcano, std::uint32_t strength);

// The object's bit in a classes mask; none for classes no mask names.
std::optional<std::uint32_t> target_class_bit(std::uint32_t class_id, bool is_ship,
                                              std::uint8_t ship_class);

} // namespace saltmarch

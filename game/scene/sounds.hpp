#pragma once
// The scene's sound queue: what the sound players are asked to play, a name
// at a point. The spoken answers to orders pick one name from a list with the
// scene's sound generator.

#include "game/scene/scene.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace saltmarch {

// Appends the sound at the point, or without a place (both coordinates NaN);
// a sound with a seat plays only for that seat's player.
void queue_sound(Scene& scene, std::string_view name, std::optional<Point> at,
                 std::optional<std::uint64_t> seat = std::nullopt);

// Appends the sound at the centre of the cell, for every player.
void sound_at(Scene& scene, const char* name, Cell cell);

// One name of the list: a draw only when there is a choice; nothing for an
// empty list.
void queue_one_of(Scene& scene, std::span<const std::string_view> names, std::optional<Point> at);

// The same, spoken to the player of the answering object's owner alone: an
// answer to an order or an acknowledgement is not heard on the other
// players' machines.
void queue_answer(Scene& scene, std::span<const std::string_view> names, std::optional<Point> at,
                  std::optional<Side> owner);

} // namespace saltmarch

#pragma once
// Saved games for the tests: the smallest one that reads (its 22 leading
// fields as JSON text, from which the object and array forms and their
// cut-down variants are made), and a fully populated record with every field
// away from its default.

#include "game/saved/save_game.hpp"
#include "tests/support/json_text.hpp"

#include <array>
#include <string_view>

namespace saltmarch::test {

// The 94 keys of a saved game in declaration order.
extern const std::array<std::string_view, 94> save_game_keys;
// The 15 keys an object form must hold.
extern const std::array<std::string_view, 15> required_save_game_keys;

// Fields 0 to 21 of a small saved game as JSON values; `version` is 1.
JsonText minimal_save_json();
// The record minimal_save_json() reads as: those fields, the rest defaulted.
SaveGame minimal_save_game();

// Every field present and away from its default.
SaveGame full_save_game();

} // namespace saltmarch::test

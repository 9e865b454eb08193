#pragma once
// A saved game turned back into a running scene: the saved mission is built
// afresh, as a new game at Normal difficulty would be, and the saved running
// state is laid over it. A saved game is untrusted input: every index and
// length the restore relies on is checked against the fresh scene before
// anything is laid over it, and the caller's running game is never touched.

#include "game/assets/game_data.hpp"
#include "game/saved/save_game.hpp"
#include "game/scene/scene.hpp"

#include <optional>
#include <string>

namespace saltmarch {

struct SpriteTables;

// The scene of the saved game, or the first error: the mission's set-up
// failing, an object that does not load, or "cannot load `{field}`: ..." for
// a value the scene cannot hold.
DataExpected<Scene> restore_scene(const GameData& data, SpriteTables& sprites,
                                  const SaveGame& save);

// The first value of the save that the freshly built scene cannot take, as
// "cannot load `{field}`: ..."; none when every one fits. `brain` is the
// saved brain already brought to the current layout.
std::optional<std::string> check_save(const SaveGame& save, const std::optional<Brain>& brain,
                                      const Scene& fresh);

// Brings a brain of an older save to the current fleet numbering and moves
// its old job and spell queues into the land agendas.
void migrate_brain_layout(Brain& brain);

// Older saves' forms: a construction that counted time instead of frames,
// and a training queue held as one kind and a count.
void convert_constructions(std::vector<Construction>& constructions,
                           const std::vector<Object>& objects);
void convert_trainings(std::vector<Training>& trainings);

// The longest queue an old training count may make.
inline constexpr std::uint32_t max_training_queue = 1000;

// The order mask a ship read without one gets: 0x2000 at the yard, 0 while
// being sold, otherwise by its class.
std::uint32_t computed_caps(const Ship& ship);

} // namespace saltmarch

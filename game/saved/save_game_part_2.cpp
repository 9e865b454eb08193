// One quarter of the saved game's fields: their readers and writers.

#include "game/saved/save_game_json.hpp"

namespace saltmarch {

template struct JsonCompiledPart<SaveGame, 2>;

} // namespace saltmarch

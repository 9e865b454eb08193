#include "game/saved/saved_fire_json.hpp"

namespace saltmarch {

template struct JsonCompiled<SavedFire>;
template struct JsonCompiled<LoadLink>;

} // namespace saltmarch

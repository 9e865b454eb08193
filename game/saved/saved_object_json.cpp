/*
 * Instantiates the JSON code for deposits and map objects once, for the header's extern
 * declarations.
 */
#include "game/saved/saved_object_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Deposit>;
template struct JsonCompiled<SavedObject>;

} // namespace saltmarch

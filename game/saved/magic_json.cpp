/*
 * Holds the one explicit instantiation of JsonCompiled<Magic> that magic_json.hpp declares extern.
 */
#include "game/saved/magic_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Magic>;

} // namespace saltmarch

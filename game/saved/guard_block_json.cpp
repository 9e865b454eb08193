/*
 * Instantiates the guard block's codec and those of its two nested records.
 */
#include "game/saved/guard_block_json.hpp"

namespace saltmarch {

template struct JsonCompiled<GuardBlock::Post>;
template struct JsonCompiled<GuardBlock::Engaged>;
template struct JsonCompiled<GuardBlock>;

} // namespace saltmarch

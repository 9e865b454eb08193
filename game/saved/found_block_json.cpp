/*
 * Instantiates the two founding codecs that the header declares extern.
 */
#include "game/saved/found_block_json.hpp"

namespace saltmarch {

template struct JsonCompiled<FoundSite>;
template struct JsonCompiled<FoundBlock>;

} // namespace saltmarch

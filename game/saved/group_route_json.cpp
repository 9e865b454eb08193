/*
 * Instantiates the codecs for Progress, Route and Notice, declared extern in the header.
 */
#include "game/saved/group_route_json.hpp"

namespace saltmarch {

template struct JsonCompiled<Progress>;
template struct JsonCompiled<Route>;
template struct JsonCompiled<Notice>;

} // namespace saltmarch

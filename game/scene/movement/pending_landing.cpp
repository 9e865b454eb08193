// The neutral answer of the combat query the landings at ports wait for; kept
// apart from pending.cpp so that the tests' stand-ins of that file still
// replace it whole.

#include "game/scene/movement/pending.hpp"

namespace saltmarch {

// pending: ships engaged
bool is_engaged(const Scene&, std::size_t) {
    return false;
}

} // namespace saltmarch

#include "game/ui/loading_partner.hpp"

namespace saltmarch {

// pending: front-end input
std::optional<ObjectId> loading_partner(const Scene&, ObjectId) {
    return std::nullopt;
}

} // namespace saltmarch

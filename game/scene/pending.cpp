

#include "game/scene/script/pending.hpp"

#include "game/scene/queries.hpp"

namespace saltmarch {

// pending: mission scripts
bool place_carried_ships(Scene&, const Carry&, const GameData&, SpriteTables&) {
    return false;
}

// pending: mission scripts
std::vector<std::uint8_t> start_heroes_of(const GameData&, std::string_view) {
    return {};
}

// pending: mission scripts
std::optional<ObjectId> ensure_argo(Scene&, bool, const GameData&, SpriteTables&) {
    return std::nullopt;
}

// pending: mission scripts
void place_story_events(Scene&, bool, std::optional<std::size_t>, const GameData&, SpriteTables&) {}

// pending: mission scripts
std::vector<std::uint8_t> mission_heroes(std::string_view) {
    return {};
}

void reset_story_item(Scene&, std::uint8_t) {}

} // namespace saltmarch

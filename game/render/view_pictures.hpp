#pragma once
// The pictures a view draws with that belong to no object: the fog pictures
// and the order markers, loaded once with the view record (for a new mission
// and after a restore alike), read only, never saved or hashed.

#include "game/assets/fog_pictures.hpp"

#include <memory>
#include <vector>

namespace saltmarch {

struct ViewPictures {
    // None when they do not load: then no fog and no overview markers.
    std::shared_ptr<const FogPictures> fog{};
    std::shared_ptr<const std::vector<OrderMarker>> order_markers{};
};

ViewPictures load_view_pictures(const GameData& data, const Archive& mission);

} // namespace saltmarch

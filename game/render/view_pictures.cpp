#include "game/render/view_pictures.hpp"

namespace saltmarch {

ViewPictures load_view_pictures(const GameData& data, const Archive& mission) {
    ViewPictures pictures;
    // A mission without its fog pictures plays on; the fog is not drawn.
    if (auto fog = load_fog_pictures(data, mission)) {
        pictures.fog = std::make_shared<const FogPictures>(std::move(*fog));
    }
    pictures.order_markers =
        std::make_shared<const std::vector<OrderMarker>>(load_order_markers(data));
    return pictures;
}

} // namespace saltmarch

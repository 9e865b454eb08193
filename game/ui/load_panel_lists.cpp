#include "game/ui/load_panel_lists.hpp"

#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/loading_partner.hpp"

namespace saltmarch {

std::optional<LoadPanel> load_panel_lists(const Scene& scene, ObjectId focus,
                                          const CargoPanelState& state) {
    const Object* object = object_by_id(scene.objects, focus);
    if (object == nullptr) return std::nullopt;
    if (!scene.is_human(object->owner)) return std::nullopt;
    const std::optional<ObjectId> partner = loading_partner(scene, focus);
    if (!partner) return std::nullopt;
    CargoPanelState own = state;
    if (own.owner != focus) {
        own = CargoPanelState{};
        own.owner = focus;
    }
    LoadPanel panel;
    panel.holders = {focus, *partner};
    panel.lists = load_panel_pair(scene, panel.holders, own);
    return panel;
}

} // namespace saltmarch

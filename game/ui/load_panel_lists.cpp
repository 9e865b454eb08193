/*
 * Builds the load panel for a focus object by passing it through a chain of checks, each ending
 * with no panel, before the lists are gathered.
 */
#include "game/ui/load_panel_lists.hpp"

#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/transfer_pair.hpp"

namespace saltmarch {

std::optional<LoadPanel> load_panel_lists(const Scene& scene, ObjectId focus,
                                          const CargoPanelState& state) {
    const Object* object = object_by_id(scene.objects, focus);
    if (object == nullptr) return std::nullopt;
    if (!scene.is_human(object->owner)) return std::nullopt;
    const auto pair = transfer_pair(scene, focus);
    if (!pair) return std::nullopt;
    CargoPanelState own = state;
    // Headings saved for another object must not open here, so a local copy starts afresh; the
    // caller's state stays unchanged.
    if (own.owner != focus) {
        own = CargoPanelState{};
        own.owner = focus;
    }
    LoadPanel panel;
    panel.holders = {focus, pair->second};
    panel.lists = load_panel_pair(scene, panel.holders, own);
    return panel;
}

} // namespace saltmarch

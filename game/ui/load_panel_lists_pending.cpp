/*
 * Reports no load panel, whatever the scene, object or state.
 */
#include "game/ui/load_panel_lists.hpp"

namespace saltmarch {

std::optional<LoadPanel> load_panel_lists(const Scene&, ObjectId, const CargoPanelState&) {
    return std::nullopt;
}

} // namespace saltmarch

#pragma once
// The load panel of the focus object: its own list and its loading partner's.

#include "game/ui/panel_states.hpp"

#include <optional>

namespace saltmarch {

struct Scene;

// Only for an object of the scene's human side in loading contact with a
// partner; none otherwise.
// pending: loading panel lookup
std::optional<LoadPanel> load_panel_lists(const Scene& scene, ObjectId focus,
                                          const CargoPanelState& state);

} // namespace saltmarch

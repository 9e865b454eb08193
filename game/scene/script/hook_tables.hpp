#pragma once
// The table of calls each mission answers for the mechanics (see
// mission_hooks.hpp), chosen by the mission's name, so that a scene built
// for a mission, a restored game of it and a copy of either call the same.

namespace saltmarch {

struct Scene;

// Points the scene at the table of its mission, `scene.mission.mission`;
// called again whenever that name is set.
void choose_mission_hooks(Scene& scene);

} // namespace saltmarch

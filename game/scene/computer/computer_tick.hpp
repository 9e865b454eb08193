#pragma once
// One step of one computer player: what it gained and lost since its last
// step, the attacks reported to it, and the turns of its flotillas.

namespace saltmarch {

struct Computer;
struct Scene;

// The record is held apart from the scene's list while this runs.
void computer_tick(Scene& scene, Computer& computer);

} // namespace saltmarch

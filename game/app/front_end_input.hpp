#pragma once
// The front-end screens' input of one frame and the mission preview they
// show.

namespace saltmarch {

struct App;

// The held list arrow and drop-down step repeat; on a front-end screen with
// the menus and no film, its controls are registered and their actions run.
// pending: front-end screen input
void run_front_end_input(App& app);

// Loads the requested mission preview once it is due.
// pending: mission preview
void load_mission_preview(App& app);

} // namespace saltmarch

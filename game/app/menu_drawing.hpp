#pragma once
// The front-end screens' drawing and the lists they show, as the frame and
// the game starts call them.

namespace saltmarch {

struct App;
struct Canvas;

// The current front-end screen, with the pointer in menu space, into the
// canvas.
// pending: front-end screens and menus
void draw_menu(App& app, Canvas& canvas);

// The saved games, the saved custom missions and the screens' lists read
// again from the application and the folders.
// pending: front-end screens and menus
void refresh_lists(App& app);

} // namespace saltmarch

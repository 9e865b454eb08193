#pragma once
// The front-end screens' drawing and the lists they show, as the frame and
// the game starts call them.

#include <filesystem>

namespace saltmarch {

struct Canvas;
struct FrontEnd;
struct GameData;
struct GameSession;
struct WindowState;

// The current front-end screen, with the pointer in menu space, into the
// canvas; black without the menus.
void draw_menu(const FrontEnd& front, const GameSession& game, const WindowState& win,
               const GameData* data, Canvas& canvas);

// The saved games and the start reports read again from the data folder,
// the file panel's selection kept by path, and the running scene's
// objective lines rebuilt. Never fails: what does not read is left out.
void refresh_lists(FrontEnd& front, GameSession& game, const GameData* data,
                   const std::filesystem::path& saves);

} // namespace saltmarch

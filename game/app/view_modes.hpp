#pragma once
// The game screen's view modes (the radar map, the full field without the
// control bar), the marking of the selection's group, and the films and
// sounds started or stopped outside the frame's own schedule.

#include <string_view>

namespace saltmarch {

class Archive;
struct FrontEnd;
struct GameSession;
struct Media;
struct WindowSize;
struct WindowState;

// The radar map on or off in a window of that size; the radar picture
// starts where the view is.
void toggle_radar(GameSession& game, const FrontEnd& front, WindowSize size);
// The control bar hidden or shown: the drags in hand end and the radar map
// goes off first.
void toggle_bar(GameSession& game, WindowState& win, const FrontEnd& front, WindowSize size);
void mark_selection_group(GameSession& game, bool on);
// Ends the playing film; with `skip_all` the queued ones too.
void stop_video(Media& media, bool skip_all);
// A film of the video folder appended to the queue; nothing when missing.
void queue_video(Media& media, const GameData& data, std::string_view name);
// The video folder's tasks.dkx, opened on the first call; none after a
// failure, which is not tried again.
const Archive* open_tasks_archive(GameSession& game, const GameData& data);
// The sound effects and the cue stopped when the menus take over.
void stop_game_sounds(Media& media);
// Out of the game (or a network session) onto the main menu: the session,
// lobbies, pause, selection and armed command go with it.
void leave_for_main_menu(GameSession& game, FrontEnd& front, Media& media);

} // namespace saltmarch

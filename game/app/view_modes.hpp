#pragma once
// The game screen's view modes (the radar map, the full field without the
// control bar), the marking of the selection's group, and the films and
// sounds started or stopped outside the frame's own schedule.

#include <string_view>

namespace saltmarch {

struct App;
class Archive;
struct GameSession;
struct Media;

void toggle_radar(App& app);
void toggle_bar(App& app);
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

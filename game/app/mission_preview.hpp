#pragma once
// The preview of the mission chosen on a list screen: its map drawn small in
// the menu background's colours, its description, its start view; and the
// seats of its custom set-up.

#include <array>
#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct FrontEnd;
struct GameData;
struct GameSession;
struct ListedObject;
struct PreviewObject;
struct WindowState;

// Loads the requested preview once it is due; a mission that does not open
// leaves the old preview and says why on the status line.
void load_mission_preview(FrontEnd& front, GameSession& game, const WindowState& win,
                          const GameData* data);

// The seats of mission `mission`'s custom set-up, with its Human seat.
void load_mission_seats(FrontEnd& front, GameSession& game, const GameData* data,
                        std::size_t mission);

// Where the Human seat's view starts, when the mission says.
void human_start_view(FrontEnd& front, const GameSession& game, const GameData* data);

// An item of the mission's object list: its key colour, then its words in
// the order of the record (class, x, y, nation, player, type, size), and
// its flag for whether it shows.
PreviewObject preview_object(const ListedObject& listed);

// The preview's picture with the markers of the marked objects, while the
// markers are on: on the custom-missions screen only the sides of seats
// that are not disabled, and only the Human seat's side when the header
// fixes it.
void build_preview_overlay(FrontEnd& front, const GameSession& game, const GameData* data);

// Each game colour replaced by the nearest of the menu palette's, the lowest
// index winning ties.
std::array<std::uint32_t, 256> menu_mapped_colours(const std::array<std::uint32_t, 256>& game,
                                                   const std::array<std::uint32_t, 256>& menu);

// The data set's palette in 0RGB, each cycling entry at its first colour.
std::array<std::uint32_t, 256> still_palette(const GameData& data);

} // namespace saltmarch

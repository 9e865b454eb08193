#pragma once
// The front-end screens' input of one frame: the held list arrow and
// drop-down step repeating, each screen's keys registered when it shows and
// the actions they fire carried out; and the editing of the two one-line
// text fields.

#include "game/app/controls/controls.hpp"
#include "game/app/mission_preview.hpp"
#include "game/ui/screen_state.hpp"

#include <cstdint>
#include <string>

namespace saltmarch {

struct App;
struct FrontEnd;
struct GameData;
struct GameSession;
struct SettingsPlace;
struct TextFieldState;
struct TextFont;
struct WindowState;

// On a front-end screen with the menus and no film.
void run_front_end_input(App& app);

// Scan codes of the keys held now.
KeyState held_scan_codes(const WindowState& win);

// The editing keys of a focused field, above every other control.
void add_text_edit_controls(FrontEnd& front, const WindowState& win);
// Ends the typing into the screen's field and gives its keys back.
void end_text_entry(FrontEnd& front, const WindowState& win);

// An editing key's action (Backspace 54, Delete 55, Down 59, Right 60, Left
// 61, Home 62, End 63) on a field `width` pixels wide; the others do
// nothing.
void edit_text_field(std::uint8_t action, std::string& text, TextFieldState& state,
                     const TextFont& font, float width);

// Opens the seat-kind list of seat `seat` below its row (above it for the
// last row); a fixed Human seat has none.
void open_dropdown(FrontEnd& front, const WindowState& win, std::uint64_t seat);
// The open seat-kind list closed, its keys given back.
void close_dropdown(FrontEnd& front, const WindowState& win);
// Row `row` of the open seat-kind list applied to its seat.
void pick_choice(FrontEnd& front, const GameSession& game, const WindowState& win,
                 const GameData* data, std::uint64_t row);
// The markers toggle (its corner box or Alt+A): the choice flipped and saved
// with the settings, the preview's markers and start view redone.
void flip_map_tick(FrontEnd& front, GameSession& game, const GameData* data,
                   const SettingsPlace& place);

} // namespace saltmarch

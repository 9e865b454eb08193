#pragma once
// What the main-menu actions decide from names and numbers alone: a
// mission's category, campaign number and chapter, the mission and film
// that follow a campaign victory, the player count of a hosted game, when a
// screen change resets the lists' scrolling, and the host address as typed.

#include "game/ui/screen_state.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

enum class MissionCategory : std::uint8_t { Campaign, Scenario, Battle };

// By the name's first bytes, compared as they are: "miss", "single", "battle".
std::optional<MissionCategory> mission_category(std::string_view name);

// "miss" and three decimal digits: the last two digits' value (the menus'
// reading; the mission scripts number the whole three digits).
std::optional<std::uint8_t> menu_campaign_number(std::string_view name);
// "miss" and three decimal digits: the first digit.
std::optional<std::uint8_t> menu_campaign_chapter(std::string_view name);

// The name the campaign goes on with after `name`: its first five bytes and
// the number plus one in two digits; none past number 12.
std::optional<std::string> next_campaign_name(std::string_view name);

// The film before the next campaign mission, "MIS{:03}.AVI" of chapter × 100
// and the number after the next name's fifth byte (0 when it does not read).
std::string campaign_film(std::uint8_t chapter, std::string_view next_name);
// The film that closes a chapter.
std::string outro_film(std::uint8_t chapter);
// The film before the first campaign mission.
inline constexpr std::string_view opening_film = "mis000.avi";

// The campaign mission a start report of that number starts.
std::string start_report_mission(std::uint16_t number);

// The hosted game's seats: one more up to the limit (a limit below the count
// lowers it), one fewer down to 2.
std::uint64_t more_players(std::uint64_t players, std::uint64_t limit);
std::uint64_t fewer_players(std::uint64_t players);
// The limit without a chosen map.
inline constexpr std::uint64_t most_players = 8;

// Whether the lists' scrolling starts again after an action took the screen
// from `before` to `after`.
bool scroll_resets(const ScreenState& before, const ScreenState& after);

// A typed line (the host address, the chat line) without white space at
// either end: any Unicode white space, in UTF-8.
std::string_view trim_white_space(std::string_view text);

// The multiplayer screen's address takes typed text of letters, digits, '-',
// '.' and ':' while it holds at most 59 bytes.
bool address_takes(std::string_view address, std::string_view text);

} // namespace saltmarch

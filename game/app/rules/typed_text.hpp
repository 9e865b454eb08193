#pragma once
// Text typed by the player, cleaned and cut by characters (Unicode scalar
// values), and the best-players table it may end in. Input is UTF-8 from the
// window layer or the network: a malformed sequence is dropped, never copied.

#include "game/settings/config.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

// Below 32, or 127 to 159.
bool is_control_character(char32_t c);

// A copy without control characters or malformed sequences.
std::string printable_text(std::string_view text);
// Appends what `printable_text` keeps.
void push_printable(std::string& target, std::string_view text);
// The characters of a text, each malformed sequence as U+FFFD.
std::u32string decode_characters(std::string_view text);
std::string encode_characters(std::u32string_view characters);

// At most the first n characters; a character is never cut.
std::string first_chars(std::string_view text, std::size_t n);

// Puts a result into list `list` (0 to 3) in order of falling score, above
// older results of the same score; gives its row, none when the list is
// unknown, already holds that score and id, or every row scores higher.
std::optional<std::size_t> enter_best(Table& table, std::size_t list, std::int32_t score,
                                      std::uint32_t id, std::string_view name);
void name_best(Table& table, std::size_t list, std::size_t row, std::string_view name);

// The number of the lowest set bit; none for no bit.
std::optional<std::uint8_t> lowest_flag(std::uint8_t flags);

} // namespace saltmarch

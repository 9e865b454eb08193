#pragma once
// Greedy word wrapping with a font's measures. Words are the runs between
// Unicode white space; line feeds separate words like spaces and never force
// a break, and a word wider than the line stands alone on its own.

#include "game/assets/text_font.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

inline constexpr std::uint32_t paragraph_width = 188;

// A line takes the next word while the line, a space and the word fit in
// `max_width`; a text without words has no lines.
std::vector<std::string> wrap_text(const TextFont& font, std::string_view text,
                                   std::uint32_t max_width);

// The side panels' wrapping to 188 pixels: the measure includes one space
// after the candidate, and an empty paragraph still gives one empty line.
std::vector<std::string> wrap_paragraphs(const TextFont& font,
                                         std::span<const std::string> paragraphs);

} // namespace saltmarch

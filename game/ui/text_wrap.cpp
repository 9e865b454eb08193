/*
 * Splits text into words and fills lines greedily, measuring the whole joined line again for each
 * added word. Both wrapping functions take their words from words_of, which decodes code points so
 * that white space is recognised beyond ASCII. The words are views into the caller's text and are
 * copied only when they enter a line.
 */
#include "game/ui/text_wrap.hpp"

#include "formats/utf8.hpp"
#include "game/render/text.hpp"

namespace saltmarch {

namespace {

// The code point at byte i and the bytes it takes; a byte that starts no
// valid sequence stands for the Latin-1 letter, as the text drawing reads it.
std::pair<std::uint32_t, std::size_t> code_point_at(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = utf8_sequence_length(text, i);
    if (length == 0) return {lead, 1};
    // Keeps the payload bits of the lead byte; each later byte then adds six. For C3 A9 the mask
    // is 0x1F, leaving 3, and (3 << 6) | 0x29 gives 0xE9.
    std::uint32_t point = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    return {point, length};
}

bool is_white_space(std::uint32_t point) {
    return (point >= 0x09 && point <= 0x0D) || point == 0x20 || point == 0x85 || point == 0xA0 ||
           point == 0x1680 || (point >= 0x2000 && point <= 0x200A) || point == 0x2028 ||
           point == 0x2029 || point == 0x202F || point == 0x205F || point == 0x3000;
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto [point, length] = code_point_at(text, i);
        if (is_white_space(point)) {
            if (in_word) words.push_back(text.substr(start, i - start));
            in_word = false;
        } else if (!in_word) {
            start = i;
            in_word = true;
        }
        // Steps over the whole sequence: a continuation byte such as A0 would otherwise be read as
        // a space and split the word.
        i += length;
    }
    if (in_word) words.push_back(text.substr(start));
    return words;
}

} // namespace

std::vector<std::string> wrap_text(const TextFont& font, std::string_view text,
                                   std::uint32_t max_width) {
    std::vector<std::string> lines;
    for (const std::string_view word : words_of(text)) {
        // The first word goes in unmeasured, so even one that is too wide gets a line.
        if (lines.empty()) {
            lines.emplace_back(word);
            continue;
        }
        std::string candidate = lines.back() + ' ';
        candidate += word;
        if (text_width(font, candidate) <= max_width)
            lines.back() = std::move(candidate);
        else
            lines.emplace_back(word);
    }
    return lines;
}

std::vector<std::string> wrap_paragraphs(const TextFont& font,
                                         std::span<const std::string> paragraphs) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        std::string line;
        for (const std::string_view word : words_of(paragraph)) {
            // Words are never empty, so an empty line means that the paragraph has not placed one
            // yet.
            if (line.empty()) {
                line = word;
                continue;
            }
            std::string candidate = line + ' ';
            candidate += word;
            if (text_width(font, candidate + ' ') > paragraph_width) {
                lines.push_back(std::move(line));
                // `word` points into the paragraph, not into `line`, so it outlives the move
                // above.
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace saltmarch

/*
 * Builds the objective lines in two steps: it picks the raw lines, then joins them into entries,
 * where a leading '@' starts a new entry.
 */
#include "game/app/startup/objective_lines.hpp"

#include <algorithm>
#include <string_view>

namespace saltmarch {

namespace {
constexpr std::array<std::string_view, kill_condition_count> kill_texts = {
    "Kill all enemies",         "Kill all dragons",       "Kill all wizards of fire",
    "Kill all wizards of wind", "Kill all sirens",        "Kill all gorgons",
    "Kill all harpies",         "Kill all sea creatures", "Kill all amazons",
    "Kill all minotaurs",       "Kill all cyclops",
};
} // namespace

std::vector<std::string>
objective_lines(const std::vector<std::string>& description, bool battle_or_single,
                const std::array<std::uint8_t, kill_condition_count>& kills) {
    std::vector<std::string> lines;
    if (battle_or_single) {
        lines = description;
        // Trailing "@-" lines give way to those made from the kill conditions; the first other
        // line from the end stops the removal.
        while (!lines.empty() && lines.back().starts_with("@-"))
            lines.pop_back();
        for (std::size_t i = 0; i < kill_condition_count; ++i)
            if (kills[i] == 1) lines.push_back("@-" + std::string(kill_texts[i]));
    } else {
        // The objectives follow the first line that is exactly '@' and three spaces; without one
        // the result is empty.
        const auto separator = std::find(description.begin(), description.end(), "@   ");
        if (separator != description.end()) lines.assign(separator + 1, description.end());
    }
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // "@-Find the" followed by "harbour" becomes "-Find the harbour". A first line without '@'
        // has nothing to join, so it opens an entry itself.
        if (line.starts_with('@'))
            out.push_back(line.substr(1));
        else if (out.empty())
            out.push_back(line);
        else
            out.back() += " " + line;
    }
    return out;
}

} // namespace saltmarch

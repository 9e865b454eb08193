// The synthetic world's executable: a string table of the texts the game
// reads from it, each different from the fallback the game would show
// without it.

#include "tests/support/pe_writer.hpp"
#include "tests/support/synthetic_world.hpp"

namespace saltmarch::test {

const std::map<std::uint32_t, std::string>& world_strings() {
    static const std::map<std::uint32_t, std::string> strings = {
        // The confirmation boxes.
        {13, "Leave for the desktop.\nSure?"},
        {14, "Delete this game.\nSure?"},
        {15, "Back to the main menu.\nSure?"},
        {16, "Start the mission again.\nSure?"},
        {17, "Load this game.\nSure?"},
        {18, "That name is taken.\nWrite over it?"},
        {19, "Name the game first!"},
        {20, "The game was not saved!"},
        // The difficulty names of the start reports.
        {106, "Gentle"},
        {107, "Fair"},
        {108, "Fierce"},
        // The settings and sound pages' check boxes and volume sliders.
        {115, "Animated buttons"},
        {116, "Bar on the left"},
        {117, "Bar on the right"},
        {120, "Help texts"},
        {122, "Message pop-ups"},
        {126, "Ship trails"},
        {127, "Lighting"},
        {128, "Packed saves"},
        {131, "Unit reports"},
        {132, "Ambient sounds"},
        {133, "Battle sounds"},
        {134, "Wave volume"},
        {135, "Music volume"},
        {136, "Master volume"},
        {137, "Effects volume"},
        // The load panel's hover texts.
        {400, "Take aboard"},
        {401, "Put ashore"},
        // The information strip's labels.
        {970, "Hull"},
        {971, "Fire"},
        {972, "Crew"},
        {973, "Skill"},
        {974, "Hold"},
        {975, "Room"},
        // The best-players tables' titles.
        {1038, "Aegean captains"},
        {1039, "Ionian captains"},
        {1040, "Pontic captains"},
        {1041, "Libyan captains"},
        {1042, "Battle captains"},
        {1043, "Single captains"},
        {1044, "Network captains"},
        {1045, "Captains of old"},
        // Stories the missions' scripts tell.
        {2103, "The fleet gathers at dawn."},
        {2119, "The harbour is ours."},
        // Dates are written month first.
        {10000, "0"},
    };
    return strings;
}

std::vector<std::uint8_t> world_executable() {
    // A string's block holds the sixteen numbers from (block - 1) × 16.
    std::map<std::uint32_t, PeStringBlock> blocks;
    for (const auto& [id, text] : world_strings()) {
        PeStringBlock& block = blocks[id / 16 + 1];
        block.block = id / 16 + 1;
        block.strings.resize(16);
        block.strings[id % 16] = std::u16string(text.begin(), text.end());
    }
    PeStrings table;
    for (auto& [number, block] : blocks)
        table.blocks.push_back(std::move(block));
    return write_pe_strings(table).bytes;
}

} // namespace saltmarch::test

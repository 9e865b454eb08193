#pragma once
// Where the scripts of the campaign missions are found, and the tables
// keyed by a mission's name that the brain's creation consults.

#include "game/scene/geometry.hpp"
#include "game/scene/script/records.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

// "miss000" to "miss013", exactly seven bytes, no case folding; the number.
std::optional<std::uint32_t> campaign_number(std::string_view mission);

// The script of a campaign mission; none for any other name and for a
// mission whose script is not in the program.
const MissionScript* mission_script(std::string_view mission);

// While one lives, the mission answers this script instead of its own. Tests
// run the brain with scripts of their own this way; they nest, the newest
// first, and must end in the reverse order.
class ScriptOverride {
public:
    ScriptOverride(std::string mission, const MissionScript& script);
    ~ScriptOverride();
    ScriptOverride(const ScriptOverride&) = delete;
    ScriptOverride& operator=(const ScriptOverride&) = delete;
};

struct StepAreaKinds {
    bool buildings = false;
    // Bit k for building type 50 + k.
    std::uint32_t mask = 0;
};

std::optional<Side> mission_group_side(std::string_view mission, std::uint32_t group);
StepAreaKinds step_area_kinds(std::string_view mission, std::uint32_t group, std::uint8_t order);

// What is wrong with a script, one line each; empty when nothing is. The
// step functions are asked for every state the script can reach from 0.
std::vector<std::string> script_faults(const MissionScript& script);

// Every script the program holds, by mission number.
std::vector<std::pair<std::uint32_t, const MissionScript*>> registered_scripts();

// How deep the branches of a script may nest.
inline constexpr std::size_t deepest_branch = 16;

} // namespace saltmarch

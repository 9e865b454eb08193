#pragma once
// What a won campaign mission hands to the next one, and the body of the
// campaign report file that names the mission and holds that state.

#include "game/json/json_writer.hpp"
#include "game/scene/carry.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct ReportBody {
    // The last two digits of the mission's name.
    std::uint32_t mission = 0;
    std::optional<Carry> carry;

    bool operator==(const ReportBody&) const = default;
};

} // namespace saltmarch

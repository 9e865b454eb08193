#pragma once
// The start report of a campaign mission: "RP", the difficulty, then the body
// as compact JSON. The saved-game screen lists these files and starts the
// mission again from one.

#include "formats/bytes.hpp"
#include "game/saved/report_body.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace saltmarch {

struct StartReport {
    std::uint16_t difficulty = 0;
    ReportBody body;
    bool operator==(const StartReport&) const = default;
};

// The folder of reports holds every file of the list: one that is larger
// than this is no report of ours and is not read.
inline constexpr std::size_t start_report_limit = std::size_t{16} << 20;

// None for any failure: unreadable, too short or too long, no "RP", a
// difficulty above hard (it indexes the difficulty tables), or a body that
// does not read.
std::optional<StartReport> read_start_report(const std::filesystem::path& path);
std::optional<StartReport> parse_start_report(Bytes content);

} // namespace saltmarch

/*
 * Reads a start report in two steps: the file is loaded up to the size limit, then the four-byte
 * head is checked before the JSON body is parsed.
 */
#include "game/saved/start_report.hpp"

#include "formats/files.hpp"
#include "game/saved/campaign_json.hpp"

namespace saltmarch {

namespace {
constexpr std::uint16_t hardest = 2;
}

std::optional<StartReport> parse_start_report(Bytes content) {
    if (content.size() < 4 || content[0] != 'R' || content[1] != 'P') return std::nullopt;
    StartReport report;
    // Low byte first: bytes 2, 0 give 2 and pass, while 0, 1 give 256 and are refused.
    report.difficulty = static_cast<std::uint16_t>(content[2] | (content[3] << 8));
    if (report.difficulty > hardest) return std::nullopt;
    auto body = from_json<ReportBody>(content.subspan(4));
    if (!body) return std::nullopt;
    report.body = std::move(*body);
    return report;
}

std::optional<StartReport> read_start_report(const std::filesystem::path& path) {
    auto content = read_file_at_most(path, start_report_limit);
    if (!content) return std::nullopt;
    return parse_start_report(*content);
}

} // namespace saltmarch

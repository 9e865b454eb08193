/*
 * Writes a small report file for a campaign mission and loads a campaign's carry into a scene.
 * save_mission_report decides whether a report is due, builds its name and bytes with the two
 * functions before it, and turns a failed write into a status line, so its caller gets no error
 * back. apply_carry works apart from that: it reads the mission's number out of the scene's
 * mission name to find the permits to add.
 */
#include "game/app/campaign_report.hpp"

#include "formats/files.hpp"
#include "game/app/app.hpp"
#include "game/app/game_start.hpp"
#include "game/app/status.hpp"
#include "game/assets/error_chain.hpp"
#include "game/json/json_codecs.hpp"
#include "game/saved/campaign_json.hpp"
#include "game/saved/report_body.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <initializer_list>
#include <system_error>
#include <variant>

namespace saltmarch {

namespace {

// The permits each campaign mission adds to what the campaign carries in.
const std::array<std::vector<std::uint8_t>, 11> kMissionPermits = {{
    {4, 21, 22, 23, 31, 34},
    {5, 10},
    {6, 7, 37, 60, 66},
    {27, 29, 32, 35, 51, 52, 59, 64, 74},
    {17, 50, 57, 63},
    {25, 54},
    {26, 28, 33, 51, 55},
    {53, 58},
    {24, 30, 36, 41, 52, 67},
    {62},
    {46, 47, 76, 77},
}};

// The number after the name's first four bytes: digits only, an optional
// leading "+", no overflow.
std::optional<std::uint32_t> mission_number(std::string_view name) {
    // The first four bytes are skipped unread, so "ABCD7" and "ABCD+07" both give 7, while "ABCD+"
    // gives nothing.
    if (name.size() < 5) return std::nullopt;
    std::string_view digits = name.substr(4);
    if (digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first byte that is no digit, so without the end check "ABCD12x" would
    // pass as 12.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The system's own words for a failed write: the status line names the file
// already.
std::string write_failure(const FormatError& error) {
    if (const auto* io = std::get_if<FormatError::Io>(&error.value)) return io->code.message();
    return error.display();
}

} // namespace

std::vector<std::uint8_t> report_bytes(std::uint16_t difficulty, const ReportBody& body) {
    std::vector<std::uint8_t> bytes{'R', 'P', static_cast<std::uint8_t>(difficulty & 0xFF),
                                    static_cast<std::uint8_t>(difficulty >> 8)};
    const std::string json = to_json(body);
    bytes.insert(bytes.end(), json.begin(), json.end());
    return bytes;
}

std::string report_file_name(std::uint32_t number) {
    // The sum is made in 64 bits so that the largest number does not wrap to 0; number 0 gives
    // SAVE_MISSION_01.RPM.
    return fmt::format("SAVE_MISSION_{:02}.RPM", std::uint64_t{number} + 1);
}

void save_mission_report(GameSession& game, const WindowState& win,
                         const std::filesystem::path& saves) {
    const auto number = campaign_number(game);
    if (!number) return;
    // Only mission 0 may be reported without a carry.
    if (*number != 0 && !game.campaign_carry) return;
    ReportBody body{.mission = *number, .carry = std::nullopt};
    if (game.campaign_carry) body.carry = *game.campaign_carry;
    const std::filesystem::path path = saves / "MISSIONS" / report_file_name(*number);
    const auto difficulty = static_cast<std::uint16_t>(difficulty_value(game.difficulty) & 0xFFFF);
    // Replaced whole, so a failed write never leaves half a report behind.
    auto written = create_dirs(path.parent_path());
    // A folder that could not be made skips the write, and its error is the one shown below.
    if (written) written = replace_file(path, report_bytes(difficulty, body));
    if (!written)
        set_status(game, win,
                   fmt::format("Could not write {}: {}", display_path(path),
                               write_failure(written.error())));
}

void apply_carry(Scene& scene, const Carry& carry) {
    if (scene.has_human()) scene.sides.research_levels[scene.human_side()] = carry.levels;
    scene.combat.magic = carry.magic;
    uint128 permits = carry.permits;
    // The name counts missions from 1 and the table from 0: number 2 adds bits 5 and 10. A name
    // with no number from 1 to 11 leaves the carry's permits as they are. Bits go up to 77, hence
    // the 128-bit shift.
    if (const auto m = mission_number(scene.mission.mission); m && *m >= 1 && *m <= 11)
        for (const std::uint8_t bit : kMissionPermits[*m - 1])
            permits |= uint128{1} << bit;
    scene.mission.permits = permits;
    scene.sides.stats.earlier = carry.score;
}

} // namespace saltmarch

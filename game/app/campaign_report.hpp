#pragma once
// The campaign report file written when a campaign mission starts from the
// menus, and the carry of a campaign put into a newly built scene.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace saltmarch {

struct Carry;
struct GameSession;
struct ReportBody;
struct Scene;
struct WindowState;

// "RP", the difficulty's low 16 bits little-endian, the body's compact JSON.
std::vector<std::uint8_t> report_bytes(std::uint16_t difficulty, const ReportBody& body);

// SAVE_MISSION_{number + 1:02}.RPM
std::string report_file_name(std::uint32_t number);

// Writes the report of the current campaign mission; nothing for other
// missions, or for a later mission without a carry.
void save_mission_report(GameSession& game, const WindowState& win,
                         const std::filesystem::path& saves);

// The carry's levels (for the human side), magic, permits (with the new
// mission's own) and score in the scene.
void apply_carry(Scene& scene, const Carry& carry);

} // namespace saltmarch

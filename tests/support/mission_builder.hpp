#pragma once
// Whole test missions: the entries of a mission's archive pair, built from
// what they mean, and map object records placed on a cell the way each kind
// keeps its cell.
//
//   test::MissionBuilder m;
//   m.sides({{.nation = 1, .player = 0}}).object(1, test::placed_record(205, 3, 4));
//   m.write(dir / "miss001");

#include "tests/support/archive_writer.hpp"
#include "tests/support/mission_writer.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace saltmarch::test {

// Type codes of the entries a mission holds.
inline constexpr std::uint8_t kRawCode = 0;
inline constexpr std::uint8_t kRecordCode = 12;
inline constexpr std::uint8_t kListCode = 20;
inline constexpr std::uint8_t kTextCode = 23;

class MissionBuilder {
public:
    MissionBuilder& conditions(const std::vector<std::uint32_t>& words);
    MissionBuilder& views(const std::vector<ViewRow>& rows);
    MissionBuilder& description(const std::vector<std::string>& pieces,
                                const std::string& marker = {});
    MissionBuilder& heroes(const std::vector<std::uint32_t>& words);
    MissionBuilder& sides(const std::vector<DescriptorSpec>& records,
                          std::optional<std::uint32_t> count = std::nullopt);
    MissionBuilder& listed(const std::vector<ListedObjectSpec>& items,
                           std::uint32_t stride = kListedObjectStride,
                           std::optional<std::uint32_t> count = std::nullopt);
    MissionBuilder& custom_header(const std::vector<std::uint32_t>& words);
    // A map record named OBJ_ and the id in upper-case hexadecimal.
    MissionBuilder& object(std::uint32_t id, const std::vector<std::uint32_t>& words);
    MissionBuilder& object_named(const std::string& name, const std::vector<std::uint32_t>& words,
                                 std::uint8_t type_code = kRecordCode);
    // Any other entry, as it is.
    MissionBuilder& entry(EntryData data);
    // Every entry added so far is stored as an LZ stream.
    MissionBuilder& compress_all();

    const std::vector<EntryData>& entries() const { return entries_; }
    // Writes <base>.dkx and <base>.dkd.
    void write(const std::filesystem::path& base, const ArchiveLayout& layout = {}) const;

private:
    std::vector<EntryData> entries_;
};

// A record of the class standing on the cell: word 0 the class id, the cell in
// the two words its kind reads it from (for a fish zone, a 1 × 1 rectangle
// there), a treasure marked as lying on the map. `length` pads the record with
// zero words.
std::vector<std::uint32_t> placed_record(std::uint32_t class_id, std::uint32_t cell_x,
                                         std::uint32_t cell_y, std::size_t length = 0);

struct MapObject {
    std::uint32_t id = 0;
    std::vector<std::uint32_t> words;
};
// One record of every object kind, one class id each, ids from 1 in the order
// of the kinds, each on its own cell (id, id).
std::vector<MapObject> every_kind_objects();

// A mission holding every entry a mission can have: two sides (Greek played,
// Persian not), start views, a briefing, heroes, the listed objects, a custom
// header and every_kind_objects().
MissionBuilder sample_mission();

} // namespace saltmarch::test

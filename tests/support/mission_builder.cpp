/*
 * Assembles a mission archive in memory as a list of named entries, each encoded into bytes as
 * soon as it is added. The adding methods all end in entry(), which keeps call order and returns
 * the builder for chaining, and write() hands the list to write_archive. The free functions below
 * make object records with the cell coordinates at the word positions their class uses, and
 * sample_mission puts one of each kind into a complete mission.
 */
#include "tests/support/mission_builder.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch::test {

namespace {

struct CellWords {
    std::size_t x, y;
};

// Where a kind's records keep their cell.
CellWords cell_words(std::uint32_t c) {
    if (c >= 200 && c <= 211) return {9, 10}; // ships
    if (c >= 50 && c <= 67) return {5, 6};    // buildings, strongholds, castles
    if (c >= 68 && c <= 72) return {4, 5};    // nests and lairs
    if (c == 73) return {5, 6};               // a hero's house
    if (c == 400 || c == 606) return {6, 7};  // amber, lava
    if (c == 401) return {6, 7};              // the fish zone's rectangle
    if (c == 402 || c == 507) return {7, 8};  // leviathan, sea monster
    if (c == 506 || c == 509) return {5, 6};  // medusa, siren
    if (c >= 600 && c <= 602) return {5, 6};  // whirlpool, reefs
    if (c == 700) return {9, 10};             // treasure
    // Classes without a range above land here, such as 604, 702 and 705 in every_kind_objects.
    return {4, 5};                            // monsters, sheep, the rest
}

} // namespace

MissionBuilder& MissionBuilder::conditions(const std::vector<std::uint32_t>& words) {
    return entry({.name = "CONDITIONS", .type_code = kRecordCode, .bytes = words_entry(words)});
}

MissionBuilder& MissionBuilder::views(const std::vector<ViewRow>& rows) {
    return entry({.name = "WIN_VIEW", .type_code = kRecordCode, .bytes = win_view_entry(rows)});
}

MissionBuilder& MissionBuilder::description(const std::vector<std::string>& pieces,
                                            const std::string& marker) {
    return entry({.name = "DISCRIPTION",
                  .type_code = kTextCode,
                  .bytes = description_entry(pieces, marker)});
}

MissionBuilder& MissionBuilder::heroes(const std::vector<std::uint32_t>& words) {
    return entry({.name = "HERO_ARR", .type_code = kRawCode, .bytes = words_entry(words)});
}

MissionBuilder& MissionBuilder::sides(const std::vector<DescriptorSpec>& records,
                                      std::optional<std::uint32_t> count) {
    return entry(
        {.name = "DESCRIPTOR", .type_code = kRawCode, .bytes = descriptors_entry(records, count)});
}

MissionBuilder& MissionBuilder::listed(const std::vector<ListedObjectSpec>& items,
                                       std::uint32_t stride, std::optional<std::uint32_t> count) {
    return entry({.name = "LIST_OBJ",
                  .type_code = kListCode,
                  .bytes = listed_objects_entry(items, stride, count)});
}

MissionBuilder& MissionBuilder::custom_header(const std::vector<std::uint32_t>& words) {
    return entry({.name = "HEAD_CUST", .type_code = kRawCode, .bytes = words_entry(words)});
}

MissionBuilder& MissionBuilder::object(std::uint32_t id, const std::vector<std::uint32_t>& words) {
    // The id is written in upper-case hex without padding, so object 18 is named OBJ_12.
    return object_named(fmt::format("OBJ_{:X}", id), words);
}

MissionBuilder& MissionBuilder::object_named(const std::string& name,
                                             const std::vector<std::uint32_t>& words,
                                             std::uint8_t type_code) {
    return entry({.name = name, .type_code = type_code, .bytes = words_entry(words)});
}

MissionBuilder& MissionBuilder::entry(EntryData data) {
    // Nothing looks for an entry of the same name, so adding one twice keeps both.
    entries_.push_back(std::move(data));
    return *this;
}

// Marks only the entries added so far; call it after the last one that should be compressed.
MissionBuilder& MissionBuilder::compress_all() {
    for (EntryData& e : entries_)
        e.compressed = true;
    return *this;
}

// The entries are left as they are, so one builder can be written several times with different
// layouts.
void MissionBuilder::write(const std::filesystem::path& base, const ArchiveLayout& layout) const {
    write_archive(base, entries_, layout);
}

std::vector<std::uint32_t> placed_record(std::uint32_t class_id, std::uint32_t cell_x,
                                         std::uint32_t cell_y, std::size_t length) {
    const CellWords at = cell_words(class_id);
    // A length too short for the class is raised to fit its cell words: class 205 keeps y in word
    // 10 and gets at least 11 words. Class 401 needs two more after y, so 10 in all. Words not set
    // below stay 0.
    std::vector<std::uint32_t> words(std::max(length, at.y + 1 + (class_id == 401 ? 2 : 0)), 0);
    words[0] = class_id;
    words[at.x] = cell_x;
    words[at.y] = cell_y;
    // These are the two extra words reserved above, right after the cell in words 6 and 7.
    if (class_id == 401) words[8] = 1, words[9] = 1;
    if (class_id == 700) words[5] = 0xFFFFFFFF;
    return words;
}

// The id serves as both coordinates, so the 18 objects stand on separate cells from (1, 1) to (18,
// 18) and their entry names differ too.
std::vector<MapObject> every_kind_objects() {
    // One class id per kind, in the order of the kinds.
    constexpr std::uint32_t classes[] = {205, 57,  63,  66,  69,  70,  73,  400, 401,
                                         402, 507, 600, 601, 604, 606, 700, 702, 705};
    std::vector<MapObject> out;
    std::uint32_t id = 1;
    for (std::uint32_t c : classes) {
        out.push_back({id, placed_record(c, id, id)});
        ++id;
    }
    return out;
}

// Gives 25 uncompressed-by-request entries: seven general ones, then the 18 objects. The builder
// is returned by value, so a test can add entries or call compress_all() before writing.
MissionBuilder sample_mission() {
    MissionBuilder m;
    DescriptorSpec greek{.byte_0 = 0, .fish = 300, .nation = 1, .player = 0, .amber = 1500};
    greek.armour_level = 1, greek.weapons_level = 2;
    DescriptorSpec persian{.byte_0 = 1, .fish = 100, .nation = 3, .player = 0, .amber = 2000};
    m.conditions({1, 0, 1})
        .views({{{{10, 12}, {20, 22}, {0, 0}, {0, 0}}}})
        .description({"\"The Golden Fleece\"", "@Sail east.", "Find the fleece."})
        .heroes({1, 0, 0, 1})
        .sides({greek, persian})
        .listed({{.word_28 = 0, .word_30 = 7, .flag = 1}})
        .custom_header({0, 2, 3});
    for (const MapObject& o : every_kind_objects())
        m.object(o.id, o.words);
    return m;
}

} // namespace saltmarch::test

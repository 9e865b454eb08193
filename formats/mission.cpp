/*
 * Decodes the entries of a mission archive into records, briefing text and object kinds. The
 * archive-level functions at the end find their entries by name or kind, read the bytes and pass
 * them to the decoders above, which work on bytes alone and keep no state. Briefing text is first
 * cut up by raw_pieces and then joined under one of three rules. Readers differ in how they treat
 * trouble: those returning Expected pass a read failure on, while win_view, listed_objects and
 * custom_header answer it as they answer a missing entry.
 */
#include "formats/mission.hpp"

#include "formats/archive.hpp"
#include "formats/overloaded.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

constexpr std::string_view kDescriptorWhat = "mission descriptor";
constexpr std::size_t kDescriptorHeader = 20;
constexpr std::size_t kDescriptorSize = 104;
constexpr std::size_t kMaxDescriptors = 8;
constexpr std::size_t kDescriptionHeader = 24;
constexpr std::size_t kListHeader = 16;
// An item's last byte read is its flag at 50; every value lies from 28 on.
constexpr std::uint64_t kListItemEnd = 50;
constexpr std::uint32_t kListMinStride = 23;

// The u32 at `at` when the entry holds all four of its bytes.
std::optional<std::uint32_t> u32_at(Bytes entry, std::uint64_t at) {
    // The first test keeps the subtraction from wrapping when `at` lies beyond the entry.
    if (at > entry.size() || entry.size() - at < 4) return std::nullopt;
    return le32(entry.data() + at);
}

// One flag per u32 word, set by any non-zero value. Words past N and a partial word at the end are
// ignored, and flags without a word stay false: 10 bytes fill two flags and leave the rest false.
template <std::size_t N>
std::array<bool, N> word_flags(Bytes entry) {
    std::array<bool, N> flags{};
    const std::size_t words = std::min(entry.size() / 4, N);
    for (std::size_t k = 0; k < words; ++k)
        flags[k] = le32(entry.data() + 4 * k) != 0;
    return flags;
}

// The text after the 24-byte header cut at its NUL bytes; leading bytes of
// 0x80 or more are a marker of the old editor, not text.
std::vector<std::string> raw_pieces(Bytes entry) {
    std::vector<std::string> pieces;
    if (entry.size() < kDescriptionHeader) return pieces;
    Bytes text = entry.subspan(kDescriptionHeader);
    std::size_t start = 0;
    while (start < text.size() && text[start] >= 0x80)
        ++start;
    text = text.subspan(start);
    std::size_t from = 0;
    // Runs one step past the last byte so that a final piece without a NUL is kept too. "A", NUL,
    // "B", NUL therefore gives "A", "B" and an empty piece, and an entry of just the header gives
    // one empty piece. Callers must expect empty pieces.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == 0) {
            pieces.push_back(latin1_text(text.subspan(from, i - from)));
            from = i + 1;
        }
    }
    return pieces;
}

// White space as the Latin-1 range knows it: ASCII's, NEL (U+0085) and the
// no-break space (U+00A0), which arrive here as two UTF-8 bytes.
std::size_t leading_space(std::string_view s) {
    // Counts bytes, not characters, so that trimmed can cut by the result. A two-byte space is
    // taken whole or not at all, which keeps the UTF-8 intact.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (c == 0xC2 && i + 1 < s.size() &&
                   (static_cast<unsigned char>(s[i + 1]) == 0x85 ||
                    static_cast<unsigned char>(s[i + 1]) == 0xA0)) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

std::size_t trailing_space(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0) {
        const auto c = static_cast<unsigned char>(s[n - 1]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            --n;
        } else if (n >= 2 && static_cast<unsigned char>(s[n - 2]) == 0xC2 &&
                   (c == 0x85 || c == 0xA0)) {
            n -= 2;
        } else {
            break;
        }
    }
    return s.size() - n;
}

std::string trimmed(std::string_view s) {
    const std::size_t front = leading_space(s);
    s.remove_prefix(front);
    // Measured after the front is gone, so a text of nothing but white space is not counted twice.
    s.remove_suffix(trailing_space(s));
    return std::string(s);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A missing value reads as 0 and a large one is clamped before narrowing: 256 becomes 255, where a
// bare cast would make it 0.
std::uint8_t limited(std::optional<std::uint32_t> value) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(value.value_or(0), 255));
}

// Reads N u32 values lying 4 bytes apart from `at`. Each is checked by itself, so a run cut off by
// the end of the entry is filled up with zeros.
template <std::size_t N>
std::array<std::uint8_t, N> limited_run(Bytes entry, std::uint64_t at) {
    std::array<std::uint8_t, N> out{};
    for (std::size_t k = 0; k < N; ++k)
        out[k] = limited(u32_at(entry, at + 4 * k));
    return out;
}

// Only the first 20 bytes of a record must be present. Levels beyond the end of the entry read as
// 0, so a last record may be short and still be accepted.
Expected<MissionDescriptor> descriptor_at(Bytes entry, std::uint64_t base) {
    // The four values every side needs come first, in the order the old game
    // read them; a record that cannot hold one of them fails the whole list.
    std::uint32_t values[4] = {};
    // The order ties values[0] to values[3] to amber, nation, player and fish below, so both must
    // change together. It also decides which offset the error names: a record cut off after 14
    // bytes is reported at base + 16, not at base + 12.
    constexpr std::uint64_t offsets[4] = {16, 8, 12, 4};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto v = u32_at(entry, base + offsets[k]);
        if (!v)
            return invalid(kDescriptorWhat, fmt::format("truncated at {:#x}", base + offsets[k]));
        values[k] = *v;
    }
    MissionDescriptor d;
    d.amber = values[0];
    d.nation = values[1];
    d.player = values[2];
    d.fish = values[3];
    d.armour_level = limited(u32_at(entry, base + 20));
    d.armour_kind_levels = limited_run<3>(entry, base + 24);
    d.ram_level = limited(u32_at(entry, base + 36));
    d.ram_kind_levels = limited_run<3>(entry, base + 40);
    d.weapons_level = limited(u32_at(entry, base + 52));
    // The rate levels start at 60, not directly after the weapons level; the word at 56 is not
    // read.
    d.rate_levels = limited_run<3>(entry, base + 60);
    d.reach_levels = limited_run<3>(entry, base + 72);
    d.arms_levels = limited_run<3>(entry, base + 84);
    d.byte_2 = base + 2 < entry.size() ? entry[base + 2] : 0;
    // Any non-zero first byte becomes 1, so values other than 0 and 1 do not pass through from the
    // entry.
    d.state = base < entry.size() && entry[base] == 0 ? 0 : 1;
    return d;
}

} // namespace

std::string ObjectKind::debug() const {
    const auto with = [](std::string_view name, std::uint32_t n) {
        return fmt::format("{}({})", name, n);
    };
    // There is no catch-all case, so a new variant does not compile until it is given a line here.
    return std::visit(Overloaded{
                          [](const Ship&) { return std::string("Ship"); },
                          [&](const Building& k) { return with("Building", k.type); },
                          [&](const Barbarian& k) { return with("Barbarian", k.type); },
                          [&](const Castle& k) { return with("Castle", k.type); },
                          [](const HarpyNest&) { return std::string("HarpyNest"); },
                          [](const CreatureSpawn&) { return std::string("CreatureSpawn"); },
                          [](const HeroHouse&) { return std::string("HeroHouse"); },
                          [](const Amber&) { return std::string("Amber"); },
                          [](const FishZone&) { return std::string("FishZone"); },
                          [](const WhaleZone&) { return std::string("WhaleZone"); },
                          [&](const Monster& k) { return with("Monster", k.type); },
                          [](const Whirlpool&) { return std::string("Whirlpool"); },
                          [&](const Reef& k) { return with("Reef", k.type); },
                          [&](const Weather& k) { return with("Weather", k.type); },
                          [](const Lava&) { return std::string("Lava"); },
                          [](const Treasure&) { return std::string("Treasure"); },
                          [](const Sheep&) { return std::string("Sheep"); },
                          [&](const Other& k) { return with("Other", k.class_id); },
                      },
                      value);
}

// The ranges do not overlap, so the order of the tests does not matter. Variants with a number
// hold the class id itself, not an offset into their range: 57 gives Building(57). Ids in the gaps
// fall to the end, so 701 gives Other(701).
ObjectKind object_kind_of(std::uint32_t c) {
    const auto kind = [c](auto variant) { return ObjectKind{variant, c}; };
    if (c >= 200 && c <= 211) return kind(ObjectKind::Ship{});
    if (c >= 50 && c <= 62) return kind(ObjectKind::Building{c});
    if (c >= 63 && c <= 65) return kind(ObjectKind::Barbarian{c});
    if (c == 66 || c == 67) return kind(ObjectKind::Castle{c});
    if (c == 68 || c == 69) return kind(ObjectKind::HarpyNest{});
    if (c >= 70 && c <= 72) return kind(ObjectKind::CreatureSpawn{});
    if (c == 73) return kind(ObjectKind::HeroHouse{});
    if (c == 400) return kind(ObjectKind::Amber{});
    if (c == 401) return kind(ObjectKind::FishZone{});
    if (c == 402) return kind(ObjectKind::WhaleZone{});
    if (c >= 500 && c <= 509) return kind(ObjectKind::Monster{c});
    if (c == 600) return kind(ObjectKind::Whirlpool{});
    if (c == 601 || c == 602) return kind(ObjectKind::Reef{c});
    if (c >= 603 && c <= 605) return kind(ObjectKind::Weather{c});
    if (c == 606) return kind(ObjectKind::Lava{});
    if (c == 700) return kind(ObjectKind::Treasure{});
    if (c == 702) return kind(ObjectKind::Sheep{});
    return kind(ObjectKind::Other{c});
}

// Never fails: an empty entry gives eleven false flags. That differs from a missing entry, for
// which mission_conditions sets the first flag.
MissionConditions decode_conditions(Bytes entry) {
    return {word_flags<11>(entry)};
}

std::array<bool, 9> decode_hero_flags(Bytes entry) {
    return word_flags<9>(entry);
}

std::optional<std::pair<std::uint16_t, std::uint16_t>>
decode_win_view(Bytes entry, std::uint32_t row, std::uint32_t column) {
    // Widened before multiplying, so a large row cannot wrap round to a valid offset. Rows are
    // four values long, and a column of 4 or more reads from a later row. A value of 0x00200010 is
    // returned as (16, 32).
    const auto value = u32_at(entry, std::uint64_t{row} * 16 + std::uint64_t{column} * 4);
    if (!value) return std::nullopt;
    return std::pair{static_cast<std::uint16_t>(*value & 0xFFFF),
                     static_cast<std::uint16_t>(*value >> 16)};
}

// Keeps each piece as stored, a leading '@' included; only empty pieces are dropped.
std::vector<std::string> decode_description_pieces(Bytes entry) {
    std::vector<std::string> pieces = raw_pieces(entry);
    std::erase_if(pieces, [](const std::string& p) { return p.empty(); });
    return pieces;
}

std::vector<std::string> decode_description_lines(Bytes entry) {
    std::vector<std::string> lines;
    for (const std::string& piece : raw_pieces(entry)) {
        if (piece.empty()) continue;
        if (piece.front() == '@') {
            // An '@' opens a new line, indented by three spaces in its place; other pieces
            // continue the line before. "Intro", "@One", "two" gives "Intro" and "   One two".
            lines.push_back("   " + piece.substr(1));
        } else if (lines.empty()) {
            lines.push_back(piece);
        } else {
            lines.back() += ' ';
            lines.back() += piece;
        }
    }
    return lines;
}

std::vector<std::string> decode_description_paragraphs(Bytes entry) {
    std::vector<std::string> paragraphs;
    for (const std::string& piece : raw_pieces(entry)) {
        if (!piece.empty() && piece.front() == '@') {
            paragraphs.push_back(piece.substr(1));
        } else if (paragraphs.empty()) {
            paragraphs.push_back(piece);
        } else {
            std::string& last = paragraphs.back();
            // Adds a space only where neither side brings one, so "a" and "b" as well as "a " and
            // "b" become "a b". The tests for empty come first because front and back need a
            // character to look at.
            if (!last.empty() && last.back() != ' ' && !piece.empty() && piece.front() != ' ') {
                last += ' ';
            }
            last += piece;
        }
    }
    std::vector<std::string> out;
    for (const std::string& p : paragraphs) {
        // Trimming waits until the pieces are joined, so spaces between them have done their work.
        // Paragraphs left empty, such as one opened by an empty first piece or a lone '@',
        // disappear here.
        std::string t = trimmed(p);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

Expected<std::vector<MissionDescriptor>> decode_descriptors(Bytes entry) {
    if (entry.size() < kDescriptorHeader) {
        return invalid(kDescriptorWhat, fmt::format("truncated at {:#x}", 16));
    }
    // The cap limits both the reservation and the loop, whatever count the entry claims; sides
    // after the eighth are ignored.
    const std::size_t n = std::min<std::size_t>(le32(entry.data() + 16), kMaxDescriptors);
    std::vector<MissionDescriptor> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Records follow the 20-byte header at a fixed distance, so the second starts at 20 + 104
        // = 124. One that fails discards those already decoded.
        SALTMARCH_TRY(auto d, descriptor_at(entry, kDescriptorHeader + kDescriptorSize * i));
        out.push_back(d);
    }
    return out;
}

std::vector<ListedObject> decode_listed_objects(Bytes entry) {
    std::vector<ListedObject> out;
    if (entry.size() < kListHeader) return out;
    const std::uint32_t stride = le32(entry.data() + 8);
    const std::uint32_t count = le32(entry.data() + 12);
    // A stride this small gives an empty list. That includes 0, which would otherwise read the
    // same bytes again for every item counted.
    if (stride < kListMinStride) return out;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Bases count from the start of the entry, not from the end of its 16-byte header: with a
        // stride of 40, item 1 has its flag at byte 90. The index is 64 bits wide, so the product
        // of two 32-bit values cannot wrap.
        const std::uint64_t base = i * stride;
        // Tests the furthest byte an item uses, which covers the unchecked le16 reads below. The
        // first item that does not fit ends the list and the earlier ones are kept, so the stored
        // count is only an upper limit.
        if (base + kListItemEnd >= entry.size()) break;
        const auto word = [&](std::uint64_t at) { return le16(entry.data() + base + at); };
        ListedObject item;
        item.word_30 = word(30);
        item.word_32 = word(32);
        item.word_38 = word(38);
        item.word_40 = word(40);
        item.word_42 = word(42);
        item.word_44 = word(44);
        item.word_46 = word(46);
        item.word_48 = word(48);
        // The u16 at the lower offset is the high half, so this is not a plain little-endian u32:
        // 1 at 28 and 2 at 30 give 0x00010002.
        item.key = std::uint32_t{word(30)} | (std::uint32_t{word(28)} << 16);
        item.flag = entry[base + kListItemEnd] != 0;
        out.push_back(item);
    }
    return out;
}

// A word the entry is too short for reads as 0, not as the default in CustomHeader; those defaults
// apply when custom_header gets no bytes at all.
CustomHeader decode_custom_header(Bytes entry) {
    return {u32_at(entry, 0).value_or(0), u32_at(entry, 4).value_or(0),
            u32_at(entry, 8).value_or(0)};
}

std::optional<std::uint32_t> object_id_of(std::string_view name) {
    constexpr std::string_view prefix = "OBJ_";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    // Removes a single '+', so "OBJ_+1f" is 31, while "OBJ_++1f" fails on the second sign and
    // "OBJ_+" has no digits left.
    if (name.starts_with('+')) name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : name) {
        const int digit = hex_digit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so the 64-bit value cannot overflow however long the name is.
        // The limit is on the value, not on the digits, and leading zeros are allowed.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<ObjectRecord> decode_object_record(std::uint32_t id, Bytes entry) {
    // One to three bytes left over at the end are dropped. The test for zero words below is what
    // makes fields[0] valid.
    const std::size_t words = entry.size() / 4;
    if (words == 0) return std::nullopt;
    ObjectRecord record;
    record.fields.reserve(words);
    for (std::size_t k = 0; k < words; ++k)
        record.fields.push_back(le32(entry.data() + 4 * k));
    record.id = id;
    record.class_id = record.fields[0];
    return record;
}

namespace {

// An entry's bytes; none when the mission has no such entry.
std::optional<Expected<std::vector<std::uint8_t>>>
entry_bytes(const Archive& archive, std::string_view name, EntryKind kind) {
    const ArchiveEntry* entry = find_entry(archive, name, kind);
    if (!entry) return std::nullopt;
    return read_entry(archive, *entry);
}

const EntryKind kListKind = EntryKind::other(20);

using Texts = std::vector<std::string>;

// Shared by the three description readers, which differ only in the decoder passed as `reading`. A
// mission without the entry gives an empty list, not an error.
Expected<Texts> description(const Archive& archive, Texts (*reading)(Bytes)) {
    auto bytes = entry_bytes(archive, "DISCRIPTION", EntryKind::Text);
    if (!bytes) return Texts{};
    if (!*bytes) return std::unexpected(std::move(bytes->error()));
    return reading(**bytes);
}

} // namespace

Expected<MissionConditions> mission_conditions(const Archive& archive) {
    auto bytes = entry_bytes(archive, "CONDITIONS", EntryKind::Record);
    if (!bytes) {
        // Without conditions a mission plays by the first standard goal only.
        MissionConditions conditions;
        conditions.flags[0] = true;
        return conditions;
    }
    SALTMARCH_TRY(auto entry, std::move(*bytes));
    return decode_conditions(entry);
}

// An absent entry, an unreadable one and one too short for the position all give no value, and the
// caller cannot tell them apart.
std::optional<std::pair<std::uint16_t, std::uint16_t>>
win_view(const Archive& archive, std::uint32_t row, std::uint32_t column) {
    const auto bytes = entry_bytes(archive, "WIN_VIEW", EntryKind::Record);
    if (!bytes || !*bytes) return std::nullopt;
    return decode_win_view(**bytes, row, column);
}

Expected<std::vector<std::string>> description_lines(const Archive& archive) {
    return description(archive, decode_description_lines);
}

Expected<std::vector<std::string>> description_pieces(const Archive& archive) {
    return description(archive, decode_description_pieces);
}

Expected<std::vector<std::string>> description_paragraphs(const Archive& archive) {
    return description(archive, decode_description_paragraphs);
}

Expected<std::array<bool, 9>> hero_flags(const Archive& archive) {
    auto bytes = entry_bytes(archive, "HERO_ARR", EntryKind::Raw);
    // Without the entry all nine flags are false; only a failed read is an error.
    if (!bytes) return std::array<bool, 9>{};
    SALTMARCH_TRY(auto entry, std::move(*bytes));
    return decode_hero_flags(entry);
}

Expected<std::vector<MissionDescriptor>> mission_descriptors(const Archive& archive) {
    // Uses load_entry instead of entry_bytes, so there is no default list of sides for a mission
    // without this entry.
    SALTMARCH_TRY(auto entry, load_entry(archive, "DESCRIPTOR", EntryKind::Raw));
    return decode_descriptors(entry);
}

std::vector<ListedObject> listed_objects(const Archive& archive) {
    const auto bytes = entry_bytes(archive, "LIST_OBJ", kListKind);
    if (!bytes || !*bytes) return {};
    return decode_listed_objects(**bytes);
}

CustomHeader custom_header(const Archive& archive) {
    const auto bytes = entry_bytes(archive, "HEAD_CUST", EntryKind::Raw);
    if (!bytes || !*bytes) return CustomHeader{};
    return decode_custom_header(**bytes);
}

Expected<std::vector<ObjectRecord>> object_records(const Archive& archive) {
    std::vector<ObjectRecord> records;
    for (const ArchiveEntry& entry : archive.entries()) {
        // Kind and name choose the entries, and others are passed over silently. Once chosen, an
        // entry that cannot be read fails the whole call, while one shorter than a word is just
        // left out.
        if (entry.kind != EntryKind::Record) continue;
        const auto id = object_id_of(entry.name);
        if (!id) continue;
        SALTMARCH_TRY(auto bytes, read_entry(archive, entry));
        if (auto record = decode_object_record(*id, bytes)) records.push_back(std::move(*record));
    }
    // Different names can give the same id, as "OBJ_1F" and "OBJ_+1f" both do, so the sort has to
    // be stable for the result to have a fixed order.
    std::stable_sort(records.begin(), records.end(),
                     [](const ObjectRecord& a, const ObjectRecord& b) { return a.id < b.id; });
    return records;
}

} // namespace saltmarch

#pragma once
// The records of one mission's archive pair: its conditions, start views,
// briefing text, heroes, playing sides, listed objects, custom header and the
// map's object records, and the kind a map record's class id stands for.
//
// Every archive-level reader has a twin over one entry's bytes, so the rules of
// each record can be exercised without an archive around them.

#include "formats/bytes.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace saltmarch {

class Archive;

// The CONDITIONS flags in entry order.
struct MissionConditions {
    std::array<bool, 11> flags{};
    bool operator==(const MissionConditions&) const = default;
};

// One playing side as the mission's DESCRIPTOR gives it. Research levels are
// stored as u32 and limited to 255 here; the scene set-up limits them further.
struct MissionDescriptor {
    std::uint32_t nation = 0;
    std::uint32_t player = 0;
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    std::uint8_t armour_level = 0;
    std::uint8_t ram_level = 0;
    std::array<std::uint8_t, 3> armour_kind_levels{};
    std::array<std::uint8_t, 3> ram_kind_levels{};
    std::uint8_t weapons_level = 0;
    std::array<std::uint8_t, 3> rate_levels{};
    std::array<std::uint8_t, 3> reach_levels{};
    std::array<std::uint8_t, 3> arms_levels{};
    std::uint8_t byte_2 = 0;
    // 0 when the side is played, 1 otherwise; the scene set-up writes 2 for
    // "no human side".
    std::uint8_t state = 0;
    bool operator==(const MissionDescriptor&) const = default;
};

// A map record an object is made from: the entry's u32 words, word 0 being the
// class id.
struct ObjectRecord {
    std::vector<std::uint32_t> fields;
    std::uint32_t id = 0;
    std::uint32_t class_id = 0;
    bool operator==(const ObjectRecord&) const = default;
};

// One item of LIST_OBJ; the numbers are the values' offsets within the item.
struct ListedObject {
    std::uint16_t word_30 = 0;
    std::uint16_t word_32 = 0;
    std::uint16_t word_38 = 0;
    std::uint16_t word_40 = 0;
    std::uint16_t word_42 = 0;
    std::uint16_t word_44 = 0;
    std::uint16_t word_46 = 0;
    std::uint16_t word_48 = 0;
    // Low half the u16 at 30, high half the u16 at 28.
    std::uint32_t key = 0;
    bool flag = false;
    bool operator==(const ListedObject&) const = default;
};

// HEAD_CUST; a mission without one reads as (1, 1, 0).
struct CustomHeader {
    std::uint32_t first = 1;
    std::uint32_t second = 1;
    std::uint32_t third = 0;
    bool operator==(const CustomHeader&) const = default;
};

// What a map object is, from its class id. Every kind keeps the class id
// beside it, also those whose variant carries no number.
struct ObjectKind {
    struct Ship {
        bool operator==(const Ship&) const = default;
    };
    struct Building {
        std::uint32_t type = 0;
        bool operator==(const Building&) const = default;
    };
    struct Barbarian {
        std::uint32_t type = 0;
        bool operator==(const Barbarian&) const = default;
    };
    struct Castle {
        std::uint32_t type = 0;
        bool operator==(const Castle&) const = default;
    };
    struct HarpyNest {
        bool operator==(const HarpyNest&) const = default;
    };
    struct CreatureSpawn {
        bool operator==(const CreatureSpawn&) const = default;
    };
    struct HeroHouse {
        bool operator==(const HeroHouse&) const = default;
    };
    struct Amber {
        bool operator==(const Amber&) const = default;
    };
    struct FishZone {
        bool operator==(const FishZone&) const = default;
    };
    struct WhaleZone {
        bool operator==(const WhaleZone&) const = default;
    };
    struct Monster {
        std::uint32_t type = 0;
        bool operator==(const Monster&) const = default;
    };
    struct Whirlpool {
        bool operator==(const Whirlpool&) const = default;
    };
    struct Reef {
        std::uint32_t type = 0;
        bool operator==(const Reef&) const = default;
    };
    struct Weather {
        std::uint32_t type = 0;
        bool operator==(const Weather&) const = default;
    };
    struct Lava {
        bool operator==(const Lava&) const = default;
    };
    struct Treasure {
        bool operator==(const Treasure&) const = default;
    };
    struct Sheep {
        bool operator==(const Sheep&) const = default;
    };
    struct Other {
        std::uint32_t class_id = 0;
        bool operator==(const Other&) const = default;
    };

    std::variant<Ship, Building, Barbarian, Castle, HarpyNest, CreatureSpawn, HeroHouse, Amber,
                 FishZone, WhaleZone, Monster, Whirlpool, Reef, Weather, Lava, Treasure, Sheep,
                 Other>
        value;
    std::uint32_t class_id = 0;

    // The variant name, and the number in parentheses for the variants that
    // carry one: "Building(57)", "Other(800)", "Ship".
    std::string debug() const;

    bool operator==(const ObjectKind&) const = default;
};

ObjectKind object_kind_of(std::uint32_t class_id);

// ---- Over one entry's bytes ----

MissionConditions decode_conditions(Bytes entry);
std::array<bool, 9> decode_hero_flags(Bytes entry);
// The u32 at row × 16 + column × 4, split into its (low, high) halves.
std::optional<std::pair<std::uint16_t, std::uint16_t>>
decode_win_view(Bytes entry, std::uint32_t row, std::uint32_t column);
std::vector<std::string> decode_description_pieces(Bytes entry);
std::vector<std::string> decode_description_lines(Bytes entry);
std::vector<std::string> decode_description_paragraphs(Bytes entry);
Expected<std::vector<MissionDescriptor>> decode_descriptors(Bytes entry);
std::vector<ListedObject> decode_listed_objects(Bytes entry);
CustomHeader decode_custom_header(Bytes entry);
// The number in an object record's entry name: "OBJ_", an optional "+", then
// hexadecimal digits of either case whose value fits in 32 bits.
std::optional<std::uint32_t> object_id_of(std::string_view entry_name);
// None when the entry holds no whole word.
std::optional<ObjectRecord> decode_object_record(std::uint32_t id, Bytes entry);

// ---- Over the opened mission archive ----

Expected<MissionConditions> mission_conditions(const Archive& archive);
std::optional<std::pair<std::uint16_t, std::uint16_t>>
win_view(const Archive& archive, std::uint32_t row, std::uint32_t column);
Expected<std::vector<std::string>> description_lines(const Archive& archive);
Expected<std::vector<std::string>> description_pieces(const Archive& archive);
Expected<std::vector<std::string>> description_paragraphs(const Archive& archive);
Expected<std::array<bool, 9>> hero_flags(const Archive& archive);
Expected<std::vector<MissionDescriptor>> mission_descriptors(const Archive& archive);
std::vector<ListedObject> listed_objects(const Archive& archive);
CustomHeader custom_header(const Archive& archive);
// Sorted by id; records with equal ids keep the archive's order.
Expected<std::vector<ObjectRecord>> object_records(const Archive& archive);

} // namespace saltmarch

#pragma once
// The firing turn's candidate lists, one per arms category: working data of
// the current turn, held by the scene so a turn allocates nothing.

#include "game/scene/ids.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct CandidateEntry {
    // An object id, or a jam's id.
    ObjectId value = no_object;
    // x + y × map width.
    std::uint32_t cell = 0;
    bool operator==(const CandidateEntry&) const = default;
};

struct CandidateList {
    std::array<CandidateEntry, 50> entries{};
    std::uint8_t count = 0;

    // Counts at most 49: once full, a new entry overwrites entry 49.
    void add(CandidateEntry entry) {
        entries[count] = entry;
        if (count < 49) ++count;
    }
    bool operator==(const CandidateList&) const = default;
};

using CandidateLists = std::array<CandidateList, 12>;

} // namespace saltmarch

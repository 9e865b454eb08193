#pragma once
// The buildings known to hold a generator in the scene's list of building
// generators, by id: every fort asks each step whether it has one, and the
// search of the tree cost a wait on each of its nodes. Live only: a copy
// starts with none known, nothing here is saved or hashed, and the table is
// dropped whenever the list is not the one it was filled against.

#include "game/scene/ids.hpp"
#include "game/scene/rng.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace saltmarch {

class SeededBuildings {
public:
    using Generators = std::map<ObjectId, RngState>;

    SeededBuildings() = default;
    SeededBuildings(const SeededBuildings&) {}
    SeededBuildings(SeededBuildings&&) noexcept {}
    SeededBuildings& operator=(const SeededBuildings&) {
        forget();
        return *this;
    }
    SeededBuildings& operator=(SeededBuildings&&) noexcept {
        forget();
        return *this;
    }
    ~SeededBuildings() = default;

    // Whether the id is known to be in the list. False says nothing: the
    // list is then searched. The list only grows in play, so one of the
    // same size whose least node is the same one holds every id it held.
    bool known(const Generators& generators, ObjectId id) {
        if (generators.size() != size_ || least(generators) != least_) {
            forget();
            size_ = generators.size();
            least_ = least(generators);
        }
        return id.value < held_.size() && held_[id.value] != 0;
    }

    // Notes that the id is in the list, as it now stands. Ids are not
    // bounded by the input, so those past the table's bound stay unknown
    // and are searched for each time.
    void note(const Generators& generators, ObjectId id) {
        if (generators.size() != size_ || least(generators) != least_) {
            // Grown by this building's own new generator: what was known
            // still holds.
            size_ = generators.size();
            least_ = least(generators);
        }
        if (id.value >= most_ids) return;
        if (held_.size() <= id.value) held_.resize(std::size_t{id.value} + 1, 0);
        held_[id.value] = 1;
    }

private:
    static constexpr std::uint32_t most_ids = 1U << 16;

    static const void* least(const Generators& generators) {
        return generators.empty() ? nullptr : &*generators.begin();
    }
    void forget() {
        held_.clear();
        size_ = 0;
        least_ = nullptr;
    }

    std::vector<std::uint8_t> held_;
    std::size_t size_ = 0;
    const void* least_ = nullptr;
};

} // namespace saltmarch

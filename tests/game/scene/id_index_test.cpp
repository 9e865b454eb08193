// The id index answers every lookup as the walk of the list does, over lists
// that grow, shrink and are sorted again, repeated ids included.

#include "game/scene/id_index.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace saltmarch {
namespace {

Object at(ObjectId id, float y) {
    Object o{};
    o.id = id;
    o.y = y;
    return o;
}

// The index is built once from the list as it stands. Asking from 0 to top + 1 covers ids that are
// absent as well as present: the random lists draw ids below top, so top and top + 1 are misses
// there.
void expect_as_the_walk(const std::vector<Object>& objects, std::uint32_t top) {
    const IdIndex index(objects);
    for (std::uint32_t id = 0; id <= top + 1; ++id)
        ASSERT_EQ(index.find(ObjectId{id}), find_object(objects, ObjectId{id})) << "id " << id;
}

TEST(IdIndex, FixedCases) {
    const struct {
        const char* label;
        std::vector<Object> objects;
    } rows[] = {
        {"empty", {}},
        {"one", {at(4, 0)}},
        {"repeated ids", {at(3, 0), at(1, 1), at(3, 2), at(1, 3), at(3, 4)}},
        {"the none id", {at(0, 0), at(2, 1), at(0, 2)}},
        {"descending", {at(9, 0), at(7, 1), at(5, 2), at(3, 3)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        expect_as_the_walk(row.objects, 10);
    }
    const std::vector<Object> repeated{at(3, 0), at(1, 1), at(3, 2)};
    // States the rule for repeats outright, the first place wins, so it does not rest on the
    // walk's answer alone.
    EXPECT_EQ(IdIndex(repeated).find(ObjectId{3}), std::optional<std::size_t>{0});
}

TEST(IdIndex, AgreesWithTheWalkOverRandomChanges) {
    // Fixed seeds make a failure repeatable, and the trace names the seed.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // A small id range, so that ids repeat often.
        const std::uint32_t top = 8 + seed;
        std::vector<Object> objects;
        for (int step = 0; step < 200; ++step) {
            // Two of the four cases add an object and one removes one, so the list tends to grow.
            switch (rng() % 4) {
            case 0:
            case 1:
                objects.push_back(at(ObjectId{static_cast<std::uint32_t>(rng() % top)},
                                     static_cast<float>(rng() % 50)));
                break;
            case 2:
                // Also keeps the remainder from being taken by zero.
                if (!objects.empty())
                    objects.erase(objects.begin() +
                                  static_cast<std::ptrdiff_t>(rng() % objects.size()));
                break;
            default:
                // New heights for the objects give the sort something to move, so places change
                // while the set of ids stays the same.
                for (Object& o : objects)
                    o.y = static_cast<float>(rng() % 50);
                sort_objects(objects);
            }
            expect_as_the_walk(objects, top);
        }
    }
}

} // namespace
} // namespace saltmarch

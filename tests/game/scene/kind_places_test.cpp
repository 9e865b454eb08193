/*
 * Compares the object indices kind_places gives for a kind with those found by asking every object
 * in turn. One test does this before each tick of a computer match, while the simulation changes
 * the list. The other keeps places on a copied match scene, changes its object list by hand and
 * compares again. The lists kept in scene.memos carry a mark of the object list, and the match
 * test reads it to count how often they were still current.
 */
#include "game/scene/kind_places.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/build_kind.hpp"
#include "tests/support/computer_match.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::array kinds{PlacedKind::Amber, PlacedKind::StandingFrames, PlacedKind::Fort,
                           PlacedKind::SailHazard};

// What a walk of every object asking its kind finds.
std::vector<std::size_t> walked(const Scene& scene, PlacedKind kind) {
    // Indices come out ascending, and the vector comparisons in the tests hold kind_places to that
    // order too.
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (is_placed_kind(scene.objects[i], kind)) places.push_back(i);
    return places;
}

// Asking has a second use: it leaves places kept in the scene, so a call before a change sets up
// the state that the change must then overcome.
void expect_walked(const Scene& scene, const char* label) {
    for (PlacedKind kind : kinds) {
        std::vector<std::size_t> places;
        kind_places(scene, kind, places);
        EXPECT_EQ(places, walked(scene, kind)) << label << ", kind " << static_cast<int>(kind);
    }
}

// A missing kind is reported without stopping, since a fatal gtest assertion can't be used in a
// function that returns a value. The caller then goes on with index 0.
std::size_t first_of(const Scene& scene, PlacedKind kind) {
    const std::vector<std::size_t> places = walked(scene, kind);
    EXPECT_FALSE(places.empty());
    return places.empty() ? 0 : places.front();
}

TEST(KindPlacesInAMatch, EveryStepOfAComputerMatchFindsWhatAWalkWould) {
    // The players build, upgrade, launch, sink and gather; the ships sail
    // and the list is sorted after them. Before each step the kept places
    // must be those a walk finds, and most steps must have kept them. The
    // players' first forts stand after some 3,500 steps.
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene scene = test::computer_match_scene(game, sprites);
    std::size_t kept = 0;
    // Steps after which the list held other objects than before.
    std::size_t changes = 0;
    // Only the longer run passes the 3,500 steps or so that the first forts need, so the fort
    // check at the end is made for that run alone.
    const std::uint32_t steps = test::optimised_build ? 4000 : 1500;
    for (std::uint32_t tick = 0; tick < steps; ++tick) {
        const KindLists& lists = scene.memos.kind_lists;
        const ObjectList::Mark before = scene.objects.mark();
        // Read before the loop below asks for places, so it tells whether the lists kept from
        // earlier still match the object list.
        if (lists.listed == before) ++kept;
        for (PlacedKind kind : kinds) {
            std::vector<std::size_t> places;
            kind_places(scene, kind, places);
            ASSERT_EQ(places, walked(scene, kind))
                << "tick " << tick << ", kind " << static_cast<int>(kind);
        }
        scene_tick(scene, tick_seconds, game.data, sprites);
        if (scene.objects.mark() != before) ++changes;
    }
    EXPECT_GT(kept, changes);
    // A match that hardly changed its list would pass the comparisons without testing much.
    EXPECT_GT(changes, 1U);
    if (test::optimised_build) {
        EXPECT_FALSE(walked(scene, PlacedKind::Fort).empty());
    }
}

struct Change {
    const char* label;
    std::function<void(Scene&)> make;
};

TEST(KindPlaces, AChangeOfTheListAfterTheyWereKeptIsFound) {
    const test::SyntheticGame& game = test::computer_match_game();
    SpriteTables sprites{};
    Scene match = test::computer_match_scene(game, sprites);
    // A fort of the Greek side, as the players build them later on.
    Object built = match.objects[first_of(match, PlacedKind::StandingFrames)];
    // The copy still carries the settlement's id, so it gets one of its own before it joins the
    // list.
    built.id = ObjectId{800'000};
    built.kind.value = ObjectKind::Building{52};
    built.kind.class_id = 52;
    match.objects.push_back(built);
    sort_objects(match.objects);
    const Change changes[] = {
        {"a settlement put in place by one of another type, as an upgrade does",
         [](Scene& s) {
             // The object is overwritten at its index with its id kept, so neither the list's
             // length nor its ids show the change.
             Object& town = s.objects[first_of(s, PlacedKind::StandingFrames)];
             Object upgraded = town;
             upgraded.kind.value = ObjectKind::Building{51};
             upgraded.kind.class_id = 51;
             town = upgraded;
         }},
        {"an amber taken out past the list's members",
         [](Scene& s) {
             // The id is copied out first, because erasing moves objects while the predicate is
             // still being asked.
             const ObjectId gone = s.objects[first_of(s, PlacedKind::Amber)].id;
             std::erase_if(static_cast<std::vector<Object>&>(s.objects),
                           [gone](const Object& o) { return o.id == gone; });
         }},
        {"a fort taken out and an amber put in its place",
         [](Scene& s) {
             const std::size_t fort = first_of(s, PlacedKind::Fort);
             // Copied before the erase shifts the indices. One object goes and one comes, so the
             // length ends as it began.
             Object amber = s.objects[first_of(s, PlacedKind::Amber)];
             amber.id = ObjectId{900'000};
             s.objects.erase(s.objects.begin() + static_cast<std::ptrdiff_t>(fort));
             s.objects.push_back(amber);
         }},
        {"a fort given the id of an earlier amber, past the members",
         [](Scene& s) {
             const std::size_t fort = walked(s, PlacedKind::Fort).back();
             s.objects[fort].id = s.objects[first_of(s, PlacedKind::Amber)].id;
             s.objects.changed();
         }},
        {"the list sorted after objects moved",
         [](Scene& s) {
             // The walk is made once, before the first y is negated, so the loop's indices hold
             // until the sort.
             for (std::size_t i : walked(s, PlacedKind::Amber))
                 s.objects[i].y = -s.objects[i].y;
             sort_objects(s.objects);
         }},
        {"two objects swapped through the plain vector",
         [](Scene& s) {
             std::swap(s.objects[first_of(s, PlacedKind::Fort)],
                       s.objects[first_of(s, PlacedKind::Amber)]);
             s.objects.changed();
         }},
        {"the scene copied and its copy's amber taken out",
         [](Scene& s) {
             Scene copy = s;
             copy.objects.erase(copy.objects.begin() +
                                static_cast<std::ptrdiff_t>(first_of(copy, PlacedKind::Amber)));
             s = copy;
         }},
    };
    for (const Change& change : changes) {
        // Each change starts from its own copy of the match, so no case builds on the one before
        // it.
        Scene scene = match;
        expect_walked(scene, "before");
        change.make(scene);
        expect_walked(scene, change.label);
        // And again, from what the change left kept.
        expect_walked(scene, change.label);
    }
}

} // namespace
} // namespace saltmarch

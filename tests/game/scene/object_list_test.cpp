// The scene's object list answers every lookup by id as the walk of the list
// does, and says whether an id repeats, over lists that grow, shrink, are
// sorted again and reordered behind its back, repeated ids included, and in
// a running scene whose tick adds and removes objects.

#include "game/scene/object_list.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {
namespace {

Object at(std::uint32_t id, float y) {
    Object o{};
    o.id = ObjectId{id};
    o.y = y;
    return o;
}

// The walk over the same objects, through the plain vector.
std::optional<std::size_t> walk(const ObjectList& objects, ObjectId id) {
    return find_object(static_cast<const std::vector<Object>&>(objects), id);
}

// Every id up to one past `top`, and every id of the list and the one after
// it, so that ids far apart are asked too.
void expect_as_the_walk(const ObjectList& objects, std::uint32_t top) {
    std::set<std::uint32_t> ids;
    for (std::uint32_t id = 0; id <= top + 1; ++id)
        ids.insert(id);
    for (const Object& o : objects) {
        ids.insert(o.id.value);
        ids.insert(o.id.value + 1);
    }
    for (std::uint32_t id : ids)
        ASSERT_EQ(find_object(objects, ObjectId{id}), walk(objects, ObjectId{id})) << "id " << id;
    // And the list says some id repeats just when two of its objects share
    // one, which a walk that skips the lookup where none repeats relies on.
    std::set<std::uint32_t> seen;
    bool repeats = false;
    for (const Object& o : objects)
        repeats = !seen.insert(o.id.value).second || repeats;
    ASSERT_EQ(objects.ids_repeat(), repeats);
}

// The ships' places and the others' split the list as a walk asking each
// object for its ship part does.
void expect_places_as_the_walk(const ObjectList& objects) {
    std::vector<std::size_t> ships;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < objects.size(); ++i)
        (objects[i].ship ? ships : others).push_back(i);
    const std::span<const std::size_t> kept = objects.ship_places();
    ASSERT_EQ(std::vector<std::size_t>(kept.begin(), kept.end()), ships);
    const std::span<const std::size_t> rest = objects.other_places();
    ASSERT_EQ(std::vector<std::size_t>(rest.begin(), rest.end()), others);
    // And each kind's places are the places a walk asking each object's kind
    // finds.
    constexpr std::size_t kinds = std::variant_size_v<decltype(ObjectKind::value)>;
    for (std::size_t kind = 0; kind <= kinds; ++kind) {
        std::vector<std::size_t> walked;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (kind_index(objects[i]) == kind) walked.push_back(i);
        const std::span<const std::size_t> places = objects.kind_places(kind);
        ASSERT_EQ(std::vector<std::size_t>(places.begin(), places.end()), walked)
            << "kind " << kind;
    }
}

// An object of the kind K at y, with id `id`.
template <typename K>
Object of_kind(std::uint32_t id, float y) {
    Object o = at(id, y);
    o.kind.value = K{};
    return o;
}

// The places of each kind are kept from one question to the next: they must
// follow every change of the list, the sort's moves above all, which carry
// them rather than drop them.
TEST(ObjectList, KindPlacesFollowTheList) {
    using K = ObjectKind;
    const auto list = [] {
        ObjectList l;
        l.push_back(of_kind<K::Reef>(1, 1));
        l.push_back(of_kind<K::FishZone>(2, 2));
        l.push_back(of_kind<K::Whirlpool>(3, 3));
        l.push_back(of_kind<K::Reef>(4, 4));
        l.push_back(of_kind<K::Castle>(5, 5));
        l.push_back(of_kind<K::FishZone>(6, 6));
        l.push_back(of_kind<K::Reef>(7, 7));
        return l;
    };
    const struct {
        const char* label;
        std::function<void(ObjectList&)> change;
    } rows[] = {
        {"nothing", [](ObjectList&) {}},
        {"sorted, reefs moved past the others",
         [](ObjectList& l) {
             l[0].y = 9.0F;
             l[3].y = 0.5F;
             l[6].y = 2.5F;
             sort_objects(l);
         }},
        {"sorted, one reef moved among the middle places only",
         [](ObjectList& l) {
             l[3].y = 2.5F;
             sort_objects(l);
         }},
        {"sorted by the keys read",
         [](ObjectList& l) {
             l[1].y = 8.0F;
             l[4].y = -1.0F;
             std::vector<std::int32_t> keys;
             for (const Object& o : l)
                 keys.push_back(object_sort_key(o.y));
             sort_objects(l, keys);
         }},
        {"pushed", [](ObjectList& l) { l.push_back(of_kind<K::Whirlpool>(8, 0)); }},
        {"inserted ahead", [](ObjectList& l) { l.insert(l.begin(), of_kind<K::Reef>(8, 0)); }},
        {"erased", [](ObjectList& l) { l.erase(l.begin() + 2); }},
        {"put in place through the plain vector, and told",
         [](ObjectList& l) {
             static_cast<std::vector<Object>&>(l)[1] = of_kind<K::Lava>(9, 2);
             l.changed();
         }},
        {"assigned a copy, which takes new storage", [](ObjectList& l) { l = ObjectList(l); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ObjectList objects = list();
        // Asked first, so that the change meets places kept.
        ASSERT_EQ(objects.kind_places<K::Reef>().size(), 3U);
        row.change(objects);
        expect_places_as_the_walk(objects);
        // The merged visits of a few kinds meet the places of those kinds in
        // list order, as the walk does.
        std::vector<std::size_t> walked_three;
        std::vector<std::size_t> walked_two;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const auto& kind = objects[i].kind.value;
            const bool reef = std::holds_alternative<K::Reef>(kind);
            const bool fish = std::holds_alternative<K::FishZone>(kind);
            if (reef || fish || std::holds_alternative<K::Whirlpool>(kind))
                walked_three.push_back(i);
            if (reef || fish) walked_two.push_back(objects[i].id.value);
        }
        std::vector<std::size_t> visited_three;
        visit_kind_places(objects,
                          std::array{kind_number<K::Whirlpool>(), kind_number<K::Reef>(),
                                     kind_number<K::FishZone>()},
                          [&](std::size_t place) { visited_three.push_back(place); });
        EXPECT_EQ(visited_three, walked_three);
        std::vector<std::size_t> visited_two;
        visit_kinds(objects, kind_number<K::FishZone>(), kind_number<K::Reef>(),
                    [&](const Object& o) { visited_two.push_back(o.id.value); });
        EXPECT_EQ(visited_two, walked_two);
    }
}

// The sort carries the kept places of ships, of the other objects and of
// each kind through runs of the list, from a single object moved a few
// places to the whole list turned round, over objects of many kinds mixed
// with ships: after every sort they are the places the walk finds.
TEST(ObjectList, KeptPlacesFollowEverySort) {
    using K = ObjectKind;
    std::mt19937 rng(11);
    ObjectList objects;
    for (std::uint32_t id = 1; id <= 90; ++id) {
        Object o = at(id, static_cast<float>(id));
        switch (id % 5) {
        case 0:
            o.kind.value = K::Reef{};
            break;
        case 1:
            o.kind.value = K::Whirlpool{};
            break;
        case 2:
            o.kind.value = K::FishZone{};
            break;
        case 3:
            o.kind.value = K::Castle{};
            break;
        default:
            break;
        }
        if (id % 3 == 0) o.ship.emplace();
        objects.push_back(std::move(o));
    }
    const struct {
        const char* label;
        std::function<void(ObjectList&)> change;
    } moves[] = {
        {"one object a few places on",
         [&](ObjectList& l) {
             Object& o = l[rng() % l.size()];
             o.y += static_cast<float>(rng() % 5);
         }},
        {"a few objects far",
         [&](ObjectList& l) {
             for (int k = 0; k < 4; ++k)
                 l[rng() % l.size()].y = static_cast<float>(rng() % 120);
         }},
        {"every object anywhere",
         [&](ObjectList& l) {
             for (Object& o : l)
                 o.y = static_cast<float>(rng() % 200);
         }},
        {"the whole list turned round",
         [](ObjectList& l) {
             for (Object& o : l)
                 o.y = -o.y;
         }},
    };
    for (int round = 0; round < 40; ++round) {
        for (const auto& move : moves) {
            SCOPED_TRACE(move.label);
            // Asked first, so that the sort meets places kept.
            (void)objects.ship_places();
            (void)objects.kind_places<K::Reef>();
            move.change(objects);
            sort_objects(objects);
            expect_places_as_the_walk(objects);
            for (std::size_t i = 1; i < objects.size(); ++i)
                ASSERT_LE(object_sort_key(objects[i - 1].y), object_sort_key(objects[i].y));
        }
    }
}

TEST(ObjectList, FixedCases) {
    const struct {
        const char* label;
        ObjectList objects;
        std::uint32_t id;
        std::optional<std::size_t> place;
    } rows[] = {
        {"empty", {}, 1, std::nullopt},
        {"one", {at(4, 0)}, 4, 0},
        {"missing", {at(4, 0)}, 5, std::nullopt},
        {"repeated ids: the first", {at(3, 0), at(1, 1), at(3, 2), at(1, 3), at(3, 4)}, 3, 0},
        {"repeated ids: the other", {at(3, 0), at(1, 1), at(3, 2), at(1, 3), at(3, 4)}, 1, 1},
        {"the none id", {at(0, 0), at(2, 1), at(0, 2)}, 0, 0},
        {"descending", {at(9, 0), at(7, 1), at(5, 2), at(3, 3)}, 3, 3},
        {"far apart", {at(900000, 0), at(7, 1), at(900000, 2)}, 900000, 0},
        {"far apart: the near one", {at(900000, 0), at(7, 1), at(900000, 2)}, 7, 1},
        {"far apart: between", {at(900000, 0), at(7, 1), at(900001, 2)}, 8, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(find_object(row.objects, ObjectId{row.id}), row.place);
        expect_as_the_walk(row.objects, 10);
    }
}

// Each change is made after a lookup, so that the index the lookup built is
// the one the change must not leave behind.
// The roster mark moves when an object may have left or changed hands, and
// stays when objects only join or are sorted.
TEST(ObjectList, RosterMarksDepartures) {
    const auto list = [] { return ObjectList{at(1, 3), at(2, 2), at(3, 1)}; };
    const struct {
        const char* label;
        std::function<void(ObjectList&)> change;
        bool moves;
    } rows[] = {
        {"push_back", [](ObjectList& l) { l.push_back(at(4, 0)); }, false},
        {"emplace_back", [](ObjectList& l) { l.emplace_back(at(4, 0)); }, false},
        {"insert", [](ObjectList& l) { l.insert(l.begin(), at(4, 0)); }, false},
        {"sorted", [](ObjectList& l) { sort_objects(l); }, false},
        {"erase", [](ObjectList& l) { l.erase(l.begin() + 1); }, true},
        {"pop_back", [](ObjectList& l) { l.pop_back(); }, true},
        {"std::erase_if",
         [](ObjectList& l) { std::erase_if(l, [](const Object& o) { return o.id.value == 2; }); },
         true},
        {"std::erase_if, then push_back",
         [](ObjectList& l) {
             std::erase_if(l, [](const Object& o) { return o.id.value == 2; });
             l.push_back(at(4, 0));
         },
         true},
        {"owner_changed", [](ObjectList& l) { l.owner_changed(); }, true},
        {"changed", [](ObjectList& l) { l.changed(); }, true},
        {"assigned its own copy", [](ObjectList& l) { l = ObjectList(l); }, true},
        {"clear", [](ObjectList& l) { l.clear(); }, true},
    };
    for (const auto& row : rows) {
        ObjectList objects = list();
        const ObjectList::Roster before = objects.roster();
        row.change(objects);
        EXPECT_EQ(objects.roster() != before, row.moves) << row.label;
    }
    // A copy never carries a mark read from either list before it.
    ObjectList a = list();
    const ObjectList::Roster from_a = a.roster();
    const ObjectList b = a;
    EXPECT_NE(b.roster(), from_a);
    ObjectList c = list();
    c.push_back(at(5, 0));
    const ObjectList::Roster from_c = c.roster();
    c = a;
    EXPECT_NE(c.roster(), from_c);
    EXPECT_NE(c.roster(), from_a);
}

TEST(ObjectList, AgreesWithTheWalkOverRandomChanges) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // A small id range, so that ids repeat often.
        const std::uint32_t top = 8 + seed;
        ObjectList objects;
        // Odd seeds give ids far apart, which the index keeps sparse.
        const std::uint32_t spread = seed % 2 == 1 ? 40000 : 1;
        auto id = [&] { return static_cast<std::uint32_t>(rng() % top) * spread; };
        auto y = [&] { return static_cast<float>(rng() % 50); };
        auto place = [&] { return static_cast<std::ptrdiff_t>(rng() % objects.size()); };
        for (int step = 0; step < 300; ++step) {
            std::vector<Object>& plain = objects;
            switch (rng() % 9) {
            case 0:
                objects.push_back(at(id(), y()));
                break;
            case 1:
                objects.emplace_back(at(id(), y()));
                break;
            case 2:
                if (!objects.empty()) objects.insert(objects.begin() + place(), at(id(), y()));
                break;
            case 3:
                if (!objects.empty()) objects.erase(objects.begin() + place());
                break;
            case 4: {
                // Through the plain vector: the length changes.
                const std::uint32_t gone = id();
                std::erase_if(plain, [&](const Object& o) { return o.id == ObjectId{gone}; });
                break;
            }
            case 5:
                // The order changes, not the length: through the plain
                // vector, which leaves the index behind, or through the list,
                // which carries it.
                for (Object& o : plain)
                    o.y = y();
                if (step % 2 == 0)
                    sort_objects(plain);
                else
                    sort_objects(objects);
                break;
            case 6:
                if (objects.size() >= 2) std::swap(plain[0], plain[plain.size() - 1]);
                break;
            case 7: {
                ObjectList copy = objects;
                objects = std::move(copy);
                break;
            }
            default:
                if (!objects.empty()) objects.pop_back();
            }
            expect_as_the_walk(objects, top);
        }
    }
}

// The sort keeps equal keys in their order whether few objects are out of
// place or many, and with the index carried through it the list answers as
// the walk does: checked against the standard library's stable sort on the
// float's total order. The ids take the three shapes an index has: close
// together, far apart (searched), and a few repeated below one large id
// (close together, the gaps dropped), so that every way the sort finds a
// moved object's entry is met.
TEST(ObjectList, SortsAsTheStableSort) {
    auto key = [](const Object& o) {
        const auto bits = std::bit_cast<std::int32_t>(o.y);
        return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
    };
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const std::size_t n = 1 + rng() % 300;
        ObjectList objects;
        const std::uint32_t shape = seed % 3;
        const auto count = static_cast<std::uint32_t>(n);
        for (std::uint32_t k = 0; k < n; ++k) {
            std::uint32_t id = static_cast<std::uint32_t>(rng() % (n + 4));
            if (shape == 1) id *= 40000;
            if (shape == 2) id = k == n / 2 ? 4 * count + 255 : id % 3;
            objects.push_back(at(id, static_cast<float>(k)));
            // Kinds and ship parts of their own, whose kept places the sort
            // carries.
            Object& o = objects.back();
            if (rng() % 3 == 0) o.ship.emplace();
            const std::uint32_t kind = rng() % 4;
            if (kind == 1) o.kind.value = ObjectKind::Reef{};
            if (kind == 2) o.kind.value = ObjectKind::FishZone{};
            if (kind == 3) o.kind.value = ObjectKind::Castle{};
        }
        // Few out of place for odd seeds, as after a step of sailing; all of
        // them for even seeds. Signed zeros and repeated values among them.
        const std::size_t moves = seed % 2 == 1 ? 1 + rng() % 5 : n;
        for (std::size_t m = 0; m < moves; ++m) {
            Object& o = objects[rng() % n];
            const std::uint32_t pick = rng() % 8;
            o.y = pick == 0 ? -0.0F : pick == 1 ? 0.0F : static_cast<float>(rng() % n) - 20.0F;
        }
        ASSERT_TRUE(find_object(objects, objects[0].id));
        std::vector<Object> expected = objects;
        std::ranges::stable_sort(expected, {}, key);
        // The sort after sailing is given the keys a walk took of the list.
        ObjectList keyed = objects;
        ASSERT_TRUE(find_object(keyed, keyed[0].id));
        for (const ObjectList* list : {&objects, &keyed}) {
            (void)list->ship_places();
            (void)list->kind_places(0);
        }
        std::vector<std::int32_t> keys;
        for (const Object& o : keyed)
            keys.push_back(object_sort_key(o.y));
        sort_objects(objects);
        sort_objects(keyed, keys);
        for (const ObjectList* sorted : {&objects, &keyed}) {
            ASSERT_EQ(sorted->size(), expected.size());
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ((*sorted)[i].id, expected[i].id) << i;
                EXPECT_EQ(std::bit_cast<std::uint32_t>((*sorted)[i].y),
                          std::bit_cast<std::uint32_t>(expected[i].y))
                    << i;
            }
            expect_as_the_walk(*sorted, shape == 0 ? static_cast<std::uint32_t>(n + 4) : 8);
            expect_places_as_the_walk(*sorted);
        }
    }
}

// The sort moves whole objects: each comes out with every part it went in
// with, its ship's routes, memories, task, heroes and parts kept aside, its
// label, record and combat part, whether it moved far, a place or not at
// all, a few out of place or all of them.
TEST(ObjectList, SortKeepsEveryPartOfTheObjects) {
    auto same = [](const Object& a, const Object& b) {
        return a.id == b.id &&
               std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               a.frame_period == b.frame_period && a.kind.value.index() == b.kind.value.index() &&
               a.cell == b.cell && a.owner == b.owner && a.built == b.built &&
               a.combat == b.combat && a.record == b.record && a.label == b.label &&
               a.frames.size() == b.frames.size() && a.fixed_frame == b.fixed_frame &&
               a.asleep == b.asleep && a.made_depth == b.made_depth && a.ship == b.ship;
    };
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const std::size_t n = 20 + rng() % 120;
        ObjectList objects;
        for (std::uint32_t k = 0; k < n; ++k) {
            Object& o = objects.emplace_back(at(k + 1, static_cast<float>(k)));
            o.x = static_cast<float>(rng() % 5000);
            o.frame_period = rng() % 9;
            o.owner = Side{static_cast<std::uint32_t>(rng() % 4), 0};
            o.label = "an object whose label is longer than a short string " + std::to_string(k);
            o.record.fields = {k, k * 3, static_cast<std::uint32_t>(rng())};
            o.frames.resize(rng() % 3);
            if (rng() % 2 == 0) o.fixed_frame = 0.25F;
            if (rng() % 3 == 0) o.asleep = static_cast<float>(k);
            if (rng() % 2 == 0)
                o.combat = Combatant{.hull = static_cast<float>(k), .max_hull = 90.0F};
            if (rng() % 3 == 0) continue;
            Ship& s = o.ship.emplace();
            s.kind = static_cast<std::uint8_t>(rng() % 12);
            for (std::uint32_t p = 0; p < rng() % 6; ++p)
                s.path.push_back({static_cast<float>(p * 64), static_cast<float>(k)});
            s.remembered = {{static_cast<std::int32_t>(k), 2}, {3, static_cast<std::int32_t>(k)}};
            s.heroes = {static_cast<std::uint8_t>(k % 7)};
            s.conditions[k % arms_category_count] = {1, 2, static_cast<std::uint8_t>(k)};
            s.planned = static_cast<float>(k) / 100.0F;
            if (rng() % 2 == 0) s.pending = Point{1.0F, static_cast<float>(k)};
            if (rng() % 2 == 0) s.task = Task{Task::Attack{}};
            if (rng() % 3 == 0) s.grapple.emplace();
            if (rng() % 4 == 0) s.hunt.emplace();
        }
        const std::size_t moves = seed % 2 == 1 ? 1 + rng() % 6 : n;
        for (std::size_t m = 0; m < moves; ++m)
            objects[rng() % n].y = static_cast<float>(rng() % n) - 0.5F;
        const std::vector<Object> before(objects.begin(), objects.end());
        std::vector<std::int32_t> keys;
        for (const Object& o : objects)
            keys.push_back(object_sort_key(o.y));
        sort_objects(objects, keys);
        ASSERT_EQ(objects.size(), before.size());
        for (std::size_t i = 0; i + 1 < objects.size(); ++i)
            EXPECT_LE(object_sort_key(objects[i].y), object_sort_key(objects[i + 1].y)) << i;
        for (const Object& o : before) {
            const auto sorted = std::ranges::find(objects, o.id, &Object::id);
            ASSERT_NE(sorted, objects.end());
            EXPECT_TRUE(same(*sorted, o)) << "object " << o.id.value;
        }
    }
}

// A running scene: objects removed, added with repeated ids and re-sorted
// between the tick's steps, every id compared against the walk after each.
TEST(ObjectList, AgreesWithTheWalkInARunningScene) {
    const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "two_sides");
    ASSERT_GE(scene.objects.size(), 4U);
    std::uint32_t top = 0;
    for (const Object& o : scene.objects)
        top = std::max(top, o.id.value);
    std::mt19937 rng(7);
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        std::vector<Object>& plain = scene.objects;
        switch (step % 4) {
        case 0:
            if (!scene.objects.empty())
                scene.objects.erase(scene.objects.begin() +
                                    static_cast<std::ptrdiff_t>(rng() % scene.objects.size()));
            break;
        case 1: {
            // A copy of an object already there: its id is then repeated.
            Object copy = scene.objects[rng() % scene.objects.size()];
            copy.y = static_cast<float>(rng() % 2000);
            scene.objects.push_back(std::move(copy));
            sort_objects(plain);
            break;
        }
        case 2:
            for (Object& o : plain)
                if (!o.ship) o.y += static_cast<float>(rng() % 200) - 100.0F;
            if (step % 8 == 2)
                sort_objects(plain);
            else
                sort_objects(scene.objects);
            break;
        default:
            break;
        }
        expect_as_the_walk(scene.objects, top);
        // The index needs no word of a sort through the plain vector; the
        // tick's other kept answers, such as the ships' places, are told, as
        // the program's own writers through a plain vector tell them.
        if (step % 8 == 2) scene.objects.changed();
        expect_places_as_the_walk(scene.objects);
        scene_tick(scene, tick_seconds, game.data, sprites);
        expect_as_the_walk(scene.objects, top);
        expect_places_as_the_walk(scene.objects);
    }
}

} // namespace
} // namespace saltmarch

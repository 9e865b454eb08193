// The information panel's picture of an object, found from its kind, class
// and side: alike for an object made in the tick and one read from a save.

#include "game/render/portraits.hpp"
#include "game/saved/restore.hpp"
#include "game/saved/snapshot.hpp"
#include "game/scene/combat/death.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <map>

namespace saltmarch {
namespace {

// Word 0 holds the class id, and the pairs in `set` are written after it, so a pair for index 0
// would replace the class. Each index must be below `length`, since `words[i]` is not checked.
std::vector<std::uint32_t> record(std::uint32_t class_id, std::size_t length,
                                  const std::map<std::size_t, std::uint32_t>& set) {
    std::vector<std::uint32_t> words(length, 0);
    words[0] = class_id;
    for (auto [i, v] : set)
        words[i] = v;
    return words;
}

// Fills in only the kind and the record; the rest is value-initialised, so the object starts with
// no owner. `words` must hold at least the class id, because `words[0]` is read twice.
Object by_hand(const std::vector<std::uint32_t>& words) {
    Object object{};
    object.kind = object_kind_of(words[0]);
    object.record = {.fields = words, .id = 7, .class_id = words[0]};
    return object;
}

TEST(Portraits, ByClassAndSide) {
    // A record of the single word 201 still gets a picture, number 00, so absent words must not
    // make the look-up fail. A 12 in word 7 does: that ship has no picture at all.
    const struct {
        const char* label;
        std::vector<std::uint32_t> words;
        std::optional<Portrait> portrait;
    } rows[] = {
        {"a Greek royal ship", record(202, 16, {{5, 1}, {6, 0}, {7, 2}}),
         Portrait{"1INF_SHIP16", 10, 9}},
        {"a Persian player's ship", record(201, 13, {{5, 3}, {6, 1}, {7, 1}}),
         Portrait{"1INF_SHIP13", 10, 9}},
        {"another nation's ship", record(201, 13, {{5, 4}, {6, 2}, {7, 1}}),
         Portrait{"1INF_SHIP08", 10, 9}},
        {"a ship of no class", record(201, 13, {{5, 1}, {7, 12}}), std::nullopt},
        {"a short record", {201}, Portrait{"1INF_SHIP00", 10, 9}},
        {"a sheep", record(702, 8, {{5, 1}}), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(portrait_of(by_hand(row.words)), row.portrait);
    }
    // A building by its nation and type, while it has an owner.
    Object port = by_hand(record(57, 11, {{2, 3}, {3, 1}}));
    EXPECT_EQ(portrait_of(port), std::nullopt) << "no owner: a ruin";
    // The record is the same in both checks; only the owner changes. The nation and type in the
    // record are therefore not enough by themselves to give a picture.
    port.owner = Side{3, 1};
    EXPECT_EQ(portrait_of(port), (Portrait{"INF_OBJ46", 8, 6}));
}

// Objects made from the game data show the same.
TEST(Portraits, OfObjectsMadeFromTheData) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    const struct {
        std::vector<std::uint32_t> words;
        const char* name;
    } rows[] = {
        {record(202, 16, {{5, 1}, {6, 0}, {7, 2}, {9, 3}, {10, 4}, {11, 13}}), "1INF_SHIP16"},
        {record(57, 11, {{2, 3}, {3, 1}, {5, 2}, {6, 3}, {7, 100}}), "INF_OBJ46"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The result is tested in two steps: `made` says whether the call failed, `*made` whether
        // it yielded an object. Only after both may `**made` be read.
        auto made = new_object(game.data, sprites, ObjectRecord{row.words, 7, row.words[0]});
        ASSERT_TRUE(made) << made.error().display();
        ASSERT_TRUE(*made);
        const std::optional<Portrait> portrait = portrait_of(**made);
        ASSERT_TRUE(portrait);
        EXPECT_EQ(portrait->name, row.name);
    }
}

// A building that falls in the tick and one read back from a save as a ruin
// both show no picture; a standing one shows the same after a restore.
TEST(Portraits, ARuinHasNoneWhereverItWasMade) {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "two_sides");
    std::vector<ObjectId> buildings;
    // Only owned buildings are taken, since those without an owner are ruins already. At least two
    // are needed so that front and back are different objects: one falls, the other stays as the
    // control.
    for (const Object& object : scene.objects)
        if (kind_index(object) == 1 && object.owner) buildings.push_back(object.id);
    ASSERT_GE(buildings.size(), 2U);
    const ObjectId falls = buildings.front();
    const ObjectId stands = buildings.back();
    const std::optional<Portrait> standing = portrait_of(*object_by_id(scene.objects, stands));
    ASSERT_TRUE(standing);
    // The building must have a picture before it falls, or finding none afterwards would prove
    // nothing.
    ASSERT_TRUE(portrait_of(*object_by_id(scene.objects, falls)));

    object_dies(scene, falls, {0.0F, 0.0F}, std::nullopt, false, game.data, sprites);
    // Looked up by id after the death, because `object_dies` is given the scene to change and an
    // earlier pointer might no longer hold.
    const Object* ruin = object_by_id(scene.objects, falls);
    ASSERT_NE(ruin, nullptr) << "the synthetic world draws its ruins";
    EXPECT_EQ(portrait_of(*ruin), std::nullopt);

    // The snapshot is taken after the death, so the restored ruin has to be known as one from the
    // saved state. `ruin` still points into the first scene, which must stay unchanged for the
    // label comparison below.
    auto back = restore_scene(game.data, sprites, snapshot_scene(scene));
    ASSERT_TRUE(back) << back.error().display();
    const Object* restored_ruin = object_by_id(back->objects, falls);
    ASSERT_NE(restored_ruin, nullptr);
    EXPECT_EQ(restored_ruin->label, ruin->label);
    EXPECT_EQ(portrait_of(*restored_ruin), std::nullopt);
    // `standing` was found before the death and the save, so this covers both steps at once.
    EXPECT_EQ(portrait_of(*object_by_id(back->objects, stands)), standing);
}

} // namespace
} // namespace saltmarch

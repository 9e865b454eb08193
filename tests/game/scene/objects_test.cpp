/*
 * Checks how object records, lists of 32-bit words headed by a class number, become scene objects
 * with labels, positions, frames and combat values. Tests build a record with the fixture's
 * helpers, pass it through new_object and compare the result with worked values; building_stage,
 * object_kind_of and sort_objects are called directly. One synthetic game serves the whole suite,
 * while the sprite tables belong to each test's own fixture. The last test sweeps many classes and
 * variants to show that the table-based and archive-based forms of new_object agree.
 */
#include "game/scene/objects.hpp"
#include "game/scene/sprites.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace saltmarch {
namespace {

class Objects : public ::testing::Test {
protected:
    // Built once for the suite and shared through the static pointer, so a test that changed the
    // game would affect those after it.
    static void SetUpTestSuite() { game = new test::SyntheticGame(); }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }

    // Gives nullopt both when new_object fails and when it succeeds with no object, but a failure
    // also fails the test here. An expected nullopt therefore still requires a successful call.
    std::optional<Object> make(std::vector<std::uint32_t> words, ObjectId id = ObjectId{7}) {
        // Read before the words are moved into the record; an empty list counts as class 0.
        std::uint32_t class_id = words.empty() ? 0 : words[0];
        auto made =
            new_object(game->data, sprites, ObjectRecord{std::move(words), id.value, class_id});
        EXPECT_TRUE(made) << made.error().display();
        return made ? *made : std::nullopt;
    }

    // Length must be at least 1 and each key in the map below it, since neither is checked. Unset
    // words stay zero, and the length matters because a record may end before a word that the
    // maker reads.
    static std::vector<std::uint32_t> record(std::uint32_t class_id, std::size_t length,
                                             std::map<std::size_t, std::uint32_t> set = {}) {
        std::vector<std::uint32_t> words(length, 0);
        words[0] = class_id;
        for (auto [i, v] : set)
            words[i] = v;
        return words;
    }

    static test::SyntheticGame* game;
    SpriteTables sprites;
};

test::SyntheticGame* Objects::game = nullptr;

TEST_F(Objects, ShipCapsCrewAndArms) {
    struct Row {
        const char* label;
        std::vector<std::uint32_t> words;
        std::uint32_t caps;
        std::array<std::uint32_t, 3> squads;
        std::vector<std::uint8_t> weapons;
    };
    // Word 8 supplies the caps, less one bit by class: 0xFFFF loses 0x0800 for the merchant and
    // 0x0100 for the royal ship. The 8-word boat has no such word and gets 0. The 20-word royal
    // ship ends just short of word 20 and keeps the squads of its 9-word form, while the 21-word
    // bomber takes them from words 18 to 20, with 9 coming out as 7. In the last row word 21 gives
    // two 3s, but the 20 in word 24 yields only eight 6s.
    std::vector<Row> rows{
        {"merchant of 9 words", record(201, 9, {{7, 1}, {8, 0xFFFF}}), 0xF7FF, {0, 0, 0}, {4}},
        {"royal ship of 9 words", record(202, 9, {{7, 2}, {8, 0xFFFF}}), 0xFEFF, {1, 0, 1}, {4, 8}},
        {"boat of 8 words", record(200, 8), 0, {0, 0, 0}, {3}},
        {"royal ship of 20 words", record(202, 20, {{7, 2}}), 0, {1, 0, 1}, {4, 8}},
        {"bomber with squads",
         record(203, 21, {{7, 3}, {18, 9}, {19, 2}, {20, 1}}),
         0,
         {7, 2, 1},
         {4, 6, 7}},
        {"fire ship", record(208, 16, {{7, 8}}), 0, {0, 0, 0}, {9}},
        {"counted weapons",
         record(206, 30, {{7, 6}, {21, 2}, {24, 20}}),
         0,
         {0, 0, 0},
         {3, 3, 6, 6, 6, 6, 6, 6, 6, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto object = make(row.words);
        ASSERT_TRUE(object);
        ASSERT_TRUE(object->ship);
        ASSERT_TRUE(object->combat);
        EXPECT_EQ(object->ship->caps, row.caps);
        EXPECT_EQ(object->ship->crew.squads, row.squads);
        EXPECT_EQ(object->combat->weapons, row.weapons);
        EXPECT_EQ(object->frame_period, 120U);
    }
    // The merchant's hull: 90 × 650 / 15 at the full percentage.
    auto merchant = make(record(201, 13, {{7, 1}, {12, 50}}));
    EXPECT_EQ(merchant->combat->max_hull, 3900.0F);
    // Word 12 is the percentage of hull left: 50% of 3900 is 1950.
    EXPECT_EQ(merchant->combat->hull, 1950.0F);
    EXPECT_EQ(merchant->ship->speed, 140.0F * 1.6666667F);
    EXPECT_EQ(merchant->label, "Merchant (Neutral, player 1)");
}

TEST_F(Objects, LabelsAndPlacement) {
    // For a ship, words 5 and 6 are nation and player, the label showing the player plus one, and
    // words 9 and 10 are the cell. Heading 13 comes out as 5, its remainder by 8.
    auto royal = make(record(202, 16, {{5, 1}, {6, 0}, {7, 2}, {9, 3}, {10, 4}, {11, 13}}));
    ASSERT_TRUE(royal);
    EXPECT_EQ(royal->label, "Royal Ship (Greek, player 1)");
    EXPECT_EQ(royal->x, 3 * 64 + 32.0F);
    EXPECT_EQ(royal->y, 4 * 64 + 32.0F);
    EXPECT_EQ(royal->ship->heading, 5U);
    EXPECT_EQ(royal->owner, (Side{1, 0}));
    // Stage 1 hull, no ram or armour: parts 0, 1 and 7.
    EXPECT_EQ(royal->frames.size(), 88U);
    EXPECT_EQ(royal->frames[0].size(), 3U);

    // A building lays its words out differently from a ship: nation and player sit in words 2 and
    // 3, and the cell in words 5 and 6.
    auto port = make(record(57, 11, {{2, 3}, {3, 1}, {5, 2}, {6, 3}, {7, 100}}));
    ASSERT_TRUE(port);
    EXPECT_EQ(port->label, "Port (Persian, player 2)");
    EXPECT_TRUE(port->built);
    // Offset (0, 7) from the cell corner, the picture's centre at half its size.
    EXPECT_EQ(port->x, 2 * 64 + 32.0F);
    EXPECT_EQ(port->y, 3 * 64 - 7 + 32.0F);
    ASSERT_TRUE(port->made_depth);
    ASSERT_TRUE(port->flag);
    EXPECT_EQ(port->flag->dx, 20);

    auto fish = make(record(401, 10, {{4, 5}, {6, 10}, {7, 20}, {8, 5}, {9, 7}}));
    ASSERT_TRUE(fish);
    // The cell is the middle of an area: corner 10, 20 plus half of 5 by 7 in whole numbers gives
    // 12, 23.
    EXPECT_EQ(fish->cell, (Cell{12, 23}));
    // The deposit holds a hundred times word 4, so 5 becomes 500.
    EXPECT_EQ(fish->deposit->remaining, 500.0F);

    auto scroll = make(record(700, 11, {{4, 40}, {5, 0xFFFFFFFF}, {7, 3}, {8, 4}}));
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->label, "Scroll of knowledge");
    // The 40 in word 4 comes out as treasure 27, while words 7 and 8 pass through as the cell.
    EXPECT_EQ(scroll->treasure, (Treasure{27, 3, 4}));
    EXPECT_EQ(scroll->frame_period, 80U);
    EXPECT_EQ(scroll->frames.size(), 30U);

    auto house = make(record(73, 23, {{22, 3}}));
    EXPECT_EQ(house->label, "House of Zetes");
    auto nest = make(record(68, 10));
    EXPECT_EQ(nest->frames.size(), 1U);
    EXPECT_EQ(nest->owner, (Side{99, 0}));
}

// Whirlpools and reefs: a frame period from their frame count, placed by the
// picture's size from the cell in words 5 and 6; a reef's variant is word 7
// held to 1 to 3.
TEST_F(Objects, WhirlpoolsAndReefs) {
    auto whirl = make(record(600, 8, {{5, 3}, {6, 4}}));
    ASSERT_TRUE(whirl);
    EXPECT_EQ(whirl->frames.size(), 6U);
    // Frames times period is 2400 here (6 × 400), as it is for the reef below (4 × 600).
    EXPECT_EQ(whirl->frame_period, 400U);
    EXPECT_EQ(whirl->cell, (Cell{3, 4}));
    EXPECT_EQ(whirl->x, 3 * 64 + 64.0F);
    EXPECT_EQ(whirl->y, 4 * 64 + 64.0F);

    auto reef = make(record(601, 8, {{5, 2}, {6, 1}, {7, 9}}));
    ASSERT_TRUE(reef);
    EXPECT_EQ(reef->frames.size(), 4U);
    EXPECT_EQ(reef->frame_period, 600U);
    EXPECT_EQ(reef->cell, (Cell{2, 1}));
    EXPECT_EQ(reef->x, 2 * 64 + 32.0F);
    EXPECT_EQ(reef->y, 1 * 64 + 32.0F);
}

TEST_F(Objects, KindsThatMakeNothing) {
    for (std::uint32_t class_id : {503U, 508U, 603U, 604U, 605U, 800U, 703U}) {
        SCOPED_TRACE(class_id);
        EXPECT_FALSE(make(record(class_id, 12)));
    }
    // The same class makes a scroll when word 5 is 0xFFFFFFFF; with 0 there, or with a record too
    // short to hold the word, the call succeeds but yields no object.
    EXPECT_FALSE(make(record(700, 11, {{4, 3}, {5, 0}})));
    EXPECT_FALSE(make(record(700, 5)));
    auto other = make(record(705, 8, {{6, 2}, {7, 1}}));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->label, "Other(705)");
    EXPECT_EQ(ObjectKind(object_kind_of(57)).debug(), "Building(57)");
    EXPECT_EQ(object_kind_of(200).debug(), "Ship");
}

TEST_F(Objects, StagesFlocksAndDeposits) {
    ObjectRecord r{{57, 0, 0, 0, 0, 0, 0, 34}, 1, 57};
    // The stage comes from word 7, with the first step between 33 and 34. Zero still counts as
    // stage 1, and a record that ends before word 7 counts as stage 3.
    EXPECT_EQ(building_stage(r), 2U);
    r.fields[7] = 33;
    EXPECT_EQ(building_stage(r), 1U);
    r.fields[7] = 0;
    EXPECT_EQ(building_stage(r), 1U);
    r.fields.resize(7);
    EXPECT_EQ(building_stage(r), 3U);

    // Word 7 sets how many parts each frame has, held to 1 to 8: 0 gives one and 12 gives eight.
    auto one = make(record(702, 8, {{7, 0}}));
    auto eight = make(record(702, 8, {{7, 12}}));
    ASSERT_TRUE(one && eight);
    EXPECT_EQ(one->frames[0].size(), 1U);
    EXPECT_EQ(eight->frames[0].size(), 8U);

    // Word 4 is read as signed: -5 leaves no active deposit but a dormant one that refills to 5 ×
    // 100. The -1 below is a special case, a deposit with no remaining amount because it never
    // runs out.
    auto amber = make(record(400, 10, {{4, 0xFFFFFFFB}, {9, 30}}));
    ASSERT_TRUE(amber);
    EXPECT_FALSE(amber->deposit);
    ASSERT_TRUE(amber->dormant);
    EXPECT_EQ(amber->dormant->first.refill, 500.0F);
    auto endless = make(record(401, 10, {{4, 0xFFFFFFFF}}));
    EXPECT_FALSE(endless->deposit->remaining);

    // A map's objects come out sorted by y, equal y in id order.
    std::vector<Object> objects;
    for (ObjectId id : {ObjectId{3U}, ObjectId{1U}, ObjectId{2U}}) {
        Object o{};
        o.id = id;
        // Negative zero must sort before positive zero. A plain float comparison would call them
        // equal and put id 2 ahead of id 3.
        o.y = id == ObjectId{3} ? -0.0F : 0.0F;
        objects.push_back(o);
    }
    // Gives id 1 the largest y, so it must come last despite having the lowest id.
    objects[1].y = 5.0F;
    sort_objects(objects);
    EXPECT_EQ(objects[0].id, ObjectId{3U});
    EXPECT_EQ(objects[1].id, ObjectId{2U});
    EXPECT_EQ(objects[2].id, ObjectId{1U});
}

// Deep: the same pictures, pixel for pixel, at the same offsets.
bool same_frames(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    auto same_part = [](const FramePart& x, const FramePart& y) {
        // Negating both pointers compares only whether each is null, so two parts without an image
        // match and the dereference below is reached only when both have one.
        if (x.dx != y.dx || x.dy != y.dy || !x.image != !y.image) return false;
        return !x.image || *x.image == *y.image;
    };
    // Passing both end iterators makes a difference in length count as a mismatch, for frames and
    // for the parts within them.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](const Frame& x, const Frame& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), same_part);
    });
}

// What the tick makes from the scene's table is what the set-up makes from
// the archive: every kind of object, over the words that pick its look
// (nation, player, class, stage, ram and armour, hero, treasure, variant).
TEST_F(Objects, TheTableMakesWhatTheArchiveMakes) {
    const auto table = load_tick_animations(game->data, sprites);
    std::vector<std::uint32_t> classes;
    for (auto [first, last] : {std::pair{50U, 73U}, std::pair{200U, 211U}, std::pair{400U, 402U},
                               std::pair{500U, 509U}, std::pair{600U, 606U}, std::pair{700U, 705U}})
        for (std::uint32_t c = first; c <= last; ++c)
            classes.push_back(c);
    std::size_t made = 0;
    for (std::uint32_t c : classes) {
        // The remainders differ so that the words vary against each other: 30 variants cover all
        // ten nation and player pairs and every ship value from 0 to 11.
        for (std::uint32_t v = 0; v < 30; ++v) {
            std::vector<std::uint32_t> words(40, 0);
            words[0] = c;
            words[2] = v % 5;
            words[3] = v % 2;
            words[4] = v;
            // Class 700 needs all ones here, since a zero would make no object and leave nothing
            // to compare.
            words[5] = c == 700 ? 0xFFFFFFFFU : v % 5;
            words[6] = v % 2;
            // Ships take a small number here, other classes a spread from 0 to 98. For buildings
            // this crosses stages, 28 giving stage 1 and 35 stage 2.
            words[7] = c >= 200 && c <= 211 ? v % 12 : (v * 7) % 101;
            words[10] = v % 4;
            words[14] = 3 + v % 3;
            words[15] = v % 3;
            words[22] = v % 10;
            const ObjectRecord record{words, 7, c};
            SCOPED_TRACE(testing::Message() << "class " << c << " variant " << v);
            auto from_archive = new_object(game->data, sprites, record);
            auto from_table = new_object(*table, record);
            ASSERT_TRUE(from_archive) << from_archive.error().display();
            ASSERT_TRUE(from_table) << from_table.error().display();
            // Both sources must also agree on making nothing. Only then is it sound to test one of
            // them, skip the variant and dereference both below.
            ASSERT_EQ(from_archive->has_value(), from_table->has_value());
            if (!*from_archive) continue;
            ++made;
            const Object& a = **from_archive;
            const Object& b = **from_table;
            EXPECT_TRUE(same_frames(a.frames, b.frames));
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.cell, b.cell);
            EXPECT_EQ(a.frame_period, b.frame_period);
            EXPECT_EQ(a.made_depth, b.made_depth);
            EXPECT_EQ(a.label, b.label);
            ASSERT_EQ(a.flag.has_value(), b.flag.has_value());
            if (a.flag) {
                EXPECT_EQ(a.flag->dx, b.flag->dx);
                EXPECT_EQ(a.flag->dy, b.flag->dy);
                ASSERT_EQ(a.flag->pictures->size(), b.flag->pictures->size());
                // Pictures are compared by content through both pointers, as the two sources may
                // hold separate copies.
                for (std::size_t i = 0; i < a.flag->pictures->size(); ++i)
                    EXPECT_EQ(*(*a.flag->pictures)[i], *(*b.flag->pictures)[i]);
            }
        }
    }
    // Most of them make an object with a picture: ships of every class,
    // buildings, creatures, hazards, treasures and chests.
    EXPECT_GT(made, classes.size() * 15);
}

} // namespace
} // namespace saltmarch

// The object information strip: the summary of ships, forts, deposits and
// creatures on scenes of drawn missions, and the strip's pixels.

#include "game/render/object_info.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/queries.hpp"
#include "tests/game/ui/block_font.hpp"
#include "tests/support/mission_world.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

namespace saltmarch {
namespace {

constexpr test::Owner greek{1, 0};
constexpr test::Owner persian{3, 0};

using Pair = std::pair<std::uint8_t, std::uint8_t>;
using Fire = std::pair<std::uint16_t, std::uint16_t>;

// Lets a test change an object through first() and read its summary anew, since info() works it
// out at the call. Classes 200, 201 and 203 are the ships harbour() makes with ship(0), ship(1)
// and ship(3).
struct InfoWorld : test::MissionWorld {
    using MissionWorld::MissionWorld;
    Object& first(std::uint32_t class_id) { return get(id_of(class_id)); }
    std::optional<ObjectInfo> info(std::uint32_t class_id) {
        return object_info(scene, first(class_id));
    }
};

test::MissionText harbour() {
    return {.map = {"~~~~~~~~", "~MBK~AF~", "~~~~~~~~", "..S.G...", "........"},
            .things = {{'M', test::ship(1, greek)},
                       {'B', test::ship(3, greek)},
                       {'K', test::ship(0, greek)},
                       {'A', test::amber(10)},
                       {'F', test::fish(10)},
                       {'S', test::building(52, greek)},
                       {'G', test::building(63, persian)}},
            .sides = {test::human_side(greek, 0, 0), test::computer_side(persian)}};
}

// The world is built on the first call and shared by the tests that ask for it. A change left
// behind reaches later tests, which is why they save an object and assign it back.
InfoWorld& harbour_world() {
    static InfoWorld w(harbour());
    return w;
}

TEST(ObjectInfo, MerchantAndBoatCargo) {
    InfoWorld& w = harbour_world();
    Ship& merchant = *w.first(201).ship;
    const Ship saved = merchant;
    merchant.cargo = 250.0F;
    // Empty squads leave the cargo alone in the sum: 250 shows as 3 of 10. Squads {2, 1, 0} then
    // add three items, making 6, and 20 items stop at 10.
    merchant.crew.squads = {0, 0, 0};
    EXPECT_EQ(w.info(201)->cargo, (Pair{3, 10}));
    EXPECT_FALSE(w.info(201)->fire);
    // Carried items count as room; the sum stops at the capacity.
    merchant.crew.squads = {2, 1, 0};
    EXPECT_EQ(w.info(201)->cargo, (Pair{6, 10}));
    merchant.crew.squads = {20, 0, 0};
    EXPECT_EQ(w.info(201)->cargo, (Pair{10, 10}));
    merchant.crew.squads = {};
    // Converting a NaN or a negative number to an unsigned byte is undefined behaviour in C++, so
    // both must have become 0 before that. The squads are empty again, so nothing else hides the
    // 0.
    for (const float bad : {-500.0F, std::numeric_limits<float>::quiet_NaN()}) {
        merchant.cargo = bad;
        EXPECT_EQ(w.info(201)->cargo, (Pair{0, 10}));
    }
    merchant = saved;
    Ship& boat = *w.first(200).ship;
    boat.cargo = 1001.0F;
    EXPECT_EQ(w.info(200)->cargo, (Pair{4, 4}));
}

TEST(ObjectInfo, WarshipFirepowerBoardingAndExperience) {
    InfoWorld& w = harbour_world();
    Object& bomber = w.first(203);
    const Object saved = bomber;
    // Two bowmen squads at 100 and 80, one ballista at 50; strong weapons at
    // level 1, marines at 0.
    bomber.ship->crew.squads = {2, 0, 0};
    bomber.ship->conditions = {};
    bomber.ship->conditions[0] = {100, 80};
    bomber.ship->conditions[6] = {50};
    bomber.combat->weapons = {6};
    bomber.combat->lime = 0.0F;
    bomber.ship->experience = 4567;
    w.scene.sides.research_levels[Side{1, 0}].arms = {0, 0, 1};
    // The fire numbers are the totals worked out below divided by 15: 1800 / 15 = 120 and (2430 +
    // 720) / 15 = 210.
    const auto info = w.info(203);
    ASSERT_TRUE(info);
    // Fire: the ballista's 50 × 3600 / 100 = 1800; the second value adds the
    // bowmen's 2 × 1215 and the ballista's 720.
    EXPECT_EQ(info->fire, (Fire{120, 210}));
    // crew_strength takes a position in scene.objects, so this pointer difference needs bomber to
    // be a reference into that vector, not a copy.
    const auto index = static_cast<std::size_t>(&bomber - w.scene.objects.data());
    // The marines' 52 + 42, and 45 hundreds of experience add 42 more.
    EXPECT_EQ(crew_strength(w.scene, index), 136u);
    // The boarding number is on another scale than the crew strength, 90 against 136. Experience
    // is cut, not rounded: 4567 / 100 shows 45.
    EXPECT_EQ(info->board, std::uint16_t{90});
    EXPECT_EQ(info->experience, (Pair{45, 100}));
    EXPECT_EQ(info->life, std::uint8_t{100});
    EXPECT_FALSE(info->cargo);

    struct Row {
        const char* label;
        std::int32_t experience;
        bool building;
        std::uint8_t shown;
    };
    // The shown experience is held between 0 and 100: 20000 would be 200 hundreds and −500 would
    // be −5. A ship with a Build shows 0 whatever it has gathered, so the build is reset before
    // the checks that follow.
    for (const Row& row :
         {Row{"beyond the maximum", 20000, false, 100}, Row{"below zero", -500, false, 0},
          Row{"still being built", 4567, true, 0}}) {
        SCOPED_TRACE(row.label);
        bomber.ship->experience = row.experience;
        if (row.building) bomber.ship->build = Build{};
        EXPECT_EQ(w.info(203)->experience, (Pair{row.shown, 100}));
        bomber.ship->build.reset();
    }

    // Quick lime: no fire, half the boarding strength, no experience cell.
    bomber.ship->experience = 4567;
    bomber.combat->lime = 3.0F;
    const auto limed = w.info(203);
    EXPECT_EQ(limed->fire, (Fire{0, 0}));
    EXPECT_EQ(limed->board, std::uint16_t{45});
    EXPECT_FALSE(limed->experience);
    bomber = saved;
    // Research belongs to the side, not to the ship, so restoring bomber leaves it in place.
    // Without the erase the fortress test, which counts on an owner without research, would get
    // other fire numbers.
    w.scene.sides.research_levels.erase(Side{1, 0});
}

TEST(ObjectInfo, ShipHeroesTreasureAndCondition) {
    InfoWorld& w = harbour_world();
    Object& bomber = w.first(203);
    const Object saved = bomber;
    struct Row {
        const char* label;
        std::vector<std::uint8_t> heroes;
        std::optional<std::uint8_t> hero;
    };
    // A lone hero shows its own number, while several share the number 9, whichever they are.
    for (const Row& row :
         {Row{"none", {}, std::nullopt}, Row{"one", {4}, 4}, Row{"several", {1, 2}, 9}}) {
        SCOPED_TRACE(row.label);
        bomber.ship->heroes = row.heroes;
        EXPECT_EQ(w.info(203)->hero, row.hero);
    }
    EXPECT_FALSE(w.info(203)->treasure);
    bomber.ship->treasures.push_back(Treasure{});
    EXPECT_TRUE(w.info(203)->treasure);
    // 49.5 percent is cut to 49, which matters because the life bar changes colour below 50.
    // Further down, a max_hull of 0 must give 0 rather than a division by zero.
    bomber.combat->hull = bomber.combat->max_hull * 0.495F;
    EXPECT_EQ(w.info(203)->life, std::uint8_t{49});
    bomber.combat->hull = -10.0F;
    EXPECT_EQ(w.info(203)->life, std::uint8_t{0});
    bomber.combat->max_hull = 0.0F;
    EXPECT_EQ(w.info(203)->life, std::uint8_t{0});
    bomber = saved;

    // Without its ship data the object still gets a summary, but an empty one; class 503 in the
    // creature test gets no summary whatsoever.
    Object bare = bomber;
    bare.ship.reset();
    EXPECT_EQ(object_info(w.scene, bare), ObjectInfo{});
}

TEST(ObjectInfo, FortressSlotsAndFire) {
    InfoWorld& w = harbour_world();
    Object& fort = w.first(52);
    const Object saved = fort;
    ASSERT_TRUE(fort.combat);
    // One ballista and two bowmen at full condition, the owner without
    // research: the ballista takes two slots.
    fort.combat->weapons = {6, 0, 0};
    fort.combat->conditions = {100, 100, 100};
    // At 15 per point of damage the two bowmen give 2 × 5 × 15 = 150 and the ballista 200 × 15 =
    // 3000, together the 3150 below. Divided by 15 again that is 210, and (1350 + 1260) / 15 =
    // 174.
    const auto info = w.info(52);
    EXPECT_EQ(info->volume, (Pair{4, 4}));
    // Bowmen: F1 150, F2 1350; the ballista: F1 3150, F2 + 3150 × 80 / 200.
    EXPECT_EQ(info->fire, (Fire{210, 174}));
    EXPECT_FALSE(info->experience);
    // More weapons than a byte holds: the slots stop at 255.
    fort.combat->weapons.assign(300, 8);
    fort.combat->conditions.assign(300, 100);
    EXPECT_EQ(w.info(52)->volume, (Pair{255, 4}));
    fort = saved;

    Object& barbarian = w.first(63);
    barbarian.combat->weapons = {3};
    barbarian.combat->conditions = {100};
    EXPECT_EQ(w.info(63)->volume, (Pair{1, 4}));
}

TEST(ObjectInfo, BuildingsUnderConstructionHeroesAndHeldTreasure) {
    InfoWorld& w = harbour_world();
    const ObjectId fort = w.id_of(52);
    // Heroes and treasures at a building are kept by the script under the building's id, not in
    // the object, so restoring a saved object would not remove them and the test takes them out by
    // hand.
    w.scene.script.site_heroes[fort] = {3};
    w.scene.script.held.emplace_back(fort, Treasure{});
    auto info = w.info(52);
    EXPECT_EQ(info->hero, std::uint8_t{3});
    EXPECT_TRUE(info->treasure);
    EXPECT_EQ(info->life, std::uint8_t{100});
    w.scene.script.site_heroes[fort] = {3, 5};
    EXPECT_EQ(w.info(52)->hero, std::uint8_t{9});
    Construction going_up;
    going_up.site = fort;
    // While the list holds a construction on this site, its state replaces the fort's full life: 1
    // instead of 100.
    w.scene.economy.constructions.push_back(going_up);
    EXPECT_EQ(w.info(52)->life, std::uint8_t{1});
    w.scene.economy.constructions.pop_back();
    w.scene.script.site_heroes.erase(fort);
    w.scene.script.held.pop_back();
    EXPECT_FALSE(w.info(52)->hero);
    EXPECT_FALSE(w.info(52)->treasure);
}

TEST(ObjectInfo, DepositsFill) {
    InfoWorld& w = harbour_world();
    Object& fish = w.first(401);
    const Object saved = fish;
    ASSERT_TRUE(fish.deposit);
    struct Row {
        const char* label;
        std::optional<float> remaining;
        std::uint32_t word4;
        std::uint8_t fill;
    };
    // A full deposit is 5000, so 4000 shows 80 and 9000 stops at 100. Without a remaining amount,
    // record word 4 decides. 0xFFFFFFF6 is −10 as a signed number and still shows 20, whereas a
    // negative remaining amount shows 0.
    for (const Row& row : {Row{"4000 left", 4000.0F, 0, 80}, Row{"9000 left", 9000.0F, 0, 100},
                           Row{"nothing set, word 4 of 30", std::nullopt, 30, 60},
                           Row{"nothing set, word 4 negative", std::nullopt, 0xFFFFFFF6U, 20},
                           Row{"below zero", -300.0F, 0, 0}}) {
        SCOPED_TRACE(row.label);
        fish.deposit->remaining = row.remaining;
        // Word 4 needs a record of at least 5 fields; taking the larger size keeps a longer record
        // from being cut short.
        fish.record.fields.resize(std::max<std::size_t>(fish.record.fields.size(), 5));
        fish.record.fields[4] = row.word4;
        EXPECT_EQ(w.info(401)->volume, (Pair{row.fill, 100}));
    }
    fish.deposit.reset();
    EXPECT_EQ(w.info(401)->volume, (Pair{0, 100}));
    fish = saved;
    w.first(400).deposit->remaining = 2500.0F;
    EXPECT_EQ(w.info(400)->volume, (Pair{50, 100}));
}

// The object stays outside the scene, which works because object_info is handed the object itself.
// Hull 30 of 40 gives the 75 percent life expected below.
Object creature(std::uint32_t class_id, ObjectId id) {
    Object o;
    o.id = id;
    o.kind = object_kind_of(class_id);
    o.record.class_id = class_id;
    o.combat = Combatant{.hull = 30.0F, .max_hull = 40.0F};
    return o;
}

TEST(ObjectInfo, CreaturesAndLeviathans) {
    InfoWorld& w = harbour_world();
    struct Row {
        std::uint32_t class_id;
        std::optional<Fire> fire;
        bool life;
    };
    // Classes 500 to 502 have a fire value whose second number is 0. For the others the value is
    // absent, which is not the same as Fire{0, 0}. Class 508 shows no life either, although
    // creature() gives it a hull.
    for (const Row& row :
         {Row{500, Fire{240, 0}, true}, Row{501, Fire{96, 0}, true}, Row{502, Fire{48, 0}, true},
          Row{504, std::nullopt, true}, Row{507, std::nullopt, true}, Row{509, std::nullopt, true},
          Row{508, std::nullopt, false}}) {
        SCOPED_TRACE(row.class_id);
        const auto info = object_info(w.scene, creature(row.class_id, ObjectId{900}));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->fire, row.fire);
        EXPECT_EQ(info->life, row.life ? std::optional<std::uint8_t>{75} : std::nullopt);
    }
    EXPECT_FALSE(object_info(w.scene, creature(503, ObjectId{900})));

    // A whale ground: its leviathan's hit points against record word 5.
    Object whales = creature(402, ObjectId{901});
    // With no combatant the hull cannot supply the life, which leaves the leviathan stored under
    // the ground's id: 30 of word 5's 60 shows 50, and 500 stops at 100. Once it is erased, word 6
    // gives 6 / 60, or 10.
    whales.combat.reset();
    whales.record.fields = {402, 0, 0, 0, 5, 60, 0};
    w.scene.combat.leviathans[ObjectId{901}] = Leviathan{.life = 30};
    EXPECT_EQ(object_info(w.scene, whales)->life, std::uint8_t{50});
    w.scene.combat.leviathans[ObjectId{901}].life = 500;
    EXPECT_EQ(object_info(w.scene, whales)->life, std::uint8_t{100});
    w.scene.combat.leviathans.erase(ObjectId{901});
    // Without a record, word 6; without hit points the ground's fill.
    whales.record.fields[6] = 6;
    EXPECT_EQ(object_info(w.scene, whales)->life, std::uint8_t{10});
    whales.record.fields[6] = 0;
    // Here the amount counts out of 100, not 5000, so 70 shows 70. When it is missing, word 4 does
    // not step in as it does for fish: it holds 5, yet the fill is 0.
    whales.deposit = Deposit{.resource = Resource::Amber, .remaining = 70.0F};
    EXPECT_EQ(object_info(w.scene, whales)->volume, (Pair{70, 100}));
    EXPECT_FALSE(object_info(w.scene, whales)->life);
    whales.deposit->remaining.reset();
    EXPECT_EQ(object_info(w.scene, whales)->volume, (Pair{0, 100}));
}

TEST(ObjectInfo, WeaponTableRowsEqualTheStripTable) {
    // Row 6 is the ballista of the fire tests: 200 and 80 without research, 240 and 96 at level 1.
    // The first three columns thus hold one value by level and the last three the other. A change
    // to weapon_damage has to be repeated here.
    const std::array<std::array<std::uint32_t, 6>, 9> strip{{
        {5, 7, 10, 45, 56, 68},
        {7, 9, 12, 25, 31, 38},
        {3, 5, 7, 5, 8, 11},
        {40, 48, 56, 80, 96, 112},
        {60, 72, 84, 60, 72, 84},
        {80, 96, 112, 40, 48, 56},
        {200, 240, 280, 80, 96, 112},
        {250, 300, 350, 100, 120, 140},
        {220, 264, 330, 80, 96, 112},
    }};
    for (std::size_t k = 0; k < strip.size(); ++k)
        for (std::size_t c = 0; c < 6; ++c)
            EXPECT_EQ(weapon_damage[k][c], strip[k][c]) << "kind " << k << " column " << c;
}

TEST(InfoStrip, BarLengths) {
    // The root bar is 67 × √(value / maximum) cut to whole pixels, so a quarter of the maximum
    // gives 33.5, shown as 33. The other bar is linear: 67 × 3 / 10 = 20.1, shown as 20. Both stop
    // at 67, and the linear one returns 0 for a maximum of 0.
    EXPECT_EQ(info_root_length(1550, 1550), 67);
    EXPECT_EQ(info_root_length(60000, 1550), 67);
    EXPECT_EQ(info_root_length(250, 1000), 33);
    EXPECT_EQ(info_root_length(0, 1100), 0);
    EXPECT_EQ(info_bar_length(3, 10), 20);
    EXPECT_EQ(info_bar_length(200, 100), 67);
    EXPECT_EQ(info_bar_length(5, 0), 0);
}

// ---- the strip's pixels ----

constexpr std::uint32_t kBack = 0x101010;
constexpr std::uint32_t kCell = 0x202020;
constexpr std::uint32_t kOutline = 0x0000F0;
constexpr std::uint32_t kLabel = 0xFAFAFA;
constexpr std::array<std::uint32_t, 6> kFills{0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2};

Image solid(std::uint32_t w, std::uint32_t h, std::uint32_t colour) {
    Image image{.pixels = {}, .width = w, .height = h};
    image.pixels.assign(std::size_t{w} * h, colour);
    return image;
}

InfoPanelPictures strip_pictures(bool font) {
    InfoPanelPictures p;
    p.backgrounds[0] = solid(400, 30, kBack);
    // A see-through corner of the background becomes black.
    p.backgrounds[0]->pixels.back() = std::nullopt;
    Image cell = solid(70, 30, kCell);
    // A hole in the cell leaves the background standing, unlike the background's own hole, which
    // turns black. The tests read both corners.
    cell.pixels[0] = std::nullopt;
    p.object_picture = std::make_shared<const Image>(std::move(cell));
    for (std::uint32_t n = 0; n <= 10; ++n)
        p.indicators.push_back(solid(5, 5, 0xE00000 + n));
    p.indicators[4] = std::nullopt;
    if (font) p.font = test::block_font(3, 5, kLabel);
    p.labels = {"AB", "F", "B", "E", "C", "V"};
    p.colours = kFills;
    p.base_colour = kOutline;
    return p;
}

struct Strip {
    Canvas canvas = make_canvas(400, 30);
    std::uint32_t at(std::int64_t x, std::int64_t y) const {
        return canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)];
    }
    // Pixels of the colour on the row from x on, up to the first other one.
    std::int64_t run(std::int64_t x, std::int64_t y, std::uint32_t colour) const {
        std::int64_t n = 0;
        // The bound is tested before at() is called, because column 400 would read the next row's
        // first pixel or, on the last row, run past the vector.
        while (x + n < canvas.width && at(x + n, y) == colour)
            ++n;
        return n;
    }
};

Strip draw(const ObjectInfo& info, bool font = false) {
    Strip s;
    draw_info_strip(strip_pictures(font), s.canvas, 0.0F, 0.0F, 1.0F, info, 0);
    return s;
}

TEST(InfoStrip, LifeBarsByColourAndLength) {
    struct Row {
        std::uint8_t life;
        std::int64_t length;
        std::size_t pair;
    };
    // Colours change below 50 and below 25, so 50 and 49 take different pairs, as do 25 and 24.
    // The length is 67 × life / 100 cut down: 49 gives 32.83, so 32, and 1 gives 0, which draws no
    // bar.
    for (const Row& row : {Row{100, 67, 0}, Row{50, 33, 0}, Row{49, 32, 1}, Row{25, 16, 1},
                           Row{24, 16, 2}, Row{1, 0, 2}}) {
        SCOPED_TRACE(static_cast<int>(row.life));
        const Strip s = draw(ObjectInfo{.life = row.life});
        if (row.length <= 1) {
            EXPECT_EQ(s.at(2, 14), kCell);
            continue;
        }
        EXPECT_EQ(s.run(2, 14, kOutline), row.length);
        EXPECT_EQ(s.run(2, 17, kOutline), row.length);
        for (std::int64_t y = 14; y <= 17; ++y) {
            EXPECT_EQ(s.at(2, y), kOutline);
            EXPECT_EQ(s.at(row.length + 1, y), kOutline);
        }
        EXPECT_EQ(s.run(3, 15, kFills[2 * row.pair]), row.length - 2);
        EXPECT_EQ(s.run(3, 16, kFills[2 * row.pair + 1]), row.length - 2);
        EXPECT_EQ(s.at(row.length + 2, 15), kCell);
    }
}

TEST(InfoStrip, CellsInOrderOverTheBackground) {
    // Fire without life: its cell at x 0, its two bars at rows 11 and 14.
    const Strip fire = draw(ObjectInfo{.fire = Fire{1550, 250}});
    EXPECT_EQ(fire.run(2, 11, kOutline), 67);
    // The second bar's top is the first one's bottom row.
    EXPECT_EQ(fire.run(2, 14, kOutline), 67);
    // The second bar is measured against 1000, not 1550: √(250 / 1000) is one half, and half of 67
    // is cut to 33. Against 1550 it would be 26.
    EXPECT_EQ(fire.run(2, 17, kOutline), 33);
    EXPECT_EQ(fire.run(3, 12, kFills[0]), 65);
    EXPECT_EQ(fire.at(0, 0), kBack);
    EXPECT_EQ(fire.at(1, 0), kCell);
    EXPECT_EQ(fire.at(70, 5), kBack);
    EXPECT_EQ(fire.at(78, 5), kBack);
    EXPECT_EQ(fire.at(399, 29), 0u);

    // Life, then board, then cargo: cells at 0, 78 and 156.
    const Strip three = draw(ObjectInfo{.life = 100, .board = 1100, .cargo = Pair{5, 10}});
    EXPECT_EQ(three.run(2, 14, kOutline), 67);
    EXPECT_EQ(three.run(80, 14, kOutline), 67);
    EXPECT_EQ(three.run(158, 14, kOutline), 33);
    EXPECT_EQ(three.at(79, 5), kCell);
    EXPECT_EQ(three.at(157, 5), kCell);
    EXPECT_EQ(three.at(235, 5), kBack);
}

TEST(InfoStrip, HeroAndTreasureFromTheRight) {
    const Strip s = draw(ObjectInfo{.life = 100, .hero = 2, .treasure = true});
    // Hero 2 takes picture 3 and the treasure picture 0, so a hero's picture is its number plus
    // one. That is why hero 3 below meets the missing picture 4, while 200 lies past the last
    // index, 10.
    EXPECT_EQ(s.at(400 - 67, 0), 0xE00003u);
    EXPECT_EQ(s.at(400 - 67 + 4, 4), 0xE00003u);
    EXPECT_EQ(s.at(400 - 68, 0), kBack);
    EXPECT_EQ(s.at(400 - 40, 0), 0xE00000u);
    EXPECT_EQ(s.at(400 - 40, 5), kBack);
    // A missing picture, and a hero past the series, draw nothing.
    for (const std::uint8_t hero : {std::uint8_t{3}, std::uint8_t{200}}) {
        const Strip none = draw(ObjectInfo{.hero = hero});
        EXPECT_EQ(none.at(400 - 67, 0), kBack);
    }
}

TEST(InfoStrip, CentredLabels) {
    // "AB" in 3-wide blocks with spacing 1 is 7 wide: left (67 − 7) / 2 =
    // 30 and top (9 − 5) / 2 = 2 inside the box at (2, 2).
    const Strip s = draw(ObjectInfo{.life = 100}, true);
    EXPECT_EQ(s.at(31, 4), kCell);
    EXPECT_EQ(s.run(32, 4, kLabel), 3);
    EXPECT_EQ(s.at(35, 4), kCell);
    EXPECT_EQ(s.run(36, 8, kLabel), 3);
    EXPECT_EQ(s.at(32, 3), kCell);
    EXPECT_EQ(s.at(32, 9), kCell);
    // Every cell at once: the last cell and its label box pass the strip's
    // right edge and are cut there.
    const Strip all = draw(ObjectInfo{.life = 100,
                                      .fire = Fire{1, 1},
                                      .board = 1,
                                      .experience = Pair{1, 100},
                                      .cargo = Pair{1, 10},
                                      .volume = Pair{1, 4}},
                           true);
    // The fifth cell starts at 4 × 78 = 312, and its 3-wide letter sits (67 − 3) / 2 = 32 into the
    // box. The sixth starts at 390, so 10 of its 70 columns fit and its letter falls outside.
    EXPECT_EQ(all.run(312 + 2 + 32, 4, kLabel), 3);
    EXPECT_EQ(all.at(399, 4), kCell);
}

TEST(InfoStrip, ScaledAndPlaced) {
    const ObjectInfo info{.life = 49, .treasure = true};
    const Strip one = draw(info);
    Canvas canvas = make_canvas(820, 100);
    draw_info_strip(strip_pictures(false), canvas, 10.0F, 20.0F, 2.0F, info, 0);
    for (std::int64_t y = 0; y < 30; ++y) {
        for (std::int64_t x = 0; x < 400; ++x) {
            // d runs over the 2 × 2 canvas pixels that one strip pixel becomes at scale 2: d % 2
            // is the column and d / 2 the row.
            for (std::int64_t d = 0; d < 4; ++d) {
                const auto cx = static_cast<std::size_t>(10 + 2 * x + d % 2);
                const auto cy = static_cast<std::size_t>(20 + 2 * y + d / 2);
                ASSERT_EQ(canvas.pixels[cy * canvas.width + cx], one.at(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(canvas.pixels[19 * canvas.width + 10], 0u);
    // The full-field variant has no background here: nothing is drawn.
    Canvas untouched = make_canvas(400, 30);
    draw_info_strip(strip_pictures(false), untouched, 0.0F, 0.0F, 1.0F, info, 1);
    EXPECT_EQ(untouched.pixels, make_canvas(400, 30).pixels);
}

} // namespace
} // namespace saltmarch

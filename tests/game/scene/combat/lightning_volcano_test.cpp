// Lightning and a volcano on the synthetic world, through the lockstep
// turns: the Greek player learns the war temple's spells and casts
// Lightning onto the coast of the Persian island. The bolt is shown, lands, sinks the ship beside
// the coast, strikes the fort and blasts the coast cell into sea. Later the island's volcano wakes
// from its rest, rumbles, shows its eruption and throws lava bombs that land on the settlement and
// on a ship, which is hurt and catches fire. The story runs twice and must tell the same both
// times.
//
// The turns, draws and bombs pinned below were worked out from the rules by
// a small numpy float32 model of the bolt's countdown and of the volcano's
// generator (seed id × 1657483717 + 12345, r21 draws, volley picks), not
// read back from this code.

#include "game/scene/combat/magic.hpp"
#include "game/scene/queries.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace saltmarch {
namespace {

constexpr Cell bolt_cell{15, 4};

// Letters in reading order take the ids 1, 2, ...: T 1, S 2, F 3, W 4,
// P 5, V 6, Q 7, G 8.
test::MissionText coasts() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~", //
                "~....~~~~~~.....~~~~~~", //
                "~T...~~~~~~.S.F.~~~~~~", //
                "~...W~~~~~~.....P~~~~~", //
                "~....~~~~~~.....~~~~~~", //
                "~....~~~~~~V....~~~~~~", //
                "~~~~~~~~~~~.....~~~~~~", //
                "~~~~~~~~~~Q.....~~~~~~", //
                "~G~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~"},
        .things = {{'T', test::building(50, {1, 0})},
                   {'W', test::building(62, {1, 0})},
                   {'G', test::ship(2, {1, 0})},
                   {'S', test::building(50, {3, 0})},
                   {'F', test::building(52, {3, 0})},
                   {'P', test::ship(2, {3, 0})},
                   {'Q', test::ship(2, {3, 0})},
                   // Crater offset 2, strength 9, bombs thrown two cells out.
                   {'V', test::thing(606, {{4, 2}, {8, 9}, {9, 2}}, 10)}},
        .sides = {test::human_side({1, 0}, 50000, 50000), test::computer_side({3, 0})},
    };
}

constexpr ObjectId settlement = ObjectId{2};
constexpr ObjectId struck_fort = ObjectId{3};
constexpr ObjectId coast_ship = ObjectId{5};
constexpr ObjectId volcano = ObjectId{6};
constexpr ObjectId bombed_ship = ObjectId{7};
constexpr ObjectId greek_ship = ObjectId{8};

using Bomb = std::tuple<std::uint8_t, std::uint8_t, float, float, bool>;

struct Story {
    std::vector<std::uint64_t> checks;
    std::vector<std::string> refusals;
    std::uint32_t studies = 0;
    std::optional<std::uint32_t> cast_turn;
    std::uint32_t amber_after_cast = 0;
    std::uint32_t fish_after_cast = 0;
    std::optional<std::uint32_t> bolt_shown;
    std::optional<std::uint32_t> bolt_landed;
    bool coast_ship_struck = false;
    bool cell_was_land = false;
    bool cell_became_sea = false;
    bool dug_at_bolt = false;
    float fort_max = 0.0F;
    std::optional<float> fort_after_bolt;
    float greek_ship_change = 0.0F;
    // The volcano's generator when its record is made, and at the start of
    // its eruption.
    std::optional<std::uint32_t> seed;
    std::optional<std::uint32_t> erupted;
    std::uint32_t rng_at_eruption = 0;
    bool rumbled = false;
    bool eruption_shown = false;
    std::optional<std::uint32_t> first_volley;
    std::uint32_t rng_after_first_volley = 0;
    std::vector<Bomb> first_bombs;
    std::vector<Point> launch_points;
    std::size_t bombs = 0;
    std::size_t ejects = 0;
    bool bombed_ship_hurt = false;
    bool bombed_ship_burned = false;
    bool settlement_hurt = false;
};

bool is_sea(const Scene& scene, Cell c) {
    const std::size_t i =
        static_cast<std::size_t>(c.x) + static_cast<std::size_t>(c.y) * scene.map.masks.width;
    return i < scene.map.masks.sea.size() && scene.map.masks.sea[i] != 0;
}

float hull_of(const Scene& scene, ObjectId id) {
    const Object* o = object_by_id(scene.objects, id);
    return o != nullptr && o->combat ? o->combat->hull : 0.0F;
}

Story tell(std::uint32_t turns) {
    static const test::SyntheticGame game(coasts());
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, game.mission);
    Story story;
    story.cell_was_land = !is_sea(scene, bolt_cell);
    story.fort_max = object_by_id(scene.objects, struck_fort)->combat->max_hull;
    const float greek_hull = hull_of(scene, greek_ship);
    const float settlement_hull = hull_of(scene, settlement);
    const float ship_hull = hull_of(scene, bombed_ship);
    for (std::uint32_t turn = 0; turn < turns; ++turn) {
        // The player studies at the war temple, one spell after the other,
        // until Lightning (the last of its six) is known, then casts it.
        // Each turn goes to the harness alone, so its orders are its turn 0.
        std::vector<test::ScriptedOrder> orders;
        const Magic& magic = scene.combat.magic;
        if (!story.cast_turn && turn >= 2) {
            if (magic.known[1] >= 6) {
                orders.push_back(
                    {0, 0, Order{Order::CastArea{SpellKind::Lightning, bolt_cell.x, bolt_cell.y}}});
                story.cast_turn = turn;
            } else if (!magic.learning[1]) {
                orders.push_back({0, 0, Order{Order::LearnSpell{TempleKind::War, std::nullopt}}});
                ++story.studies;
            }
        }
        const bool bolt_pending = !scene.combat.lightning.empty();
        test::TurnRun run = test::run_turns(scene, orders, 1, 0, game.data, sprites);
        // The front end plays and drops the turn's sounds.
        std::vector<std::string> heard;
        for (const SoundEvent& e : scene.tick.sound_events)
            heard.push_back(e.name);
        scene.tick.sound_events.clear();
        const auto sounded = [&](const char* name) {
            return std::find(heard.begin(), heard.end(), name) != heard.end();
        };
        story.checks.push_back(run.checks.front());
        for (const std::string& r : run.refusals.front())
            story.refusals.push_back(r);

        if (story.cast_turn == turn) {
            story.amber_after_cast = scene.sides.amber;
            story.fish_after_cast = scene.sides.fish;
        }
        if (sounded("molniya2") && !story.bolt_shown) story.bolt_shown = turn;
        if (bolt_pending && scene.combat.lightning.empty()) {
            story.bolt_landed = turn;
            story.coast_ship_struck = !(hull_of(scene, coast_ship) > 0.0F);
            story.cell_became_sea = is_sea(scene, bolt_cell);
            story.dug_at_bolt =
                std::any_of(scene.map.dug.begin(), scene.map.dug.end(), [](const DugCell& d) {
                    return d.x == static_cast<std::uint32_t>(bolt_cell.x) &&
                           d.y == static_cast<std::uint32_t>(bolt_cell.y);
                });
            story.fort_after_bolt = hull_of(scene, struck_fort);
        }

        auto v = scene.combat.volcanoes.find(volcano);
        if (v != scene.combat.volcanoes.end()) {
            if (!story.seed) story.seed = v->second.rng.value;
            if (v->second.erupting && !story.erupted) {
                story.erupted = turn;
                story.rng_at_eruption = v->second.rng.value;
                story.rumbled = sounded("shum2");
                story.eruption_shown =
                    std::any_of(scene.combat.one_shots.begin(), scene.combat.one_shots.end(),
                                [](const OneShot& s) { return s.volcano == volcano; });
            }
        }
        // A bomb thrown in this turn's five ticks has flown at most 0.08 s.
        std::vector<Bomb> thrown;
        for (const Shot& s : scene.combat.shots) {
            if (!s.volcanic || !(s.age < 0.09F)) continue;
            thrown.emplace_back(s.letter, s.variant, s.to.x, s.to.y, s.trail);
            story.launch_points.push_back(s.from);
        }
        story.bombs += thrown.size();
        story.ejects += static_cast<std::size_t>(
            std::count_if(heard.begin(), heard.end(),
                          [](const std::string& n) { return n == "eject" || n == "eject1"; }));
        if (!thrown.empty() && !story.first_volley) {
            story.first_volley = turn;
            story.first_bombs = thrown;
            story.rng_after_first_volley = scene.combat.volcanoes.at(volcano).rng.value;
        }
        if (hull_of(scene, bombed_ship) < ship_hull) story.bombed_ship_hurt = true;
        if (hull_of(scene, settlement) < settlement_hull) story.settlement_hurt = true;
        if (std::any_of(scene.combat.fires.begin(), scene.combat.fires.end(),
                        [](const ShipFire& f) { return f.ship == bombed_ship; }))
            story.bombed_ship_burned = true;
    }
    story.greek_ship_change = hull_of(scene, greek_ship) - greek_hull;
    return story;
}

TEST(LightningAndVolcano, StrikeOnTheSyntheticWorldTheSameTwice) {
    // The eruption starts in turn 1638; thirty seconds of it follow.
    const Story story = tell(1940);
    const Story again = tell(1940);
    EXPECT_EQ(story.checks, again.checks);
    EXPECT_EQ(story.bombs, again.bombs);
    ASSERT_TRUE(story.refusals.empty()) << story.refusals.front();

    // Six studies of 1,000 amber, then the cast: 10,000 amber and 2,500
    // fish. The bolt falls 1.68 s later on land, shown 1.6 s before it
    // lands (in the cast's own turn) and landing on the 85th tick of 0.02 s.
    EXPECT_EQ(story.studies, 6U);
    ASSERT_TRUE(story.cast_turn);
    const std::uint32_t cast = *story.cast_turn;
    EXPECT_EQ(story.amber_after_cast, 50000U - 6U * 1000U - 10000U);
    EXPECT_EQ(story.fish_after_cast, 50000U - 2500U);
    EXPECT_EQ(story.bolt_shown, std::optional<std::uint32_t>{cast});
    EXPECT_EQ(story.bolt_landed, std::optional<std::uint32_t>{cast + 16});
    EXPECT_TRUE(story.coast_ship_struck) << "the ship beside the bolt's cell is caught";
    ASSERT_TRUE(story.cell_was_land);
    EXPECT_TRUE(story.cell_became_sea) << "the pit opens the coast cell to the sea";
    EXPECT_TRUE(story.dug_at_bolt);
    ASSERT_TRUE(story.fort_after_bolt);
    EXPECT_FLOAT_EQ(*story.fort_after_bolt, 0.75F * story.fort_max)
        << "next to the bolt, its site kept: a quarter of its hull";
    EXPECT_EQ(story.greek_ship_change, 0.0F) << "the Greek ship far off is untouched";

    // The volcano: seeded from its id, a rest of 163.8 s (r21 = 91 at
    // strength 9), two draws at the eruption's start.
    EXPECT_EQ(story.seed, std::optional<std::uint32_t>{0x50C35AD7U});
    EXPECT_EQ(story.erupted, std::optional<std::uint32_t>{1638});
    EXPECT_EQ(story.rng_at_eruption, 0xE2AFAEADU);
    EXPECT_TRUE(story.rumbled);
    EXPECT_TRUE(story.eruption_shown);

    // The first volley (0.16 s into the eruption): four bombs, the
    // generator after its draws.
    EXPECT_EQ(story.first_volley, std::optional<std::uint32_t>{1639});
    EXPECT_EQ(story.rng_after_first_volley, 0x695710B7U);
    const std::vector<Bomb> first{{5, 0, 698.0F, 442.0F, false},
                                  {18, 1, 763.0F, 635.0F, false},
                                  {6, 0, 951.0F, 311.0F, false},
                                  {17, 1, 919.0F, 471.0F, false}};
    EXPECT_EQ(story.first_bombs, first);
    // Every bomb leaves the crater: cell (11, 6) plus (70, 130) and the
    // offset (-2, -130).
    ASSERT_FALSE(story.launch_points.empty());
    for (const Point& p : story.launch_points)
        EXPECT_EQ(p, (Point{11 * 64 + 70 - 2, 6 * 64 + 130 - 130}));
    EXPECT_GE(story.ejects, 100U) << "a volley every 0.16 to 0.2 s";
    EXPECT_GT(story.bombs, story.ejects) << "up to eight bombs a volley";

    EXPECT_TRUE(story.bombed_ship_hurt);
    EXPECT_TRUE(story.bombed_ship_burned) << "flaming bombs set the ship alight";
    EXPECT_TRUE(story.settlement_hurt);
}

} // namespace
} // namespace saltmarch

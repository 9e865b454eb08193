// Trade, founding and building end to end on missions of the synthetic world:
// orders through apply_order, the fixed steps of the tick, milestones read off
// the scene as the story goes. Every story is told twice and must give the
// same check values.

#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/orders/order_entry.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/scene/turn.hpp"
#include "tests/game/scene/movement/ship_work_scene.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace saltmarch {
namespace {

constexpr std::uint32_t steps_per_minute = 1500;

// A scene of the mission with every permit, landing pictures of a few frames
// (plank 5, porters 6, walking 4), and its first two steps run (orders of
// those steps wait for the tick).
struct Story {
    const test::SyntheticGame& game;
    SpriteTables sprites{};
    Scene scene;
    std::vector<std::uint64_t> checks;
    // Steps in which the scene generator moved.
    std::uint32_t draws = 0;

    explicit Story(const test::SyntheticGame& g)
        : game(g), scene(test::world_scene(g, sprites, g.mission)) {
        scene.mission.permits = all_permits;
        test::set_pictures(scene, 5, 6);
        for (auto& set : scene.sprites.landing)
            set[2] = test::frames(4);
        step();
        step();
    }
    Refusal order(const Order& o) { return apply_order(scene, o, game.data, sprites); }
    void step() {
        const RngState rng = scene.tick.rng;
        scene_tick(scene, 0.04F, game.data, sprites);
        if (scene.tick.rng != rng) ++draws;
        checks.push_back(check_value(scene));
    }
    Object* find(ObjectId id) { return object_by_id(scene.objects, id); }
    // The cell turned into a beach a ship can lie against.
    void beach(Cell cell) {
        scene.map.map_grid.cells[static_cast<std::size_t>(cell.x) +
                                 static_cast<std::size_t>(cell.y) * scene.map.map_grid.width] =
            test::kBeachCell;
    }
};

// One synthetic world per mission, made on first use.
template <test::MissionText (*Mission)()>
const test::SyntheticGame& world_of() {
    static const test::SyntheticGame g(Mission());
    return g;
}

using test::greek_owner;
using test::persian_owner;

// A Greek merchant between the Greek island in the west, with its port P
// facing east, and the Persian island in the east, where amber A lies on the
// shore below the Persian port p (facing west).
test::MissionText straits() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~", //
                "...~~~~~~~~~~~~~~~p...", //
                "...~~~~~~~~~~~~~~~....", //
                "..P~~~~M~~~~~~~~~~A...", //
                "...~~~~~~~~~~~~~~~....", //
                "~~~~~~~~~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~~~~~~~~~"},
        .things = {{'P', test::building(57, greek_owner, 0)},
                   {'p', test::building(57, persian_owner, 4)},
                   {'M', test::ship(1, greek_owner)},
                   {'A', test::amber(200)}},
        .sides = {test::human_side(greek_owner, 1000, 50),
                  test::computer_side(persian_owner, 700, 30)},
    };
}

// Ids follow the letters in reading order.
constexpr ObjectId persian_port = ObjectId{1};
constexpr ObjectId greek_port = ObjectId{2};
constexpr ObjectId merchant = ObjectId{3};
constexpr ObjectId amber = ObjectId{4};
constexpr Cell greek_quay{3, 4};

struct TradeLog {
    std::vector<std::uint64_t> checks;
    // The steps at which the hold was full (with what the deposit had left,
    // -1 once it is gone), and at which the purse grew, by how much.
    std::vector<std::uint32_t> full_at;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> earned;
    std::vector<float> deposit_left;
    std::uint32_t berthed_at_home = 0;
    std::uint32_t berthed_abroad = 0;
    std::uint32_t persian_amber = 0;
    std::uint32_t purse = 0;
    std::uint32_t draws = 0;
    std::uint32_t seeding_deliveries = 0;
    std::uint32_t delivery_draws_checked = 0;
    std::uint32_t delivery_draws_wrong = 0;
};

TradeLog trade_for_ten_minutes() {
    Story s(world_of<straits>());
    s.beach({2, 4});
    s.beach({18, 2});
    s.beach({18, 4});
    TradeLog log;
    // An amber zone over the Persian shore: the game's own round of loading
    // and unloading.
    const Refusal taken = s.order(Order{Order::GatherZone{.ship = merchant,
                                                          .a = {17 * 64.0F, 3 * 64.0F},
                                                          .b = {19 * 64.0F + 63, 5 * 64.0F + 63},
                                                          .resource = Resource::Amber}});
    if (taken) ADD_FAILURE() << *taken;
    float cargo = 0;
    bool unloading = false;
    for (std::uint32_t t = 0; t < 10 * steps_per_minute; ++t) {
        const std::uint32_t purse = s.scene.sides.amber;
        const Object* before = s.find(merchant);
        if (before == nullptr) break;
        const std::optional<RngState> lcg = before->ship->lcg;
        const std::uint32_t rng = s.scene.tick.rng.value;
        const bool seeded = s.scene.tick.rnd_init.has_value();
        s.step();
        const Object* m = s.find(merchant);
        if (m == nullptr) break;
        const Ship& ship = *m->ship;
        if (ship.cargo >= 1000.0F && cargo < 1000.0F) {
            log.full_at.push_back(t);
            const Object* a = s.find(amber);
            log.deposit_left.push_back(
                a && a->deposit && a->deposit->remaining ? *a->deposit->remaining : -1.0F);
        }
        cargo = ship.cargo;
        const Task::Gather* g = ship.task ? std::get_if<Task::Gather>(&ship.task->value) : nullptr;
        const auto* at = g ? std::get_if<GatherPhase::Unloading>(&g->phase.value) : nullptr;
        if (at && !unloading) {
            if (at->port == greek_port && position_cell(*m) == greek_quay) ++log.berthed_at_home;
            if (at->port == persian_port) ++log.berthed_abroad;
        }
        unloading = at != nullptr;
        if (s.scene.sides.amber != purse) {
            log.earned.emplace_back(t, s.scene.sides.amber - purse);
            // The goods ashore draw the ship's priority anew from its own
            // generator, one draw; the first delivery seeds that generator
            // from the scene's base of seeds, made then from two steps of the
            // scene generator.
            ++log.delivery_draws_checked;
            const std::uint32_t s1 = lcg_step(rng);
            const std::uint32_t s2 = lcg_step(s1);
            const std::uint32_t base = (s1 & 0xFFFF0000U) | (s2 >> 16);
            if (!seeded) {
                ++log.seeding_deliveries;
                if (s.scene.tick.rng.value != s2 || s.scene.tick.rnd_init != base)
                    ++log.delivery_draws_wrong;
            }
            const std::uint32_t state =
                lcg_step(lcg ? lcg->value : id_seed(merchant, s.scene.tick.rnd_init.value_or(0)));
            if (ship.lcg != RngState{state} || ship.priority != 91 + (state >> 16) % 10)
                ++log.delivery_draws_wrong;
        }
    }
    log.draws = s.draws;
    log.persian_amber = s.scene.sides.purses[{3, 0}].amber;
    log.purse = s.scene.sides.amber;
    log.checks = std::move(s.checks);
    return log;
}

TEST(TradeScenarios, AMerchantCarriesAmberHomeForTenMinutes) {
    const TradeLog first = trade_for_ten_minutes();
    ASSERT_FALSE(first.earned.empty());
    // Every full hold of ten barrels sells for 1000 × 120 / 100, at home.
    for (const auto& [at, amount] : first.earned) {
        SCOPED_TRACE(at);
        EXPECT_EQ(amount, 1200U);
    }
    EXPECT_EQ(first.berthed_at_home, first.earned.size());
    EXPECT_EQ(first.berthed_abroad, 0U);
    EXPECT_EQ(first.persian_amber, 700U);
    // Each load takes ten trips of 100 from the deposit of 20000, until the
    // twentieth empties it and it is gone; the zone is dry from then on, and
    // the ship earns nothing more in the minutes left.
    ASSERT_EQ(first.full_at.size(), 20U);
    EXPECT_EQ(first.earned.size(), 20U);
    for (std::size_t i = 0; i + 1 < first.deposit_left.size(); ++i)
        EXPECT_EQ(first.deposit_left[i], 20000.0F - 1000.0F * static_cast<float>(i + 1));
    EXPECT_EQ(first.deposit_left.back(), -1.0F);
    EXPECT_EQ(first.purse, 1000U + 20U * 1200U);
    EXPECT_LT(first.earned.back().first, 9 * steps_per_minute);
    // Loading, sailing home, unloading and sailing back: the trips alternate.
    for (std::size_t i = 0; i + 1 < first.full_at.size() && i < first.earned.size(); ++i) {
        EXPECT_LT(first.full_at[i], first.earned[i].first);
        EXPECT_LT(first.earned[i].first, first.full_at[i + 1]);
    }
    EXPECT_EQ(first.delivery_draws_checked, first.earned.size());
    EXPECT_EQ(first.delivery_draws_wrong, 0U);
    // The scene generator moved in that first delivery step only.
    EXPECT_EQ(first.seeding_deliveries, 1U);
    EXPECT_EQ(first.draws, 1U);
    const TradeLog second = trade_for_ten_minutes();
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.earned, second.earned);
}

// A Greek merchant off a coast that runs along row 5 (a beach from x 3 to 12)
// with land to the south.
test::MissionText open_coast() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~~~", //
                "~~S~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~", //
                "~~~~~~~~~~~~~~", //
                "~~~..........~", //
                "~~~..........~", //
                "~~~..........~", //
                "~~~..........~", //
                "~~~~~~~~~~~~~~"},
        .things = {{'S', test::ship(1, greek_owner)}},
        .sides = {test::human_side(greek_owner, 1000, 50)},
    };
}

struct FoundingLog {
    std::vector<std::uint64_t> checks;
    std::optional<std::uint32_t> berthed;
    std::optional<std::uint32_t> party_ashore;
    std::optional<std::uint32_t> founded;
    std::optional<std::uint32_t> standing;
    std::optional<std::uint32_t> fort_founded;
    std::uint32_t amber_after_settlement = 0;
    std::uint32_t amber_after_fort = 0;
    std::optional<Object> settlement;
    std::optional<Object> fort;
    std::uint32_t experience = 0;
    std::uint32_t draws = 0;
};

// The first building of the type.
const Object* building_of(const Scene& scene, std::uint32_t type) {
    for (const Object& o : scene.objects)
        if (is_building_of(o, type)) return &o;
    return nullptr;
}

FoundingLog found_on_the_coast() {
    Story s(world_of<open_coast>());
    for (std::int32_t x = 3; x <= 12; ++x)
        s.beach({x, 5});
    constexpr ObjectId ship = ObjectId{1};
    FoundingLog log;
    const Refusal settle = s.order(Order{Order::Found{ship, 6, 6, 50}});
    if (settle) ADD_FAILURE() << *settle;
    const Task::Found* task = std::get_if<Task::Found>(&s.find(ship)->ship->task->value);
    if (task == nullptr || task->berth != Cell(5, 4) || task->land != Cell(5, 5))
        ADD_FAILURE() << "berth and landing cell";
    for (std::uint32_t t = 0; t < 3 * steps_per_minute; ++t) {
        s.step();
        const Object* m = s.find(ship);
        if (m == nullptr) break;
        if (!log.berthed && m->ship->landing) log.berthed = t;
        if (!log.party_ashore && !s.scene.combat.parties.empty()) log.party_ashore = t;
        const Object* town = building_of(s.scene, 50);
        if (town && !log.founded) {
            log.founded = t;
            log.amber_after_settlement = s.scene.sides.amber;
            log.settlement = *town;
        }
        if (town && log.founded && !log.standing && s.scene.economy.constructions.empty())
            log.standing = t;
        if (log.standing && !m->ship->task && !m->ship->landing) break;
    }
    // The same ship founds a fort on the beach next.
    const Refusal fort = s.order(Order{Order::Found{ship, 10, 5, 52}});
    if (fort) ADD_FAILURE() << *fort;
    for (std::uint32_t t = 0; t < 2 * steps_per_minute && !log.fort_founded; ++t) {
        s.step();
        if (const Object* f = building_of(s.scene, 52)) {
            log.fort_founded = t;
            log.amber_after_fort = s.scene.sides.amber;
            log.fort = *f;
        }
    }
    log.experience = static_cast<std::uint32_t>(s.find(ship)->ship->experience);
    log.draws = s.draws;
    log.checks = std::move(s.checks);
    return log;
}

TEST(TradeScenarios, ASettlementAndAFortAreFoundedFromTheSea) {
    const FoundingLog first = found_on_the_coast();
    ASSERT_TRUE(first.berthed);
    ASSERT_TRUE(first.party_ashore);
    ASSERT_TRUE(first.founded);
    ASSERT_TRUE(first.standing);
    EXPECT_LT(*first.berthed, *first.party_ashore);
    EXPECT_LT(*first.party_ashore, *first.founded);
    EXPECT_LT(*first.founded, *first.standing);
    // The settlement is paid for when it goes up, on the site the order named.
    EXPECT_EQ(first.amber_after_settlement, 600U);
    const Object& town = *first.settlement;
    EXPECT_EQ(town.id, ObjectId{2U});
    EXPECT_EQ(town.cell, Cell(6, 6));
    EXPECT_EQ(town.owner, Side(1, 0));
    ASSERT_GE(town.record.fields.size(), 8U);
    EXPECT_EQ(town.record.fields[5], 6U);
    EXPECT_EQ(town.record.fields[6], 6U);
    ASSERT_TRUE(first.fort_founded);
    EXPECT_EQ(first.amber_after_fort, 0U);
    EXPECT_EQ(first.fort->id, ObjectId{3U});
    EXPECT_EQ(first.fort->cell, Cell(10, 5));
    // A side with a seat arms its own forts.
    ASSERT_TRUE(first.fort->combat);
    EXPECT_TRUE(first.fort->combat->weapons.empty());
    // Two landings of 200 each.
    EXPECT_EQ(first.experience, 400U);
    // Nothing in founding draws from the scene generator.
    EXPECT_EQ(first.draws, 0U);
    const FoundingLog second = found_on_the_coast();
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.founded, second.founded);
    EXPECT_EQ(first.fort_founded, second.fort_founded);
}

// A Greek town T with room to build east of it.
test::MissionText inland_town() {
    return test::MissionText{
        .map = {"~~~~~~~~~~~~", //
                "~~~~~~~~~~~~", //
                "~.T.......~~", //
                "~.........~~", //
                "~.........~~", //
                "~.........~~", //
                "~~~~~~~~~~~~"},
        .things = {{'T', test::building(51, greek_owner)}},
        .sides = {test::human_side(greek_owner, 5000, 900)},
    };
}

struct SchoolLog {
    std::vector<std::uint64_t> checks;
    Refusal too_early;
    std::uint32_t amber_after_placing = 0;
    std::optional<std::uint32_t> standing;
    std::optional<std::uint32_t> studied;
    float hull_placed = 0;
    float hull_standing = 0;
    std::uint32_t amber_after_research = 0;
    std::uint32_t speed_level = 0;
    std::optional<ObjectId> member_of;
    std::uint32_t draws = 0;
};

SchoolLog school_and_study() {
    Story s(world_of<inland_town>());
    constexpr ObjectId town = ObjectId{1};
    SchoolLog log;
    const Refusal placed = s.order(Order{Order::PlaceBuilding{town, 60, 4, 2, std::nullopt}});
    if (placed) ADD_FAILURE() << *placed;
    log.amber_after_placing = s.scene.sides.amber;
    constexpr ObjectId school = ObjectId{2};
    const UpgradeKind speed{UpgradeKind::Speed{}};
    if (const Object* o = s.find(school)) log.hull_placed = o->combat ? o->combat->hull : -1;
    log.too_early = s.order(Order{Order::Research{school, speed}});
    for (std::uint32_t t = 0; t < 3 * steps_per_minute && !log.studied; ++t) {
        s.step();
        if (!log.standing && s.scene.economy.constructions.empty()) {
            log.standing = t;
            const Object* o = s.find(school);
            log.hull_standing = o && o->combat ? o->combat->hull : -1;
            const Refusal study = s.order(Order{Order::Research{school, speed}});
            if (study) ADD_FAILURE() << *study;
            log.amber_after_research = s.scene.sides.amber;
        }
        if (log.standing && s.scene.economy.research.empty()) log.studied = t;
    }
    log.draws = s.draws;
    log.speed_level = s.scene.sides.research_levels[Side(1, 0)].speed;
    if (auto at = find_object(s.scene.objects, school)) log.member_of = settlement_of(s.scene, *at);
    log.checks = std::move(s.checks);
    return log;
}

TEST(TradeScenarios, ATownBuildsASageSchoolAndStudiesThere) {
    const SchoolLog first = school_and_study();
    EXPECT_EQ(first.amber_after_placing, 5000U - building_price(60));
    EXPECT_EQ(first.too_early, Refusal{"It is still being built"});
    ASSERT_TRUE(first.standing);
    ASSERT_TRUE(first.studied);
    EXPECT_LT(first.hull_placed, first.hull_standing);
    EXPECT_EQ(first.amber_after_research,
              5000U - building_price(60) - upgrade_price(UpgradeKind{UpgradeKind::Speed{}}, 0));
    // 24 s of study.
    EXPECT_EQ(*first.studied - *first.standing, 600U);
    EXPECT_EQ(first.speed_level, 1U);
    EXPECT_EQ(first.member_of, ObjectId{1});
    EXPECT_EQ(first.draws, 0U);
    const SchoolLog second = school_and_study();
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.standing, second.standing);
}

} // namespace
} // namespace saltmarch

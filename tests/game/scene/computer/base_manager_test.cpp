// The base manager: its programmes, the steps of a base with a town, the
// requests it follows, and the guard zones it plans between steps.

#include "game/scene/computer/base_manager.hpp"
#include "game/scene/computer/base_sites.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/computer/land_agenda.hpp"
#include "game/scene/terrain.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using computer::Job;

// Town 1 at (4, 4) with its Port, Shipyard, Workshop and Smithy; a manager
// flotilla 0 already stepping the bases.
struct Managed {
    Scene scene;
    Computer computer;
};

Managed managed(std::uint64_t difficulty) {
    Managed m{test::settlement_with({57, 58, 55}), {}};
    test::add_building(m.scene, ObjectId{5}, 56, {4, 7}, test::greek, Cell{4, 4});
    m.computer.owner = test::greek;
    m.computer.difficulty = difficulty;
    m.computer.bases.resize(1);
    m.computer.bases[0].site = ObjectId{1};
    m.computer.bases[0].cell = {4, 4};
    m.computer.flotillas.resize(1);
    m.computer.flotillas[0].task = 2;
    base_manager_step(m.scene, m.computer, 0, 0);
    base_manager_step(m.scene, m.computer, 0, 0);
    return m;
}

Job::Ask& only_ask(Computer& computer) {
    for (AgendaEntry& e : computer.land.queue)
        if (auto* ask = std::get_if<Job::Ask>(&e.job.value)) return *ask;
    throw std::logic_error("no ask");
}

TEST(BaseManager, ProgrammeLengths) {
    const std::vector<std::pair<Programme, std::size_t>> rows = {{Programme::Opening0, 25},
                                                                 {Programme::Opening1, 24},
                                                                 {Programme::Opening2, 25},
                                                                 {Programme::Outpost, 10},
                                                                 {Programme::Repeat, 4}};
    for (const auto& [programme, length] : rows) {
        ASSERT_EQ(programme_steps(programme).size(), length);
        EXPECT_EQ(programme_steps(programme)[0].kind, 2U);
    }
    EXPECT_EQ(programme_steps(Programme::Opening2)[10].kind, 134U);
    EXPECT_EQ(programme_steps(Programme::Opening2)[10].prio, 80);
}

TEST(BaseManager, TheFirstStepAsksForTheBasicBuildings) {
    Managed m = managed(0);
    EXPECT_EQ(m.computer.flotillas[0].state, 5U);
    EXPECT_TRUE(m.computer.flotillas[0].step);
    RngState rng = m.computer.rng;
    base_manager_step(m.scene, m.computer, 0, 100);
    draw(rng); // one unused draw per step taken
    EXPECT_EQ(m.computer.rng, rng);
    const Job::Ask& ask = only_ask(m.computer);
    EXPECT_EQ(ask.ask, (computer::AskKey{2, 40 + 22868, 0, std::nullopt}));
    EXPECT_EQ(ask.flags, 136U);
    EXPECT_EQ(ask.town, std::optional<ObjectId>{1});
    EXPECT_EQ(m.computer.land.queue[0].prio, 40 + 22868);
    EXPECT_EQ(m.computer.bases[0].ask, std::optional<computer::AskKey>{ask.ask});
}

TEST(BaseManager, WaitsAfterADoneJobThenReplans) {
    for (const std::uint64_t difficulty : {1U, 2U}) {
        SCOPED_TRACE(difficulty);
        Managed m = managed(difficulty);
        base_manager_step(m.scene, m.computer, 0, 100); // asks
        base_manager_step(m.scene, m.computer, 0, 101); // waits for it
        only_ask(m.computer).state = JobState::Done;
        base_manager_step(m.scene, m.computer, 0, 200);
        EXPECT_EQ(m.computer.bases[0].progress, StepProgress::JobDone);
        EXPECT_EQ(m.computer.bases[0].ended, 200U);
        EXPECT_TRUE(m.computer.land.queue.empty()); // read once, taken away
        const std::uint32_t wait = difficulty == 2 ? 750 : 1500;
        base_manager_step(m.scene, m.computer, 0, 200 + wait);
        EXPECT_EQ(m.computer.bases[0].state, BaseState::Building);
        base_manager_step(m.scene, m.computer, 0, 201 + wait);
        EXPECT_EQ(m.computer.bases[0].state, BaseState::Reviewing);
        base_manager_step(m.scene, m.computer, 0, 202 + wait);
        EXPECT_EQ(m.computer.bases[0].step, 1U);
        ASSERT_FALSE(m.computer.flotillas[0].mail.empty());
        EXPECT_EQ(m.computer.flotillas[0].mail.back().kind, 3U);
        // The strong computer moves on at once after the re-plan.
        base_manager_step(m.scene, m.computer, 0, 203 + wait);
        EXPECT_EQ(m.computer.bases[0].state == BaseState::Building, difficulty == 2);
    }
}

TEST(BaseManager, ALostPortRestartsTheProgramme) {
    Managed m = managed(0);
    m.computer.bases[0].step = 3; // a later step
    base_manager_step(m.scene, m.computer, 0, 100);
    base_manager_step(m.scene, m.computer, 0, 101);
    base_manager_step(m.scene, m.computer, 0, 102);
    EXPECT_EQ(m.computer.bases[0].step, 3U);
    std::erase_if(m.scene.objects, [](const Object& o) { return o.id == ObjectId{2}; });
    base_manager_step(m.scene, m.computer, 0, 103);
    EXPECT_EQ(m.computer.bases[0].step, 0U);
    EXPECT_EQ(m.computer.bases[0].state, BaseState::Building);
    EXPECT_FALSE(m.computer.bases[0].started);
    // The step waited for is not called off: its Ask stays on the agenda
    // beside the basic buildings' Ask of the programme's new start.
    const computer::AskKey waited{118, 40 + 22768, 0, std::nullopt};
    base_manager_step(m.scene, m.computer, 0, 104);
    EXPECT_EQ(m.computer.bases[0].ask,
              (std::optional<computer::AskKey>{{2, 40 + 22868, 0, std::nullopt}}));
    std::vector<computer::AskKey> asks;
    for (const AgendaEntry& e : m.computer.land.queue)
        if (const auto* ask = std::get_if<Job::Ask>(&e.job.value)) asks.push_back(ask->ask);
    ASSERT_EQ(asks.size(), 2U);
    EXPECT_EQ(asks[1], waited);
}

// The repairs step of every round of the repeat programme: the first posts
// the base's repair order, which never ends; a later round finds it still
// on the agenda and posts no second one, drawing all the same.
TEST(BaseManager, RepairsAreAskedOnceAndStandOverLaterRounds) {
    Managed m = managed(0);
    m.computer.bases[0].rounds = 1;
    const computer::AskKey repairs{96, 40 + 22768, 0, std::nullopt};
    auto repair_asks = [&] {
        std::size_t n = 0;
        for (const AgendaEntry& e : m.computer.land.queue)
            if (const auto* ask = std::get_if<Job::Ask>(&e.job.value); ask && ask->ask == repairs)
                ++n;
        return n;
    };
    for (const std::uint32_t round : {0U, 1U, 2U}) {
        SCOPED_TRACE(round);
        m.computer.bases[0].step = 1;
        m.computer.bases[0].state = BaseState::Building;
        m.computer.bases[0].started = false;
        RngState rng = m.computer.rng;
        base_manager_step(m.scene, m.computer, 0, 100 + round);
        draw(rng);
        EXPECT_EQ(m.computer.rng, rng);
        EXPECT_EQ(m.computer.bases[0].order, 96U);
        EXPECT_EQ(m.computer.bases[0].ask, std::optional<computer::AskKey>{repairs});
        EXPECT_EQ(repair_asks(), 1U);
        EXPECT_EQ(m.computer.land.queue.size(), 1U);
        // Repairs are not waited for.
        base_manager_step(m.scene, m.computer, 0, 110 + round);
        EXPECT_EQ(m.computer.bases[0].progress, StepProgress::JobDone);
    }
    // Once the order has gone, the next round posts it again.
    m.computer.land.queue.clear();
    m.computer.bases[0].step = 1;
    m.computer.bases[0].state = BaseState::Building;
    m.computer.bases[0].started = false;
    base_manager_step(m.scene, m.computer, 0, 200);
    EXPECT_EQ(repair_asks(), 1U);
    EXPECT_EQ(only_ask(m.computer).flags, 216U);
}

TEST(BaseManager, ARequestOfABaseWithoutATownFails) {
    Managed m = managed(0);
    m.computer.bases.resize(2);
    ComputerRequest request;
    request.kind = 3;
    request.base = 1;
    request.delay = 10;
    request.at = 100;
    m.computer.requests = {request};
    m.computer.flotillas[0].state = 7; // steps no bases
    base_manager_step(m.scene, m.computer, 0, 109);
    EXPECT_EQ(m.computer.requests[0].state, RequestState::New);
    base_manager_step(m.scene, m.computer, 0, 110);
    EXPECT_EQ(m.computer.requests[0].state, RequestState::Posted);
    EXPECT_FALSE(m.computer.requests[0].ask);
    base_manager_step(m.scene, m.computer, 0, 111);
    EXPECT_EQ(m.computer.requests[0].state, RequestState::Failed);
    base_manager_step(m.scene, m.computer, 0, 1611);
    EXPECT_EQ(m.computer.requests.size(), 1U);
    base_manager_step(m.scene, m.computer, 0, 1612);
    EXPECT_TRUE(m.computer.requests.empty());
}

TEST(BaseManager, ARequestOfATownPostsAShipAsk) {
    Managed m = managed(0);
    ComputerRequest request;
    request.kind = 0;
    request.key = 22812;
    request.fleet = 0;
    m.computer.requests = {request};
    m.computer.flotillas[0].state = 7;
    base_manager_step(m.scene, m.computer, 0, 0);
    const Job::Ask& ask = only_ask(m.computer);
    EXPECT_EQ(ask.ask, (computer::AskKey{92, 22812, 0, 0}));
    EXPECT_EQ(ask.flags, 1160U);
}

TEST(BaseManager, UnfoundedBasesDrawAndTheFirstSeeksNearItsFleetEarly) {
    Managed m = managed(0);
    m.computer.bases = {ComputerBase{}, ComputerBase{}};
    m.computer.rng = RngState{5};
    RngState rng{5};
    const std::uint32_t r = draw(rng);
    draw(rng);
    const std::uint32_t limit = 15000 + 5 * (r % 3001);
    base_manager_step(m.scene, m.computer, 0, limit - 1);
    EXPECT_EQ(m.computer.rng, rng); // one draw for each base
    EXPECT_EQ(m.computer.bases[0].state, BaseState::SeekingNearFleet);
    EXPECT_EQ(m.computer.bases[1].state, BaseState::Seeking);
    m.computer.bases = {ComputerBase{}};
    m.computer.rng = RngState{5};
    base_manager_step(m.scene, m.computer, 0, limit);
    EXPECT_EQ(m.computer.bases[0].state, BaseState::Seeking);
    // With no flotilla to found with, the base waits in state 30.
    base_manager_step(m.scene, m.computer, 0, limit + 1);
    EXPECT_EQ(m.computer.bases[0].state, BaseState::NoSite);
    base_manager_step(m.scene, m.computer, 0, limit + 2);
    base_manager_step(m.scene, m.computer, 0, limit + 2 + 1500);
    EXPECT_EQ(m.computer.bases[0].state, BaseState::NoSite);
    base_manager_step(m.scene, m.computer, 0, limit + 3 + 1500);
    EXPECT_EQ(m.computer.bases[0].state, BaseState::Start);
    // A state no table names starts over.
    m.computer.bases[0].state = static_cast<BaseState>(77);
    base_manager_step(m.scene, m.computer, 0, limit + 4 + 1500);
    EXPECT_EQ(m.computer.bases[0].state, BaseState::Start);
}

// Open water but for the land column 0 and row 0.
Scene open_sea(std::uint32_t w, std::uint32_t h) {
    std::vector<std::string> rows(h, std::string(w, '~'));
    return test::coast_scene(rows);
}

TEST(BaseSites, ZonesBySizeNeverOverlap) {
    struct Row {
        std::string name;
        std::size_t ships;
        std::int32_t side;
    };
    for (const Row& row : std::vector<Row>{{"five ships", 0, 3}, {"twelve ships", 12, 4}}) {
        SCOPED_TRACE(row.name);
        Scene scene = open_sea(40, 40);
        test::add_building(scene, ObjectId{1}, 50, {20, 20});
        Computer computer;
        computer.owner = test::greek;
        computer.bases.resize(1);
        computer.bases[0].site = ObjectId{1};
        computer.flotillas.resize(1);
        computer.flotillas[0].role = 6;
        for (std::size_t i = 0; i < row.ships; ++i) {
            test::add_ship(scene, ObjectId{static_cast<std::uint32_t>(100 + i)}, 2, {1, 1});
            computer.flotillas[0].ships.push_back(ObjectId{static_cast<std::uint32_t>(100 + i)});
        }
        plan_base_site(scene, computer, 0);
        const auto& zones = computer.bases[0].zones;
        EXPECT_EQ(zones[0].first, row.ships == 0 ? 5U : 12U);
        EXPECT_EQ(zones[0].second.w, row.side);
        EXPECT_EQ(zones[1].second.w, 3);
        for (std::size_t a = 0; a < 4; ++a) {
            const CellRect& r = zones[a].second;
            EXPECT_GE(r.x, 5);
            EXPECT_LE(r.x + r.w, 36);
            for (std::size_t b = a + 1; b < 4; ++b) {
                const CellRect& s = zones[b].second;
                const bool apart =
                    r.x + r.w <= s.x || s.x + s.w <= r.x || r.y + r.h <= s.y || s.y + s.h <= r.y;
                EXPECT_TRUE(apart) << a << " " << b;
            }
        }
    }
}

TEST(BaseSites, ACornerWindowAndNoWater) {
    Scene scene = test::coast_scene(std::vector<std::string>(12, std::string(12, ':')));
    // One small pool: room for the first zone only.
    for (std::int32_t y = 1; y < 4; ++y)
        for (std::int32_t x = 1; x < 4; ++x) {
            const std::size_t i = static_cast<std::size_t>(x + y * 12);
            scene.map.masks.sea[i] = 1;
            scene.map.masks.clear[i] = 1;
        }
    test::add_building(scene, ObjectId{1}, 50, {2, 6});
    Computer computer;
    computer.owner = test::greek;
    computer.bases.resize(2);
    computer.bases[1].site = ObjectId{1};
    plan_base_site(scene, computer, 1);
    const auto& zones = computer.bases[1].zones;
    EXPECT_EQ(zones[0].second, (CellRect::from_size(1, 1, 3, 3)));
    // The others lie at the corner with their size; zone 0 keeps its square;
    // a base other than the first plans no fourth zone.
    EXPECT_EQ(zones[1].second, (CellRect::from_size(0, 0, 3, 3)));
    EXPECT_EQ(zones[2].second, (CellRect::from_size(0, 0, 3, 3)));
    EXPECT_EQ(zones[3].second, (CellRect{}));
}

// An amber bank at the cell's centre.
void add_amber(Scene& scene, ObjectId id, Cell cell) {
    Object o;
    o.id = id;
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.deposit = Deposit{Resource::Amber, 500.0F};
    scene.objects.push_back(o);
}

TEST(BaseSites, KeptLanesAnswerAsAFreshPlanDoes) {
    // A base whose port lies north of the town and whose amber lies south:
    // the lane between them runs through the zones around the site, which
    // keep off it. Each review plans again over a scene that changed since
    // the last one, and must choose what a scene planned for the first time
    // chooses.
    struct Row {
        std::string name;
        std::function<void(Scene&)> change;
        bool moves = true; // whether the zones lie elsewhere after it
    };
    const auto place_of = [](Scene& scene, ObjectId id) -> Object& {
        return scene.objects[*scene.objects.find(id)];
    };
    const std::vector<Row> rows = {
        {"nothing changes", [](Scene&) {}, false},
        {"the amber moves east",
         [&](Scene& scene) {
             Object& amber = place_of(scene, ObjectId{3});
             amber.x += 64.0F * 12;
             amber.y -= 64.0F * 10;
             scene.objects.changed();
         }},
        {"the amber is used up",
         [&](Scene& scene) {
             place_of(scene, ObjectId{3}).deposit.reset();
             scene.objects.changed();
         }},
        {"the port stands further east",
         [&](Scene& scene) {
             Object& port = place_of(scene, ObjectId{2});
             port.cell.x += 14;
             port.x += 64.0F * 14;
             scene.objects.changed();
         }},
        {"land rises between the port and the town",
         [](Scene& scene) {
             CellMasks risen = scene.map.masks;
             for (std::size_t x = 1; x < 38; ++x)
                 for (const std::size_t y : {std::size_t{12}, std::size_t{13}}) {
                     risen.sea[y * 40 + x] = 0;
                     risen.clear[y * 40 + x] = 0;
                 }
             set_cell_masks(scene.map, std::move(risen));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene = open_sea(40, 40);
        test::add_building(scene, ObjectId{1}, 50, {20, 20});
        test::add_port(scene, ObjectId{2}, {19, 6}, 0);
        add_amber(scene, ObjectId{3}, {19, 33});
        Computer computer;
        computer.owner = test::greek;
        computer.bases.resize(1);
        computer.bases[0].site = ObjectId{1};
        plan_base_site(scene, computer, 0);
        ASSERT_EQ(scene.computer.lanes.size(), 1U);
        const auto before = computer.bases[0].zones;
        // Without the amber there is no lane, and the zones lie elsewhere.
        Scene bare = scene;
        place_of(bare, ObjectId{3}).deposit.reset();
        Computer plain = computer;
        plan_base_site(bare, plain, 0);
        EXPECT_NE(plain.bases[0].zones, before);
        row.change(scene);
        Scene fresh = scene;
        EXPECT_EQ(fresh.computer.lanes.size(), 0U) << "a copy keeps none";
        Computer planned = computer;
        plan_base_site(fresh, planned, 0);
        plan_base_site(scene, computer, 0);
        EXPECT_EQ(computer.bases[0].zones, planned.bases[0].zones);
        EXPECT_EQ(computer.bases[0].zones != before, row.moves);
    }
}

} // namespace
} // namespace saltmarch

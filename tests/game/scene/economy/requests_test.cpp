// The mission scripts' requests at a settlement: what each asks for becomes
// an order in the outbox, or a code that says why not now.

#include "game/scene/economy/requests.hpp"
#include "tests/game/scene/economy/economy_world.hpp"

#include <gtest/gtest.h>

#include <string>

namespace saltmarch {
namespace {

using test::add_building;
using test::economy_scene;
using test::greek;
using test::persian;

// Sets just the three fields the tests vary. Other fields of the step, such as `before`, keep
// their defaults, so a test that needs one sets it on the returned step, as the repair test does.
OrderStep request(PartOp op, JobState state = JobState::New, bool once = false) {
    OrderStep p;
    p.op = std::move(op);
    p.state = state;
    p.once = once;
    return p;
}

PartOp study(std::uint8_t code) {
    return PartOp{PartOp::Study{code}};
}

// `queued` is the exact size of the outbox after the request. It can be an absolute number because
// each row runs in a scene of its own.
struct StudyRow {
    const char* label;
    Side side;
    std::uint8_t code;
    JobState state;
    RequestCode code_back;
    std::size_t queued;
};

TEST(EconomyRequests, StudiesByCode) {
    static const StudyRow rows[] = {
        {"rate of marines is never studied", greek, 20, JobState::New, RequestCode::Done, 0},
        {"an unknown code", greek, 5, JobState::New, RequestCode::Invalid, 0},
        {"beyond the table", greek, 39, JobState::New, RequestCode::Invalid, 0},
        {"a Persian side's Greek fire ships", persian, 35, JobState::New, RequestCode::NotNow, 0},
        {"a Persian side's fire rammers", persian, 37, JobState::New, RequestCode::Queued, 1},
        {"speed at the school", greek, 17, JobState::New, RequestCode::Queued, 1},
        {"speed asked again once ordered and nothing running", greek, 17, JobState::UnderWay,
         RequestCode::Done, 0},
        {"strong weapons' arms with no workshop", greek, 25, JobState::New, RequestCode::NotNow, 0},
    };
    for (const StudyRow& row : rows) {
        SCOPED_TRACE(row.label);
        Scene scene = economy_scene();
        add_building(scene, ObjectId{1}, 51, {4, 4}, row.side);
        // The last cell is the stored settlement cell. It names the footprint of object 1 at {4,
        // 4}, which is how this building comes to belong to that settlement.
        add_building(scene, ObjectId{2}, 60, {6, 4}, row.side, Cell{4, 4});
        rebuild_towns(scene);
        scene.sides.amber = 100000;
        // The shared amber and the row's own purse are both filled, so whichever the side pays
        // from, no row can end in TooPoor.
        scene.sides.purses[row.side] = {100000, 0};
        // With a weapons level in hand, the last row cannot be refused for lacking one, which
        // leaves the missing workshop its label names.
        scene.sides.research_levels[row.side].weapons = 1;
        // The null argument is the magic record. No row here studies at a temple, so none needs
        // it; the temple test below covers that case.
        RequestResult got = economy_request_order(scene, ObjectId{1}, row.side, nullptr,
                                                  request(study(row.code), row.state));
        EXPECT_EQ(got.code, row.code_back);
        EXPECT_EQ(scene.orders.outbox.size(), row.queued);
    }
}

TEST(EconomyRequests, ARunningStudyIsStillRunning) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4});
    add_building(scene, ObjectId{2}, 60, {6, 4}, greek, Cell{4, 4});
    // The study is put straight into the research list, with no order behind it. Code 17 asked as
    // UnderWay gives Done in the table above, where the list holds nothing, and NotNow here.
    scene.economy.research.emplace_back(2, UpgradeKind{UpgradeKind::Speed{}}, 1, 0.0F);
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr,
                                    request(study(17), JobState::UnderWay))
                  .code,
              RequestCode::NotNow);
    // The school is busy: the same item cannot start twice.
    scene.sides.amber = 100000;
    // The amber was raised first so that the refusal cannot be about price.
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, request(study(17))).code,
              RequestCode::NotNow);
}

TEST(EconomyRequests, ASecondShipyardIsSatisfiedByADockNearTheSite) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4});
    // The building standing is of type 59 while the request is for type 58: with `once` set,
    // either kind of dock satisfies it.
    add_building(scene, ObjectId{2}, 59, {7, 4}, greek, Cell{4, 4});
    scene.sides.amber = 5000;
    RequestResult got =
        economy_request_order(scene, ObjectId{1}, greek, nullptr,
                              request(PartOp{PartOp::Build{58}}, JobState::New, true));
    EXPECT_EQ(got, (RequestResult{RequestCode::Done, no_object, 1}));
    // Without `once` the planner is asked; on a map without land it finds no place.
    got = economy_request_order(scene, ObjectId{1}, greek, nullptr,
                                request(PartOp{PartOp::Build{58}}));
    EXPECT_EQ(got, (RequestResult{RequestCode::NotNow, no_object, 1}));
    scene.sides.amber = 100;
    got = economy_request_order(scene, ObjectId{1}, greek, nullptr,
                                request(PartOp{PartOp::Build{58}}));
    // The map still has no place to build, yet the answer changes from NotNow at 5000 amber to
    // TooPoor at 100. The price is therefore checked before a place is looked for.
    EXPECT_EQ(got, (RequestResult{RequestCode::TooPoor, no_object, 1}));
    // A temple needs a Town.
    scene.objects[0].kind.value = ObjectKind::Building{50};
    // Plenty of amber, so the refusal comes from the settlement's type, changed in place just
    // above. Index 0 is object 1, the first one added.
    scene.sides.amber = 100000;
    got = economy_request_order(scene, ObjectId{1}, greek, nullptr,
                                request(PartOp{PartOp::Build{61}}));
    EXPECT_EQ(got, (RequestResult{RequestCode::NotNow, no_object, 0}));
}

TEST(EconomyRequests, UpgradesOfTheSettlementAndItsShipyard) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, 50, {4, 4});
    add_building(scene, ObjectId{2}, 58, {7, 4}, greek, Cell{4, 4});
    scene.sides.amber = 499;
    // An upgrade names the type the building has now. Both requests go to settlement 1, and the
    // type decides whether it or its shipyard is meant.
    PartOp town{PartOp::Upgrade{50}};
    PartOp dock{PartOp::Upgrade{58}};
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, request(town)).code,
              RequestCode::TooPoor);
    // 499 was refused and 600 is accepted, so the settlement's upgrade costs more than 499 and at
    // most 600.
    scene.sides.amber = 600;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, request(town)).code,
              RequestCode::Queued);
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, request(dock)).code,
              RequestCode::Queued);
    ASSERT_EQ(scene.orders.outbox.size(), 2U);
    EXPECT_EQ(scene.orders.outbox[0], (Order{Order::Upgrade{ObjectId{1}}}));
    // The order carries the shipyard's own id, 2, although the request was made at settlement 1.
    EXPECT_EQ(scene.orders.outbox[1], (Order{Order::Upgrade{ObjectId{2}}}));
    // The upgrade is only waiting in the outbox and the building is still of type 50, so the job
    // is not finished.
    EXPECT_EQ(
        economy_request_order(scene, ObjectId{1}, greek, nullptr, request(town, JobState::UnderWay))
            .code,
        RequestCode::NotNow);
    // No object has id 9, and a missing settlement is Invalid even for a job already under way.
    EXPECT_EQ(
        economy_request_order(scene, ObjectId{9}, greek, nullptr, request(town, JobState::UnderWay))
            .code,
        RequestCode::Invalid);
}

TEST(EconomyRequests, RepairsOfDamagedBuildings) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4});
    OrderStep done = request(PartOp{PartOp::Repair{}}, JobState::UnderWay);
    // `before` holds the id of the building under repair. Object 7 does not exist yet, so the
    // first answer is Invalid.
    done.before = 7;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, done).code,
              RequestCode::Invalid);
    Object& fort = add_building(scene, ObjectId{7}, 52, {6, 4}, greek, Cell{4, 4});
    fort.combat = Combatant{};
    fort.combat->hull = 40.0F;
    fort.combat->max_hull = 100.0F;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, done).code,
              RequestCode::TooPoor);
    // One list for both asks, as the asks keep it: the second finds none
    // and must not leave the first's.
    std::vector<ObjectId> candidates{ObjectId{3}};
    // The list starts with a stale id, 3, and must come back holding 7 alone: the call replaces
    // the contents and does not append.
    mend_candidates(scene, greek, candidates);
    EXPECT_EQ(candidates, (std::vector<ObjectId>{ObjectId{7}}));
    // The fort is still at 40 of 100, but a building already on the mending list is no longer a
    // candidate.
    scene.orders.mending.push_back(ObjectId{7});
    mend_candidates(scene, greek, candidates);
    EXPECT_TRUE(candidates.empty());
    scene.objects[1].combat->hull = 100.0F;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, done).code,
              RequestCode::Done);
    // Finding the hull full does more than report Done: it also queues a Halt for the repaired
    // building.
    EXPECT_EQ(scene.orders.outbox.back(), (Order{Order::Halt{ObjectId{7}}}));
}

TEST(EconomyRequests, TemplesNeedTheMagicRecord) {
    Scene scene = economy_scene();
    add_building(scene, ObjectId{1}, 51, {4, 4});
    add_building(scene, ObjectId{2}, 61, {6, 4}, greek, Cell{4, 4});
    scene.sides.amber = 1000;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, nullptr, request(study(33))).code,
              RequestCode::Invalid);
    Magic magic;
    // The same temple, record and amber give NotNow for code 34 and Queued for code 33, so the
    // refusal belongs to the code asked for.
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, &magic, request(study(34))).code,
              RequestCode::NotNow);
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, &magic, request(study(33))).code,
              RequestCode::Queued);
    EXPECT_EQ(scene.orders.outbox.back(),
              (Order{Order::TownLearn{ObjectId{1}, greek, TempleKind::Sea}}));
    magic.learning[0] = 1.0F;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, &magic,
                                    request(study(33), JobState::UnderWay))
                  .code,
              RequestCode::NotNow);
    // `learning[0]` is still 1 from the step above, yet the answer is Done: what is already known
    // outweighs a study still marked as running.
    magic.known[0] = 6;
    EXPECT_EQ(economy_request_order(scene, ObjectId{1}, greek, &magic, request(study(33))).code,
              RequestCode::Done);
    // An operation of the Other kind gives the settlement nothing to order and counts as done at
    // once, even when New.
    EXPECT_EQ(
        economy_request_order(scene, ObjectId{1}, greek, &magic, request(PartOp{PartOp::Other{}}))
            .code,
        RequestCode::Done);
}

} // namespace
} // namespace saltmarch

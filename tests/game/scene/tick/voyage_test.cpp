// A Greek squadron of the large synthetic mission is sent by Move orders
// through the lockstep turns to the far side of an island; the ships sail
// round the islands on the way, never over land, and arrive. The story is
// replayed twice and must give the same check values and milestones.

#include "game/scene/queries.hpp"
#include "tests/support/determinism.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace saltmarch {
namespace {

struct Leg {
    Cell from;
    Cell to;
};

// The boat, the trireme and the galley of the north-western island. The
// straight lines to their goals cross their own island and the one south
// east of it.
constexpr std::array<Leg, 3> legs{{{{5, 2}, {29, 28}}, {{8, 2}, {30, 28}}, {{7, 12}, {29, 29}}}};
constexpr std::uint32_t turn_limit = 400;

struct Story {
    std::vector<std::uint64_t> checks;
    std::array<std::optional<std::uint32_t>, 3> arrived{};
    std::uint32_t off_sea = 0;
    std::size_t refusals = 0;
    std::array<bool, 3> line_over_land{};
};

ObjectId ship_on(const Scene& scene, Cell cell) {
    for (const Object& o : scene.objects)
        if (o.ship && position_cell(o) == cell) return o.id;
    return no_object;
}

Story sail_story() {
    static const test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = test::world_scene(game, sprites, "large");
    std::array<ObjectId, 3> ids{};
    std::vector<test::ScriptedOrder> script;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        ids[i] = ship_on(scene, legs[i].from);
        script.push_back(
            {0, 0,
             Order{Order::Move{
                 .ship = ids[i], .x = cell_centre(legs[i].to.x), .y = cell_centre(legs[i].to.y)}}});
    }
    Story story;
    // The straight line of each leg crosses land, so arriving without ever
    // standing on land means sailing round it.
    for (std::size_t i = 0; i < legs.size(); ++i) {
        for (int k = 0; k <= 100; ++k) {
            const float t = static_cast<float>(k) / 100.0F;
            const auto at = [t](std::int32_t a, std::int32_t b) {
                return cell_of(cell_centre(a) + t * (cell_centre(b) - cell_centre(a)));
            };
            const std::size_t c =
                static_cast<std::size_t>(at(legs[i].from.y, legs[i].to.y)) * scene.width() +
                static_cast<std::size_t>(at(legs[i].from.x, legs[i].to.x));
            if (scene.map.masks.sea.at(c) == 0) story.line_over_land[i] = true;
        }
    }
    for (std::uint32_t turn = 0; turn < turn_limit; ++turn) {
        test::TurnRun run =
            test::run_turns(scene, turn == 1 ? script : std::vector<test::ScriptedOrder>{}, 1, 0,
                            game.data, sprites);
        story.checks.push_back(run.checks.front());
        for (const auto& texts : run.refusals)
            story.refusals += texts.size();
        bool all = true;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Object* o = object_by_id(scene.objects, ids[i]);
            if (o == nullptr) return story;
            const Cell cell = position_cell(*o);
            const std::size_t k =
                static_cast<std::size_t>(cell.y) * scene.width() + static_cast<std::size_t>(cell.x);
            if (k >= scene.map.masks.sea.size() || scene.map.masks.sea[k] == 0) ++story.off_sea;
            if (!story.arrived[i] && cell == legs[i].to && o->ship->path.empty())
                story.arrived[i] = turn;
            all = all && story.arrived[i].has_value();
        }
        if (all) break;
    }
    return story;
}

TEST(Voyage, SquadronSailsRoundTheIslandsAndArrives) {
    const Story first = sail_story();
    ASSERT_EQ(first.refusals, 0U);
    EXPECT_EQ(first.off_sea, 0U);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(first.arrived[i].has_value());
        // Ten seconds of sailing at the least: no ship is put down at its goal.
        EXPECT_GT(*first.arrived[i], 100U);
        EXPECT_TRUE(first.line_over_land[i]);
    }
    const Story second = sail_story();
    EXPECT_EQ(first.checks, second.checks);
    EXPECT_EQ(first.arrived, second.arrived);
}

} // namespace
} // namespace saltmarch

// The building planner against a python transcription of its rules, on the
// order road: on each small coast a mission script asks a computer side's
// town for buildings one after another; each request queues a PlaceBuilding,
// the tick applies it, and the building that rises must stand where the
// oracle, given the scene as it was before the request, chose, facing its
// way. Many of the choices are ties that only the quicksort's order settles.

#include "game/scene/economy/requests.hpp"
#include "game/scene/economy/settlement_sites.hpp"
#include "game/scene/scene_tick.hpp"
#include "tests/game/scene/economy/python_oracle.hpp"
#include "tests/game/scene/owners.hpp"
#include "tests/support/mission_world.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::computer;
using test::greek_owner;
using test::persian_owner;

// One coast. `tiles` overrides the layer-0 tile of land cells: ',' tile 1,
// 'a' tile 22, 'c' tile 42, 'o' tile 0; elsewhere land beside water takes the
// coast tile facing it (a corner when water lies on two sides) and the rest
// tile 0. `closed` cells get an overlay of tile set 26 on layer 5.
struct Coast {
    const char* name = "";
    std::vector<std::string> map{};
    std::vector<std::string> tiles{};
    std::map<char, test::Thing> things{};
    std::vector<Cell> closed{};
    // The kinds the town asks for, in order.
    std::vector<std::uint32_t> kinds{};
};

bool water_at(const Scene& scene, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x >= static_cast<std::int32_t>(scene.map.map_grid.width) ||
        y >= static_cast<std::int32_t>(scene.map.map_grid.height))
        return false;
    return scene.map.masks.sea[static_cast<std::size_t>(x) +
                               static_cast<std::size_t>(y) * scene.map.map_grid.width] != 0;
}

// The world's land is one plain tile; the planner reads the coast from the
// tiles.
void lay_tiles(Scene& scene, const Coast& coast) {
    CellGrid& grid = scene.map.map_grid;
    const auto w = static_cast<std::int32_t>(grid.width);
    const auto h = static_cast<std::int32_t>(grid.height);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            if (water_at(scene, x, y)) continue;
            const bool n = water_at(scene, x, y - 1), s = water_at(scene, x, y + 1);
            const bool west = water_at(scene, x - 1, y), east = water_at(scene, x + 1, y);
            std::uint16_t tile = n && west   ? 2
                                 : n && east ? 7
                                 : s && west ? 12
                                 : s && east ? 17
                                 : n         ? 34
                                 : s         ? 37
                                 : west      ? 30
                                 : east      ? 32
                                             : 0;
            if (!coast.tiles.empty()) {
                switch (coast.tiles[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                case ',':
                    tile = 1;
                    break;
                case 'a':
                    tile = 22;
                    break;
                case 'c':
                    tile = 42;
                    break;
                case 'o':
                    tile = 0;
                    break;
                default:
                    break;
                }
            }
            std::uint16_t& cell = grid.cells[static_cast<std::size_t>(x + y * w)];
            cell = static_cast<std::uint16_t>((cell & 0xFF00U) | tile);
        }
    for (const Cell& c : coast.closed) {
        ASSERT_GT(grid.layers, 5U) << coast.name << ": an overlay needs the rock layers";
        std::uint16_t& cell =
            grid.cells[static_cast<std::size_t>(c.x) +
                       (static_cast<std::size_t>(c.y) + 5 * grid.height) * grid.width];
        cell = static_cast<std::uint16_t>((26U << 8) | (cell & 0xFFU));
    }
}

std::string number(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

const char* kind_name(const Object& o) {
    switch (kind_index(o)) {
    case 1:
        return "building";
    case 11:
        return "whirlpool";
    case 12:
        return "reef";
    case 14:
        return "lava";
    case 15:
        return "treasure";
    case 16:
        return "sheep";
    default:
        return "other";
    }
}

// The scene as the oracle reads it: the grids, every object and the
// settlement index.
std::string case_json(const Scene& scene, ObjectId town, std::uint32_t kind) {
    const CellGrid& grid = scene.map.map_grid;
    const std::size_t plane = std::size_t{grid.width} * grid.height;
    std::ostringstream out;
    out << "{\"w\":" << grid.width << ",\"h\":" << grid.height << ",\"sea\":[";
    for (std::size_t i = 0; i < plane; ++i)
        out << (i ? "," : "") << unsigned{scene.map.masks.sea[i]};
    out << "],\"tiles\":[";
    for (std::size_t i = 0; i < plane; ++i)
        out << (i ? "," : "") << (grid.cells[i] & 0xFFU);
    out << "],\"overlays\":[";
    for (std::size_t i = 0; i < plane; ++i) {
        out << (i ? "," : "") << "[";
        for (std::uint32_t layer = 5; layer < std::min(grid.layers, 8U); ++layer)
            out << (layer > 5 ? "," : "") << (grid.cells[i + layer * plane] >> 8);
        out << "]";
    }
    out << "],\"objects\":[";
    for (std::size_t n = 0; n < scene.objects.size(); ++n) {
        const Object& o = scene.objects[n];
        out << (n ? "," : "") << "{\"id\":" << o.id << ",\"kind\":\"" << kind_name(o)
            << "\",\"type\":" << building_type(o).value_or(0) << ",\"owner\":";
        if (o.owner)
            out << "[" << o.owner->nation << "," << o.owner->player << "]";
        else
            out << "null";
        if (is_building_like(o))
            out << ",\"cell\":[" << o.cell.x << "," << o.cell.y << "]";
        else
            out << ",\"cell\":null";
        out << ",\"pixel\":[" << number(o.x) << "," << number(o.y) << "],\"fields\":[";
        for (std::size_t k = 0; k < o.record.fields.size(); ++k)
            out << (k ? "," : "") << static_cast<std::int64_t>(o.record.fields[k]);
        const bool amber = o.deposit && o.deposit->resource == Resource::Amber &&
                           (!o.deposit->remaining || *o.deposit->remaining > 0.0F);
        out << "],\"amber_left\":" << (amber ? "true" : "false") << "}";
    }
    out << "],\"of\":[";
    bool first = true;
    for (const auto& [building, settlement] : scene.economy.towns.of) {
        out << (first ? "" : ",") << "[" << building << "," << settlement << "]";
        first = false;
    }
    out << "],\"settlement\":" << town << ",\"kind\":" << kind << "}";
    return out.str();
}

// The town, a foreign settlement, and things that take cells.
const std::vector<Coast>& coasts() {
    static const std::vector<Coast> table{
        {
            // A bay to the north: the second port must not take the water
            // in front of the first; the fort looks for the most water.
            .name = "bay",
            .map = {"~~~~~~~~~~~", "~~~~~~~~~~~", "~.........~", "~...T.....~", "~.........~",
                    "~.........~", "~~~~~~~~~~~"},
            .things = {{'T', test::building(51, persian_owner)}},
            .kinds = {55, 57, 57, 52, 56},
        },
        {
            // A lake east of the town and a western sea; a Greek settlement,
            // sheep and a treasure take cells beside the town; an overlay
            // closes another.
            .name = "lake",
            .map = {"~~~~~~~~~~~~", "~^..........", "~...........", "~..hT...~~..", "~...r...~~..",
                    "~.G.........", "~...........", "~~~~~~~~~~~~"},
            .things = {{'T', test::building(51, persian_owner)},
                       {'G', test::building(50, greek_owner)},
                       {'h', test::sheep()},
                       {'r', test::treasure(1, 0, 5)}},
            .closed = {{6, 2}},
            .kinds = {58, 55, 53, 59, 55},
        },
        {
            // A narrow cape: tiles 1, 22 and 42 change the scores of inland
            // kinds and forts; a fort and a port of the town stand already.
            .name = "cape",
            .map = {"~~~~~~~~~~", "~~~..P~~~~", "~~.....~~~", "~~..T...~~", "~~..,...F~",
                    "~~~.....~~", "~~~~~~~~~~"},
            .tiles = {"..........", "..........", "...a......", "..........", ".....,c...",
                      "..,a......", ".........."},
            .things = {{'T', test::building(51, persian_owner)},
                       {'P', test::building(57, persian_owner, 2)},
                       {'F', test::building(52, persian_owner)}},
            .kinds = {54, 55, 57, 55, 53},
        },
        {
            // A settlement two cells from the coast: no coast cell touches
            // it, so no moorage fits, while inland kinds tie along the ring.
            .name = "inland",
            .map = {"~~~~~~~~~~~~", "~..........~", "~..........~", "~....S.....~", "~..........~",
                    "~..........~", "~..........~", "~~~~~~~~~~~~"},
            .things = {{'S', test::building(50, persian_owner)}},
            .kinds = {57, 55, 56, 52},
        },
    };
    return table;
}

// The weights of the settlement site search, for its oracle.
constexpr const char* settlement_weights =
    "[-5,5,-1,-10,10,0,-10,10,0,-10,10,0,-5,5,0,5,5,1,10,10,1,10,10,1,-30,-20,0,-1,-20,0,-1,"
    "-20,5,-1,-10]";

// The computer side's next settlement site on the scene, and its case for
// the site choice oracle.
void settlement_site_case(const Scene& scene, ObjectId town, std::ostringstream& cases,
                          std::vector<std::string>& ours) {
    std::string json = case_json(scene, town, 0);
    json.pop_back();
    cases << json << ",\"profile\":" << settlement_weights << ",\"side\":[3,0]}\n";
    const auto site = plan_building_sites(scene, 3, 0, std::nullopt, std::nullopt);
    ours.push_back(site ? std::to_string(site->x) + " " + std::to_string(site->y) : "none");
}

const Object* standing(const Scene& scene, std::uint32_t type, Cell cell) {
    for (const Object& o : scene.objects)
        if (o.kind.class_id == type && o.cell == cell) return &o;
    return nullptr;
}

TEST(PlannerOracle, BuildingsRiseWhereThePythonTranscriptionPlansThem) {
    auto python = test::python_with("scipy");
    SALTMARCH_NEED_ORACLE(python, "python3-numpy python3-scipy");
    // Each request's scene for the oracle, and what became of the request:
    // the site and facing the building rose with, or none.
    std::ostringstream cases;
    std::vector<std::string> ours;
    std::size_t placed = 0;
    // Where the side would found its next settlement, before the requests
    // and after them, against the site choice's oracle.
    std::ostringstream site_cases;
    std::vector<std::string> sites;
    for (const Coast& coast : coasts()) {
        test::MissionWorld world(test::MissionText{
            .map = coast.map,
            .things = coast.things,
            .sides = {test::human_side(greek_owner, 100, 0),
                      test::computer_side(persian_owner, 20000, 900)},
        });
        Scene& scene = world.scene;
        scene.mission.permits = all_permits;
        lay_tiles(scene, coast);
        const ObjectId town = world.id_of(51) != no_object ? world.id_of(51) : world.id_of(50);
        ASSERT_NE(town, no_object) << coast.name;
        for (int t = 0; t < 2; ++t)
            scene_tick(scene, 0.04F, world.game->data, world.sprites);
        settlement_site_case(scene, town, site_cases, sites);
        for (std::uint32_t kind : coast.kinds) {
            const std::string label = std::string(coast.name) + " kind " + std::to_string(kind);
            cases << case_json(scene, town, kind) << "\n";
            OrderStep part;
            part.op = PartOp{PartOp::Build{kind}};
            const RequestResult result =
                economy_request_order(scene, town, computer, nullptr, part);
            if (result.code == RequestCode::NotNow) {
                EXPECT_TRUE(scene.orders.outbox.empty()) << label;
                ours.push_back("none");
                continue;
            }
            ASSERT_EQ(result.code, RequestCode::Queued) << label;
            ASSERT_EQ(scene.orders.outbox.size(), 1U) << label;
            const auto* order = std::get_if<Order::PlaceBuilding>(&scene.orders.outbox[0].value);
            ASSERT_NE(order, nullptr) << label;
            const Order::PlaceBuilding asked = *order;
            scene_tick(scene, 0.04F, world.game->data, world.sprites);
            EXPECT_TRUE(scene.orders.outbox.empty()) << label;
            const Object* built = standing(scene, kind, {asked.cx, asked.cy});
            ASSERT_NE(built, nullptr) << label << " at (" << asked.cx << ", " << asked.cy << ")";
            EXPECT_EQ(built->owner, (std::optional<Side>{computer})) << label;
            // An inland kind goes without a facing; a moorage stands facing
            // the way it was planned.
            const std::uint32_t facing = asked.facing.value_or(255);
            if (kind >= 57 && kind <= 59) {
                EXPECT_EQ(built->word(10), facing) << label;
            }
            ours.push_back(std::to_string(asked.cx) + " " + std::to_string(asked.cy) + " " +
                           std::to_string(facing));
            ++placed;
        }
        settlement_site_case(scene, town, site_cases, sites);
    }
    // Most requests build; the inland settlement's moorage checks the empty
    // answer.
    EXPECT_GE(placed, 15U);
    test::expect_script_lines(*python, "building_plan.py", cases.str(), ours);
    test::expect_script_lines(*python, "site_choice.py", site_cases.str(), sites);
}

} // namespace
} // namespace saltmarch

// The site scoring map against a numpy brute force on small random maps, and
// the creature lairs' roaming land on hand-made islands.

#include "game/scene/economy/settlement_sites.hpp"
#include "game/scene/economy/site_search.hpp"
#include "game/scene/rng.hpp"
#include "tests/game/scene/economy/coast_scene.hpp"
#include "tests/game/scene/economy/python_oracle.hpp"
#include "tests/support/tools.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace saltmarch {
namespace {

using test::greek;
using test::persian;

// An object of any kind standing at the cell, with its record words.
Object& add_thing(Scene& scene, ObjectId id, decltype(ObjectKind{}.value) kind, Cell cell,
                  std::vector<std::uint32_t> fields = {},
                  std::optional<Side> owner = std::nullopt) {
    // The float position is the middle of a 64-unit cell, so cell 3 gives 3 * 64 + 32 = 224. The
    // cell and the position are set together because nothing here derives one from the other
    // later.
    Object o;
    o.id = id;
    o.kind.value = kind;
    o.cell = cell;
    o.x = static_cast<float>(cell.x * 64 + 32);
    o.y = static_cast<float>(cell.y * 64 + 32);
    o.owner = owner;
    o.record.fields = std::move(fields);
    scene.objects.push_back(o);
    return scene.objects.back();
}

// The separator depends on the text so far being empty, which works because a printed number never
// is. An empty score list gives an empty line.
std::string joined(const std::vector<std::int32_t>& values) {
    std::string out;
    for (std::int32_t v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

std::string side_json(const std::optional<Side>& side) {
    if (!side) return "null";
    return "[" + std::to_string(side->nation) + "," + std::to_string(side->player) + "]";
}

// One random case: the scene and its JSON for the oracle.
struct Case {
    Scene scene;
    // Describes the same scene, profile, window, bound and exclusions as the other members, so a
    // change to one of them after random_case must be made here too.
    std::string json;
    SiteProfile profile{};
    SiteWindow window;
    std::int32_t bound = 0;
    // Cells are drawn independently, so one may appear twice; the lookup only asks whether a cell
    // is present.
    std::vector<Cell> excluded;
};

// Land south of water is coast facing north, and so on round; the rest plain
// land, bare or on tile 1.
void letter_coasts(std::vector<std::string>& rows, RngState& state) {
    // Signed sizes let the neighbour checks step to -1 at the edges, where water() answers false
    // instead of wrapping round to a huge index. The rows must not be empty, since the width comes
    // from the first one.
    const auto h = static_cast<std::int64_t>(rows.size());
    const auto w = static_cast<std::int64_t>(rows.front().size());
    auto water = [&](std::int64_t x, std::int64_t y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '~';
    };
    for (std::int64_t y = 0; y < h; ++y)
        for (std::int64_t x = 0; x < w; ++x) {
            // Rewriting in place is sound because the checks look only for '~', and no water cell
            // is changed and no land cell becomes water. Neighbours already lettered therefore
            // still read as land.
            char& c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (c == '~') continue;
            // The first match wins, so land with water to the north and the west becomes 'n'. Only
            // land with no water on its four sides gets to the draw, and about a quarter of it
            // becomes '.'.
            c = water(x, y - 1)        ? 'n'
                : water(x, y + 1)      ? 's'
                : water(x - 1, y)      ? 'w'
                : water(x + 1, y)      ? 'e'
                : draw(state) % 4 == 0 ? '.'
                                       : ':';
        }
}

Case random_case(RngState& state, std::size_t round, std::uint32_t w = 8, std::uint32_t h = 8,
                 bool coasts = false) {
    // Gives 0 to n - 1, and n must not be 0. The lake below takes pick(w - 3) and pick(h - 5), so
    // a map needs w of at least 4 and h of at least 6. Each call advances the shared state, so
    // adding or removing one changes everything drawn after it.
    auto pick = [&](std::uint32_t n) { return draw(state) % n; };
    // The depth limit of the sea loop is drawn afresh at every step. Row 0 is always water, row 1
    // follows if the draw is 1 or 2, row 2 if the next is 2, and row 3 is never reached. Each
    // column is thus one to three cells deep.
    std::vector<std::string> rows(h, std::string(w, ':'));
    // Two bodies of water: a sea along the top and a lake, often split off.
    for (std::uint32_t x = 0; x < w; ++x)
        for (std::uint32_t y = 0; y < 1 + pick(3); ++y)
            rows[y][x] = '~';
    // On an 8 by 8 map lx is 1 to 5 and ly is 4 to 6, so the lake's three cells stay off the side
    // columns and the last row. Its upper cell is in row 3 at the highest, where it joins the sea
    // only below a column three deep.
    const std::uint32_t lx = 1 + pick(w - 3);
    const std::uint32_t ly = 4 + pick(h - 5);
    rows[ly][lx] = rows[ly][lx + 1] = rows[ly - 1][lx] = '~';
    // The letters follow from the water, so this has to come after both bodies are placed.
    if (coasts) letter_coasts(rows, state);
    Case c;
    c.scene = test::coast_scene(rows);
    Scene& scene = c.scene;
    std::ostringstream objects;
    std::uint32_t id = 1;
    auto cell = [&] {
        // Braces fix the order of the two draws, x before y; as arguments of an ordinary function
        // call they could come in either order.
        return Cell{static_cast<std::int32_t>(pick(w)), static_cast<std::int32_t>(pick(h))};
    };
    const std::optional<Side> owners[] = {greek, persian, std::nullopt};
    // Appends one object to the JSON and moves to the next id. Each case below must add its object
    // to the scene with the current id first and then emit exactly once, or the two lists drift
    // apart. The comma also hangs on the id, being left out only for id 1.
    auto emit = [&](const std::string& kind, Cell at, const std::string& extra) {
        objects << (id == 1 ? "" : ",") << "{\"kind\":\"" << kind << "\",\"cell\":[" << at.x << ","
                << at.y << "]" << extra << "}";
        ++id;
    };
    // Starts with a comma because it is appended after the cell. Words are printed as signed
    // numbers, so one of 2^31 or more would come out negative.
    auto fields_json = [](const std::vector<std::uint32_t>& f) {
        std::string out = ",\"fields\":[";
        for (std::size_t i = 0; i < f.size(); ++i)
            out += (i ? "," : "") + std::to_string(static_cast<std::int32_t>(f[i]));
        return out + "]";
    };
    const std::size_t count = 3 + pick(8);
    for (std::size_t k = 0; k < count; ++k) {
        const Cell at = cell();
        // Buildings, resource deposits and lava have two of the eleven numbers each, the other
        // kinds one.
        switch (pick(11)) {
        case 0:
        case 1: {
            constexpr std::uint32_t types[] = {50, 51, 52, 54, 55, 57};
            const std::uint32_t type = types[pick(6)];
            const auto owner = owners[pick(3)];
            test::add_building(scene, ObjectId{id}, type, at, owner);
            emit("building", at,
                 ",\"type\":" + std::to_string(type) + ",\"owner\":" + side_json(owner));
            break;
        }
        case 2:
            add_thing(scene, ObjectId{id}, ObjectKind::Barbarian{63}, at, {}, persian);
            // The owner is written out by hand here, so it must name the same side as the persian
            // constant passed above.
            emit("barbarian", at, ",\"owner\":[3,1]");
            break;
        case 3:
            add_thing(scene, ObjectId{id}, ObjectKind::Castle{66}, at);
            emit("castle", at, "");
            break;
        case 4: {
            // Seven to nine words, of which only those from index 7 on are random. With seven the
            // loop does nothing, which covers a record that ends early.
            std::vector<std::uint32_t> f(7 + pick(3), 0);
            for (std::size_t i = 7; i < f.size(); ++i)
                f[i] = pick(3);
            // Passed as a copy, because the same words are printed on the next line.
            add_thing(scene, ObjectId{id}, ObjectKind::HarpyNest{}, at, f);
            emit("nest", at, fields_json(f));
            break;
        }
        case 5: {
            const auto owner = owners[pick(3)];
            test::add_ship(scene, ObjectId{id}, 1, at, owner);
            emit("ship", at, ",\"owner\":" + side_json(owner));
            break;
        }
        case 6: {
            constexpr std::uint32_t types[] = {506, 507, 509, 503};
            const std::uint32_t type = types[pick(4)];
            // Half the monsters get a short record of five words, which has no words 11 and 12. In
            // the long one word 12 is 1 or 2, never 0.
            std::vector<std::uint32_t> f(pick(2) == 0 ? 13 : 5, 0);
            if (f.size() > 12) {
                f[11] = pick(3);
                f[12] = 1 + pick(2);
            }
            add_thing(scene, ObjectId{id}, ObjectKind::Monster{type}, at, f);
            emit("monster", at, ",\"type\":" + std::to_string(type) + fields_json(f));
            break;
        }
        case 7:
        case 8: {
            const bool fish = pick(2) == 0;
            // The object itself stands at (0, 0) and its place is in words 6 and 7. The length
            // runs from seven to ten words, so the shortest record gives an x and no y, and words
            // 8 and 9 may be absent as well.
            std::vector<std::uint32_t> f(7 + pick(4), 0);
            if (f.size() > 6) f[6] = static_cast<std::uint32_t>(at.x);
            if (f.size() > 7) f[7] = static_cast<std::uint32_t>(at.y);
            if (f.size() > 8) f[8] = pick(3);
            if (f.size() > 9) f[9] = pick(3);
            if (fish)
                add_thing(scene, ObjectId{id}, ObjectKind::FishZone{}, {0, 0}, f);
            else
                add_thing(scene, ObjectId{id}, ObjectKind::Amber{}, {0, 0}, f);
            emit(fish ? "fish" : "amber", {0, 0}, fields_json(f));
            break;
        }
        default: {
            // At least eight words, so the place in 6 and 7 is always there and needs no size
            // check; only words 8 and 9 can be missing.
            std::vector<std::uint32_t> f(8 + pick(3), 0);
            f[6] = static_cast<std::uint32_t>(at.x);
            f[7] = static_cast<std::uint32_t>(at.y);
            if (f.size() > 8) f[8] = pick(4);
            if (f.size() > 9) f[9] = pick(3);
            add_thing(scene, ObjectId{id}, ObjectKind::Lava{}, {0, 0}, f);
            emit("lava", {0, 0}, fields_json(f));
            break;
        }
        }
    }
    const SiteProfile* profiles[] = {&settlement_profile, &base_profile, &fleet_order_profile};
    c.profile = *profiles[round % 3];
    // The origin runs from -1 to 2 and each side from 3 to 10, so a window can start before the
    // map or run past it: 2 + 10 = 12 on a map 8 wide.
    c.window = {static_cast<std::int32_t>(pick(4)) - 1, static_cast<std::int32_t>(pick(4)) - 1,
                static_cast<std::int32_t>(3 + pick(8)), static_cast<std::int32_t>(3 + pick(8))};
    // The random window has been drawn by now, so replacing it does not shift later draws. Since 3
    // and 4 share no factor, the fixed window meets all three profiles, in rounds 0, 4 and 8 for
    // example.
    if (round % 4 == 0) c.window = {0, 0, 7, 7};
    c.bound = static_cast<std::int32_t>(pick(4));
    for (std::uint32_t k = pick(4); k > 0; --k)
        c.excluded.push_back(cell());
    std::ostringstream json;
    json << "{\"w\":" << w << ",\"h\":" << h << ",\"sea\":[";
    // The conversion to unsigned makes the mask print as numbers; a byte type would go out as raw
    // characters.
    for (std::size_t i = 0; i < scene.map.masks.sea.size(); ++i)
        json << (i ? "," : "") << unsigned{scene.map.masks.sea[i]};
    json << "],\"tiles\":[";
    // The oracle gets only the low byte of each grid word.
    for (std::size_t i = 0; i < scene.map.map_grid.cells.size(); ++i)
        json << (i ? "," : "") << (scene.map.map_grid.cells[i] & 0xFFU);
    json << "],\"objects\":[" << objects.str() << "],\"profile\":[";
    for (std::size_t i = 0; i < c.profile.size(); ++i)
        json << (i ? "," : "") << c.profile[i];
    // The side written here must match the 1, 0 that the tests pass to the search.
    json << "],\"window\":[" << c.window.x << "," << c.window.y << "," << c.window.width << ","
         << c.window.height << "],\"bound\":" << c.bound << ",\"side\":[1,0],\"excluded\":[";
    for (std::size_t i = 0; i < c.excluded.size(); ++i)
        json << (i ? "," : "") << "[" << c.excluded[i].x << "," << c.excluded[i].y << "]";
    json << "]}";
    c.json = json.str();
    return c;
}

TEST(SiteSearch, MatchesANumpyBruteForce) {
    auto python = test::python_with("scipy");
    SALTMARCH_NEED_ORACLE(python, "python3-numpy python3-scipy");
    std::ostringstream input;
    std::vector<std::string> ours;
    // A fixed seed makes every run compare the same cases.
    RngState state{2024};
    // 120 rounds give each profile 40 cases, ten of them with the fixed window.
    for (std::size_t round = 0; round < 120; ++round) {
        Case c = random_case(state, round);
        input << c.json << "\n";
        const auto excluded = c.excluded;
        ours.push_back(joined(search_sites(
            c.scene, 1, 0, c.profile, c.window, c.bound, [&](std::int32_t x, std::int32_t y) {
                return std::find(excluded.begin(), excluded.end(), Cell{x, y}) != excluded.end();
            })));
    }
    // All cases go to one script run, one per input line, and the answers are compared line by
    // line, so the input and our results must be appended in the same order.
    test::expect_script_lines(*python, "site_scores.py", input.str(), ours);
}

// The scores of a few cells, (x, y, score).
struct Spot {
    std::int32_t x;
    std::int32_t y;
    std::int32_t score;
};

// Scores are stored row by row, so w must be the width of the searched window and the window must
// start at (0, 0) for the spots to be map cells. Nothing checks the index, so each spot has to lie
// inside.
void expect_spots(const std::vector<std::int32_t>& scores, std::int32_t w,
                  const std::vector<Spot>& spots, const char* label) {
    for (const Spot& s : spots)
        EXPECT_EQ(scores[static_cast<std::size_t>(s.x + s.y * w)], s.score)
            << label << " at (" << s.x << ", " << s.y << ")";
}

TEST(SiteSearch, TermsOfTheSettlementProfile) {
    const SiteWindow all{0, 0, 12, 8};
    const auto none = [](std::int32_t, std::int32_t) { return false; };
    {
        Scene scene = test::coast_scene(std::vector<std::string>(8, std::string(12, ':')));
        // The expected scores fit a distance of the larger offset plus half the smaller, rounded
        // down. Cell (7, 6) is 3 and 3 away, so 3 + 1 = 4 and -5 + 4 = -1; (7, 7) is 3 and 4 away,
        // so 4 + 1 = 5 and the score is 0.
        test::add_building(scene, ObjectId{1}, 50, {4, 3});
        // Once, although it covers four cells: -5 + d out to radius 5.
        expect_spots(
            search_sites(scene, 1, 0, settlement_profile, all, 0, none), 12,
            {{4, 3, -5}, {5, 4, -4}, {8, 4, -1}, {7, 6, -1}, {9, 3, 0}, {7, 7, 0}, {10, 3, 0}},
            "own settlement");
        // The fleet-order profile's own term has base 0 and adds nothing.
        auto fleet = search_sites(scene, 1, 0, fleet_order_profile, all, 0, none);
        EXPECT_TRUE(std::all_of(fleet.begin(), fleet.end(), [](std::int32_t v) { return v == 0; }));
    }
    {
        // An amber deposit on land beside a lake reaches that lake only.
        Scene scene =
            test::coast_scene({"::::::::::::", ":~~:::::::::", ":~~::~::::::", "::::::::::::",
                               "::::::::::::", "::::::::::::", "::::::::::::", "::::::::::::"});
        // Words 6 and 7 put the deposit at (3, 1). The score is 5 there and falls by one per step
        // over the left lake, while the land at (4, 1) and the separate lake at (5, 2) get 0
        // although they are near enough.
        add_thing(scene, ObjectId{1}, ObjectKind::Amber{}, {0, 0}, {0, 0, 0, 0, 0, 0, 3, 1});
        expect_spots(search_sites(scene, 1, 0, settlement_profile, all, 0, none), 12,
                     {{3, 1, 5}, {2, 1, 4}, {1, 2, 3}, {4, 1, 0}, {5, 2, 0}}, "amber by a lake");
    }
    {
        Scene scene = test::coast_scene(std::vector<std::string>(8, std::string(12, ':')));
        // The spots are sums. The monster gives -20 everywhere, so the castle's cell is -20 - 20 =
        // -40. The nest gives -20 + d out to radius 2: (1, 6) is -20 - 19 = -39 and (2, 7), at
        // distance 2, is -20 - 18 = -38, while (3, 6) has the monster's share alone.
        add_thing(scene, ObjectId{1}, ObjectKind::Castle{66}, {6, 4});
        add_thing(scene, ObjectId{2}, ObjectKind::Monster{507}, {2, 2}, {0, 0, 0, 0});
        add_thing(scene, ObjectId{3}, ObjectKind::HarpyNest{}, {0, 6});
        add_thing(scene, ObjectId{4}, ObjectKind::Lava{}, {0, 0}, {0, 0, 0, 0, 0, 0, 9, 1});
        // The castle only on its own cell; the monster without an area over
        // the whole map; the nest not on column 0; short lava nothing.
        expect_spots(search_sites(scene, 1, 0, settlement_profile, all, 0, none), 12,
                     {{6, 4, -40},
                      {6, 3, -20},
                      {0, 6, -20},
                      {1, 6, -39},
                      {2, 7, -38},
                      {3, 6, -20},
                      {11, 0, -20}},
                     "castle, monster, nest");
    }
}

TEST(SiteSearch, LairsPenaliseTheLandTheirWalkersReach) {
    // Each cell the walkers reach (not the lair's own) adds one under the
    // stamp around it and one more on itself.
    std::vector<std::string> rows(12, std::string(16, '~'));
    // The island is (3, 3) with the lair and (4, 3), the one cell its walkers can reach, so all
    // scores come from a single stamp around (4, 3). It extends five cells along the row and
    // column with its corners cut: offsets (4, 4) and (3, 5) are inside, (5, 4) and (4, 5)
    // outside.
    rows[3][3] = rows[3][4] = ':';
    Scene scene = test::coast_scene(rows);
    add_thing(scene, ObjectId{1}, ObjectKind::CreatureSpawn{}, {3, 3});
    const SiteWindow all{0, 0, 16, 12};
    const auto none = [](std::int32_t, std::int32_t) { return false; };
    expect_spots(search_sites(scene, 1, 0, settlement_profile, all, 0, none), 16,
                 {{4, 3, -60},
                  {3, 3, -30},
                  {9, 3, -30},
                  {10, 3, 0},
                  {8, 7, -30},
                  {9, 7, 0},
                  {7, 8, -30},
                  {8, 8, 0},
                  {4, 9, 0},
                  {4, 8, -30}},
                 "two-cell island");
    // A neighbour that is not plain land is a wall: nothing is reached.
    scene.map.terrain.words[4 + 3 * 16] = 9;
    // The changed word is that of (4, 3). All zeros, even at (3, 3), show that the lair adds
    // nothing by itself and the penalty comes only from reached land.
    auto walled = search_sites(scene, 1, 0, settlement_profile, all, 0, none);
    EXPECT_TRUE(std::all_of(walled.begin(), walled.end(), [](std::int32_t v) { return v == 0; }));
    // The base profile weighs the same land by -10.
    scene.map.terrain.words[4 + 3 * 16] = 8;
    // With (4, 3) plain land again it counts twice as before, once for the stamp and once for
    // itself: 2 * -10 = -20.
    expect_spots(search_sites(scene, 1, 0, base_profile, all, 0, none), 16, {{4, 3, -20}},
                 "base profile");
}

TEST(SettlementSites, MatchAPythonTranscriptionOnSmallCoasts) {
    auto python = test::python_with("scipy");
    SALTMARCH_NEED_ORACLE(python, "python3-numpy python3-scipy");
    std::ostringstream input;
    std::vector<std::string> ours;
    RngState state{77};
    std::size_t found = 0;
    for (std::size_t round = 0; round < 60; ++round) {
        // Only the scene is handed to the planner here; the profile, window, bound and exclusions
        // of the case are not passed on. Round is 0 each time, so the JSON always carries the
        // settlement profile and the fixed window.
        Case c = random_case(state, 0, 10 + draw(state) % 8, 8 + draw(state) % 6, true);
        std::optional<Cell> near;
        std::string json = c.json;
        if (round % 2 == 1) {
            // Drawn up to (15, 11) whatever the map size, so on a smaller map the cell can lie
            // outside it.
            near = Cell{static_cast<std::int32_t>(draw(state) % 16),
                        static_cast<std::int32_t>(draw(state) % 12)};
            // Removes the closing brace so that the extra key joins the same object; this relies
            // on the JSON ending in exactly that character.
            json.pop_back();
            json += ",\"near\":[" + std::to_string(near->x) + "," + std::to_string(near->y) + "]}";
        }
        input << json << "\n";
        auto site = plan_building_sites(c.scene, 1, 0, std::nullopt, near);
        found += site ? 1 : 0;
        ours.push_back(site ? std::to_string(site->x) + " " + std::to_string(site->y) : "none");
    }
    // Most coasts hold a site; the rest check the empty answer.
    EXPECT_GT(found, 30U);
    test::expect_script_lines(*python, "site_choice.py", input.str(), ours);
}

TEST(SettlementSites, KeepNearAndSmallIslands) {
    // A coast along the top; land below, plain.
    std::vector<std::string> rows(10, std::string(14, ':'));
    rows[0] = std::string(14, '~');
    rows[1] = std::string(14, 'n');
    Scene scene = test::coast_scene(rows);
    auto best = plan_building_sites(scene, 1, 0, std::nullopt, std::nullopt);
    // Without a site here the later comparisons with best would pass on two empty answers.
    ASSERT_TRUE(best);
    // A valid keep is kept, wherever the best site lies.
    EXPECT_EQ(plan_building_sites(scene, 1, 0, Cell{9, 2}, std::nullopt), (Cell{9, 2}));
    // A keep away from the shore, or under a building, is searched again.
    EXPECT_EQ(plan_building_sites(scene, 1, 0, Cell{9, 5}, std::nullopt), best);
    test::add_building(scene, ObjectId{1}, 55, {10, 3}, persian);
    EXPECT_NE(plan_building_sites(scene, 1, 0, Cell{9, 2}, std::nullopt), (Cell{9, 2}));
    // best was found on a scene without objects, so the building has to go before it is compared
    // again.
    scene.objects.clear();
    // Near a far corner: the first site within the radius (ceil sqrt of
    // 140 / 1 = 12) of it; a near cell out of every site's reach gives the best.
    auto near = plan_building_sites(scene, 1, 0, std::nullopt, Cell{13, 2});
    ASSERT_TRUE(near);
    // The map has 14 * 10 = 140 cells, hence the 12. The distance is again the larger offset plus
    // half the smaller: a site at (3, 5) would be 10 + 3 / 2 = 11 away and pass, one at (0, 2)
    // would be 13 and fail.
    EXPECT_LE(std::max(std::abs(near->x - 13), std::abs(near->y - 2)) +
                  std::min(std::abs(near->x - 13), std::abs(near->y - 2)) / 2,
              12);
    EXPECT_EQ(plan_building_sites(scene, 1, 0, std::nullopt, Cell{1000, 1000}), best);
    // An island of eight inland cells holds no settlement, whatever it scores.
    Scene island =
        test::coast_scene({"~~~~~~~~", "~nnnnnn~", "~w::::e~", "~w::::e~", "~ssssss~", "~~~~~~~~"});
    EXPECT_EQ(plan_building_sites(island, 1, 0, std::nullopt, std::nullopt), std::nullopt);
    // One more row, with five plain cells because it has no 'e', raises the inland count from 8 to
    // 13. The pair shows that 8 is too few and 13 enough, not where between them the limit lies.
    Scene bigger = test::coast_scene(
        {"~~~~~~~~", "~nnnnnn~", "~w::::e~", "~w::::e~", "~w:::::~", "~ssssss~", "~~~~~~~~"});
    EXPECT_TRUE(plan_building_sites(bigger, 1, 0, std::nullopt, std::nullopt));
}

} // namespace
} // namespace saltmarch

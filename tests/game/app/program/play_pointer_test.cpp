// The real program in a virtual display, played with the pointer as a
// person would on the lone voyage, the map all in sight: the overview map
// dragged, the boat sent to load at its port, a piece moved across on the
// load panel and the loading ended with Escape, a rectangle dragged over
// the map with the modern mouse, and the boat's group held up for view with
// Shift; the town's first stock heading opened on the object panel and a
// piece of it sold with the Sell button armed. Every point is worked out here from the window's
// size, the world's interface pictures and the screen layout; the driver grabs the window and reads
// the quick saves.

#include "game/app/app.hpp"
#include "game/render/map_view.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/combat/ship_fire.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/load_panel_lists.hpp"
#include "game/ui/object_panel.hpp"
#include "game/ui/panel_states.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/app/program/program_run.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace saltmarch {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t window_width = 800;
constexpr std::uint32_t window_height = 600;
constexpr Side greek{1, 0};

struct Spot {
    double x = 0;
    double y = 0;
};

std::string json(Spot p) {
    return fmt::format("[{:.1f}, {:.1f}]", p.x, p.y);
}

// The game's picture of the lone voyage in an 800 × 600 window.
struct Voyage {
    test::SyntheticGame game;
    SpriteTables sprites;
    Scene scene = world_scene(game, sprites, "single01");
    Ui ui = load_ui(game.data, '0').value();
    MapExtent map{.map_width = scene.width() * 64,
                  .map_height = scene.height() * 64,
                  .overview_width = scene.width() * 8,
                  .overview_height = scene.height() * 8,
                  .overview_origin = {0, 0}};
    ScreenLayout layout =
        screen_layout(ScreenHoles{.view_hole = {ui.view_hole.x, ui.view_hole.y, ui.view_hole.width,
                                                ui.view_hole.height},
                                  .overview_hole = {ui.lmap_hole.x, ui.lmap_hole.y,
                                                    ui.lmap_hole.width, ui.lmap_hole.height}},
                      window_width, window_height, View{}, map, false, false);
    ViewRect rect = view_rect(layout);

    const Object& of(std::uint32_t type) const {
        for (const Object& o : scene.objects)
            if (o.owner == greek && (type == 0 ? o.ship.has_value() : building_type(o) == type))
                return o;
        throw std::runtime_error("no such object");
    }
    // The overview box's window point over a map point.
    Spot overview(Point at) const {
        const double s = layout.overview_scale;
        return {layout.overview_x + (at.x / 8.0 - layout.overview_origin.x) * s,
                layout.overview_y + (at.y / 8.0 - layout.overview_origin.y) * s};
    }
    // The map point under the overview pixel nearest a map point: the
    // pointer lands on whole pixels, each spanning eight map pixels or
    // more, and the camera follows the pixel, not the point.
    Point on_overview_pixel(Point at) const {
        const Spot p = overview(at);
        const double s = layout.overview_scale;
        return {static_cast<float>(
                    ((std::round(p.x) - layout.overview_x) / s + layout.overview_origin.x) * 8.0),
                static_cast<float>(
                    ((std::round(p.y) - layout.overview_y) / s + layout.overview_origin.y) * 8.0)};
    }
    // The camera a click on the overview box at a map point gives.
    View centred(Point at) const {
        View view;
        const float s = view_scale(view, rect);
        view.x = at.x - static_cast<float>(rect.width) / s * 0.5F;
        view.y = at.y - static_cast<float>(rect.height) / s * 0.5F;
        clamp_camera(view, rect, map.map_width, map.map_height);
        return view;
    }
    Spot on_map(const View& view, Point at) const {
        const double s = view_scale(view, rect);
        return {rect.x + (at.x - view.x) * s, rect.y + (at.y - view.y) * s};
    }
    Spot bar(double x, double y) const { return {layout.bar_x + x * layout.zoom, y * layout.zoom}; }
};

// Runs the program on single01 in the test's window with the Python driver
// `name` playing `plan`; the driver's status and log and the program's are
// left in `home`, and the grabs of a failed play are kept in the build folder.
void play_with_driver(const test::TempDir& home, const test::TempDir& data, const fs::path& plan,
                      std::string_view name, int seconds) {
    const fs::path script = home / "play.sh";
    std::ofstream(script) << fmt::format(
        R"(set -u
env --default-signal=INT '{program}' --data '{world}' --window {w}x{h} --no-intro \
  --no-fog --mission single01 >'{home}/stdout' 2>'{home}/stderr' </dev/null &
pid=$!
w=$(timeout 60 xdotool search --sync --pid $pid 2>/dev/null | head -n 1)
[ -n "$w" ] || {{ kill $pid; exit 3; }}
timeout 5 xdotool windowfocus --sync "$w"
/usr/bin/python3 '{driver}' '{plan}' "$w" '{home}' >'{home}/driver.log' 2>&1
echo $? >'{home}/driver.status'
xdotool key --window "$w" alt+q; sleep 0.7; xdotool key --window "$w" y
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
kill -0 $pid 2>/dev/null && kill -9 $pid
wait $pid
echo $? >'{home}/status'
)",
        fmt::arg("program", SALTMARCH_PROGRAM), fmt::arg("world", data.path().string()),
        fmt::arg("w", window_width), fmt::arg("h", window_height),
        fmt::arg("home", home.path().string()), fmt::arg("plan", plan.string()),
        fmt::arg("driver", std::string(SALTMARCH_SOURCE_DIR) + "/tests/game/app/program/data/" +
                               std::string(name) + ".py"));
    const int code = test::run_in_display(home.path(), fmt::format("bash '{}'", script.string()),
                                          seconds, home / "run.log");
    ASSERT_EQ(code, 0) << test::slurp(home / "run.log") << test::slurp(home / "stderr");
    if (test::slurp(home / "driver.status") != "0\n") {
        // The grabs of a failed play stay in the build folder.
        const fs::path kept = fs::path(SALTMARCH_BINARY_DIR) / name;
        fs::create_directories(kept);
        for (const auto& file : fs::directory_iterator(home.path()))
            if (file.path().extension() == ".png" || file.path().extension() == ".json")
                fs::copy_file(file.path(), kept / file.path().filename(),
                              fs::copy_options::overwrite_existing);
    }
}

TEST(PlayPointer, TheOverviewDragsTheLoadPanelMovesCargoARectangleShowsAndShiftMarksTheGroup) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const Voyage v;
    const Object& boat = v.of(0);
    const Object& port = v.of(57);
    const Point boat_at{boat.x, boat.y};
    const View near_boat = v.centred(boat_at);

    // The boat's Load button, where the command panel puts it.
    const CommandSlots slots = command_slots(v.scene, boat, 0);
    std::optional<std::size_t> load;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].state != SlotState::Empty && slots[i].id == 5) load = i;
    ASSERT_TRUE(load);
    const Spot load_button = v.bar(2 + 51.0 * static_cast<double>(*load % 4) + 24,
                                   403 + 52.0 * static_cast<double>(*load / 4) + 24);

    // The load panel as it opens once the boat lies alongside: the first
    // piece that a press moves across, and the end button.
    Scene alongside = v.scene;
    alongside.orders.loads.push_back(LoadLink{boat.id, port.id});
    const auto panel = load_panel_lists(alongside, boat.id, CargoPanelState{.owner = boat.id});
    ASSERT_TRUE(panel);
    std::optional<std::pair<std::uint8_t, std::size_t>> piece;
    // The settlement's pieces, which its stock counts in the saved game.
    for (const std::uint8_t k : {std::uint8_t{1}}) {
        const auto& entries = panel->lists[k];
        for (std::size_t i = 0; i < entries.size() && !piece; ++i)
            if (entries[i].cargo && std::holds_alternative<Cargo::Unit>(entries[i].cargo->value) &&
                (entries[i].flags & (1 | 4 | 8)) == 0)
                piece = {k, i};
    }
    ASSERT_TRUE(piece) << "no piece to move on the load panel";
    const auto [list, entry] = *piece;
    Spot piece_at;
    for (const LoadSlot& s : load_slots(panel->lists[list], list, 0))
        if (s.entry == entry)
            piece_at = v.bar(static_cast<double>(s.x) + 23, static_cast<double>(s.y) + 25);
    const auto unit = std::get<Cargo::Unit>(panel->lists[list][entry].cargo->value);
    Spot end_button;
    for (std::int64_t y = 599; y >= 0; --y)
        for (std::int64_t x = 207; x >= 0; --x)
            if (load_panel_hit(*panel, {0, 0}, x, y).kind == 2)
                end_button = v.bar(static_cast<double>(x), static_cast<double>(y));

    // The overview's three places across the map, each under the pixel the
    // pointer lands on, and a rectangle on the open sea of the view.
    const float mid_y = static_cast<float>(v.map.map_height) / 2.0F;
    const auto wide = static_cast<float>(v.map.map_width);
    const Point across[] = {v.on_overview_pixel({wide * 0.35F, mid_y}),
                            v.on_overview_pixel({wide * 0.5F, mid_y}),
                            v.on_overview_pixel({wide * 0.65F, mid_y})};
    // A ship seen in two neighbouring views, at its window points in both:
    // the Greek boat in the first two, the other side's boat in the last two.
    const Object& other_boat = [&]() -> const Object& {
        for (const Object& o : v.scene.objects)
            if (o.ship && o.owner != greek) return o;
        throw std::runtime_error("no other boat");
    }();
    std::string marks;
    for (std::size_t i = 0; i < 2; ++i) {
        const Object& seen = i == 0 ? boat : other_boat;
        const Point at{seen.x, seen.y};
        marks +=
            fmt::format("{}[{}, {}]", i == 0 ? "" : ", ", json(v.on_map(v.centred(across[i]), at)),
                        json(v.on_map(v.centred(across[i + 1]), at)));
    }
    const Spot drag_from{v.rect.x + v.rect.width * 0.25, v.rect.y + v.rect.height * 0.3};
    const Spot drag_to{v.rect.x + v.rect.width * 0.7, v.rect.y + v.rect.height * 0.75};

    // Two waypoints on the open sea south of the island and their cells'
    // boxes, in the view centred on the boat.
    std::string waypoints, waypoint_boxes;
    for (const Cell cell : {Cell{6, 6}, Cell{11, 6}}) {
        const Point at{static_cast<float>(cell.x) * 64.0F, static_cast<float>(cell.y) * 64.0F};
        const Point centre{at.x + 32.0F, at.y + 32.0F};
        const Spot corner = v.on_map(near_boat, at);
        const double side = 64 * view_scale(near_boat, v.rect);
        waypoints +=
            fmt::format("{}{}", waypoints.empty() ? "" : ", ", json(v.on_map(near_boat, centre)));
        waypoint_boxes += fmt::format("{}[{}, {}, {}, {}]", waypoint_boxes.empty() ? "" : ", ",
                                      std::lround(corner.x), std::lround(corner.y),
                                      std::lround(side), std::lround(side));
    }

    test::TempDir home, data;
    fs::copy(v.game.dir(), data.path(), fs::copy_options::recursive);
    const fs::path plan = home / "plan.json";
    std::ofstream(plan) << fmt::format(
        R"({{"saves": "{saves}", "view": [{vx}, {vy}, {vw}, {vh}], "bar": [{bx}, 0, {bw}, {bh}], "lower_list": [{lx}, {ly}, {lw}, {lh}],
"begin": {begin}, "across": [{a0}, {a1}, {a2}], "marks": [{marks}], "boat_overview": {bo}, "boat": {boat},
"load_button": {load}, "port": {port}, "piece": {piece}, "end": {end},
"boat_id": {boat_id}, "holders": [{h0}, {h1}], "from": {from_list}, "item": {item},
"settings_tab": {stab}, "modern_box": {mbox}, "object_tab": {otab},
"drag": [{d0}, {d1}], "drag_colour": [240, 232, 160],
"waypoints": [{waypoints}], "waypoint_boxes": [{boxes}]}})",
        fmt::arg("saves", (data / "saves").string()), fmt::arg("vx", v.rect.x),
        fmt::arg("vy", v.rect.y), fmt::arg("vw", v.rect.width), fmt::arg("vh", v.rect.height),
        fmt::arg("bx", std::lround(v.layout.bar_x)),
        fmt::arg("bw", std::lround(208 * v.layout.zoom)),
        fmt::arg("bh", std::lround(600 * v.layout.zoom)),
        // The partner's list of the load panel, where the command buttons
        // stand without one: from the list's top to the tab row.
        fmt::arg("lx", std::lround(v.layout.bar_x + 3 * v.layout.zoom)),
        fmt::arg("ly", std::lround(static_cast<float>(load_list_base[1]) * v.layout.zoom)),
        fmt::arg("lw", std::lround(202 * v.layout.zoom)),
        fmt::arg("lh", std::lround(static_cast<float>(558 - load_list_base[1]) * v.layout.zoom)),
        fmt::arg("begin", json({v.rect.x + v.rect.width / 2.0, v.rect.y + v.rect.height / 2.0})),
        fmt::arg("a0", json(v.overview(across[0]))), fmt::arg("a1", json(v.overview(across[1]))),
        fmt::arg("a2", json(v.overview(across[2]))), fmt::arg("marks", marks),
        fmt::arg("bo", json(v.overview(boat_at))),
        fmt::arg("boat", json(v.on_map(near_boat, boat_at))), fmt::arg("load", json(load_button)),
        fmt::arg("port", json(v.on_map(near_boat, {port.x, port.y}))),
        fmt::arg("piece", json(piece_at)), fmt::arg("end", json(end_button)),
        fmt::arg("boat_id", boat.id.value), fmt::arg("h0", panel->holders[0].value),
        fmt::arg("h1", panel->holders[1].value), fmt::arg("from_list", list),
        fmt::arg("item", unit.item),
        // The settings tab, the mouse-mode box of its page and the object tab.
        fmt::arg("stab", json(v.bar(105, 579))), fmt::arg("mbox", json(v.bar(27, 525))),
        fmt::arg("otab", json(v.bar(22, 579))), fmt::arg("d0", json(drag_from)),
        fmt::arg("d1", json(drag_to)), fmt::arg("waypoints", waypoints),
        fmt::arg("boxes", waypoint_boxes));

    play_with_driver(home, data, plan, "play_pointer", 400);
    if (HasFatalFailure()) return;
    EXPECT_EQ(test::slurp(home / "driver.status"), "0\n")
        << test::slurp(home / "driver.log") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "driver.log"), "the overview drag moved the view\n"
                                                "the boat is alongside its port\n"
                                                "the load panel is drawn\n"
                                                "a piece moved across\n"
                                                "Escape ended the loading\n"
                                                "the drag rectangle is drawn\n"
                                                "holding Shift marks the group's plan\n");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");
}

// The object panel in play: the town selected on the map shows its slots;
// a press on the first stock heading opens it and, with the Sell button
// armed, a press on a piece of it sells that piece.
TEST(PlayPointer, TheObjectPanelOpensAHeadingAndAnArmedSellSellsAPieceOfTheTown) {
    SALTMARCH_NEED_ORACLE(test::can_grab(), test::kGrabTools);
    const Voyage v;
    const Object& town = v.of(50);
    const Point town_at{town.x, town.y};
    const View near_town = v.centred(v.on_overview_pixel(town_at));

    // The town's slots as the object panel lays them out, shut and with the
    // first stock heading open, at the middle of a slot.
    const auto entries = [&](const GroupPanelState& state) {
        const PanelContent content =
            selection_panel(v.scene, std::vector<ObjectId>{town.id}, state);
        return std::get<OneSelected>(content).entries;
    };
    const auto slot_spot = [&](const std::vector<load_panel::Entry>& list,
                               std::size_t entry) -> std::optional<Spot> {
        for (const LoadSlot& s : load_slots(list, 0, 0))
            if (s.entry == entry)
                return v.bar(static_cast<double>(s.x) + 23, static_cast<double>(s.y) + 25);
        return std::nullopt;
    };
    const auto shut = entries(GroupPanelState{});
    ASSERT_FALSE(shut.empty());
    ASSERT_EQ(shut[0].flags, 6) << "the first slot is no shut stock heading";
    const auto heading = slot_spot(shut, 0);
    ASSERT_TRUE(heading);
    const auto open = entries(GroupPanelState{
        .heading = OpenHeading{.open = true, .cat = shut[0].cat, .sub = shut[0].sub}});
    std::optional<std::size_t> piece;
    for (std::size_t i = 0; i < open.size() && !piece; ++i)
        if (open[i].flags == 2 && open[i].cat == 1) piece = i;
    ASSERT_TRUE(piece) << "the heading shows no piece";
    const auto piece_at = slot_spot(open, *piece);
    ASSERT_TRUE(piece_at);

    // The town's Sell button, where the command panel puts it.
    const CommandSlots slots = command_slots(v.scene, town, 0);
    std::optional<std::size_t> sell;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].state != SlotState::Empty && slots[i].id == 18) sell = i;
    ASSERT_TRUE(sell);
    const Spot sell_button = v.bar(2 + 51.0 * static_cast<double>(*sell % 4) + 24,
                                   403 + 52.0 * static_cast<double>(*sell / 4) + 24);

    test::TempDir home, data;
    fs::copy(v.game.dir(), data.path(), fs::copy_options::recursive);
    const fs::path plan = home / "plan.json";
    std::ofstream(plan) << fmt::format(
        R"({{"saves": "{saves}", "bar": [{bx}, 0, {bw}, {bh}], "begin": {begin},
"town_overview": {overview}, "town": {town}, "heading": {heading}, "sell": {sell},
"piece": {piece}, "town_id": {id}, "item": {item}}})",
        fmt::arg("saves", (data / "saves").string()), fmt::arg("bx", std::lround(v.layout.bar_x)),
        fmt::arg("bw", std::lround(208 * v.layout.zoom)),
        fmt::arg("bh", std::lround(600 * v.layout.zoom)),
        fmt::arg("begin", json({v.rect.x + v.rect.width / 2.0, v.rect.y + v.rect.height / 2.0})),
        fmt::arg("overview", json(v.overview(town_at))),
        fmt::arg("town", json(v.on_map(near_town, town_at))), fmt::arg("heading", json(*heading)),
        fmt::arg("sell", json(sell_button)), fmt::arg("piece", json(*piece_at)),
        fmt::arg("id", town.id.value), fmt::arg("item", open[*piece].sub));

    play_with_driver(home, data, plan, "object_panel", 240);
    if (HasFatalFailure()) return;
    EXPECT_EQ(test::slurp(home / "driver.status"), "0\n")
        << test::slurp(home / "driver.log") << test::slurp(home / "stderr");
    EXPECT_EQ(test::slurp(home / "driver.log"),
              "an armed Sell on the object panel sold a piece of the town's stock\n");
    EXPECT_EQ(test::slurp(home / "status"), "0\n") << test::slurp(home / "stderr");
}

} // namespace
} // namespace saltmarch

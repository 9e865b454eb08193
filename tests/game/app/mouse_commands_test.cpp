// Scripted sessions on the two islands: presses, drags, right clicks and
// keys select, order, build, found and gather, in both mouse modes.

#include "game/app/app.hpp"
#include "game/app/object_panel_press.hpp"
#include "game/app/pointer_action.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/assets/text_font.hpp"
#include "game/render/map_view.hpp"
#include "game/scene/combat/ship_fire.hpp"
#include "game/scene/movement/group_notices.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/object_panel.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"
#include "tests/game/app/input_script.hpp"
#include "tests/support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace saltmarch {
namespace {

using test::computer;
using test::human;

const Point open_sea{16 * 64 + 32, 1 * 64 + 32};

// The group move leaves a move of the ship for the tick to route.
bool move_waits(const Scene& scene, ObjectId ship) {
    for (const Order& order : scene.orders.outbox)
        if (const auto* move = std::get_if<Order::Move>(&order.value); move && move->ship == ship)
            return true;
    return false;
}

TEST(MouseCommands, SelectThenMoveByTheRightButton) {
    test::PlayWorld world;
    test::InputScript script{world};
    const ObjectId boat = world.ship(human, 0);
    script.click(world.at(boat));
    ASSERT_EQ(world.app.game.selected, boat);
    world.app.win.now_ms = 1234;
    script.right_click(world.at_map(open_sea));
    EXPECT_TRUE(move_waits(world.scene, boat));
    ASSERT_TRUE(world.app.game.order_marker);
    EXPECT_EQ(world.app.game.order_marker->at_ms, 1234u);
    EXPECT_EQ(world.app.game.order_marker->at, open_sea);
}

TEST(MouseCommands, TheOriginalMouseCarriesOutThePointersAction) {
    test::PlayWorld world;
    world.app.game.modern_mouse = false;
    test::InputScript script{world};
    const ObjectId boat = world.ship(human, 0);
    script.click(world.at(boat));
    ASSERT_EQ(world.app.game.selected, boat);
    Play play = world.play();
    EXPECT_EQ(pointer_action_at(play, world.at_map(open_sea)), (PointerAction{PointerKind::Sea}));
    script.click(world.at_map(open_sea));
    EXPECT_EQ(world.app.game.selected, boat);
    EXPECT_TRUE(move_waits(world.scene, boat));
    EXPECT_TRUE(world.app.game.order_marker);
    // An enemy clicked in the original mode is no selection.
    world.app.game.selected.reset();
    script.click(world.at(world.ship(computer, 0)));
    EXPECT_EQ(world.app.game.selected, std::nullopt);
}

TEST(MouseCommands, ArmedFireBoardAndRamTakeAnEnemy) {
    for (const std::size_t slot : {std::size_t{4}, std::size_t{5}, std::size_t{6}}) {
        SCOPED_TRACE(slot);
        test::PlayWorld world;
        std::vector<Order> queued;
        test::InputScript script{world, &queued};
        const ObjectId rower = world.ship(human, 2);
        const ObjectId enemy = world.ship(computer, 2);
        set_selection(world.app.game, {rower});
        script.click(script.slot_point(slot));
        ASSERT_TRUE(world.app.game.pending_command);
        // A press on nothing asks again.
        script.click(world.at_map(open_sea));
        if (slot == 4) {
            EXPECT_EQ(world.app.game.status, "Choose an enemy ship or building");
        } else {
            EXPECT_EQ(world.app.game.status, "Choose an enemy ship");
        }
        queued.clear();
        script.click(world.at(enemy));
        EXPECT_EQ(world.app.game.pending_command, std::nullopt);
        EXPECT_EQ(world.app.game.status, std::nullopt);
        ASSERT_FALSE(queued.empty());
        if (slot == 4) {
            EXPECT_EQ(queued.back(), (Order{Order::FleetAttack{{rower}, enemy, 22, 0}}));
        } else {
            EXPECT_EQ(queued.back(), (Order{Order::Close{rower, enemy, slot == 5}}));
        }
        EXPECT_EQ(world.app.game.selected, rower);
    }
}

TEST(MouseCommands, FoundBySelectedShips) {
    test::PlayWorld world;
    std::vector<Order> queued;
    test::InputScript script{world, &queued};
    const ObjectId boat = world.ship(human, 0);
    set_selection(world.app.game, {boat, world.ship(human, 1)});
    script.click(script.slot_point(10));
    ASSERT_EQ(world.app.game.panel_page, 6);
    script.click(script.slot_point(0));
    ASSERT_EQ(world.app.game.pending_command, PanelCode::BuildSettlement);
    EXPECT_EQ(world.app.game.status, "Choose where to build the Settlement");
    world.app.win.modifiers = modifier_shift;
    script.click(world.at_map({6 * 64 + 32, 5 * 64 + 32}));
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.back(), (Order{Order::FleetFound{{boat, world.ship(human, 1)}, 6, 5, 1, 4}}));
    // Queued orders are never refused at the click.
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    EXPECT_EQ(world.app.game.panel_page, 0);
    EXPECT_EQ(world.app.game.status, std::nullopt);
}

TEST(MouseCommands, BuildBySettlement) {
    test::PlayWorld world;
    test::InputScript script{world};
    const ObjectId town = world.building(human, 50);
    set_selection(world.app.game, {town});
    script.click(script.slot_point(0));
    ASSERT_EQ(world.app.game.panel_page, 1);
    // The smithy: found on a free land cell of the home island.
    script.click(script.slot_point(3));
    ASSERT_EQ(world.app.game.pending_command, PanelCode::BuildSmithy);
    // Water is no site: refused, still armed.
    script.click(world.at_map(open_sea));
    EXPECT_EQ(world.app.game.pending_command, PanelCode::BuildSmithy);
    ASSERT_TRUE(world.app.game.status);
    EXPECT_NE(*world.app.game.status, "Choose where to build the Smithy");
    bool built = false;
    for (float y = 3.0F; y <= 6.0F && !built; y += 1.0F) {
        for (float x = 2.0F; x <= 7.0F && !built; x += 1.0F) {
            script.click(world.at_map({x * 64.0F + 32.0F, y * 64.0F + 32.0F}));
            built = !world.app.game.pending_command;
        }
    }
    ASSERT_TRUE(built);
    EXPECT_EQ(world.app.game.status, "Building a Smithy");
    EXPECT_EQ(world.app.game.panel_page, 0);
}

TEST(MouseCommands, GatheringZoneDragAndAGatherButtonOnTheWrongDeposit) {
    test::PlayWorld world;
    std::vector<Order> queued;
    test::InputScript script{world, &queued};
    const ObjectId boat = world.ship(human, 0);
    set_selection(world.app.game, {boat});
    world.app.game.view.y = 100;
    world.relayout();
    // Fish armed, an amber deposit pressed: the prompt stays.
    script.click(script.slot_point(5));
    ASSERT_EQ(world.app.game.pending_command, PanelCode::Fish);
    script.click(world.at(world.deposit()));
    EXPECT_EQ(world.app.game.pending_command, PanelCode::Fish);
    EXPECT_EQ(world.app.game.status, "Choose a fishing ground");
    // Amber armed: the same press gathers.
    script.click(script.slot_point(4));
    script.click(world.at(world.deposit()));
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    EXPECT_EQ(queued.back(), (Order{Order::GatherAt{{boat}, world.deposit(), 0}}));

    // The gathering zones' page, the amber zone: a drag on the map.
    script.click(script.slot_point(7));
    ASSERT_EQ(world.app.game.panel_page, 5);
    std::optional<std::size_t> amber_zone;
    Play play = world.play();
    for (std::size_t slot = 0; slot < 12; ++slot)
        if (slot_id_at(play, slot) == 122) amber_zone = slot;
    ASSERT_TRUE(amber_zone);
    script.click(script.slot_point(*amber_zone));
    ASSERT_EQ(world.app.game.pending_command, PanelCode::AmberZone);
    EXPECT_EQ(world.app.game.status, "Drag a rectangle around the zone");
    // Ending on the bar beside the overview: asked again.
    script.drag(world.at_map({14 * 64, 2 * 64}), script.bar_point(100, 300));
    EXPECT_EQ(world.app.game.pending_command, PanelCode::AmberZone);
    EXPECT_EQ(world.app.game.status, "Drag a rectangle around the zone");
    script.drag(world.at_map({14 * 64, 2 * 64}), world.at_map({18 * 64, 6 * 64}));
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    EXPECT_EQ(world.app.game.status, std::nullopt);
    const auto* area = std::get_if<Order::GatherArea>(&queued.back().value);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->ships, std::vector<ObjectId>{boat});
    EXPECT_EQ(area->resource, Resource::Amber);
}

// The human boat lying at the human port of the lone voyage, in loading
// contact, and selected.
struct LoadingWorld {
    test::PlayWorld world{"single01"};
    ObjectId boat = world.ship(human, 0);
    ObjectId port = world.building(human, 57);

    LoadingWorld() {
        world.scene.orders.loads.push_back(LoadLink{boat, port});
        set_selection(world.app.game, {boat});
    }
    LoadPanel panel() const {
        const auto shown = load_panel_of_selection(world.app.game);
        if (!shown) throw std::runtime_error("no load panel");
        return *shown;
    }
    // The window point at the middle of an entry's slot.
    WindowPoint slot(const test::InputScript& script, std::uint8_t list, std::size_t entry) const {
        const CargoPanelState state =
            world.app.game.cargo_panel ? *world.app.game.cargo_panel : CargoPanelState{};
        for (const LoadSlot& s : load_slots(panel().lists[list], list, state.scroll[list]))
            if (s.entry == entry)
                return script.bar_point(static_cast<double>(s.x) + 23,
                                        static_cast<double>(s.y) + 25);
        throw std::runtime_error("entry not shown");
    }
};

// The first entry of a list that a press moves across.
std::optional<std::size_t> movable(const LoadPanel& panel, std::uint8_t list) {
    const auto& entries = panel.lists[list];
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].cargo && (entries[i].flags & (1 | 8)) == 0 && (entries[i].flags & 4) == 0)
            return i;
    return std::nullopt;
}

TEST(MouseCommands, TheLoadPanelChoosesTransfersDiscardsAndEnds) {
    LoadingWorld loading;
    test::PlayWorld& world = loading.world;
    std::vector<Order> queued;
    test::InputScript script{world, &queued};
    // The session opens the panel's state for the boat, and the command
    // buttons give way to it.
    ASSERT_FALSE(world.app.game.cargo_panel);
    open_loading_panel(world.app.game);
    ASSERT_TRUE(world.app.game.cargo_panel);
    EXPECT_EQ(world.app.game.cargo_panel->owner, loading.boat);
    EXPECT_EQ(command_slot_at(script.world.app.game, script.world.layout, script.slot_point(8)),
              std::nullopt);

    const LoadPanel panel = loading.panel();
    std::optional<std::uint8_t> list;
    std::optional<std::size_t> entry;
    for (const std::uint8_t k : {std::uint8_t{1}, std::uint8_t{0}})
        if (!entry && (entry = movable(panel, k))) list = k;
    ASSERT_TRUE(entry) << "nothing to move on either side";
    const std::uint8_t k = *list;
    const Cargo cargo = *panel.lists[k][*entry].cargo;

    // The first press chooses, the second moves it to the other side.
    script.click(loading.slot(script, k, *entry));
    EXPECT_EQ(world.app.game.cargo_panel->chosen_list, k);
    EXPECT_EQ(world.app.game.cargo_panel->chosen_entry, *entry);
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(*world.app.game.pressed_cargo_control,
              (CargoControl{.kind = 0, .list = k, .entry = *entry}));
    script.click(loading.slot(script, k, *entry));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (Order{Order::Transfer{panel.holders[k], panel.holders[1 - k], cargo}}));

    // The chosen entry discarded, then the session ended.
    queued.clear();
    for (std::int64_t y = 0; y < 600 && queued.empty(); ++y)
        for (std::int64_t x = 0; x < 208 && queued.empty(); ++x)
            if (load_panel_hit(panel, {0, 0}, x, y).kind == 1)
                script.click(script.bar_point(static_cast<double>(x), static_cast<double>(y)));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (Order{Order::Discard{panel.holders[k], cargo}}));
    queued.clear();
    for (std::int64_t y = 0; y < 600 && queued.empty(); ++y)
        for (std::int64_t x = 0; x < 208 && queued.empty(); ++x)
            if (load_panel_hit(panel, {0, 0}, x, y).kind == 2)
                script.click(script.bar_point(static_cast<double>(x), static_cast<double>(y)));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (Order{Order::EndLoad{loading.boat}}));

    // Off the panel's elements the press goes on to the map.
    const std::uint8_t before = world.app.game.cargo_panel->chosen_list;
    script.click(world.at(loading.port));
    EXPECT_EQ(world.app.game.cargo_panel->chosen_list, before);
}

TEST(MouseCommands, AnotherObjectsPanelStateIsNotTheSelectionsOwn) {
    LoadingWorld loading;
    test::PlayWorld& world = loading.world;
    world.app.game.cargo_panel = std::make_unique<CargoPanelState>(
        CargoPanelState{.chosen_entry = 3, .owner = loading.port});
    open_loading_panel(world.app.game);
    EXPECT_EQ(*world.app.game.cargo_panel, (CargoPanelState{.owner = loading.boat}));
    // An enemy's ship at the player's port opens nothing for the player.
    world.app.game.cargo_panel.reset();
    const ObjectId enemy = world.ship(computer, 0);
    world.scene.orders.loads = {LoadLink{enemy, loading.port}};
    set_selection(world.app.game, {enemy});
    open_loading_panel(world.app.game);
    EXPECT_FALSE(world.app.game.cargo_panel);
}

TEST(MouseCommands, TheGroupPanelsIconsCentreTheViewAndItsStateBelongsToTheSelection) {
    test::PlayWorld world;
    test::InputScript script{world};
    const std::vector<ObjectId> ships = world.ships(human);
    ASSERT_GE(ships.size(), 2u);
    set_selection(world.app.game, ships);
    // The second icon of the group: the view comes to that ship.
    const ObjectId second = ships[1];
    const Object* ship = object_by_id(world.scene.objects, second);
    world.app.game.view.x = 0.0F;
    world.app.game.view.y = 0.0F;
    script.click(script.bar_point(10 + 48 + 20, 211 + 20));
    const ViewRect rect = view_rect(world.layout);
    const float s = view_scale(world.app.game.view, rect);
    View expected = world.app.game.view;
    expected.x = ship->x - static_cast<float>(rect.width) / s * 0.5F;
    expected.y = ship->y - static_cast<float>(rect.height) / s * 0.5F;
    clamp_camera(expected, rect, world.scene.width() * 64, world.scene.height() * 64);
    EXPECT_FLOAT_EQ(world.app.game.view.x, expected.x);
    EXPECT_FLOAT_EQ(world.app.game.view.y, expected.y);
    EXPECT_EQ(world.app.game.group_panel_state->pressed, (PanelControl{.kind = 1, .index = 1}));
    EXPECT_EQ(group_panel_of(world.app.game).pressed.kind, 1);
    // Another selection starts the panel fresh.
    set_selection(world.app.game, {ships[0]});
    EXPECT_EQ(group_panel_of(world.app.game), GroupPanelState{});
}

TEST(MouseCommands, AHeadingOpensAndAnArmedSellSellsTheSitesPiece) {
    test::PlayWorld world{"single01"};
    std::vector<Order> queued;
    test::InputScript script{world, &queued};
    // The settlement of the lone voyage with its stock shown.
    const ObjectId town = world.building(human, 50);
    set_selection(world.app.game, {town});
    const auto entries = [&] {
        const PanelContent content = selection_panel(world.scene, std::vector<ObjectId>{town},
                                                     group_panel_of(world.app.game));
        return std::get<OneSelected>(content).entries;
    };
    const auto at = [&](std::size_t entry) {
        for (const LoadSlot& s : load_slots(entries(), 0, 0))
            if (s.entry == entry)
                return script.bar_point(static_cast<double>(s.x) + 23,
                                        static_cast<double>(s.y) + 25);
        throw std::runtime_error("entry not shown");
    };
    // The first stock item's heading opens.
    const auto shut = entries();
    ASSERT_FALSE(shut.empty());
    ASSERT_EQ(shut[0].flags, 6);
    script.click(at(0));
    EXPECT_EQ(world.app.game.group_panel_state->heading,
              (OpenHeading{.open = true, .cat = shut[0].cat, .sub = shut[0].sub}));
    std::optional<std::size_t> piece;
    const auto open = entries();
    for (std::size_t i = 0; i < open.size() && !piece; ++i)
        if (open[i].flags == 2 && open[i].cat == 1) piece = i;
    ASSERT_TRUE(piece) << "the heading shows no piece";
    // Unarmed, a piece is only chosen; armed, it is sold and the command
    // stays armed.
    script.click(at(*piece));
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(world.app.game.group_panel_state->chosen_slot, piece);
    world.app.game.pending_command = PanelCode::Sell;
    script.click(at(*piece));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (Order{Order::SellItem{town, open[*piece].sub}}));
    EXPECT_EQ(world.app.game.pending_command, PanelCode::Sell);
}

TEST(MouseCommands, DragsSelectInTheModernModeOnly) {
    for (const bool modern : {true, false}) {
        SCOPED_TRACE(modern);
        test::PlayWorld world;
        world.app.game.modern_mouse = modern;
        test::InputScript script{world};
        script.drag(world.at_map({9 * 64, 4 * 64}), world.at_map({13 * 64, 8 * 64 - 1}));
        if (modern) {
            EXPECT_EQ(selection_ids(world.app.game), world.ships(human));
        } else {
            EXPECT_EQ(world.app.game.selected, std::nullopt);
        }
    }
}

TEST(MouseCommands, ThePagesOfTheBar) {
    test::PlayWorld world;
    test::TempDir config;
    world.app.services.config_home = config.path();
    test::InputScript script{world};
    set_selection(world.app.game, {world.ship(human, 0)});
    // The settings tab.
    script.click(script.bar_point(100, 580));
    EXPECT_EQ(world.app.game.panel_tab, PanelTab::Settings);
    // An open page covers the buttons: a press on a slot does nothing.
    script.click(script.slot_point(0));
    EXPECT_EQ(world.app.game.pending_command, std::nullopt);
    // A check box: the settings file is written at once.
    const bool before = world.app.game.panels.message_popup;
    script.click(script.bar_point(27, 210));
    EXPECT_NE(world.app.game.panels.message_popup, before);
    const auto file = config.path() / "Saltmarch" / "config.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("message_popup"), std::string::npos);
    // Back to the object tab: the buttons answer again.
    script.click(script.bar_point(20, 580));
    EXPECT_EQ(world.app.game.panel_tab, PanelTab::Object);
    script.click(script.slot_point(0));
    EXPECT_EQ(world.app.game.pending_command, PanelCode::Move);
}

// Letters a to z of one width, spaces too, seven pixels high.
TextFont letters_of_width(std::uint16_t width) {
    TextFont font;
    for (char c = 'a'; c <= 'z'; ++c)
        font.glyphs[static_cast<unsigned char>(c)] = Glyph{0, 0, width, 7};
    font.glyphs[' '] = Glyph{0, 0, width, 0};
    font.height = 7;
    return font;
}

// The help panel's right button scrolls the objectives one line a press, as
// far as their last page: the bound is the count of lines the panel wraps
// them into, in the interface's help font when it has one.
TEST(MouseCommands, TheHelpPanelScrollsTheObjectivesToTheirLastPage) {
    std::string words;
    for (int i = 0; i < 10; ++i)
        words += "abcde ";
    const std::vector<std::string> lines(30, words);
    struct Case {
        const char* label;
        std::uint16_t given;
        std::optional<std::uint16_t> help_font;
        bool wraps;
    };
    const Case cases[] = {
        {"wrapped in the given font", 9, std::nullopt, true},
        {"wrapped in the help font, not the given one", 1, 9, true},
        {"one line each in the help font, not the given one", 9, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::PlayWorld world;
        test::InputScript script{world};
        world.app.front.system_font = std::make_unique<TextFont>(letters_of_width(c.given));
        if (c.help_font)
            world.app.front.ui->panel_images.help_font = letters_of_width(*c.help_font);
        const std::size_t count =
            objective_line_count(*world.app.front.ui, lines, *world.app.front.system_font);
        if (c.wraps) {
            ASSERT_GT(count, lines.size());
        } else {
            ASSERT_EQ(count, lines.size());
        }
        // A page holds 447 pixels of lines: 20 high without the help font,
        // its height + 2 with it.
        const std::size_t per_page = c.help_font ? 447 / 9 : 447 / 20;
        const std::size_t last = count > per_page ? count - per_page : 0;
        script.click(script.bar_point(190, 580));
        ASSERT_EQ(world.app.game.panel_tab, PanelTab::Help);
        ASSERT_EQ(world.app.game.help_mode, HelpMode::Tasks);
        // The tab press read the mission's lines; these instead.
        world.app.game.task_lines = lines;
        for (std::size_t i = 0; i < last + 5; ++i)
            script.click(script.bar_point(150, 480));
        EXPECT_EQ(world.app.game.help_scroll, last);
        script.click(script.bar_point(50, 480));
        EXPECT_EQ(world.app.game.help_scroll, last > 0 ? last - 1 : 0);
    }
}

// A help picture of one frame, or of two.
HelpPagePicture help_picture(std::int32_t x, std::int32_t y, std::uint16_t number,
                             std::size_t frames = 1) {
    Image frame{.pixels = std::vector<StoredPixel>(30 * 20, 0x102030u), .width = 30, .height = 20};
    return HelpPagePicture{
        .frames = std::vector<Image>(frames, frame), .x = x, .y = y, .number = number};
}

TEST(MouseCommands, TheHelpPagesPagesAndLinks) {
    test::PlayWorld world;
    auto ui = load_ui(test::play_game().data, '0');
    ASSERT_TRUE(ui) << ui.error().joined();
    world.app.front.ui = std::make_unique<Ui>(std::move(*ui));
    world.app.front.system_font = std::make_unique<TextFont>(world.app.front.ui->number_font);
    // Page 0 links to page 2 by a still picture; its animated picture and a
    // picture naming a page past the last link nowhere.
    HelpPagePictures first;
    first.pictures = {help_picture(20, 40, 2), help_picture(20, 100, 2, 2),
                      help_picture(20, 160, 9)};
    world.app.front.ui->panel_images.help_pages = {first, HelpPagePictures{}, HelpPagePictures{}};
    test::InputScript script{world};
    const auto press = [&](double x, double y) { script.click(script.bar_point(x, y)); };
    const auto pointer = [&](double x, double y) {
        Play play = world.play();
        return pointer_kind_at(play, script.bar_point(x, y)).kind;
    };

    press(180, 580);
    ASSERT_EQ(world.app.game.panel_tab, PanelTab::Help);
    // The tab press read the mission's lines; forty short ones instead, a
    // line the help font's height and 2 more apart: what does not fit in the
    // page's 447 pixels scrolls.
    world.app.game.task_lines.assign(40, "Sail");
    ASSERT_TRUE(world.app.front.ui->panel_images.help_font);
    const std::uint64_t shown = 447 / (world.app.front.ui->panel_images.help_font->height + 2);
    ASSERT_LT(shown, 39u);
    const std::uint64_t last = 40 - shown;
    // The task text scrolls down to its last full page and no further.
    for (std::uint64_t i = 0; i < last + 4; ++i)
        press(150, 480);
    EXPECT_EQ(world.app.game.help_scroll, last);
    press(50, 480);
    EXPECT_EQ(world.app.game.help_scroll, last - 1);
    // A link only answers in the pictures mode.
    EXPECT_EQ(pointer(30, 45), PointerKind::Standard);
    press(30, 45);
    EXPECT_EQ(world.app.game.help_mode, HelpMode::Tasks);

    press(150, 530);
    ASSERT_EQ(world.app.game.help_mode, HelpMode::Pages);
    EXPECT_EQ(world.app.game.help_page, 0u);
    for (int i = 0; i < 4; ++i)
        press(150, 480);
    EXPECT_EQ(world.app.game.help_page, 2u);
    press(50, 480);
    press(50, 480);
    press(50, 480);
    EXPECT_EQ(world.app.game.help_page, 0u);

    // The link's area runs from x + 6 to x + 6 + width, both ends included.
    struct Case {
        double x;
        double y;
        bool link;
    };
    for (const Case c : {Case{26, 40, true}, Case{56, 60, true}, Case{25, 45, false},
                         Case{57, 45, false}, Case{30, 110, false}, Case{30, 165, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        world.app.game.help_page = 0;
        EXPECT_EQ(pointer(c.x, c.y) == PointerKind::HelpText, c.link);
        press(c.x, c.y);
        EXPECT_EQ(world.app.game.help_page, c.link ? 2u : 0u);
        EXPECT_EQ(world.app.game.help_mode, HelpMode::Pages);
    }
    // Back to the task text: the pictures' page starts again at 0.
    world.app.game.help_page = 2;
    press(50, 530);
    EXPECT_EQ(world.app.game.help_mode, HelpMode::Tasks);
    EXPECT_EQ(world.app.game.help_page, 0u);
}

TEST(MouseCommands, SlidersAreSavedAtOnce) {
    test::PlayWorld world;
    test::TempDir config;
    world.app.services.config_home = config.path();
    test::InputScript script{world};
    script.click(script.bar_point(100, 580));
    ASSERT_EQ(world.app.game.panel_tab, PanelTab::Settings);
    // The chat-speed track runs from 33 to 174 at y 260: its two ends.
    const auto file = config.path() / "Saltmarch" / "config.json";
    for (const auto& [x, chat_speed] : {std::pair{173.0, 3}, std::pair{34.0, 15}}) {
        script.click(script.bar_point(x, 265));
        EXPECT_EQ(world.app.game.panels.chat_speed, chat_speed) << x;
        ASSERT_TRUE(std::filesystem::exists(file));
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(fmt::format("\"chat_speed\": {}", chat_speed)), std::string::npos)
            << text.str();
    }
}

TEST(MouseCommands, TheConfirmationBoxsButtons) {
    test::PlayWorld world;
    Play play = world.play();
    // The box of 205 × 197 game pixels centred in the map view, where it is
    // drawn.
    const ViewRect view = view_rect(world.layout);
    ASSERT_EQ(world.layout.zoom, 1.0F);
    const double left = view.x + (view.width - 205.0) / 2.0;
    const double top = view.y + (view.height - 197.0) / 2.0;
    struct Case {
        ConfirmBox box;
        double x;
        double y;
        std::uint8_t button;
    };
    const Case cases[] = {
        {ConfirmBox::MainMenu, 7, 152, 1},   {ConfirmBox::MainMenu, 97, 197, 1},
        {ConfirmBox::MainMenu, 98, 160, 2},  {ConfirmBox::MainMenu, 99, 160, 0},
        {ConfirmBox::MainMenu, 189, 160, 0}, {ConfirmBox::MainMenu, 190, 160, 2},
        {ConfirmBox::MainMenu, 50, 151, 2},  {ConfirmBox::NoName, 53, 160, 1},
        {ConfirmBox::NoName, 20, 160, 2},    {ConfirmBox::None, 143, 197, 1},
        {ConfirmBox::MainMenu, -5, 160, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int{std::to_underlying(c.box)} << " " << c.x << " " << c.y);
        world.app.game.pending_confirm = c.box;
        world.app.win.pointer = WindowPoint{left + c.x + 0.5, top + c.y + 0.5};
        EXPECT_EQ(dialog_button_at(play), c.button);
    }
    world.app.win.pointer.reset();
    EXPECT_EQ(dialog_button_at(play), 2);
}

} // namespace
} // namespace saltmarch

// What a frame of the mission-list screen costs at 1920 x 1080: its page
// built from the application record, with the description panel and its
// wrapped text, then drawn. The target is 4 ms in a release build, a quarter
// of a 60 Hz frame.

#include "game/app/app.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_drawing.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/render/canvas.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace saltmarch;

// Fills in by hand the parts of the application record that the page is given: the menus, 30
// missions, a preview with picture and text, and six seats. A failed menu load throws, as there
// would be nothing to measure.
App mission_list_app() {
    App app;
    const test::SyntheticGame game;
    auto menus = load_menus(game.data, '0');
    if (!menus) throw std::runtime_error(menus.error().joined());
    app.front.menus = std::make_unique<Menus>(std::move(*menus));
    for (int i = 0; i < 30; ++i)
        app.front.missions.push_back(fmt::format("single{:02}", i));
    auto picture = std::make_shared<Image>();
    // 512 pixels a side, eight for each cell of the 64 x 64 map named in the preview below.
    picture->width = picture->height = 8 * 64;
    // The product wraps at 32 bits and the mask keeps the low 24. Neighbouring pixels thus get
    // unlike colours: pixel 0 is 0 and pixel 1 is 0x3779B1.
    for (std::uint32_t i = 0; i < picture->width * picture->height; ++i)
        picture->pixels.emplace_back(i * 2654435761u & 0xFFFFFFu);
    // Twenty long sentences, so that wrapping the description is a real part of the frame's cost.
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back("The fleet must hold the straits against the raiders until the new moon, "
                        "and every port along the coast must stay in our hands.");
    app.front.preview = MissionPreview{.mission = 4,
                                       .picture = picture,
                                       .lines = lines,
                                       .map_width = 64,
                                       .map_height = 64,
                                       .start = std::pair{10u, 12u}};
    // The same mission as in the preview above, so the selection and the description panel agree.
    // Index 4 is single04.
    app.game.mission_index = 4;
    // Only the first seat has a name; the others carry an empty one.
    for (std::uint32_t s = 0; s < 6; ++s)
        app.front.seats.push_back({s == 0 ? "Jason" : "", s, 0, static_cast<std::uint8_t>(s % 6)});
    return app;
}

void BM_MissionListPage1920x1080(benchmark::State& state) {
    const App app = mission_list_app();
    // The identity list: row i shows mission i, with nothing filtered out or reordered.
    std::vector<std::size_t> entries(app.front.missions.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = i;
    const ScreenState screen{MenuScreen::MissionList, 1, 4};
    // One canvas serves all passes, so its allocation is not part of the frame.
    Canvas canvas = make_canvas(1920, 1080);
    for (auto _ : state) {
        // A new page on each pass, so that building and finishing it are timed together with the
        // drawing. Moving it out of the loop would leave only draw_menu to measure.
        ScreenPage page;
        page.first_row = app.front.menu_scroll;
        mission_list_page(page, app.front, app.game, app.win, screen, entries);
        finish_page(page);
        draw_menu(*app.front.menus, canvas, page, std::nullopt, Point{100, 300});
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}

} // namespace

BENCHMARK(BM_MissionListPage1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

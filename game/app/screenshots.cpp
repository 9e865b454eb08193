// The screenshot modes: a front-end screen picked by a word, and the game
// screen of a mission after some simulated time.

#include "game/app/screenshots.hpp"

#include "game/app/app.hpp"
#include "game/app/game_screen_draw.hpp"
#include "game/app/key_services.hpp"
#include "game/app/menu_drawing.hpp"
#include "game/app/menus/menu_panels.hpp"
#include "game/app/start_up.hpp"
#include "game/app/startup/rgb_png.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/canvas.hpp"
#include "game/saved/save_game.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/orders/ship_orders.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/scene_tick.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace saltmarch {

namespace {

std::optional<std::uint32_t> decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range too: a number past 32 bits is no point.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The menu-space point as a window point of a frame of that size.
WindowPoint window_point(const MenuScale& scale, ShotPoint point) {
    return {static_cast<double>(point.x) * scale.f + scale.g,
            static_cast<double>(point.y) * scale.f + scale.h};
}

// Sets the screen a shot word names; false for a word it does not know.
bool set_shot_screen(App& app, std::string_view word) {
    ScreenState state;
    if (word == "main") {
        state.screen = MenuScreen::Main;
    } else if (word == "custom") {
        state = {MenuScreen::MissionList, 1, 0};
    } else if (word == "load") {
        refresh_lists(app);
        state = {MenuScreen::SavedGames, 0, 0};
    } else if (word == "briefing") {
        state.screen = MenuScreen::Briefing;
    } else if (word == "victory" || word == "defeat") {
        state = {MenuScreen::Outcome, static_cast<std::uint8_t>(word == "defeat"), std::nullopt};
    } else if (word == "best") {
        state.screen = MenuScreen::BestPlayers;
    } else if (word == "connect") {
        state.screen = MenuScreen::Connection;
        app.name_field.clear();
        app.name_field_state = {};
        app.name_editing = true;
    } else if (word == "multiplayer") {
        state = {MenuScreen::MultiplayerSetup, 0, 4};
        // A documentation address of a private network, never dialled here.
        app.address_input = "192.168.0.10";
    } else {
        return false;
    }
    app.screen = state;
    return true;
}

// The object nearest the point that `keep` accepts; the first in the list
// among equal distances.
template <typename Keep>
Object* nearest_object(Scene& scene, Point point, Keep keep) {
    Object* best = nullptr;
    float best_distance = 0;
    for (Object& object : scene.objects) {
        if (!keep(object)) continue;
        const float dx = object.x - point.x;
        const float dy = object.y - point.y;
        const float distance = dx * dx + dy * dy;
        if (!best || distance < best_distance) {
            best = &object;
            best_distance = distance;
        }
    }
    return best;
}

// The centre of a command-line cell in map pixels; a cell past the map gives
// a point past it, which the scene's checks find nothing at.
float centre_of(std::uint32_t cell) {
    return static_cast<float>(cell) * 64.0F + 32.0F;
}

Point focus_point(const Args& args) {
    if (!args.focus) return {0, 0};
    return {centre_of(args.focus->first), centre_of(args.focus->second)};
}

// The hull of every ship at that share of its maximum; a share outside
// 0..100 is taken at the nearer end, where the damage pictures end.
void set_hulls(Scene& scene, float percent) {
    const float share = std::isnan(percent) ? 0.0F : std::clamp(percent, 0.0F, 100.0F);
    for (Object& object : scene.objects)
        if (object.ship && object.combat)
            object.combat->hull = object.combat->max_hull * share / 100;
}

void sail(Scene& scene, const Args& args, std::ostream& errors) {
    Object* ship = nearest_object(scene, focus_point(args), [&](const Object& object) {
        return object.ship && scene.is_human(object.owner);
    });
    if (!ship) return;
    const auto [x, y] = *args.sail;
    const ObjectId id = ship->id;
    const bool accepted = move_order(scene, id, centre_of(x), centre_of(y));
    errors << fmt::format("sail: ship {} to ({},{}): {}\n", id.value, x, y, accepted);
}

} // namespace

std::optional<ShotPoint> parse_shot_point(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = decimal(text.substr(0, comma));
    const auto y = decimal(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return ShotPoint{*x, *y};
}

std::expected<void, ErrorChain> menu_shot(App& app, std::string_view shot,
                                          std::span<std::uint32_t> frame) {
    const std::size_t plus = shot.find('+');
    const std::string_view head = shot.substr(0, plus);
    std::vector<ShotPoint> clicks;
    if (plus != std::string_view::npos) {
        std::string_view rest = shot.substr(plus + 1);
        while (true) {
            const std::size_t next = rest.find('+');
            const auto point = parse_shot_point(rest.substr(0, next));
            if (!point) break;
            clicks.push_back(*point);
            if (next == std::string_view::npos) break;
            rest = rest.substr(next + 1);
        }
    }
    const std::size_t at = head.find('@');
    const std::string_view word = head.substr(0, at);
    std::optional<ShotPoint> hover;
    if (at != std::string_view::npos) hover = parse_shot_point(head.substr(at + 1));

    if (!set_shot_screen(app, word))
        return std::unexpected(ErrorChain("unknown menu screen " + std::string(word)));

    const std::uint32_t width = app.start_options.window_size.width;
    const std::uint32_t height = app.start_options.window_size.height;
    const MenuScale scale = menu_scale(width, height);
    for (const ShotPoint click : clicks) {
        const WindowPoint point = window_point(scale, click);
        menu_press(app, point);
        menu_release(app, point);
        app.pressed_control = 255;
        app.held_arrow = {};
    }
    if (!app.menus) return std::unexpected(ErrorChain("menus are not installed"));

    app.pointer.reset();
    if (hover) app.pointer = window_point(scale, *hover);
    Canvas canvas = make_canvas(width, height);
    draw_menu(app, canvas);
    if (canvas.pixels.size() != frame.size())
        return std::unexpected(ErrorChain("the frame does not match the window size"));
    std::ranges::copy(canvas.pixels, frame.begin());
    return {};
}

std::expected<void, ErrorChain> take_screenshot(std::unique_ptr<GameData> data,
                                                std::vector<std::string> missions,
                                                std::size_t selected, const Args& args,
                                                const View& view, const std::filesystem::path& png,
                                                std::ostream& out, std::ostream& errors) {
    StartOptions options = menu_shot_options(args);
    options.fog = !args.no_fog;
    auto built = make_app(std::move(data), std::move(missions), selected, view, options, nullptr,
                          false, real_services());
    if (!built) return std::unexpected(built.error());
    App& app = **built;
    app.scene->map.fog = !args.no_fog;
    if (args.hull) set_hulls(*app.scene, *args.hull);
    if (args.sail) sail(*app.scene, args, errors);

    // Whole ticks of 0.02 s; a negative or huge time saturates.
    const float ticks = args.simulate * 50.0F;
    const std::uint64_t count =
        ticks > 0 ? saturating_cast<std::uint64_t>(std::floor(ticks)) : std::uint64_t{0};
    for (std::uint64_t i = 0; i < count; ++i)
        scene_tick(*app.scene, 0.02F, *app.game_data, *app.sprite_caches);

    app.bar_hidden = args.bar_hidden;
    app.paused = args.paused;
    app.panels.bar_left = args.bar_left;

    const auto [width, height] = args.window;
    Canvas canvas = make_canvas(width, height);
    draw_game_screen(app, canvas);
    return write_rgb_png(png, width, height, canvas.pixels, out);
}

} // namespace saltmarch

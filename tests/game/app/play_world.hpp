#pragma once
// The two islands of the synthetic world on a 1600 × 600 window, the map
// view's camera showing both, in an application record that holds only the
// game screen's state: the tests give it presses, drags and keys at the
// window points of objects.

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/play.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/assets/image.hpp"
#include "game/render/screen_layout.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/screen_state.hpp"
#include "game/ui/ui.hpp"
#include "tests/support/determinism.hpp"
#include "tests/support/world/synthetic_game.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace saltmarch::test {

inline const SyntheticGame& play_game() {
    static const SyntheticGame game;
    return game;
}

struct PlayWorld {
    explicit PlayWorld(const std::string& mission = "two_sides")
        : scene(*(app.game.scene =
                      std::make_unique<Scene>(world_scene(play_game(), sprites, mission)))) {
        // Everything in sight, so the other side's ships can be pointed at.
        scene.map.fog = false;
        // Past the first two fixed steps, whose orders wait for the tick: an
        // order applies at once, as in a game under way.
        scene.tick.ticks = 2;
        app.game.view.x = 200.0F;
        app.game.view.y = 0.0F;
        app.win.window_px = {1600, 600};
        app.start_options.window_size = {.width = 1600, .height = 600};
        // The interface's see-through rectangles, as the pictures have them;
        // the record lays out its window through them.
        app.front.ui = std::make_unique<Ui>();
        app.front.ui->view_hole = {0, 0, 592, 600};
        app.front.ui->lmap_hole = {8, 6, 192, 192};
        app.game.modern_mouse = true;
        app.game.key_table = default_hotkeys();
        app.front.screen.screen = MenuScreen::None;
        relayout();
    }

    // The layout the pointer queries read, kept for the test's own points.
    void relayout() {
        layout = current_layout(app.front, app.game, frame_size(app.win, app.start_options));
    }

    Play play(std::vector<Order>* queued = nullptr) {
        Play p{app, scene, play_game().data, sprites, layout};
        if (queued != nullptr) p.queue = [queued](Order order) { queued->push_back(order); };
        return p;
    }

    // The window point over an object's position.
    WindowPoint at(ObjectId id) const {
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) throw std::runtime_error("no object " + std::to_string(id.value));
        return at_map({object->x, object->y});
    }
    WindowPoint at_map(Point map) const {
        const ViewRect rect = view_rect(layout);
        const double s = view_scale(app.game.view, rect);
        return {(map.x - app.game.view.x) * s + rect.x, (map.y - app.game.view.y) * s + rect.y};
    }

    // The ships of a side (nation, player) and class, in the scene's order.
    std::vector<ObjectId> ships(Side side, std::optional<std::uint8_t> kind = {}) const {
        std::vector<ObjectId> ids;
        for (const Object& o : scene.objects)
            if (o.ship && o.owner == side && (!kind || o.ship->kind == *kind)) ids.push_back(o.id);
        return ids;
    }
    ObjectId ship(Side side, std::uint8_t kind) const { return ships(side, kind).at(0); }
    ObjectId building(Side side, std::uint32_t type) const {
        for (const Object& o : scene.objects)
            if (o.owner == side && building_type(o) == type) return o.id;
        throw std::runtime_error("no building");
    }
    ObjectId deposit() const {
        for (const Object& o : scene.objects)
            if (o.deposit) return o.id;
        throw std::runtime_error("no deposit");
    }

    SpriteTables sprites;
    App app;
    Scene& scene;
    ScreenLayout layout;
};

inline constexpr Side human{1, 0};
inline constexpr Side computer{3, 0};

} // namespace saltmarch::test

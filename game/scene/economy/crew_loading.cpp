/*
 * Loads a ship with arms and heroes waiting at buildings beside it: order_load_crew takes all that
 * fits, order_load_item a single piece. Both measure space with free_room and change a copy of the
 * site's stock, which takes effect when store_settlement_stock writes it back. If the ship is not
 * beside the site, order_load_item gives it a Fetch task and a route from route_beside, and leaves
 * the stock alone.
 */
#include "game/scene/economy/crew_loading.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/economy/unload.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/movement/nav.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace saltmarch {

namespace {

// Items 6 to 8 fill two places and all others one. Measuring the load and planning a take both use
// this, so the two agree.
constexpr std::uint32_t places_of(std::uint32_t item) {
    return item >= 6 && item <= 8 ? 2 : 1;
}

// The order of a ship's take: the heavy machines first, the crews last.
constexpr std::array<std::uint8_t, 9> take_order{8, 7, 6, 5, 4, 3, 2, 1, 0};

// Conditions 60, 90, 75 become 90, 75, 60, so taking from the front hands out the best pieces
// first.
void best_first(Stock& stock) {
    for (auto& list : stock)
        std::stable_sort(list.begin(), list.end(), std::greater<>{});
}

} // namespace

std::uint32_t ship_room(std::uint8_t kind) {
    return class_facts(kind).marines;
}

std::uint32_t hero_room(std::uint8_t kind) {
    switch (kind % 12) {
    case 2:
        return 2;
    case 3:
    case 4:
    case 5:
        return 1;
    default:
        return 0;
    }
}

// Three squads with weapons 4 and 7 aboard make 3 + 1 + 2 = 6 places. Heroes are not part of this;
// hero_room limits them separately.
std::uint32_t arms_load(const Object& ship) {
    std::uint64_t load = 0;
    if (ship.ship)
        for (std::uint32_t n : ship.ship->crew.squads)
            load += n;
    if (ship.combat)
        for (std::uint8_t w : ship.combat->weapons)
            load += places_of(w);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(load, UINT32_MAX));
}

std::uint32_t free_room(const Object& ship) {
    if (!ship.ship) return 0;
    std::uint32_t room = ship_room(ship.ship->kind);
    std::uint32_t load = arms_load(ship);
    // An overloaded ship has no room; a plain unsigned subtraction would wrap to a huge number.
    return load > room ? 0 : room - load;
}

bool ship_beside(const Scene& scene, std::size_t ship, std::size_t building) {
    if (ship >= scene.objects.size() || building >= scene.objects.size()) return false;
    return within_reach(site_reach(scene, building), position_cell(scene.objects[ship]));
}

std::optional<PlannedRoute> route_beside(Scene& scene, std::size_t ship, std::size_t building) {
    if (ship >= scene.objects.size() || building >= scene.objects.size()) return std::nullopt;
    SiteReach reach = site_reach(scene, building);
    // The corners are the site's own square widened by ring on each side. With x = 10, size = 3
    // and ring = 1, the columns run from 9 to 13.
    std::int32_t x0 = reach.x - reach.ring;
    std::int32_t y0 = reach.y - reach.ring;
    std::int32_t x1 = reach.x + reach.size - 1 + reach.ring;
    std::int32_t y1 = reach.y + reach.size - 1 + reach.ring;
    std::vector<Point> points;
    const auto& sea = scene.map.masks.sea;
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t y = y0; y <= y1; ++y) {
            // Skips the inside of the square, so only cells on its outline become goals.
            if (x != x0 && x != x1 && y != y0 && y != y1) continue;
            // Negative values are tested before the casts, which would turn them into large
            // unsigned numbers.
            if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= scene.width() ||
                static_cast<std::uint32_t>(y) >= scene.height())
                continue;
            std::size_t i = static_cast<std::size_t>(x) +
                            static_cast<std::size_t>(y) * std::size_t{scene.width()};
            if (i >= sea.size() || sea[i] == 0) continue;
            // The goal is the middle of a cell 64 units wide: column 3 gives 3 * 64 + 32 = 224.
            points.emplace_back(static_cast<float>(x) * 64.0F + 32.0F,
                                static_cast<float>(y) * 64.0F + 32.0F);
        }
    const Object& s = scene.objects[ship];
    const float sx = s.x;
    const float sy = s.y;
    auto distance = [sx, sy](const Point& p) {
        float dx = p.x - sx;
        float dy = p.y - sy;
        return std::sqrt(dx * dx + dy * dy);
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const Point& a, const Point& b) { return distance(a) < distance(b); });
    // Goals are tried from the nearest in a straight line, and the first that yields a route wins,
    // so the way sailed need not be the shortest. Equal distances keep the order of the scan.
    for (const Point& p : points) {
        auto route = plan_route(scene, ship, sx, sy, p.x, p.y, {}, RouteMode::NearestOpen, 0);
        if (route) return route;
    }
    return std::nullopt;
}

// The sites come in the order of scene.objects, which decides whose stock order_load_crew empties
// first.
std::vector<ObjectId> next_to_ship(const Scene& scene, std::size_t ship) {
    std::vector<ObjectId> out;
    if (!scene.has_human()) return out;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        const Object& o = scene.objects[i];
        const auto* b = std::get_if<ObjectKind::Building>(&o.kind.value);
        if (b == nullptr || (!is_settlement(b->type) && !is_type(b->type, BuildingType::Workshop)))
            continue;
        if (!scene.is_human(o.owner)) continue;
        if (ship_beside(scene, ship, i)) out.push_back(o.id);
    }
    return out;
}

Refusal order_load_crew(Scene& scene, ObjectId ship) {
    auto index = find_object(scene.objects, ship);
    if (!index) return refuse(texts::no_such_ship);
    std::vector<ObjectId> sites = next_to_ship(scene, *index);
    if (sites.empty()) return refuse("The ship must lie next to your settlement or workshop");
    if (!scene.objects[*index].ship || !scene.objects[*index].combat)
        return refuse(texts::not_a_ship);
    std::uint32_t counted = 0;
    for (ObjectId site : sites) {
        Object& s = scene.objects[*index];
        Stock stock = settlement_stock(scene, site);
        best_first(stock);
        for (std::uint8_t item : take_order) {
            // Ship kinds 0 and 1 take only the squads, items 0 to 2.
            if (item >= 3 && s.ship->kind <= 1) continue;
            std::uint32_t places = free_room(s);
            // Halving rounds down: 5 free places hold two heavy pieces, and the place left over
            // can go to a lighter item later in take_order. The room is measured again for each
            // item, since the pieces just added have used some.
            if (places_of(item) == 2) places /= 2;
            auto& list = stock[item];
            std::size_t take = std::min<std::size_t>(places, list.size());
            for (std::size_t k = 0; k < take; ++k) {
                add_arms(s, item, list[k]);
                ++counted;
            }
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(take));
        }
        store_settlement_stock(scene, site, stock);
        std::vector<std::uint8_t> joined;
        Object& after = scene.objects[*index];
        auto waiting = scene.script.site_heroes.find(site);
        if (waiting != scene.script.site_heroes.end()) {
            auto& list = waiting->second;
            // Heroes board in the order they wait, until the ship's hero rooms are full or the
            // list is empty.
            while (after.ship->heroes.size() < hero_room(after.ship->kind) && !list.empty()) {
                std::uint8_t hero = list.front();
                list.erase(list.begin());
                add_hero(*after.ship, hero);
                joined.push_back(hero);
                ++counted;
            }
            if (list.empty()) scene.script.site_heroes.erase(waiting);
        }
        std::optional<Side> side;
        if (auto b = find_object(scene.objects, site)) side = scene.objects[*b].owner;
        // The hooks wait until the loop above is done, so none of them runs while the site's hero
        // list is being changed.
        for (std::uint8_t hero : joined)
            if (auto hero_joined = mission_hooks(scene).hero_joined)
                hero_joined(scene, side, false, hero);
    }
    // One piece or one hero is enough for success. If nothing was loaded, the room left tells
    // which reason applies: space means nothing was waiting, none means the ship is full.
    if (counted > 0) return std::nullopt;
    const Object& s = scene.objects[*index];
    if (arms_load(s) < ship_room(s.ship->kind)) return refuse("Nothing is waiting to be loaded");
    return refuse("The ship is full");
}

Refusal order_load_item(Scene& scene, ObjectId site, ObjectId ship, std::uint8_t item) {
    auto site_index = find_object(scene.objects, site);
    if (!site_index) return refuse("No such settlement");
    auto index = find_object(scene.objects, ship);
    if (!index) return refuse(texts::no_such_ship);
    const Object& s = scene.objects[*index];
    if (!scene.has_human() || !scene.is_human(s.owner) || !s.ship)
        return refuse("Choose one of your ships");
    Stock stock = settlement_stock(scene, site);
    if (item > 8 || stock[item].empty()) return refuse("None left");
    if (item >= 3 && s.ship->kind <= 1) return refuse(texts::carries_no_weapons);
    if (!s.combat) return refuse(texts::not_a_ship);
    if (free_room(s) < places_of(item)) return refuse(texts::no_room_aboard);
    // The tests above come first, so the ship does not set out for an item it could not load now.
    // Nothing is reserved: the stock copy is dropped and the piece stays at the site while the
    // task remembers site and item.
    if (!ship_beside(scene, *index, *site_index)) {
        auto route = route_beside(scene, *index, *site_index);
        if (!route) return refuse("The ship cannot reach the settlement");
        scene.objects[*index].ship->task = Task{Task::Fetch{site, item}};
        set_route(scene, *index, std::move(*route));
        return std::nullopt;
    }
    // Sorting here makes the front piece the one in the best condition.
    best_first(stock);
    std::uint8_t condition = stock[item].front();
    stock[item].erase(stock[item].begin());
    add_arms(scene.objects[*index], item, condition);
    store_settlement_stock(scene, site, std::move(stock));
    return std::nullopt;
}

} // namespace saltmarch

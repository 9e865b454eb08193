// The screenshot modes: a front-end screen picked by a word, and the game
// screen of a mission after some simulated time.

#include "game/app/screenshots.hpp"

#include "game/app/app.hpp"
#include "game/app/camera.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/game_screen_draw.hpp"
#include "game/app/key_services.hpp"
#include "game/app/menu_actions.hpp"
#include "game/app/menus/menu_panels.hpp"
#include "game/app/mission_preview.hpp"
#include "game/app/start_up.hpp"
#include "game/app/startup/rgb_png.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/canvas.hpp"
#include "game/render/screen_layout.hpp"
#include "game/render/view.hpp"
#include "game/saved/save_game.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/combat/ship_fire.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/economy/gather.hpp"
#include "game/scene/economy/loading.hpp"
#include "game/scene/economy/place_building.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/economy/training.hpp"
#include "game/scene/movement/cell_tests.hpp"
#include "game/scene/movement/ship_orders.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/picking.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/scene_tick.hpp"
#include "game/ui/object_panel.hpp"
#include "game/ui/panel_states.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace saltmarch {

namespace {

// Reads the whole text as an unsigned 32-bit decimal. from_chars skips no spaces and takes no plus
// sign, and the check on the end refuses anything left over, so "12" gives 12 while " 12", "+12"
// and "12x" give nothing.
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

// The first row chosen as a click would choose it, and its preview shown
// now rather than after the player's short wait.
void select_first_row(App& app, const ScreenState& list) {
    select_row(app.front, app.game, app.win, list, 0);
    // Choosing the row may leave no preview request behind, and then there is no due time to move
    // and nothing to load.
    if (!app.front.preview_request) return;
    app.front.preview_request->due_ms = app.win.now_ms;
    load_mission_preview(app.front, app.game, app.win, app.game_data.get());
}

// Sets the screen a shot word names; false for a word it does not know.
bool set_shot_screen(App& app, std::string_view word) {
    // Most words fill this state, which is put on the front end at the end. The two list screens
    // return early instead: their state goes to select_row, and the final assignment must not run
    // with the default state.
    ScreenState state;
    if (word == "main") {
        state.screen = MenuScreen::Main;
    } else if (word == "custom") {
        select_first_row(app, {MenuScreen::MissionList, 1, std::nullopt});
        return true;
    } else if (word == "load") {
        // The lists are read from the saves folder first, since row 0 is then chosen from them.
        refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
        select_first_row(app, {MenuScreen::SavedGames, 0, std::nullopt});
        return true;
    } else if (word == "briefing") {
        state.screen = MenuScreen::Briefing;
    } else if (word == "victory" || word == "defeat") {
        // The second field is 0 for a victory and 1 for a defeat, straight from the comparison.
        state = {MenuScreen::Outcome, static_cast<std::uint8_t>(word == "defeat"), std::nullopt};
    } else if (word == "best") {
        state.screen = MenuScreen::BestPlayers;
    } else if (word == "connect") {
        state.screen = MenuScreen::Connection;
        // An emptied name, a fresh field state and editing turned on make the picture independent
        // of any name the front end held before.
        app.front.name_field.clear();
        app.front.name_field_state = {};
        app.front.name_editing = true;
    } else if (word == "multiplayer") {
        ensure_host_maps(app.front, app.game_data.get());
        state = {MenuScreen::MultiplayerSetup, 0, 4};
        // A documentation address of a private network, never dialled here.
        app.front.address_input = "192.168.0.10";
    } else {
        return false;
    }
    app.front.screen = state;
    return true;
}

// The object nearest the point that `keep` accepts; the first in the list
// among equal distances.
template <typename Keep>
Object* nearest_object(Scene& scene, Point point, Keep keep) {
    // Squared distances sort the same way as true ones, so no root is taken. The result points
    // into the scene's object list, so callers copy the id before giving an order or sorting the
    // list. With nothing accepted it stays null.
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
    // A cell is 64 map pixels wide and its centre lies 32 in: cell 3 gives 3 * 64 + 32 = 224.
    return static_cast<float>(cell) * 64.0F + 32.0F;
}

// Without a focus cell the map's corner (0, 0) stands in, so the searches below still work and
// take the object closest to that corner.
Point focus_point(const Args& args) {
    if (!args.focus) return {0, 0};
    return {centre_of(args.focus->first), centre_of(args.focus->second)};
}

// The hull of every ship at that share of its maximum; a share outside
// 0..100 is taken at the nearer end, where the damage pictures end.
void set_hulls(Scene& scene, float percent) {
    // NaN is taken as 0 before the clamp, which is not meant for it. A share of 150 becomes 100,
    // the full hull; a share of 25 on a maximum of 80 gives 80 * 25 / 100 = 20.
    const float share = std::isnan(percent) ? 0.0F : std::clamp(percent, 0.0F, 100.0F);
    for (Object& object : scene.objects)
        if (object.ship && object.combat)
            object.combat->hull = object.combat->max_hull * share / 100;
}

bool owned_ship(const Object& object) {
    return object.ship && object.owner;
}

// Written as "not above zero" so that a NaN hull counts as destroyed along with zero and negative
// ones. An object without combat data does not count as destroyed.
bool destroyed(const Object& object) {
    return object.combat && !(object.combat->hull > 0.0F);
}

// Two owners of different sides, neither object protected.
bool hostile_pair(const Object& a, const Object& b) {
    // Both owners are tested first because side_index is given the dereferenced values; an object
    // without an owner is hostile to nobody.
    return a.owner && b.owner && side_index(*a.owner) != side_index(*b.owner) && !is_immune(a) &&
           !is_immune(b);
}

// A cell's position in cells, the nearest whole number.
std::int64_t nearest_cell(float pixels) {
    return round_half_away<std::int64_t>(pixels / 64.0F);
}

// Two searches in a row: the armed, owned ship nearest the focus, then the hostile ship nearest to
// that attacker rather than to the focus. If either is lacking, no order is given and nothing is
// returned.
std::optional<ObjectId> skirmish(Scene& scene, Point focus, std::ostream& errors) {
    Object* attacker = nearest_object(scene, focus, [](const Object& object) {
        return owned_ship(object) && has_shooting_arms(object);
    });
    if (!attacker) return std::nullopt;
    const Object& a = *attacker;
    Object* target = nearest_object(scene, Point{a.x, a.y}, [&](const Object& object) {
        return owned_ship(object) && hostile_pair(a, object);
    });
    if (!target) return std::nullopt;
    const ObjectId id = a.id;
    errors << fmt::format("skirmish: {} at ({},{}) attacks {} at ({},{})\n", id.value,
                          nearest_cell(a.x), nearest_cell(a.y), target->id.value,
                          nearest_cell(target->x), nearest_cell(target->y));
    // A refusal is written out but the attacker is still returned, so the camera goes to it
    // whether or not the attack was accepted.
    if (const Refusal refused = order_attack(scene, id, target->id))
        errors << fmt::format("skirmish: {}\n", *refused);
    return id;
}

// Brings the enemy to the ship instead of waiting for the ship to reach the enemy: the nearest
// hostile ship is set down two cells away on free open water, and then the closing or boarding
// order is given. Nothing is moved unless a ship, an enemy and a free cell are all found.
std::optional<ObjectId> close_with(Scene& scene, Point focus, bool board, std::ostream& errors) {
    Object* ship = nearest_object(scene, focus, [&](const Object& object) {
        if (!owned_ship(object)) return false;
        const auto& squads = object.ship->crew.squads;
        // Boarding asks for a ship with at least one squad aboard, while plain closing takes any
        // owned ship. The three counts are added in 64 bits, so the sum has room to spare.
        return !board || std::uint64_t{squads[0]} + squads[1] + squads[2] != 0;
    });
    if (!ship) return std::nullopt;
    const ObjectId id = ship->id;
    const Object& own = *ship;
    Object* enemy = nearest_object(scene, Point{own.x, own.y}, [&](const Object& object) {
        return object.ship && hostile_pair(own, object);
    });
    if (!enemy) return std::nullopt;
    const ObjectId enemy_id = enemy->id;
    const Cell at = position_cell(own);
    // Tried in this order, and the first that fits is taken. A ship in cell (10,5) tries (12,5),
    // (8,5), (10,7), (10,3), (12,7) and last (8,3).
    const std::array<Cell, 6> offsets = {Cell{2, 0},  Cell{-2, 0}, Cell{0, 2},
                                         Cell{0, -2}, Cell{2, 2},  Cell{-2, -2}};
    std::optional<Cell> free;
    for (const Cell offset : offsets) {
        const Cell cell{at.x + offset.x, at.y + offset.y};
        // The cell must be known to lie on the map before open_water is asked about it, and the
        // sign is tested before the casts to unsigned.
        if (cell.x < 0 || cell.y < 0 || static_cast<std::uint32_t>(cell.x) >= scene.width() ||
            static_cast<std::uint32_t>(cell.y) >= scene.height() ||
            !open_water(scene, cell.x, cell.y))
            continue;
        // Every ship counts here, the enemy included: if it already stands in one of these cells,
        // the next one is tried.
        const bool taken = std::ranges::any_of(scene.objects, [&](const Object& object) {
            return object.ship && position_cell(object) == cell;
        });
        if (!taken) {
            free = cell;
            break;
        }
    }
    // With all six cells off the map, closed to ships or occupied, the enemy stays where it was
    // and no order is given.
    if (!free) return std::nullopt;
    for (Object& object : scene.objects) {
        if (object.id != enemy_id) continue;
        // Pixel position and cell are changed together so that they agree. The path, goal, pending
        // order, task and speed go as well, or the enemy could carry on with its former voyage
        // once the ticks run.
        object.x = centre_of(static_cast<std::uint32_t>(free->x));
        object.y = centre_of(static_cast<std::uint32_t>(free->y));
        object.cell = *free;
        object.ship->path.clear();
        object.ship->goal.reset();
        object.ship->pending.reset();
        object.ship->task.reset();
        object.ship->speed = 0.0F;
        object.ship->move_state = MoveState::Still;
    }
    // The move changed a position, so the list is put back in order before the closing order.
    // Sorting can move objects within the list, so ship, own and enemy must not be used after
    // this; the lines below work from the copied ids and cells.
    sort_objects(scene.objects);
    if (const Refusal refused = order_close(scene, id, enemy_id, board))
        errors << fmt::format("close: {}\n", *refused);
    errors << fmt::format("close: {} at ({},{}) goes for {} at ({}, {})\n", id.value, at.x, at.y,
                          enemy_id.value, free->x, free->y);
    return id;
}

std::optional<ObjectId> gather(Scene& scene, Point focus, bool fish, std::ostream& errors) {
    // Takes ships of kind 0 or 1 that belong to the human side. The deposit is then looked for
    // around this ship, not around the focus.
    Object* merchant = nearest_object(scene, focus, [&](const Object& object) {
        return object.ship && scene.is_human(object.owner) && object.ship->kind <= 1;
    });
    if (!merchant) return std::nullopt;
    const ObjectId id = merchant->id;
    const Resource wanted = fish ? Resource::Fish : Resource::Amber;
    Object* deposit =
        nearest_object(scene, Point{merchant->x, merchant->y}, [&](const Object& object) {
            return object.deposit && object.deposit->resource == wanted;
        });
    if (!deposit) return std::nullopt;
    if (const Refusal refused = order_gather(scene, id, deposit->id, no_object))
        errors << fmt::format("gather: {}\n", *refused);
    return id;
}

// Needs args.sail to be set, as it is dereferenced unchecked; ship_aid tests it before calling.
// The ship makes for the centre of the named cell, and the line written shows whether the order
// was accepted.
std::optional<ObjectId> sail(Scene& scene, Point focus, const Args& args, std::ostream& errors) {
    Object* ship = nearest_object(scene, focus, [&](const Object& object) {
        return object.ship && scene.is_human(object.owner);
    });
    if (!ship) return std::nullopt;
    const auto [x, y] = *args.sail;
    const ObjectId id = ship->id;
    const bool accepted = move_order(scene, id, centre_of(x), centre_of(y));
    errors << fmt::format("sail: ship {} to ({},{}): {}\n", id.value, x, y, accepted);
    return id;
}

bool human_building(const Scene& scene, const Object& object, std::uint32_t type) {
    // An object that is no building has an empty type, which equals no number, so it fails here
    // without a test of its own.
    return building_type(object) == type && scene.is_human(object.owner);
}

// A port, shipyard or dock of the human side beside its ship nearest the
// focus, and the ship sent to load there; the building, whatever the answer.
std::optional<ObjectId> reload(Scene& scene, Point focus, std::ostream& errors) {
    if (!scene.has_human()) return std::nullopt;
    Object* ship = nearest_object(scene, focus, [&](const Object& object) {
        return object.ship && scene.is_human(object.owner) && object.ship->kind < 10;
    });
    if (!ship) return std::nullopt;
    const ObjectId id = ship->id;
    // Position and id are copied before the order, so the report tells where the ship was when it
    // was sent.
    const Point at{ship->x, ship->y};
    Object* building = nearest_object(scene, at, [&](const Object& object) {
        return human_building(scene, object, 57) || human_building(scene, object, 58) ||
               human_building(scene, object, 59);
    });
    if (!building) return std::nullopt;
    const ObjectId target = building->id;
    if (const Refusal refused = order_load_object(scene, id, target))
        errors << fmt::format("reload: {}\n", *refused);
    else
        errors << fmt::format("reload: ship {} at ({:.0f}, {:.0f}) to {}\n", id.value, at.x, at.y,
                              target.value);
    return target;
}

// The human side's workshop, the first in the list.
const Object* workshop_of(const Scene& scene) {
    const auto found = std::ranges::find_if(
        scene.objects, [&](const Object& object) { return human_building(scene, object, 55); });
    // The pointer leads into the scene's list and holds only until the list changes, which is why
    // train looks the workshop up again after placing one.
    return found == scene.objects.end() ? nullptr : &*found;
}

// Items trained at the human side's settlement nearest the corner of the
// focus cell (0 to 2) and at its workshop (the rest), a workshop put up
// beside the settlement first when there is none; the settlement when the
// items were ordered.
std::optional<ObjectId> train(App& app, const Args& args, std::ostream& errors) {
    Scene& scene = *app.game.scene;
    if (!scene.has_human()) return std::nullopt;
    const Point corner = args.focus ? Point{static_cast<float>(args.focus->first) * 64.0F,
                                            static_cast<float>(args.focus->second) * 64.0F}
                                    : Point{0, 0};
    Object* found = nearest_object(scene, corner, [&](const Object& object) {
        // Types 50 and 51 are the two that count as a settlement, here and in build_site.
        return human_building(scene, object, 50) || human_building(scene, object, 51);
    });
    if (!found) return std::nullopt;
    const auto cell = building_cell_of(*found);
    if (!cell) return std::nullopt;
    // The id and the cell are kept rather than the pointer, because placing a workshop can change
    // the object list that found points into.
    const ObjectId town = found->id;
    // Saturating: a purse never wraps.
    const auto add = [](std::uint32_t& amount) {
        // The sum is made in 64 bits and then cut off: 4294960000 + 10000 would pass the 32-bit
        // limit, so the purse stops at 4294967295. Both purses are filled before the placing and
        // training orders are given.
        amount = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{amount} + 10000, 0xFFFFFFFFU));
    };
    add(scene.sides.amber);
    add(scene.sides.fish);
    const Object* workshop = workshop_of(scene);
    if (!workshop) {
        const std::optional<Cell> site = first_workshop_site(scene, *cell, 2, -2, 3, town);
        if (!site) return std::nullopt;
        // The answer is a refusal when it tests true, so this branch gives up without training
        // anything. Unlike the other orders here, the reason is not written out.
        if (order_place_building(scene, town, 55, site->x, site->y, 0, *app.game_data,
                                 *app.game.sprite_caches))
            return std::nullopt;
        // The order hands back no id, so the new building is found by searching the list again.
        workshop = workshop_of(scene);
    }
    if (!workshop) return std::nullopt;
    const ObjectId shop = workshop->id;
    // Each item is ordered on its own: a refused one is written out and the rest are still tried.
    // The settlement is returned even if every item was refused.
    for (const std::uint8_t item : args.train)
        if (const Refusal refused = order_train(scene, item <= 2 ? town : shop, item))
            errors << fmt::format("train: {}\n", *refused);
    return town;
}

// Each cell pressed in turn on the selection's object panel: a folder opens
// (or an open one closes), any other pressable slot is held down.
void press_slots(GameSession& game, std::span<const std::uint64_t> cells, std::ostream& errors) {
    GroupPanelState& state = *game.group_panel_state;
    for (const std::uint64_t cell : cells) {
        // The panel is built afresh for each cell, because a press may have changed the state it
        // is built from. With cells 2 and 0, if 2 opens a folder, 0 is then looked up among the
        // entries shown with that folder open.
        std::vector<ObjectId> ids;
        if (game.selected) ids.push_back(*game.selected);
        ids.insert(ids.end(), game.selection.begin(), game.selection.end());
        const PanelContent panel = selection_panel(*game.scene, ids, state);
        const auto* one = std::get_if<OneSelected>(&panel);
        // Slots belong to the panel of a single selected object; with none or several selected the
        // cell is passed over without a message.
        if (!one) continue;
        const load_panel::Entry* entry = cell < one->entries.size() ? &one->entries[cell] : nullptr;
        // Nothing can be pressed past the last entry, on an entry with bit 1 set, or on one with
        // no flags at all. The message shows the entry's fields, or None past the end, and the
        // next cell is tried.
        if (!entry || (entry->flags & 1) != 0 || entry->flags == 0) {
            const std::string slot =
                entry ? fmt::format("Slot {{ cat: {}, sub: {}, flags: {}, count: {} }}", entry->cat,
                                    entry->sub, entry->flags, entry->count)
                      : std::string("None");
            errors << fmt::format("slot {}: nothing to press ({})\n", cell, slot);
            continue;
        }
        // Bit 2 together with 4 opens a folder and together with 16 closes it: flags 6 opens,
        // flags 18 closes. If both 4 and 16 are set, closing wins. The heading changes and no slot
        // is held.
        if ((entry->flags & 2) != 0 && (entry->flags & (4 | 16)) != 0) {
            state.heading = (entry->flags & 16) != 0
                                ? OpenHeading{}
                                : OpenHeading{.open = true, .cat = entry->cat, .sub = entry->sub};
            continue;
        }
        // One slot is held at a time, so a later pressable cell replaces an earlier one.
        state.chosen_slot = cell;
    }
    // Ties the pressed state to the present selection: the selected object and the number of
    // others beside it.
    game.group_panel_key = {game.selected, game.selection.size()};
}

// The first aid given of the four; the ship that acted.
std::optional<ObjectId> ship_aid(Scene& scene, const Args& args, std::ostream& errors) {
    // The tests run in a fixed order and the first aid asked for is the one carried out, even if
    // it finds no ship. In close, any word but "board" means closing without boarding; in gather,
    // any word but "fish" means amber.
    const Point focus = focus_point(args);
    if (args.skirmish) return skirmish(scene, focus, errors);
    if (args.close) return close_with(scene, focus, *args.close == "board", errors);
    if (args.gather) return gather(scene, focus, *args.gather == "fish", errors);
    if (args.sail) return sail(scene, focus, args, errors);
    return std::nullopt;
}

// The site a workshop would take at the cell, judged for the human side's
// settlement nearest it.
std::optional<BuildSite> build_site(GameSession& game, Pair cell) {
    const Scene& scene = *game.scene;
    const Object* best = nullptr;
    std::uint64_t best_distance = 0;
    for (const Object& object : scene.objects) {
        const auto type = building_type(object);
        if (!type || (*type != 50 && *type != 51) || !scene.is_human(object.owner)) continue;
        const std::int64_t dx = std::int64_t{object.cell.x} - cell.first;
        const std::int64_t dy = std::int64_t{object.cell.y} - cell.second;
        // Distance is counted between cells here, not in map pixels, since the wanted site comes
        // as a cell. On a tie the earlier settlement in the list stays.
        const auto distance = static_cast<std::uint64_t>(dx * dx + dy * dy);
        if (!best || distance < best_distance) {
            best = &object;
            best_distance = distance;
        }
    }
    if (!best) return std::nullopt;
    // A cell past the map stays past it, where the site rules find nothing.
    const auto to_cell = [](std::uint32_t v) {
        // A plain cast would turn 4294967295 into -1; the limit makes it 2147483647 instead.
        return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 0x7FFFFFFF));
    };
    const Cell at{to_cell(cell.first), to_cell(cell.second)};
    const SiteVerdict verdict = check_found_site(scene, best->id, 55, at.x, at.y);
    // A refused site is returned too, with allowed false and variant 0, so that the picture can
    // show it as refused. An empty result means that there was no settlement to judge for.
    return BuildSite{
        .cell = at, .kind = 55, .allowed = verdict.has_value(), .variant = verdict.value_or(0)};
}

// The human side's ships nearest the focus, nearest first.
std::vector<ObjectId> nearest_ships(const Scene& scene, Point focus, std::uint64_t count) {
    std::vector<std::pair<float, ObjectId>> ships;
    for (const Object& object : scene.objects) {
        if (!object.ship || !scene.is_human(object.owner)) continue;
        const float dx = object.x - focus.x;
        const float dy = object.y - focus.y;
        ships.emplace_back(dx * dx + dy * dy, object.id);
    }
    // Sorted by distance alone, and stably, so ships equally far away keep the order of the
    // scene's list.
    std::ranges::stable_sort(ships, {}, &std::pair<float, ObjectId>::first);
    std::vector<ObjectId> group;
    for (const auto& [distance, id] : ships) {
        // Tested before the push, so a count of 0 gives an empty group and a count above the
        // number of ships gives them all.
        if (group.size() >= count) break;
        group.push_back(id);
    }
    return group;
}

std::uint8_t page_number(const std::optional<std::string>& word) {
    if (word == "structures") return 1;
    if (word == "wind") return 2;
    if (word == "research") return 3;
    if (word == "behaviour") return 4;
    // No word and an unknown word both end here, on page 0.
    return 0;
}

// Where the seat of the human side starts, in cells.
std::optional<Cell> start_view(const Scene& scene) {
    if (!scene.has_human()) return std::nullopt;
    const Side side = scene.human_side();
    // The views are stored four to a nation, one for each player: nation 2, player 1 has index 2 *
    // 4 + 1 = 9. An index past the list or an empty entry means no start view.
    const std::size_t index = std::size_t{side.nation} * 4 + side.player;
    if (index >= scene.mission.views.size() || !scene.mission.views[index]) return std::nullopt;
    return Cell{scene.mission.views[index]->first, scene.mission.views[index]->second};
}

// The camera over the ship that acted, else the focus cell, else the map's
// centre; with --at-start over the seat's start view where it has one.
void place_camera(GameSession& game, const Args& args, std::optional<ObjectId> actor,
                  const ScreenLayout& layout) {
    ViewRect rect = view_rect(layout);
    // With the radar shown, the main view is seen through the square overview, so the camera is
    // centred for that square. Its side is 192 times the overview scale: 288 window pixels at a
    // scale of 1.5.
    if (game.radar_shown && !game.bar_hidden) {
        const auto side = round_half_away<std::uint32_t>(192.0F * layout.overview_scale);
        rect = ViewRect{.x = layout.overview_x,
                        .y = layout.overview_y,
                        .width = side,
                        .height = side,
                        .window_height = layout.window_height};
    }
    const MapExtent map = map_extent(game);
    Point centre{static_cast<float>(map.map_width) / 2.0F,
                 static_cast<float>(map.map_height) / 2.0F};
    // The actor is looked up by id because the ticks may have changed the list since it was
    // chosen; if it is gone, the focus or the map's centre is used.
    const Object* acted =
        actor && !args.at_start ? object_by_id(game.scene->objects, *actor) : nullptr;
    if (acted)
        centre = Point{acted->x, acted->y};
    else if (!args.at_start && args.focus)
        centre = focus_point(args);
    const float z = camera_zoom(game.view, layout.window_height);
    // The view's position is its top left corner in map pixels, and dividing by the zoom turns
    // window pixels into map pixels. With a centre at 1000, a width of 800 and a zoom of 2, x
    // becomes 1000 - 800 / 2 / 2 = 800.
    game.view.x = centre.x - static_cast<float>(rect.width) / z / 2.0F;
    game.view.y = centre.y - static_cast<float>(rect.height) / z / 2.0F;
    clamp_camera(game.view, rect, map.map_width, map.map_height);
    if (args.at_start) {
        if (const auto start = start_view(*game.scene)) {
            // The start cell gives the view's corner, not its centre, so no half width is taken
            // off. This replaces the position set above and has to be clamped again; without a
            // start view the map's centre stays.
            game.view.x = static_cast<float>(start->x) * 64.0F;
            game.view.y = static_cast<float>(start->y) * 64.0F;
            clamp_camera(game.view, rect, map.map_width, map.map_height);
        }
    }
}

// The object under the cell's centre, else the one nearest it.
void hover(App& app, Pair cell, std::ostream& errors) {
    const Point at{centre_of(cell.first), centre_of(cell.second)};
    std::optional<ObjectId> id = object_at(*app.game.scene, at.x, at.y, app.win.now_ms);
    // The fallback accepts every kind of object, so an id is lacking only when the scene has no
    // objects.
    if (!id)
        if (const Object* nearest =
                nearest_object(*app.game.scene, at, [](const Object&) { return true; }))
            id = nearest->id;
    if (!id) return;
    const Object* object = object_by_id(app.game.scene->objects, *id);
    if (!object) return;
    app.win.shown_object = *id;
    errors << fmt::format("hover: {} {}: {}\n", id->value, kind_index(*object), object->label);
}

} // namespace

// Splits at the first comma and wants a full number on both sides. "12,34" gives a point; "5,"
// fails on the empty half, and "1,2,3" fails because "2,3" is not a number.
std::optional<ShotPoint> parse_shot_point(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = decimal(text.substr(0, comma));
    const auto y = decimal(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return ShotPoint{*x, *y};
}

// The shot reads as a word, an optional hover point after @ and click points after each +. In
// "main@400,300+10,20+30,40" the first + splits off "main@400,300", which gives the word and the
// hover point, and the rest gives two clicks in turn.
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
            // A point that does not read ends the list: the clicks before it are kept and those
            // after it are dropped, without an error.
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

    // The screen is set before the clicks, which act on whatever screen is up and may lead on to
    // another one.
    if (!set_shot_screen(app, word))
        return std::unexpected(ErrorChain("unknown menu screen " + std::string(word)));

    const std::uint32_t width = app.start_options.window_size.width;
    const std::uint32_t height = app.start_options.window_size.height;
    const MenuScale scale = menu_scale(width, height);
    for (const ShotPoint click : clicks) {
        // The clicks are in the menu's own 800 x 600 space, as the press
        // and release take them, whatever the window's size.
        const WindowPoint point{static_cast<double>(click.x), static_cast<double>(click.y)};
        menu_press(app, point);
        menu_release(app, point);
        // Cleared after each click so that no pressed control or held arrow carries over to the
        // next click or into the picture.
        app.front.pressed_control = 255;
        app.front.held_arrow = {};
    }
    if (!app.front.menus) return std::unexpected(ErrorChain("menus are not installed"));

    // The pointer is placed after the clicks and taken away when there is no hover point. Unlike a
    // click, the hover point is converted from menu space to window space first.
    app.win.pointer.reset();
    if (hover) app.win.pointer = window_point(scale, *hover);
    Canvas canvas = make_canvas(width, height);
    draw_menu(app.front, app.game, app.win, app.game_data.get(), canvas);
    // The copy below writes as many pixels as the canvas holds, so a smaller frame would be
    // written past its end.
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
    // The app is owned by built, so this reference and the scene taken from it hold until the
    // function returns.
    App& app = **built;
    app.game.scene->map.fog = !args.no_fog;
    Scene& scene = *app.game.scene;
    // The reload, hull, fire, training and ship aids are all applied before the ticks, so the
    // simulated time plays out their orders and effects.
    const std::optional<ObjectId> reloaded =
        args.reload ? reload(scene, focus_point(args), errors) : std::nullopt;
    if (args.hull) set_hulls(scene, *args.hull);
    if (args.burn)
        for (Object& object : scene.objects)
            if (object.ship) add_fire(scene, object.id, 3);
    const std::optional<ObjectId> trained =
        args.train.empty() ? std::nullopt : train(app, args, errors);
    std::optional<ObjectId> actor = ship_aid(scene, args, errors);

    // Whole ticks of 0.02 s; a negative or huge time saturates.
    const float ticks = args.simulate * 50.0F;
    // A time that is negative, zero or NaN fails the test and gives no ticks. 2.5 seconds give 125
    // ticks, and 0.05 seconds give 2.5, rounded down to 2.
    const std::uint64_t count =
        ticks > 0 ? saturating_cast<std::uint64_t>(std::floor(ticks)) : std::uint64_t{0};
    for (std::uint64_t i = 0; i < count; ++i)
        scene_tick(scene, 0.02F, *app.game_data, *app.game.sprite_caches);
    // The ship that acted may have left the scene during the ticks; the camera then falls back to
    // the focus or the map's centre.
    if (actor && !object_by_id(scene.objects, *actor)) actor.reset();

    // Judged after the ticks, so the verdict fits the scene as it is drawn.
    if (args.build_site) app.win.shown_site = build_site(app.game, *args.build_site);
    std::vector<ObjectId> group;
    if (args.select_group && args.focus)
        group = nearest_ships(scene, focus_point(args), *args.select_group);

    app.front.screen = ScreenState{.screen = MenuScreen::None};
    app.game.bar_hidden = args.bar_hidden;
    app.game.paused = args.paused;
    app.game.awaiting_begin = false;
    app.game.panels.bar_left = args.bar_left;
    // The argument's panel is carried over by its number, so its enumeration and PanelTab must
    // keep the same values.
    app.game.panel_tab = static_cast<PanelTab>(std::to_underlying(args.panel));
    // The pages show the lists the game screen reads when a tab opens.
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    app.game.panel_page = page_number(args.page);
    if (args.help_page) app.game.help_page = *args.help_page;
    // The slot is kept in 8 bits, so larger numbers are ignored; a cast would turn 256 into slot
    // 0.
    if (args.hover_button && *args.hover_button < 256)
        app.win.shown_slot = static_cast<std::uint8_t>(*args.hover_button);
    // The game clock, saturating.
    const float ms = args.simulate * 1000.0F;
    // The clock matches the simulated time, 2500 for 2.5 seconds. It has to be set before hover,
    // which passes it to object_at.
    app.win.now_ms = ms > 0 ? saturating_cast<std::uint64_t>(ms) : 0;

    const auto [width, height] = args.window;
    app.start_options.window_size = {.width = std::max<std::uint32_t>(width, 1),
                                     .height = std::max<std::uint32_t>(height, 1)};
    const WindowSize size = frame_size(app.win, app.start_options);
    // Done before place_camera, which reads radar_shown to choose its rectangle. The origin and
    // the saved view are taken from the camera as it stands before it is moved.
    if (args.radar && !app.game.bar_hidden) {
        const ScreenLayout field = app_layout(app.front, app.game, size, false);
        app.game.radar_origin =
            view_cell_bounds(field, map_extent(app.game), app.game.view, Cell{0, 0});
        app.game.radar_shown = true;
        app.game.radar_view = app.game.view;
    }
    const ScreenLayout layout = app_layout(app.front, app.game, size, app.game.bar_hidden);
    place_camera(app.game, args, actor, layout);
    follow_overview(app.game, layout);

    // The selection is built in layers, each overriding the one before: the object nearest the
    // focus, then the settlement that trained, then the group, and last the building of a reload.
    app.game.selected.reset();
    app.game.selection.clear();
    if (args.focus)
        if (const Object* nearest = nearest_object(
                scene, focus_point(args), [](const Object& object) { return !destroyed(object); }))
            app.game.selected = nearest->id;
    if (trained) app.game.selected = trained;
    if (!group.empty()) {
        // The nearest ship becomes the selected one and the others go into the selection list, so
        // it is not listed twice.
        app.game.selected = group.front();
        app.game.selection.assign(group.begin() + 1, group.end());
    }
    // Needs the selection in place, since the panel whose slots are pressed is built from it.
    if (!args.slot_press.empty()) press_slots(app.game, args.slot_press, errors);
    if (reloaded) {
        app.game.selected = *reloaded;
        app.game.selection.clear();
        app.game.panel_tab = PanelTab::Object;
        app.game.cargo_panel =
            std::make_unique<CargoPanelState>(CargoPanelState{.owner = *reloaded});
        // The building may stand at either end of a load link. Without a link the loading has not
        // begun; this is written out and the picture is still taken.
        const bool alongside = std::ranges::any_of(scene.orders.loads, [&](const LoadLink& link) {
            return link.ship == *reloaded || link.other == *reloaded;
        });
        if (!alongside) errors << "reload: the ship has not got alongside yet\n";
    }
    if (args.hover) hover(app, *args.hover, errors);

    Canvas canvas = make_canvas(width, height);
    draw_game_screen(app, canvas);
    return write_rgb_png(png, width, height, canvas.pixels, out);
}

} // namespace saltmarch

/*
 * Decides what a press on the game screen means and carries it out. press_game_screen offers the
 * press in turn to the bar pages, the load and group panels, the command buttons and the arming
 * switch, then to the armed command, then to an order suggested by what lies under the pointer,
 * and last to a plain click. The first to take it ends the press, so the order of the tests is
 * their precedence. The armed command lives in app.game.pending_command; its branches send orders
 * through issue_order or the per-ship helpers, and a refusal goes to the status line. The
 * remaining functions move the camera and find the message box button under the pointer.
 */
#include "game/app/mouse_commands.hpp"

#include "game/app/app.hpp"
#include "game/app/object_panel_press.hpp"
#include "game/app/order_buttons.hpp"
#include "game/app/panel_effects.hpp"
#include "game/app/pointed_orders.hpp"
#include "game/app/pointer_action.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/status.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_codes.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/key_tables.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace saltmarch {

namespace {

// Compared with the y of the bar hit's own point in press_bar_pages, not with the window point.
constexpr std::int32_t tab_row_top = 558;

// Accepts null, so the result of focus_object can be passed straight in.
std::optional<std::uint32_t> type_of(const Object* o) {
    if (o == nullptr) return std::nullopt;
    return building_type(*o);
}

// The tab row and an open page, which a press on the game screen tries
// first; true when it took the press.
bool press_bar_pages(Play& play, WindowPoint at) {
    App& app = play.app;
    const std::optional<BarPointHit> bar = bar_hit_at(play, at);
    if (!bar) return false;
    const BarHit& hit = bar->hit;
    // A press that hits nothing is still taken above the tab row while a page other than Object is
    // open, which keeps it from reaching the controls and map tests that follow. At or below row
    // 558, or with the Object tab chosen, it is passed on.
    if (std::holds_alternative<NoBarHit>(hit))
        return bar->point.y < tab_row_top && app.game.panel_tab != PanelTab::Object;
    // The press works on a gathered set of fields, which is stored back before the effects are
    // carried out, so the effects run on the new state. Storing later would let them act on the
    // old one.
    PanelFields fields = panel_fields(app.game, app.front);
    const HelpCounts help =
        app.front.ui ? help_counts(*app.front.ui, app.game.task_lines, app.front.system_font.get())
                     : HelpCounts{};
    const PanelEffects effects = press_settings_panel(fields, hit, help);
    store_panel_fields(app.game, app.front, fields);
    carry_out_panel_effects(app, effects);
    return true;
}

// The default-arming switch of the build pages and the yards.
bool press_default_arming(Play& play, WindowPoint at) {
    App& app = play.app;
    if (app.game.bar_hidden || app.game.panel_tab != PanelTab::Object) return false;
    const Object* f = focus_object(play);
    const auto type = type_of(f);
    const bool yard =
        f != nullptr && type && (*type == 58 || *type == 59) && play.scene.is_human(f->owner);
    // Pages 1 and 6 show the switch for whatever is in focus; page 0 shows it only when the focus
    // is a building of type 58 or 59 with a human owner.
    if (!(app.game.panel_page == 1 || app.game.panel_page == 6 ||
          (app.game.panel_page == 0 && yard)))
        return false;
    if (selection_ids(play.app.game).empty()) return false;
    const double z = play.layout.zoom;
    const double left = play.layout.bar_x;
    // The box is 140 by 20 before zoom, with the right and bottom edges outside it. At zoom 2 it
    // spans y 742 to 782 in the window, while x starts 14 right of the bar.
    if (!(at.x >= left + 7 * z && at.x < left + 147 * z && at.y >= 371 * z && at.y < 391 * z))
        return false;
    // Sends the opposite of the scene's present setting. The press counts as taken even when the
    // order is refused, so it does not go on to the map.
    show_refusal(app.game, app.win,
                 issue_order(play, Order{Order::DefaultArming{!play.scene.sides.default_arming}}));
    return true;
}

// The deposit of the gathering commands.
std::optional<Resource> gathered(PanelCode code) {
    // press_pending compares this with a deposit's resource; the empty result equals no resource,
    // so another code could never match a deposit.
    switch (code) {
    case PanelCode::Fish:
        return Resource::Fish;
    case PanelCode::Amber:
        return Resource::Amber;
    case PanelCode::Leviathan:
        return Resource::Leviathan;
    default:
        return std::nullopt;
    }
}

// Every code but Fish and Amber gets the last text, so it should be called only for the three
// gathering commands, as press_pending does.
std::string_view gather_prompt(PanelCode code) {
    return code == PanelCode::Fish    ? "Choose a fishing ground"
           : code == PanelCode::Amber ? "Choose an amber deposit"
                                      : "Choose a leviathan";
}

// The prompt of a command that wants an object when none lies there.
std::string_view target_prompt(PanelCode code) {
    // RepairShip and MendBuilding have no case of their own and share the default text.
    switch (code) {
    case PanelCode::Fire:
        return "Choose an enemy ship or building";
    case PanelCode::Load:
        return "Choose your port, shipyard, dock, fort or ship";
    case PanelCode::Treasure:
        return "Choose a treasure or a hero's house";
    case PanelCode::Unload:
        return "Choose one of your ports or settlements";
    default:
        return "Choose a building";
    }
}

// An order that ends the armed command when taken; a refusal keeps it.
void finish_armed(App& app, const Refusal& refusal) {
    // A Refusal that holds a value is a refused order and carries the text to show; an empty one
    // means the order was taken.
    if (refusal) {
        set_status(app.game, app.win, *refusal);
        return;
    }
    app.game.pending_command.reset();
    clear_status(app.game);
}

// A per-ship result: shown and the command kept, or the command done.
void per_ship_result(Play& play, WindowPoint at, PanelCode code, const Refusal& result) {
    App& app = play.app;
    // Mending stays armed after a success, so one building after another can be pressed. Only the
    // point is marked.
    if (!result && code == PanelCode::MendBuilding) {
        mark_order_point(play, at);
        return;
    }
    finish_armed(app, result);
    // Fire, Board and Ram end without a mark at the pressed point; the other commands leave one.
    if (!result && code != PanelCode::Fire && code != PanelCode::Board && code != PanelCode::Ram)
        mark_order_point(play, at);
}

// The target of an armed command; false when the press falls through to the
// plain click.
bool press_pending(Play& play, WindowPoint at, PanelCode code) {
    App& app = play.app;
    Scene& scene = play.scene;
    // The cell and the object can each be missing, and every branch below has to test the one it
    // needs before using it.
    const std::optional<Cell> cell = map_cell_at(play, at);
    const std::optional<ObjectId> under =
        object_under_point(play.app.game, play.app.win, play.layout, window_point(at));
    const Object* f = focus_object(play);
    const std::optional<ObjectId> site = app.game.selected;

    // Codes with a building kind are handled completely here. Without a cell or a selected object
    // the press is swallowed and the command stays armed.
    if (auto kind = build_button_kind(std::to_underlying(code))) {
        if (!cell || !site) return true;
        // With a ship in focus the whole selection is sent to found the building, and the order
        // carries the code less 21: a code of 25 would send 4. Otherwise the selected object
        // places it by kind.
        if (f != nullptr && f->ship) {
            const Refusal refusal = issue_order(
                play,
                Order{Order::FleetFound{selection_ids(play.app.game), cell->x, cell->y,
                                        static_cast<std::uint8_t>(std::to_underlying(code) - 21),
                                        order_keys(app.win)}});
            if (refusal) {
                set_status(app.game, app.win, *refusal);
            } else {
                app.game.pending_command.reset();
                // Back to the first page once the order is taken; after a refusal both the page
                // and the armed command stay, so another cell can be tried.
                app.game.panel_page = 0;
                clear_status(app.game);
            }
            return true;
        }
        const Refusal refusal = issue_order(
            play, Order{Order::PlaceBuilding{*site, *kind, cell->x, cell->y, std::nullopt}});
        if (refusal) {
            set_status(app.game, app.win, *refusal);
        } else {
            app.game.pending_command.reset();
            app.game.panel_page = 0;
            set_status(app.game, app.win, fmt::format("Building a {}", building_name(*kind)));
        }
        return true;
    }

    // HeadOfGorgon is tested beside the spells because a ship can cast it too. When the focus can
    // cast, its own order comes before the general spell orders further down.
    const std::optional<SpellKind> spell = spell_of_code(std::to_underlying(code));
    const bool gorgon = code == PanelCode::HeadOfGorgon;
    if ((spell || gorgon) && cell && f != nullptr) {
        Refusal refusal;
        bool cast = false;
        const auto type = type_of(f);
        if (f->ship) {
            // The number 13 is sent for HeadOfGorgon. Testing it first also means the spell is
            // read only when there is one.
            const std::uint32_t number = gorgon ? 13 : static_cast<std::uint32_t>(*spell);
            refusal =
                issue_order(play, Order{Order::ShipCast{f->id, number, cell->x, cell->y, under}});
            cast = true;
        } else if (spell && type && *type >= 52 && *type <= 54) {
            // Buildings of types 52 to 54 cast spells only. HeadOfGorgon with such a building in
            // focus gets no order here, reaches the last switch and falls through to the plain
            // click.
            refusal =
                issue_order(play, Order{Order::FortCast{f->id, *spell, cell->x, cell->y, under}});
            cast = true;
        }
        if (cast) {
            finish_armed(app, refusal);
            return true;
        }
    }
    // Reached when nothing in focus cast the spell. The code decides which target is needed: a
    // cell for the area spells and hazards, an object for the shields and Phantom.
    if (spell) {
        std::optional<Order> order;
        switch (code) {
        case PanelCode::ViewMap:
        case PanelCode::Lightning:
        case PanelCode::Fireball:
            if (cell) order = Order{Order::CastArea{*spell, cell->x, cell->y}};
            break;
        case PanelCode::WeaponShield:
        case PanelCode::Phantom:
        case PanelCode::MagicShield:
            if (under) order = Order{Order::CastOn{*spell, *under}};
            break;
        case PanelCode::Waterspout:
        case PanelCode::Whirlpool:
        case PanelCode::Reef:
        case PanelCode::SeaMonster:
            // A hazard pressed where there is no cell takes the press without a prompt and stays
            // armed.
            if (!cell) return true;
            order = Order{Order::CastHazard{*spell, cell->x, cell->y}};
            break;
        default:
            break;
        }
        if (order) {
            finish_armed(app, issue_order(play, *order));
            return true;
        }
        // These six codes come here only when their cell or object was missing, so the player is
        // prompted and the command kept. Spells without a case above go on to the switch below.
        if (code == PanelCode::ViewMap || code == PanelCode::Lightning ||
            code == PanelCode::Fireball || code == PanelCode::WeaponShield ||
            code == PanelCode::Phantom || code == PanelCode::MagicShield) {
            set_status(app.game, app.win, spell_prompt(*spell));
            return true;
        }
    }
    switch (code) {
    case PanelCode::Board:
    case PanelCode::Ram:
        if (!under) {
            set_status(app.game, app.win, "Choose an enemy ship");
        } else {
            // One call serves both commands; its last argument is true for Board and false for
            // Ram.
            per_ship_result(play, at, code, close_each(play, *under, code == PanelCode::Board));
        }
        return true;
    case PanelCode::Convoy:
    case PanelCode::GuardZone:
    case PanelCode::AttackZone:
    case PanelCode::AmberZone:
    case PanelCode::FishZone:
    case PanelCode::LeviathanZone:
        // A zone needs more than one point, so the press only records where the drag starts and
        // leaves the command armed. A press that gives no map point falls through to the plain
        // click.
        if (!map_point_with_overview(play.app.game, play.layout, window_point(at))) return false;
        app.win.drag_start = at;
        return true;
    case PanelCode::RepairShip:
    case PanelCode::MendBuilding:
    case PanelCode::Fire:
    case PanelCode::Load:
    case PanelCode::Treasure:
    case PanelCode::Unload: {
        if (!under) {
            set_status(app.game, app.win, target_prompt(code));
            return true;
        }
        Refusal result;
        if (code == PanelCode::RepairShip) {
            result = repair_each(play, *under);
        } else if (code == PanelCode::MendBuilding) {
            result = mend_each(play, *under);
        } else if (code == PanelCode::Fire) {
            // Fire is the one command here that does not use the object under the pointer
            // directly: attack_substitute chooses the target from it.
            result = fire_at(play, attack_substitute(play, *under));
        } else if (code == PanelCode::Load) {
            result = load_each(play, *under);
        } else if (code == PanelCode::Treasure) {
            (void)issue_order(play, Order{Order::KeepGroup{selection_ids(play.app.game)}});
            // The group order just sent has its result dropped; only the refusal from taking the
            // treasure decides whether the command ends.
            result = take_each(play, *under);
        } else {
            result = unload_each(play, *under);
        }
        per_ship_result(play, at, code, result);
        return true;
    }
    case PanelCode::Patrol:
    case PanelCode::Scout: {
        // Uses the same lookup as the zones, so both accept the same places.
        const std::optional<Point> point =
            map_point_with_overview(play.app.game, play.layout, window_point(at));
        if (!point) {
            set_status(app.game, app.win, "Choose a place at sea");
            return true;
        }
        Refusal result;
        // Patrol turns the point into a cell and sends one order for the whole selection, while
        // Scout passes the exact point on.
        if (code == PanelCode::Patrol) {
            const Cell c = cell_of_point(*point);
            result =
                issue_order(play, Order{Order::Patrol{selection_ids(play.app.game), c.x, c.y}});
        } else {
            result = scout_each(play, *point);
        }
        per_ship_result(play, at, code, result);
        return true;
    }
    case PanelCode::Fish:
    case PanelCode::Amber:
    case PanelCode::Leviathan: {
        // The object must be a deposit of the very resource the command gathers, and something
        // must be selected; failing any of these, the prompt appears and the command stays armed.
        const Object* x = under ? object_by_id(scene.objects, *under) : nullptr;
        if (x != nullptr && x->deposit && x->deposit->resource == gathered(code) && site) {
            // Cleared before the order is sent, so unlike most commands here a refused gathering
            // order does not stay armed.
            app.game.pending_command.reset();
            clear_status(app.game);
            show_refusal(app.game, app.win,
                         issue_order(play, Order{Order::GatherAt{selection_ids(play.app.game),
                                                                 *under, order_keys(app.win)}}));
        } else {
            set_status(app.game, app.win, gather_prompt(code));
        }
        return true;
    }
    // False hands the press back to press_game_screen, which treats it as a plain click.
    default:
        return false;
    }
}

// The pointer kinds that a press with nothing armed turns straight into an order. Any other kind,
// Sell among them, ends in a plain click.
bool context_kind(PointerKind kind) {
    switch (kind) {
    case PointerKind::Fish:
    case PointerKind::Whale:
    case PointerKind::Amber:
    case PointerKind::Sea:
    case PointerKind::Attack:
    case PointerKind::Board:
    case PointerKind::Ram:
    case PointerKind::Repair:
    case PointerKind::Treasure:
    case PointerKind::Load:
    case PointerKind::Unload:
        return true;
    default:
        return false;
    }
}

// On the overview the press moves the camera and starts an overview drag, leaving an armed command
// as it was. On the map it records the drag start and drops the armed command. Elsewhere it only
// ends the overview drag.
void plain_click(Play& play, WindowPoint at) {
    App& app = play.app;
    if (overview_click(play, at)) {
        app.win.overview_drag = true;
        return;
    }
    app.win.overview_drag = false;
    if (map_point_at(play.app.game, play.layout, window_point(at))) {
        app.win.drag_start = at;
        app.game.pending_command.reset();
    }
}

} // namespace

bool overview_click(Play& play, WindowPoint at) {
    App& app = play.app;
    // The overview takes presses only with the bar shown, the Object tab chosen and radar_shown
    // off; otherwise the press belongs to something else.
    if (app.game.bar_hidden || app.game.panel_tab != PanelTab::Object || app.game.radar_shown)
        return false;
    const ScreenLayout& l = play.layout;
    if (at.x < l.overview_x || at.y < l.overview_y ||
        at.x >= static_cast<double>(l.overview_x) + l.overview_width ||
        at.y >= static_cast<double>(l.overview_y) + l.overview_height)
        return false;
    const auto point = map_point_with_overview(play.app.game, play.layout, window_point(at));
    if (!point) return false;
    const ViewRect rect = view_rect(l);
    const float s = view_scale(app.game.view, rect);
    // The view's corner is the pressed point less half the visible extent. With a rect 800 wide at
    // scale 2 the view spans 400 map units, so pressing x 1000 puts the corner at 800.
    app.game.view.x = point->x - static_cast<float>(rect.width) / s * 0.5F;
    app.game.view.y = point->y - static_cast<float>(rect.height) / s * 0.5F;
    // A cell is 64 map units, so a scene 100 cells wide is clamped against 6400. It must follow
    // both assignments, as a point near the edge gives a corner off the map.
    clamp_camera(app.game.view, rect, play.scene.width() * 64, play.scene.height() * 64);
    return true;
}

void centre_on_object(Play& play, ObjectId id) {
    const Object* object = object_by_id(play.scene.objects, id);
    // An id no longer in the scene leaves the camera where it is.
    if (object == nullptr) return;
    App& app = play.app;
    const ViewRect rect = view_rect(play.layout);
    const float s = view_scale(app.game.view, rect);
    app.game.view.x = object->x - static_cast<float>(rect.width) / s * 0.5F;
    app.game.view.y = object->y - static_cast<float>(rect.height) / s * 0.5F;
    clamp_camera(app.game.view, rect, play.scene.width() * 64, play.scene.height() * 64);
}

void press_game_screen(Play& play, WindowPoint at) {
    App& app = play.app;
    // The pages come first because an open one covers the controls tested below.
    if (press_bar_pages(play, at)) return;
    if (press_load_panel(play, at) || press_group_panel(play, at)) return;
    if (auto slot = command_slot_at(play.app.game, play.layout, at)) {
        press_command_button(play, *slot);
        return;
    }
    if (press_default_arming(play, at)) return;
    const std::optional<PanelCode> code = app.game.pending_command;
    // Selling applies only to presses on the map. Where the pointer shows Sell the press is taken
    // even if the sale is forbidden or refused, and the command stays armed after a success, so
    // several objects can be sold in a row.
    if (code == PanelCode::Sell && map_point_at(play.app.game, play.layout, window_point(at))) {
        const PointerAction action = pointer_kind_at(play, at);
        if (action.kind == PointerKind::Sell) {
            const std::optional<ObjectId> under =
                object_under_point(play.app.game, play.app.win, play.layout, window_point(at));
            if (!action.forbidden && app.game.selected && under) {
                const Refusal refusal =
                    issue_order(play, Order{Order::SellObject{*app.game.selected, *under}});
                if (refusal) {
                    set_status(app.game, app.win, *refusal);
                } else {
                    mark_order_point(play, at);
                }
            }
            return;
        }
        // Nothing to sell at this point: the plain click drops the armed command when it lands on
        // the map.
        plain_click(play, at);
        return;
    }
    if (code == PanelCode::Move) {
        // Move ends with this press whatever comes of it, as the command is cleared before the
        // order is given.
        app.game.pending_command.reset();
        clear_status(app.game);
        order_at_point(play, at);
        return;
    }
    // When the armed command leaves the press alone, the next test is skipped too, since a command
    // is set, and the plain click follows.
    if (code && press_pending(play, at, *code)) return;
    // Direct orders need modern_mouse off and nothing armed; a forbidden one falls through to the
    // plain click rather than being tried.
    if (!code && !app.game.modern_mouse) {
        const PointerAction action = pointer_action_at(play, at);
        if (context_kind(action.kind) && !action.forbidden) {
            context_order(play, action.kind, at);
            return;
        }
    }
    plain_click(play, at);
}

std::uint8_t dialog_button_at(const Play& play) {
    const App& app = play.app;
    // With no pointer, or one outside the window, the answer is 2 without looking at the box. The
    // right and bottom window edges count as outside.
    if (!app.win.pointer) return 2;
    const WindowSize window = app.win.window_px;
    if (app.win.pointer->x < 0 || app.win.pointer->y < 0 || app.win.pointer->x >= window.width ||
        app.win.pointer->y >= window.height)
        return 2;
    // The box as it is drawn: one with a single button for the notices.
    const bool two = two_buttons(app.game.pending_confirm);
    // Null when there is no UI or it holds no message picture; the hit test below is called in
    // either case.
    const Image* back = app.front.ui && app.front.ui->panel_images.message_back
                            ? &*app.front.ui->panel_images.message_back
                            : nullptr;
    return message_box_button_at(view_rect(play.layout), back, play.layout.zoom, two,
                                 app.win.pointer->x, app.win.pointer->y);
}

} // namespace saltmarch

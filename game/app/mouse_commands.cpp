#include "game/app/mouse_commands.hpp"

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
#include "game/ui/command_codes.hpp"
#include "game/ui/game_screen.hpp"
#include "game/ui/key_tables.hpp"
#include "game/ui/settings_panel.hpp"
#include "game/ui/ui.hpp"

#include <fmt/format.h>

#include <cmath>

namespace saltmarch {

namespace {

constexpr std::int32_t tab_row_top = 558;

const Object* focus(const Play& play) {
    if (!play.app.selected) return nullptr;
    return object_by_id(play.scene.objects, *play.app.selected);
}

std::optional<std::uint32_t> type_of(const Object* o) {
    if (o == nullptr) return std::nullopt;
    return building_type(*o);
}

void show(App& app, const Refusal& refusal) {
    if (refusal) set_status(app, *refusal);
}

// The tab row and an open page, which a press on the game screen tries
// first; true when it took the press.
bool press_bar_pages(Play& play, WindowPoint at) {
    App& app = play.app;
    const std::optional<BarPointHit> bar = bar_hit_at(play, at);
    if (!bar) return false;
    const BarHit& hit = bar->hit;
    if (std::holds_alternative<NoBarHit>(hit))
        return bar->point.y < tab_row_top && app.panel_tab != 0;
    PanelFields fields = panel_fields(app);
    const HelpCounts help =
        app.ui ? help_counts(*app.ui, app.task_lines, app.system_font.get()) : HelpCounts{};
    const PanelEffects effects = press_settings_panel(fields, hit, help);
    store_panel_fields(app, fields);
    carry_out_panel_effects(app, effects);
    return true;
}

// The default-arming switch of the build pages and the yards.
bool press_default_arming(Play& play, WindowPoint at) {
    App& app = play.app;
    if (app.bar_hidden || app.panel_tab != 0) return false;
    const Object* f = focus(play);
    const auto type = type_of(f);
    const bool yard =
        f != nullptr && type && (*type == 58 || *type == 59) && play.scene.is_human(f->owner);
    if (!(app.panel_page == 1 || app.panel_page == 6 || (app.panel_page == 0 && yard)))
        return false;
    if (selection_ids(play.app).empty()) return false;
    const double z = play.layout.zoom;
    const double left = play.layout.bar_x;
    if (!(at.x >= left + 7 * z && at.x < left + 147 * z && at.y >= 371 * z && at.y < 391 * z))
        return false;
    show(app, issue_order(play, Order{Order::DefaultArming{!play.scene.sides.default_arming}}));
    return true;
}

// The deposit of the gathering commands.
std::optional<Resource> gathered(std::uint8_t code) {
    switch (code) {
    case 13:
        return Resource::Fish;
    case 14:
        return Resource::Amber;
    case 15:
        return Resource::Leviathan;
    default:
        return std::nullopt;
    }
}

std::string_view gather_prompt(std::uint8_t code) {
    return code == 13   ? "Choose a fishing ground"
           : code == 14 ? "Choose an amber deposit"
                        : "Choose a leviathan";
}

// The prompt of a command that wants an object when none lies there.
std::string_view target_prompt(std::uint8_t code) {
    switch (code) {
    case 3:
        return "Choose an enemy ship or building";
    case 5:
        return "Choose your port, shipyard, dock, fort or ship";
    case 8:
        return "Choose a treasure or a hero's house";
    case 11:
        return "Choose one of your ports or settlements";
    default:
        return "Choose a building";
    }
}

// An order that ends the armed command when taken; a refusal keeps it.
void finish_armed(App& app, const Refusal& refusal) {
    if (refusal) {
        set_status(app, *refusal);
        return;
    }
    app.pending_command.reset();
    clear_status(app);
}

// A per-ship result: shown and the command kept, or the command done.
void per_ship_result(Play& play, WindowPoint at, std::uint8_t code, const Refusal& result) {
    App& app = play.app;
    if (!result && code == 17) {
        mark_order_point(play, at);
        return;
    }
    finish_armed(app, result);
    if (!result && code != 3 && code != 9 && code != 10) mark_order_point(play, at);
}

// The target of an armed command; false when the press falls through to the
// plain click.
bool press_pending(Play& play, WindowPoint at, std::uint8_t code) {
    App& app = play.app;
    Scene& scene = play.scene;
    const std::optional<Cell> cell = map_cell_at(play, at);
    const std::optional<ObjectId> under = object_under_point(play.app, window_point(at));
    const Object* f = focus(play);
    const std::optional<ObjectId> site = app.selected;

    if (auto kind = build_button_kind(code)) {
        if (!cell || !site) return true;
        if (f != nullptr && f->ship) {
            const Refusal refusal =
                issue_order(play, Order{Order::FleetFound{selection_ids(play.app), cell->x, cell->y,
                                                          static_cast<std::uint8_t>(code - 21),
                                                          order_keys(app)}});
            if (refusal) {
                set_status(app, *refusal);
            } else {
                app.pending_command.reset();
                app.panel_page = 0;
                clear_status(app);
            }
            return true;
        }
        const Refusal refusal = issue_order(
            play, Order{Order::PlaceBuilding{*site, *kind, cell->x, cell->y, std::nullopt}});
        if (refusal) {
            set_status(app, *refusal);
        } else {
            app.pending_command.reset();
            app.panel_page = 0;
            set_status(app, fmt::format("Building a {}", building_name(*kind)));
        }
        return true;
    }

    const std::optional<SpellKind> spell = spell_of_code(code);
    const bool gorgon = code == 107;
    if ((spell || gorgon) && cell && f != nullptr) {
        Refusal refusal;
        bool cast = false;
        const auto type = type_of(f);
        if (f->ship) {
            const std::uint32_t number = gorgon ? 13 : static_cast<std::uint32_t>(*spell);
            refusal =
                issue_order(play, Order{Order::ShipCast{f->id, number, cell->x, cell->y, under}});
            cast = true;
        } else if (spell && type && *type >= 52 && *type <= 54) {
            refusal =
                issue_order(play, Order{Order::FortCast{f->id, *spell, cell->x, cell->y, under}});
            cast = true;
        }
        if (cast) {
            finish_armed(app, refusal);
            return true;
        }
    }
    if (spell) {
        std::optional<Order> order;
        switch (code) {
        case 85:
        case 105:
        case 106:
            if (cell) order = Order{Order::CastArea{*spell, cell->x, cell->y}};
            break;
        case 101:
        case 102:
        case 104:
            if (under) order = Order{Order::CastOn{*spell, *under}};
            break;
        case 96:
        case 97:
        case 98:
        case 99:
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
        if (code == 85 || code == 105 || code == 106 || code == 101 || code == 102 || code == 104) {
            set_status(app, spell_prompt(*spell));
            return true;
        }
    }
    switch (code) {
    case 9:
    case 10:
        if (!under) {
            set_status(app, "Choose an enemy ship");
        } else {
            per_ship_result(play, at, code, close_each(play, *under, code == 9));
        }
        return true;
    case 109:
    case 116:
    case 117:
    case 122:
    case 123:
    case 124:
        if (!map_point_with_overview(play.app, window_point(at))) return false;
        app.drag_start = at;
        return true;
    case 6:
    case 17:
    case 3:
    case 5:
    case 8:
    case 11: {
        if (!under) {
            set_status(app, target_prompt(code));
            return true;
        }
        Refusal result;
        if (code == 6) {
            result = repair_each(play, *under);
        } else if (code == 17) {
            result = mend_each(play, *under);
        } else if (code == 3) {
            result = fire_at(play, attack_substitute(play, *under));
        } else if (code == 5) {
            result = load_each(play, *under);
        } else if (code == 8) {
            (void)issue_order(play, Order{Order::KeepGroup{selection_ids(play.app)}});
            result = take_each(play, *under);
        } else {
            result = unload_each(play, *under);
        }
        per_ship_result(play, at, code, result);
        return true;
    }
    case 110:
    case 118: {
        const std::optional<Point> point = map_point_with_overview(play.app, window_point(at));
        if (!point) {
            set_status(app, "Choose a place at sea");
            return true;
        }
        Refusal result;
        if (code == 110) {
            const Cell c = cell_of_point(*point);
            result = issue_order(play, Order{Order::Patrol{selection_ids(play.app), c.x, c.y}});
        } else {
            result = scout_each(play, *point);
        }
        per_ship_result(play, at, code, result);
        return true;
    }
    case 13:
    case 14:
    case 15: {
        const Object* x = under ? object_by_id(scene.objects, *under) : nullptr;
        if (x != nullptr && x->deposit && x->deposit->resource == gathered(code) && site) {
            app.pending_command.reset();
            clear_status(app);
            show(app, issue_order(play, Order{Order::GatherAt{selection_ids(play.app), *under,
                                                              order_keys(app)}}));
        } else {
            set_status(app, gather_prompt(code));
        }
        return true;
    }
    default:
        return false;
    }
}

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

void plain_click(Play& play, WindowPoint at) {
    App& app = play.app;
    if (overview_click(play, at)) {
        app.overview_drag = true;
        return;
    }
    app.overview_drag = false;
    if (map_point_at(play.app, window_point(at))) {
        app.drag_start = at;
        app.pending_command.reset();
    }
}

} // namespace

bool overview_click(Play& play, WindowPoint at) {
    App& app = play.app;
    if (app.bar_hidden || app.panel_tab != 0 || app.radar_shown) return false;
    const ScreenLayout& l = play.layout;
    if (at.x < l.overview_x || at.y < l.overview_y ||
        at.x >= static_cast<double>(l.overview_x) + l.overview_width ||
        at.y >= static_cast<double>(l.overview_y) + l.overview_height)
        return false;
    const auto point = map_point_with_overview(play.app, window_point(at));
    if (!point) return false;
    const ViewRect rect = view_rect(l);
    const float s = view_scale(app.view, rect);
    app.view.x = point->x - static_cast<float>(rect.width) / s * 0.5F;
    app.view.y = point->y - static_cast<float>(rect.height) / s * 0.5F;
    clamp_camera(app.view, rect, play.scene.width() * 64, play.scene.height() * 64);
    return true;
}

void centre_on_object(Play& play, ObjectId id) {
    const Object* object = object_by_id(play.scene.objects, id);
    if (object == nullptr) return;
    App& app = play.app;
    const ViewRect rect = view_rect(play.layout);
    const float s = view_scale(app.view, rect);
    app.view.x = object->x - static_cast<float>(rect.width) / s * 0.5F;
    app.view.y = object->y - static_cast<float>(rect.height) / s * 0.5F;
    clamp_camera(app.view, rect, play.scene.width() * 64, play.scene.height() * 64);
}

void press_game_screen(Play& play, WindowPoint at) {
    App& app = play.app;
    if (press_bar_pages(play, at)) return;
    if (press_load_panel(play, at) || press_group_panel(play, at)) return;
    if (auto slot = command_slot_at(play.app, at)) {
        press_command_button(play, *slot);
        return;
    }
    if (press_default_arming(play, at)) return;
    const std::optional<std::uint8_t> code = app.pending_command;
    if (code == 18 && map_point_at(play.app, window_point(at))) {
        const PointerAction action = pointer_kind_at(play, at);
        if (action.kind == PointerKind::Sell) {
            const std::optional<ObjectId> under = object_under_point(play.app, window_point(at));
            if (!action.forbidden && app.selected && under) {
                const Refusal refusal =
                    issue_order(play, Order{Order::SellObject{*app.selected, *under}});
                if (refusal) {
                    set_status(app, *refusal);
                } else {
                    mark_order_point(play, at);
                }
            }
            return;
        }
        plain_click(play, at);
        return;
    }
    if (code == 4) {
        app.pending_command.reset();
        clear_status(app);
        order_at_point(play, at);
        return;
    }
    if (code && press_pending(play, at, *code)) return;
    if (!code && !app.modern_mouse) {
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
    if (!app.pointer) return 2;
    const WindowSize window = app.window_px;
    if (app.pointer->x < 0 || app.pointer->y < 0 || app.pointer->x >= window.width ||
        app.pointer->y >= window.height)
        return 2;
    // The box as it is drawn: one with a single button for the notices.
    const std::uint8_t box = app.pending_confirm;
    const bool two_buttons = box <= 5;
    const Image* back =
        app.ui && app.ui->panel_images.message_back ? &*app.ui->panel_images.message_back : nullptr;
    return message_box_button_at(view_rect(play.layout), back, play.layout.zoom, two_buttons,
                                 app.pointer->x, app.pointer->y);
}

} // namespace saltmarch

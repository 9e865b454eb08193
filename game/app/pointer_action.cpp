/*
 * Works out what a click at a window point would do and returns it as a pointer kind with a flag
 * that is set when the action is refused there. pointer_kind_at settles the cases that concern the
 * whole screen, then hands over to no_pending or, with a command armed, to with_pending.
 * pointer_action_at puts that base action at the head of a list, adds what else the player's own
 * ship could do to the object under the pointer, and picks one. The choice is stored in the window
 * state, where no_pending can read it back on a later call.
 */
#include "game/app/pointer_action.hpp"

#include "game/app/app.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/points.hpp"
#include "game/app/selection.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/economy/ship_worth.hpp"
#include "game/scene/economy/site_rules.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_codes.hpp"
#include "game/ui/key_tables.hpp"

#include <algorithm>
#include <utility>

namespace saltmarch {

namespace {

using K = PointerKind;

PointerAction allowed(K kind) {
    return {kind, false};
}
// The flag means refused, so the test is inverted: unless(K::Sea, false) gives {Sea, true}, which
// keeps the Sea kind but marks it as not possible.
PointerAction unless(K kind, bool possible) {
    return {kind, !possible};
}

// Both ends count; an object without a building type is in no range.
bool type_in(const Object& o, std::uint32_t low, std::uint32_t high) {
    const auto t = building_type(o);
    return t && *t >= low && *t <= high;
}
bool settlement_or_town(const Object& o) {
    return type_in(o, 50, 51);
}

// Of another side than the focus object's, and not the human side's (any
// side when the scene has none).
bool is_enemy_of(const Scene& scene, const Object& f, const Object& x) {
    // An object without combat data or without an owner never counts as an enemy, nor does
    // anything while it or the focus object is sinking.
    if (!x.combat || is_sinking(scene, x.id) || is_sinking(scene, f.id) || !x.owner || !f.owner ||
        *x.owner == *f.owner)
        return false;
    return !scene.is_human(x.owner);
}

// True just for an ownerless object whose builder is the focus object's owner; no_pending then
// shows Own for it, as for an owned one.
bool held_for(const Scene& scene, const Object& f, const Object& x) {
    if (x.owner || !f.owner) return false;
    const auto builder = builder_of(scene, x.id);
    return builder && *builder == *f.owner;
}

// Types 55 to 62 lie between the two runs and are no forts, so a single range from 52 to 65 would
// not do.
bool is_fort(const Object& o) {
    const auto t = building_type(o);
    return o.combat && t && (*t == 52 || *t == 53 || *t == 54 || *t == 63 || *t == 64 || *t == 65);
}

// Only a fort is held to its weapon range; any other focus object, such as a ship, gets a yes at
// whatever distance. The range test takes what find_object yields, not ids, so both objects are
// looked up again and a missing one means no.
bool fort_can_fire_at(const Scene& scene, const Object& f, bool f_is_fort, const Object& x) {
    if (!is_enemy_of(scene, f, x) && !held_by_other_side(scene, f, x)) return false;
    if (!f_is_fort) return true;
    const auto fi = find_object(scene.objects, f.id);
    const auto xi = find_object(scene.objects, x.id);
    return fi && xi && in_weapon_range(scene, *fi, *xi);
}

// The answer depends on the focus object. A town (type 50 or 51) may load only at types 52 to 54
// that belong to it, while others may load at types 52 to 54, 57 to 59 or another ship. So type 58
// is a yes for a ship and a no for a town.
bool load_site(const Scene& scene, const Object& f, const Object& x) {
    if (!scene.is_human(x.owner)) return false;
    const bool town = settlement_or_town(f);
    if (type_in(x, 52, 54)) {
        if (!town) return true;
        const auto xi = find_object(scene.objects, x.id);
        return xi && settlement_of(scene, *xi) == f.id;
    }
    if (type_in(x, 57, 59)) return !town;
    if (x.ship) return !town && x.id != f.id;
    return false;
}

bool unload_site(const Scene& scene, const Object& x) {
    const auto t = building_type(x);
    return scene.is_human(x.owner) && t && (*t == 50 || *t == 51 || *t == 57);
}

bool treasure_or_house(const Object& x) {
    return x.treasure.has_value() || std::holds_alternative<ObjectKind::Treasure>(x.kind.value) ||
           std::holds_alternative<ObjectKind::HeroHouse>(x.kind.value);
}

bool deposit_of(const Object* x, Resource resource) {
    return x != nullptr && x->deposit && x->deposit->resource == resource;
}

bool can_board_target(const Scene& scene, const Object& f, const Object& x) {
    return is_enemy_of(scene, f, x) && x.ship.has_value();
}

// A non-null result is a ship of the human side, so callers read its ship data without testing
// again.
const Object* own_ship_or_null(const Play& play, const Object* f) {
    return f != nullptr && f->ship && play.scene.is_human(f->owner) ? f : nullptr;
}

// The first matching rule wins, so the order matters: the human side's own objects come before the
// hostile test, and the water under the pointer counts only when no rule for the object applied.
PointerAction no_pending(const Play& play, const Object* f, const Object* x, Point point) {
    const Scene& scene = play.scene;
    if (const Object* ship = own_ship_or_null(play, f)) {
        if (x != nullptr && (scene.is_human(x->owner) || held_for(scene, *ship, *x)))
            return allowed(K::Own);
        // A ship without ranged weapons still gets Attack, but refused; pointer_action_at may then
        // replace it by boarding or ramming.
        if (x != nullptr && (is_enemy_of(scene, *ship, *x) || held_by_other_side(scene, *ship, *x)))
            return unless(K::Attack, has_ranged_weapons(scene, ship->id));
        if (x != nullptr && treasure_or_house(*x)) return allowed(K::Treasure);
        // Ships of kind 2 and above ignore deposits: over fish they go on to the water test and
        // get Sea or Ban.
        const bool gatherer = ship->ship->kind <= 1;
        if (x != nullptr && x->deposit && gatherer) {
            switch (x->deposit->resource) {
            case Resource::Amber:
                return allowed(K::Amber);
            case Resource::Fish:
                return allowed(K::Fish);
            case Resource::Leviathan:
                return allowed(K::Whale);
            default:
                break;
            }
        }
        const Cell cell = cell_of_point(point);
        return open_water(scene, cell.x, cell.y) ? allowed(K::Sea) : allowed(K::Ban);
    }
    if (f != nullptr && scene.is_human(f->owner) && is_fort(*f) && x != nullptr) {
        const auto& mending = scene.orders.mending;
        const bool mended = std::find(mending.begin(), mending.end(), f->id) != mending.end();
        // is_fort has already required combat data, so the lime can be read without a test.
        const bool limed = f->combat->lime > 0.0F;
        // A fort that is being mended, has lime left or cannot reach the target falls through to
        // the general rules below, so it never shows a refused Attack.
        if (!mended && !limed && fort_can_fire_at(scene, *f, true, *x)) return allowed(K::Attack);
    }
    if (x == nullptr) return allowed(K::Standard);
    if (is_human_held(scene, *x)) return allowed(K::Own);
    // With nothing in focus, the original mouse keeps the action last stored by pointer_action_at
    // while it is over an object the human side does not hold.
    if (f == nullptr && !play.app.game.modern_mouse) return play.app.win.pointer_kind;
    if (!x->combat && !x->deposit) return allowed(K::Standard);
    return allowed(K::Select);
}

// The cases for single commands keep the command's own kind and set the refusal flag where the
// target does not fit. Focus object and target may both be null, so each case tests the ones it
// reads.
PointerAction with_pending(const Play& play, PanelCode code, const Object* f, const Object* x,
                           Point point) {
    const Scene& scene = play.scene;
    const bool fort = f != nullptr && is_fort(*f);
    switch (code) {
    case PanelCode::Fire:
        return unless(K::Attack,
                      f != nullptr && x != nullptr && fort_can_fire_at(scene, *f, fort, *x));
    case PanelCode::Move: {
        const Cell cell = cell_of_point(point);
        return unless(K::Sea, open_water(scene, cell.x, cell.y));
    }
    case PanelCode::Load:
        return unless(K::Load, f != nullptr && x != nullptr && load_site(scene, *f, *x));
    case PanelCode::RepairShip:
    case PanelCode::MendBuilding:
        return unless(K::Repair, x != nullptr && scene.is_human(x->owner));
    case PanelCode::Treasure:
        return unless(K::Treasure, x != nullptr && treasure_or_house(*x));
    case PanelCode::Board:
        return unless(K::Board, f != nullptr && x != nullptr && can_board_target(scene, *f, *x));
    case PanelCode::Ram:
        return unless(K::Ram, f != nullptr && x != nullptr && can_board_target(scene, *f, *x));
    case PanelCode::Unload:
        return unless(K::Unload, x != nullptr && unload_site(scene, *x));
    case PanelCode::Fish:
        return unless(K::Fish, deposit_of(x, Resource::Fish));
    case PanelCode::Amber:
        return unless(K::Amber, deposit_of(x, Resource::Amber));
    case PanelCode::Leviathan:
        return unless(K::GetWhale, deposit_of(x, Resource::Leviathan));
    default:
        break;
    }
    // Build and spell codes have no case above and are recognised by lookup, so adding a case for
    // one of them would keep it from reaching these tests.
    if (auto kind = build_button_kind(std::to_underlying(code))) {
        const Cell cell = cell_of_point(point);
        // What counts is whether the check yields a variant, not its value: variant 0 still gives
        // Build.
        const bool site = f != nullptr && check_found_site(scene, f->id, *kind, cell.x, cell.y);
        return allowed(site ? K::Build : K::Ban);
    }
    if (spell_of_code(std::to_underlying(code))) return allowed(K::Magic);
    return allowed(K::Behaviour);
}

} // namespace

PointerAction pointer_kind_at(const Play& play, WindowPoint at) {
    const App& app = play.app;
    const Scene& scene = play.scene;
    if (app.media.playing_video || !app.front.screen.game()) return allowed(K::Standard);
    if (command_slot_at(play.app.game, play.layout, at)) return allowed(K::Standard);
    if (app.game.in_game && !scene.has_human()) return allowed(K::Standard);
    const std::optional<Point> point = map_point_at(play.app.game, play.layout, window_point(at));
    const Object* f = focus_object(play);
    const auto under =
        object_under_point(play.app.game, play.app.win, play.layout, window_point(at));
    const Object* x = under ? object_by_id(scene.objects, *under) : nullptr;
    const std::optional<PanelCode> code = app.game.pending_command;
    // Selling is settled before the test for a map point, so the Sell pointer stays on where the
    // pointer is off the map.
    if (code == PanelCode::Sell) {
        if (!point) return allowed(K::Sell);
        if (x == nullptr || f == nullptr) return {K::Sell, true};
        if (x->id == f->id) return allowed(K::Select);
        if (!scene.has_human() || !scene.is_human(x->owner)) return allowed(K::Standard);
        if (object_free(scene, f->id))
            return unless(K::Sell, settlement_object_idle(scene, f->id, x->id));
        return allowed(K::Own);
    }
    if (app.game.panel_tab == PanelTab::Help) {
        const auto bar = bar_hit_at(play, at);
        if (bar && std::holds_alternative<HelpLinkHit>(bar->hit)) return allowed(K::HelpText);
    }
    if (!point) return allowed(K::Standard);
    if (!code) return no_pending(play, f, x, *point);
    return with_pending(play, *code, f, x, *point);
}

// The base action is the first candidate, so the list is never empty and the remainder taken below
// has a divisor of at least 1.
PointerAction pointer_action_at(Play& play, WindowPoint at) {
    App& app = play.app;
    const Scene& scene = play.scene;
    std::vector<PointerAction> candidates{pointer_kind_at(play, at)};
    const Object* f = own_ship_or_null(play, focus_object(play));
    // pointer_kind_at has just asked for the same pick; with frame picks on, this second question
    // is answered from the window state.
    const auto under =
        object_under_point(play.app.game, play.app.win, play.layout, window_point(at));
    const Object* x = under ? object_by_id(scene.objects, *under) : nullptr;
    if (!app.game.pending_command && f != nullptr && x != nullptr) {
        const bool hostile = is_enemy_of(scene, *f, *x) || held_by_other_side(scene, *f, *x);
        // One entry per kind, so that no step of the cycle repeats a pointer.
        const auto add = [&](K kind) {
            const bool present = std::any_of(candidates.begin(), candidates.end(),
                                             [&](PointerAction a) { return a.kind == kind; });
            if (!present) candidates.push_back(allowed(kind));
        };
        if (hostile) {
            std::vector<K> attacks;
            const auto fi = find_object(scene.objects, f->id);
            if (fi && (command_bits(scene, *fi) & command_attack) != 0 && has_shooting_arms(*f))
                attacks.push_back(K::Attack);
            if (can_close_on(scene, f->id, x->id, true)) attacks.push_back(K::Board);
            if (can_close_on(scene, f->id, x->id, false)) attacks.push_back(K::Ram);
            // A base Attack may be refused, so the first attack that is possible takes its place.
            // A ship that can board and ram but not shoot turns a refused Attack into Board, then
            // Ram; with no attack possible the refused Attack stays.
            if (!attacks.empty() && candidates.front().kind == K::Attack) {
                candidates.front() = allowed(attacks.front());
                for (std::size_t i = 1; i < attacks.size(); ++i)
                    add(attacks[i]);
            } else {
                for (K kind : attacks)
                    add(kind);
            }
        }
        // The order of these additions is the order of the cycle. Over a type 57 a ship of kind 9
        // or below with cargo gets Load, then Unload, after the base action; over a type 59 it
        // gets Repair, then Load.
        if (is_human_held(scene, *x)) {
            if (building_type(*x) == 59u) add(K::Repair);
            if (f->ship->kind <= 9 &&
                ((x->ship && x->id != f->id) || type_in(*x, 52, 54) || type_in(*x, 57, 59)))
                add(K::Load);
            if (type_in(*x, 50, 51) || building_type(*x) == 57u) {
                if (f->ship->cargo > 0.0F) add(K::Unload);
            }
        }
    }
    PointerAction choice = candidates.front();
    if (!app.game.modern_mouse && candidates.size() > 1) {
        PointerTarget here;
        if (x != nullptr) {
            here = x->id;
        } else if (auto cell = map_cell_at(play, at)) {
            here = *cell;
        }
        // The cycle counts only for the recorded target; over another one it reads as 0 and gives
        // the base action. With three candidates a cycle of 4 picks 4 % 3 = 1, the second. Neither
        // recorded field is changed here.
        const std::uint64_t c = here == app.win.pointer_target ? app.win.pointer_cycle : 0;
        choice = candidates[c % candidates.size()];
    }
    app.win.pointer_kind = choice;
    return choice;
}

} // namespace saltmarch

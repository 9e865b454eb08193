/*
 * Carries out presses and cancels on the command buttons of the focus object. Both entry points
 * fetch the object and its slot through focus_slot, which gives nothing while the game is paused.
 * A press is then tried in a fixed order: building a ship, the reason for a greyed button, arming
 * a command that needs a target, changing the page, and last an order given at once. An armed
 * command is only noted in pending_command here, with a prompt in the status line. Cancelling
 * disarms, halts the selected objects or takes back one counted ship, refit or unit.
 */
#include "game/app/order_buttons.hpp"

#include "game/app/app.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/status.hpp"
#include "game/scene/economy/ship_offers.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/ship_class.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/command_codes.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/key_tables.hpp"

#include <fmt/format.h>

#include <utility>

namespace saltmarch {

namespace {

bool is_fort_kind(std::uint32_t kind) {
    return kind == 52 || kind == 53 || kind == 54 || kind == 63 || kind == 64 || kind == 65;
}

// Needs both a combat part and a fort kind, so other buildings and ships fall outside it.
bool fort_with_combat(const Object& object) {
    const auto type = building_type(object);
    return object.combat && type && is_fort_kind(*type);
}

// The reason a greyed button gives.
std::string_view greyed_reason(const Object& site, PanelCode id) {
    // The range tests here and below depend on the numeric order of PanelCode: a code placed
    // between two limits takes on that group's text and handling.
    if (id >= PanelCode::TrainOnion && id <= PanelCode::TrainOnager)
        return "Not enough amber or fish";
    if (id == PanelCode::UpgradeToTown || id == PanelCode::UpgradeToDock ||
        (id >= PanelCode::BuildSettlement && id <= PanelCode::BuildWarTemple))
        return "Not enough amber";
    if (id >= PanelCode::RefitArmourMedium && id <= PanelCode::RefitRamStrong)
        return "No ship of yours lies next to the smithy needing it, or not enough amber";
    if (id == PanelCode::LearnSpell || research_of_code(std::to_underlying(id)))
        return "Not enough amber, or the building is busy";
    // Spell and wind buttons skip the switch, whose default would give them the general text, and
    // get their reason from the two lines at the end.
    if (!spell_of_code(std::to_underlying(id)) &&
        !(id >= PanelCode::WindEast && id <= PanelCode::WindSouthEast)) {
        switch (id) {
        case PanelCode::Fire:
            return site.ship ? "This ship has no weapons"
                             : "The fort is being mended, limed or has no units";
        case PanelCode::Load:
            return "The settlement is busy, or has no fort";
        case PanelCode::RepairShip:
            return "The ship needs no repair";
        case PanelCode::Board:
            return "No marines aboard to board with";
        case PanelCode::Unload:
            return "Nothing aboard to unload";
        case PanelCode::Sell:
        case PanelCode::SellTown:
            return "The settlement is busy";
        case PanelCode::RepairArming:
            return "Nothing worn to mend, the settlement is busy, or not enough amber";
        case PanelCode::ShipFireOnAggressor:
            return "Only while guarding";
        case PanelCode::BuildArgo:
            return "The shipyard is busy, or not enough amber or fish";
        default:
            return "Not possible now";
        }
    }
    // A fort's spell button is greyed for another cause than a temple's, so the fort is tested
    // before the text about cost.
    if (fort_with_combat(site)) return "The fort is being mended or limed";
    return "Not enough amber or fish";
}

// The prompt of a button that arms a command; none for the others.
std::optional<std::string> arming_prompt(const Object& site, PanelCode id) {
    // Building buttons are recognised first and share one prompt that names the building; the
    // switch covers the other commands.
    if (auto kind = build_button_kind(std::to_underlying(id)))
        return fmt::format("Choose where to build the {}", building_name(*kind));
    switch (id) {
    case PanelCode::Fire:
        return "Choose an enemy ship or building";
    case PanelCode::Move:
        return "Choose a destination";
    case PanelCode::Load:
        // The same button serves two cases: a ship picks a place to reload at, while a settlement
        // picks the fort to be loaded.
        return site.ship ? "Choose your port, shipyard, dock, fort or ship to reload at"
                         : "Choose one of the settlement's forts";
    case PanelCode::RepairShip:
        return "Choose one of your docks";
    case PanelCode::Treasure:
        return "Choose a treasure or a hero's house";
    case PanelCode::Board:
    case PanelCode::Ram:
        return "Choose an enemy ship";
    case PanelCode::Unload:
        return "Choose your port or settlement to unload at";
    case PanelCode::Fish:
        return "Choose a fishing ground";
    case PanelCode::Amber:
        return "Choose an amber deposit";
    case PanelCode::Leviathan:
        return "Choose a leviathan";
    case PanelCode::MendBuilding:
        return "Choose a damaged building of yours";
    case PanelCode::Sell:
        return "Choose an item, building or ship to sell";
    case PanelCode::HeadOfGorgon:
        return "Choose another player's ship or building";
    case PanelCode::Convoy:
        return "Drag a rectangle around the ship to escort";
    case PanelCode::Patrol:
        return "Choose the far end of the patrol";
    case PanelCode::GuardZone:
    case PanelCode::AttackZone:
    case PanelCode::AmberZone:
    case PanelCode::FishZone:
    case PanelCode::LeviathanZone:
        return "Drag a rectangle around the zone";
    case PanelCode::Scout:
        return "Choose where to scout";
    default:
        break;
    }
    // Only spells that need a target have a prompt. Wind and Flame break out to the empty result,
    // so press_command_button carries on to order_button, which casts Flame directly, and the wind
    // directions likewise.
    if (auto spell = spell_of_code(std::to_underlying(id))) {
        switch (*spell) {
        case SpellKind::Reef:
        case SpellKind::Whirlpool:
        case SpellKind::Waterspout:
        case SpellKind::Monster:
        case SpellKind::ViewMap:
        case SpellKind::Lightning:
        case SpellKind::Fireball:
        case SpellKind::Phantom:
        case SpellKind::ProtectWeapons:
        case SpellKind::ProtectMagic:
            return std::string(spell_prompt(*spell));
        case SpellKind::Wind:
        case SpellKind::Flame:
            break;
        }
    }
    return std::nullopt;
}

// The page a button leads to, or none when it is no page button. The current page matters only for
// BuildStructures.
std::optional<std::uint8_t> page_of_button(PanelCode id, std::uint8_t page) {
    switch (id) {
    case PanelCode::BuildShips:
        return 6;
    case PanelCode::GatheringZones:
        return 5;
    case PanelCode::BuildStructures:
        // This button works as a switch: from page 1 it goes back to 0, from any other page it
        // goes to 1.
        return page == 1 ? 0 : 1;
    case PanelCode::WeaponResearch:
        return 3;
    case PanelCode::CallWind:
        return 2;
    case PanelCode::WindBack:
        return 0;
    case PanelCode::Behaviour:
        return 4;
    default:
        return std::nullopt;
    }
}

// The orders a button gives at once, with the text shown when one is taken.
void order_button(Play& play, const Object& site, const CommandSlot& slot) {
    App& app = play.app;
    const ObjectId id = site.id;
    const PanelCode code{slot.id};
    // A refusal takes the place of the success text. An order given without a text leaves the
    // status line alone when it is taken.
    const auto give = [&](const Order& order, std::optional<std::string> taken = std::nullopt) {
        Refusal refusal = issue_order(play, order);
        if (refusal) {
            set_status(app.game, app.win, *refusal);
        } else if (taken) {
            set_status(app.game, app.win, *taken);
        }
    };
    const bool in_progress = slot.state == SlotState::InProgress;
    // Stop acts on the whole selection, not just the focus object. The ids are gathered before the
    // first order, KeepGroup goes out ahead of the single stops, and refusals are dropped on
    // purpose by the casts to void.
    if (code == PanelCode::Stop) {
        app.game.pending_command.reset();
        const std::vector<ObjectId> ids = selection_ids(play.app.game);
        (void)issue_order(play, Order{Order::KeepGroup{ids}});
        for (ObjectId each : ids)
            (void)issue_order(play, Order{Order::Stop{each}});
    } else if (code == PanelCode::FortRepair) {
        give(Order{Order::FortRepair{id}});
    } else if (code == PanelCode::RepairArming) {
        give(Order{Order::RepairStock{id}});
    } else if (code >= PanelCode::TrainOnion && code <= PanelCode::TrainOnager) {
        // The order wants the unit's own number, which is the button code less 45.
        // cancel_command_button subtracts the same 45, and the two must stay equal for a cancel to
        // name the unit that was ordered.
        give(Order{Order::Train{id, static_cast<std::uint8_t>(std::to_underlying(code) - 45)}},
             button_name(std::to_underlying(code)));
    } else if (auto refit = refit_button(std::to_underlying(code))) {
        give(Order{Order::Refit{id, refit->upgrade, refit->level}},
             button_name(std::to_underlying(code)));
    } else if (auto research = research_of_code(std::to_underlying(code))) {
        // Pressing research that is already under way does nothing and shows no text. LearnSpell
        // and BuildArgo do the same.
        if (in_progress) return;
        UpgradeKind upgrade = research->kind;
        give(Order{Order::Research{id, upgrade}}, button_name(std::to_underlying(code)));
    } else if (code == PanelCode::UpgradeToTown || code == PanelCode::UpgradeToDock) {
        give(Order{Order::Upgrade{id}}, "Upgrade complete");
    } else if (code == PanelCode::LearnSpell) {
        if (in_progress) return;
        // A site that is neither kind of temple would be sent as Sea, since the order needs some
        // kind.
        give(Order{Order::LearnSpell{temple_kind(site).value_or(TempleKind::Sea), id}},
             "The priests study a new spell");
    } else if (code == PanelCode::Flame) {
        give(Order{Order::CastFlame{id}}, "Your weapons burn hotter");
    } else if (code >= PanelCode::WindEast && code <= PanelCode::WindSouthEast) {
        // The code less 88 is the direction number in the order, so the wind codes must stay in
        // one run.
        Refusal refusal = issue_order(play, Order{Order::CastWind{std::to_underlying(code) - 88u}});
        if (refusal) {
            set_status(app.game, app.win, *refusal);
        } else {
            // The page goes back to 0 only when the wind was cast; after a refusal it stays, and
            // the player can pick again.
            app.game.panel_page = 0;
            set_status(app.game, app.win, "The wind rises");
        }
    } else if (code == PanelCode::ShipGuard || code == PanelCode::ShipFireOnAggressor ||
               code == PanelCode::BoardAttack || code == PanelCode::RamAttack) {
        // The button code itself is the behaviour value in this order, with no conversion.
        give(Order{Order::Behaviour{id, std::to_underlying(code)}});
    } else if (code == PanelCode::FortGuard || code == PanelCode::FortFireOnAggressor) {
        // The slot's mark is added to the base: with a mark of 1, FortGuard sends 2 and
        // FortFireOnAggressor sends 4.
        const std::uint8_t base = code == PanelCode::FortGuard ? 1 : 3;
        give(Order{Order::FortBehaviour{id, static_cast<std::uint8_t>(base + slot.mark)}});
    } else if (code == PanelCode::BuildArgo) {
        if (in_progress) return;
        give(Order{Order::BuildArgo{id}}, "Building the Argo");
    } else if (code == PanelCode::SellTown) {
        give(Order{Order::SellTown{id}});
    }
}

// The focus object, copied since orders may move the object list, and its
// slot; none while paused, without a focus object or for an empty slot.
std::optional<std::pair<Object, CommandSlot>> focus_slot(const Play& play, std::size_t index) {
    // The index is tested here because it is used below to subscript the slots without another
    // check.
    if (play.app.game.paused || !play.app.game.selected || index >= command_slot_count)
        return std::nullopt;
    const Object* found = object_by_id(play.scene.objects, *play.app.game.selected);
    if (found == nullptr) return std::nullopt;
    // The slots are worked out anew for the current page, so the same index can mean another
    // command after a page change.
    const CommandSlot slot = command_slots(play.scene, *found, play.app.game.panel_page)[index];
    if (slot.state == SlotState::Empty) return std::nullopt;
    return std::pair{*found, slot};
}

} // namespace

// An object without a building type compares unequal to both numbers and gives none.
std::optional<TempleKind> temple_kind(const Object& object) {
    const auto type = building_type(object);
    if (type == 61u) return TempleKind::Sea;
    if (type == 62u) return TempleKind::War;
    return std::nullopt;
}

void press_command_button(Play& play, std::size_t index) {
    App& app = play.app;
    const auto focus = focus_slot(play, index);
    if (!focus) return;
    // These names refer into the local copy held by focus, so they stay valid after an order has
    // changed the object list.
    const auto& [site, slot] = *focus;
    const PanelCode code{slot.id};

    // Ships come before the general test for greyed buttons because they find their own reason: a
    // busy yard is named first, otherwise the refusal from human_ship_affordable is shown.
    if (auto ship_class = ship_class_of_code(std::to_underlying(code))) {
        if (slot.enabled) {
            Refusal refusal = issue_order(play, Order{Order::BuildShip{site.id, *ship_class}});
            if (refusal) {
                set_status(app.game, app.win, *refusal);
            } else {
                set_status(app.game, app.win,
                           fmt::format("Building a {}", class_facts(*ship_class).name));
            }
        } else if (yard_busy(play.scene, site.id)) {
            set_status(app.game, app.win, "The shipyard is busy");
        } else {
            show_refusal(app.game, app.win, human_ship_affordable(play.scene, *ship_class));
        }
        return;
    }
    if (!slot.enabled) {
        set_status(app.game, app.win, greyed_reason(site, code));
        return;
    }
    // Must come after the greyed test, or a command that is not possible now could be armed. No
    // order is issued here.
    if (auto prompt = arming_prompt(site, code)) {
        app.game.pending_command = code;
        set_status(app.game, app.win, *prompt);
        return;
    }
    if (auto page = page_of_button(code, app.game.panel_page)) {
        // Going back from page 1 drops a command armed there, so no building waits for a place
        // once its page is closed. The other page buttons leave the armed command as it is.
        if (code == PanelCode::BuildStructures && app.game.panel_page == 1)
            app.game.pending_command.reset();
        app.game.panel_page = *page;
        return;
    }
    order_button(play, site, slot);
}

// The counterpart of press_command_button. It doesn't look at slot.enabled, so what is under way
// can also be cancelled from a greyed button.
void cancel_command_button(Play& play, std::size_t index) {
    App& app = play.app;
    const auto focus = focus_slot(play, index);
    if (!focus) return;
    const auto& [site, slot] = *focus;
    const PanelCode code{slot.id};
    // Disarming is decided apart from the cancelling below. BuildArgo, for one, is disarmed here
    // but is not in the group that sends Halt.
    if (code == PanelCode::FortRepair || code == PanelCode::RepairArming ||
        code == PanelCode::Flame || code == PanelCode::BuildArgo ||
        (code >= PanelCode::ShipBoat && code <= PanelCode::LearnSpell &&
         code != PanelCode::WeaponResearch))
        app.game.pending_command.reset();
    if (code == PanelCode::FortRepair || code == PanelCode::RepairArming ||
        code == PanelCode::Flame ||
        (code >= PanelCode::UpgradeToTown && code <= PanelCode::LearnSpell)) {
        // Halt goes to each selected object, not only to the one whose button was pressed, and the
        // return keeps these codes from the count test.
        for (ObjectId each : selection_ids(play.app.game))
            show_refusal(app.game, app.win, issue_order(play, Order{Order::Halt{each}}));
        return;
    }
    // With a count of 0 there is nothing to take back, so no order is sent and no refusal appears.
    if (slot.count == 0) return;
    if (auto ship_class = ship_class_of_code(std::to_underlying(code))) {
        show_refusal(app.game, app.win,
                     issue_order(play, Order{Order::CancelShip{site.id, *ship_class}}));
    } else if (auto refit = refit_button(std::to_underlying(code))) {
        show_refusal(
            app.game, app.win,
            issue_order(play, Order{Order::CancelRefit{site.id, refit->upgrade, refit->level}}));
    } else if (code >= PanelCode::TrainOnion && code <= PanelCode::TrainOnager) {
        // One order for each press, with the unit number formed as in order_button.
        show_refusal(
            app.game, app.win,
            issue_order(play,
                        Order{Order::CancelTrain{
                            site.id, static_cast<std::uint8_t>(std::to_underlying(code) - 45)}}));
    }
}

} // namespace saltmarch

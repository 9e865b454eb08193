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

namespace saltmarch {

namespace {

bool is_fort_kind(std::uint32_t kind) {
    return kind == 52 || kind == 53 || kind == 54 || kind == 63 || kind == 64 || kind == 65;
}

bool fort_with_combat(const Object& object) {
    const auto type = building_type(object);
    return object.combat && type && is_fort_kind(*type);
}

void show(App& app, const Refusal& refusal) {
    if (refusal) set_status(app, *refusal);
}

// The reason a greyed button gives.
std::string_view greyed_reason(const Object& site, std::uint8_t id) {
    if (id >= 45 && id <= 53) return "Not enough amber or fish";
    if (id == 58 || id == 59 || (id >= 22 && id <= 32)) return "Not enough amber";
    if (id >= 54 && id <= 57)
        return "No ship of yours lies next to the smithy needing it, or not enough amber";
    if (id == 84 || research_of_code(id)) return "Not enough amber, or the building is busy";
    if (!spell_of_code(id) && !(id >= 88 && id <= 95)) {
        switch (id) {
        case 3:
            return site.ship ? "This ship has no weapons"
                             : "The fort is being mended, limed or has no units";
        case 5:
            return "The settlement is busy, or has no fort";
        case 6:
            return "The ship needs no repair";
        case 9:
            return "No marines aboard to board with";
        case 11:
            return "Nothing aboard to unload";
        case 18:
        case 128:
            return "The settlement is busy";
        case 21:
            return "Nothing worn to mend, the settlement is busy, or not enough amber";
        case 114:
            return "Only while guarding";
        case 125:
            return "The shipyard is busy, or not enough amber or fish";
        default:
            return "Not possible now";
        }
    }
    if (fort_with_combat(site)) return "The fort is being mended or limed";
    return "Not enough amber or fish";
}

// The prompt of a button that arms a command; none for the others.
std::optional<std::string> arming_prompt(const Object& site, std::uint8_t id) {
    if (auto kind = build_button_kind(id))
        return fmt::format("Choose where to build the {}", building_name(*kind));
    switch (id) {
    case 3:
        return "Choose an enemy ship or building";
    case 4:
        return "Choose a destination";
    case 5:
        return site.ship ? "Choose your port, shipyard, dock, fort or ship to reload at"
                         : "Choose one of the settlement's forts";
    case 6:
        return "Choose one of your docks";
    case 8:
        return "Choose a treasure or a hero's house";
    case 9:
    case 10:
        return "Choose an enemy ship";
    case 11:
        return "Choose your port or settlement to unload at";
    case 13:
        return "Choose a fishing ground";
    case 14:
        return "Choose an amber deposit";
    case 15:
        return "Choose a leviathan";
    case 17:
        return "Choose a damaged building of yours";
    case 18:
        return "Choose an item, building or ship to sell";
    case 107:
        return "Choose another player's ship or building";
    case 109:
        return "Drag a rectangle around the ship to escort";
    case 110:
        return "Choose the far end of the patrol";
    case 116:
    case 117:
    case 122:
    case 123:
    case 124:
        return "Drag a rectangle around the zone";
    case 118:
        return "Choose where to scout";
    default:
        break;
    }
    if (auto spell = spell_of_code(id)) {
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

std::optional<std::uint8_t> page_of_button(std::uint8_t id, std::uint8_t page) {
    switch (id) {
    case 7:
        return 6;
    case 12:
        return 5;
    case 16:
        return page == 1 ? 0 : 1;
    case 61:
        return 3;
    case 86:
        return 2;
    case 87:
        return 0;
    case 108:
        return 4;
    default:
        return std::nullopt;
    }
}

// The orders a button gives at once, with the text shown when one is taken.
void order_button(Play& play, const Object& site, const CommandSlot& slot) {
    App& app = play.app;
    const ObjectId id = site.id;
    const std::uint8_t code = slot.id;
    const auto give = [&](const Order& order, std::optional<std::string> taken = std::nullopt) {
        Refusal refusal = issue_order(play, order);
        if (refusal) {
            set_status(app, *refusal);
        } else if (taken) {
            set_status(app, *taken);
        }
    };
    const bool in_progress = slot.state == SlotState::InProgress;
    if (code == 1) {
        app.game.pending_command.reset();
        const std::vector<ObjectId> ids = selection_ids(play.app.game);
        (void)issue_order(play, Order{Order::KeepGroup{ids}});
        for (ObjectId each : ids)
            (void)issue_order(play, Order{Order::Stop{each}});
    } else if (code == 20) {
        give(Order{Order::FortRepair{id}});
    } else if (code == 21) {
        give(Order{Order::RepairStock{id}});
    } else if (code >= 45 && code <= 53) {
        give(Order{Order::Train{id, static_cast<std::uint8_t>(code - 45)}}, button_name(code));
    } else if (auto refit = refit_button(code)) {
        give(Order{Order::Refit{id, refit->upgrade, refit->level}}, button_name(code));
    } else if (auto research = research_of_code(code)) {
        if (in_progress) return;
        UpgradeKind upgrade = research->kind;
        give(Order{Order::Research{id, upgrade}}, button_name(code));
    } else if (code == 58 || code == 59) {
        give(Order{Order::Upgrade{id}}, "Upgrade complete");
    } else if (code == 84) {
        if (in_progress) return;
        give(Order{Order::LearnSpell{temple_kind(site).value_or(TempleKind::Sea), id}},
             "The priests study a new spell");
    } else if (code == 103) {
        give(Order{Order::CastFlame{id}}, "Your weapons burn hotter");
    } else if (code >= 88 && code <= 95) {
        Refusal refusal = issue_order(play, Order{Order::CastWind{code - 88u}});
        if (refusal) {
            set_status(app, *refusal);
        } else {
            app.game.panel_page = 0;
            set_status(app, "The wind rises");
        }
    } else if (code == 111 || code == 114 || code == 120 || code == 121) {
        give(Order{Order::Behaviour{id, code}});
    } else if (code == 112 || code == 115) {
        const std::uint8_t base = code == 112 ? 1 : 3;
        give(Order{Order::FortBehaviour{id, static_cast<std::uint8_t>(base + slot.mark)}});
    } else if (code == 125) {
        if (in_progress) return;
        give(Order{Order::BuildArgo{id}}, "Building the Argo");
    } else if (code == 128) {
        give(Order{Order::SellTown{id}});
    }
}

// The focus object, copied since orders may move the object list, and its
// slot; none while paused, without a focus object or for an empty slot.
std::optional<std::pair<Object, CommandSlot>> focus_slot(const Play& play, std::size_t index) {
    if (play.app.game.paused || !play.app.game.selected || index >= command_slot_count)
        return std::nullopt;
    const Object* found = object_by_id(play.scene.objects, *play.app.game.selected);
    if (found == nullptr) return std::nullopt;
    const CommandSlot slot = command_slots(play.scene, *found, play.app.game.panel_page)[index];
    if (slot.state == SlotState::Empty) return std::nullopt;
    return std::pair{*found, slot};
}

} // namespace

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
    const auto& [site, slot] = *focus;
    const std::uint8_t code = slot.id;

    if (auto ship_class = ship_class_of_code(code)) {
        if (slot.enabled) {
            Refusal refusal = issue_order(play, Order{Order::BuildShip{site.id, *ship_class}});
            if (refusal) {
                set_status(app, *refusal);
            } else {
                set_status(app, fmt::format("Building a {}", class_facts(*ship_class).name));
            }
        } else if (yard_busy(play.scene, site.id)) {
            set_status(app, "The shipyard is busy");
        } else {
            show(app, human_ship_affordable(play.scene, *ship_class));
        }
        return;
    }
    if (!slot.enabled) {
        set_status(app, greyed_reason(site, code));
        return;
    }
    if (auto prompt = arming_prompt(site, code)) {
        app.game.pending_command = code;
        set_status(app, *prompt);
        return;
    }
    if (auto page = page_of_button(code, app.game.panel_page)) {
        if (code == 16 && app.game.panel_page == 1) app.game.pending_command.reset();
        app.game.panel_page = *page;
        return;
    }
    order_button(play, site, slot);
}

void cancel_command_button(Play& play, std::size_t index) {
    App& app = play.app;
    const auto focus = focus_slot(play, index);
    if (!focus) return;
    const auto& [site, slot] = *focus;
    const std::uint8_t code = slot.id;
    if (code == 20 || code == 21 || code == 103 || code == 125 ||
        (code >= 33 && code <= 84 && code != 61))
        app.game.pending_command.reset();
    if (code == 20 || code == 21 || code == 103 || (code >= 58 && code <= 84)) {
        for (ObjectId each : selection_ids(play.app.game))
            show(app, issue_order(play, Order{Order::Halt{each}}));
        return;
    }
    if (slot.count == 0) return;
    if (auto ship_class = ship_class_of_code(code)) {
        show(app, issue_order(play, Order{Order::CancelShip{site.id, *ship_class}}));
    } else if (auto refit = refit_button(code)) {
        show(app,
             issue_order(play, Order{Order::CancelRefit{site.id, refit->upgrade, refit->level}}));
    } else if (code >= 45 && code <= 53) {
        show(app,
             issue_order(play,
                         Order{Order::CancelTrain{site.id, static_cast<std::uint8_t>(code - 45)}}));
    }
}

} // namespace saltmarch

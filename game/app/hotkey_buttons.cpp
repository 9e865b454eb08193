/*
 * Turns a key into presses of the focus object's command buttons. hotkey_buttons lists the
 * matching slots with the ids they hold, and press_hotkey compares each with slot_id_at again
 * before pressing it. Both read the slots from the scene and the current panel page at the time of
 * the call.
 */
#include "game/app/hotkey_buttons.hpp"

#include "game/app/app.hpp"
#include "game/app/order_buttons.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/command_slots.hpp"
#include "game/ui/transfer_pair.hpp"

namespace saltmarch {

namespace {} // namespace

std::optional<std::uint8_t> slot_id_at(const Play& play, std::size_t slot) {
    const Object* object = focus_object(play);
    if (object == nullptr || slot >= command_slot_count) return std::nullopt;
    const CommandSlot found = command_slots(play.scene, *object, play.app.game.panel_page)[slot];
    if (found.state == SlotState::Empty) return std::nullopt;
    return found.id;
}

std::vector<HotkeyButton> hotkey_buttons(const Play& play, std::uint32_t window_key) {
    const App& app = play.app;
    const Object* object = focus_object(play);
    if (app.game.bar_hidden || app.game.panel_tab != PanelTab::Object || object == nullptr)
        return {};
    if (transfer_pair(play.scene, object->id)) return {};
    const CommandSlots slots = command_slots(play.scene, *object, app.game.panel_page);
    std::vector<HotkeyButton> buttons;
    for (std::size_t i :
         slots_for_key(slots, app.game.key_table, window_key, app.win.modifiers, app.win.held_keys))
        if (slots[i].state != SlotState::Empty) buttons.push_back({i, slots[i].id});
    return buttons;
}

void press_hotkey(Play& play, std::uint32_t window_key) {
    // The list is made once, before the first press. A press may change what the panel shows, so a
    // slot that now holds another id, or none, is passed over.
    for (const HotkeyButton& button : hotkey_buttons(play, window_key))
        if (slot_id_at(play, button.slot) == button.id) press_command_button(play, button.slot);
}

} // namespace saltmarch

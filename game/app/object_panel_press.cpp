/*
 * Turns a left press on the object panel into orders and panel state. Both press functions map the
 * window point to the bar, ask a hit test which control lies there, and return false when there is
 * none, so the caller can try something else. They change a local copy of the panel state and
 * store it at the end, with the owner or key that ties it to the focus object. press_group_panel
 * declines while a load panel exists, so the two don't compete for one press. Orders go through
 * issue_order, and their refusals are shown to the player.
 */
#include "game/app/object_panel_press.hpp"

#include "game/app/app.hpp"
#include "game/app/mouse_commands.hpp"
#include "game/app/pointer_queries.hpp"
#include "game/app/status.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/bar_hit.hpp"
#include "game/ui/button_texts.hpp"
#include "game/ui/load_panel.hpp"
#include "game/ui/object_panel.hpp"

#include <algorithm>
#include <memory>

namespace saltmarch {

namespace {

// An entry counts as a heading when bit 2 is set together with 4 or 16. Flags of exactly 2 are no
// heading, and press_group_panel relies on that when selling.
bool heading(std::uint8_t flags) {
    return (flags & 2U) != 0 && (flags & (4U | 16U)) != 0;
}

// The state the heading takes after the press, not the one it has: flags 18 hold bit 16 and give
// open = false, flags 6 lack it and give open = true.
OpenHeading opened(const load_panel::Entry& entry) {
    return {.open = (entry.flags & 16U) == 0, .cat = entry.cat, .sub = entry.sub};
}

// The largest first row of a slot list of n entries, two slots a row.
std::uint64_t last_slot_row(std::uint64_t n) {
    // ⌈(n − 1) / 2⌉ rows below the first.
    const std::uint64_t rows = n / 2;
    // The result is an entry index, not a row number, so it is doubled. Ten entries give 5 rows
    // and a last start of 4; up to seven entries give 0, which means no scrolling.
    return (rows > 3 ? rows - 3 : 0) * 2;
}

// The largest first icon of a group of n, three icons a row.
std::uint64_t last_icon_row(std::uint64_t n) {
    // Without this test n - 1 would wrap round to a huge unsigned number.
    if (n == 0) return 0;
    const std::uint64_t rows = (n - 1) / 3;
    // Thirteen icons give 12 / 3 = 4 rows below the first, so the last start is 3; with twelve it
    // is still 0.
    return (rows > 3 ? rows - 3 : 0) * 3;
}

// A slot of the load panel: a heading opens or closes, another entry is
// chosen, and the chosen one pressed again moves to the other side.
void press_load_slot(Play& play, const LoadPanel& panel, CargoPanelState& state,
                     const LoadHit& hit) {
    const auto& entries = panel.lists[hit.list & 1U];
    if (hit.entry >= entries.size()) return;
    const load_panel::Entry& entry = entries[hit.entry];
    // Entries with bit 1 or 8 take no part in choosing or moving, though the press still counts as
    // taken by the panel.
    if ((entry.flags & (1U | 8U)) != 0) return;
    const std::uint8_t k = hit.list & 1U;
    if (heading(entry.flags)) {
        // Each side keeps a single OpenHeading, so opening one replaces the one before it. The
        // rows change with it, which is why the scroll and the chosen entry go back to the start.
        state.headings[k] = opened(entry);
        state.scroll[k] = 0;
        state.chosen_list = k;
        state.chosen_entry = 0;
        return;
    }
    // The first press only chooses. The transfer below needs a second press on the same entry of
    // the same side.
    if (state.chosen_list != k || state.chosen_entry != hit.entry) {
        state.chosen_list = k;
        state.chosen_entry = hit.entry;
        return;
    }
    if (!entry.cargo) return;
    show_refusal(play.app.game, play.app.win,
                 issue_order(play, Order{Order::Transfer{panel.holders[k], panel.holders[1 - k],
                                                         *entry.cargo}}));
}

} // namespace

bool press_load_panel(Play& play, WindowPoint at) {
    App& app = play.app;
    const std::optional<LoadPanel> panel = load_panel_of_selection(app.game);
    if (!panel || !app.game.selected) return false;
    const ObjectId focus = *app.game.selected;
    // Scroll, headings and choice are kept only while the focus object is the same; another owner
    // starts from a fresh state.
    CargoPanelState state = app.game.cargo_panel && app.game.cargo_panel->owner == focus
                                ? *app.game.cargo_panel
                                : CargoPanelState{.owner = focus};
    const std::optional<Pixel> p = bar_point(app.game, play.layout, window_point(at));
    if (!p) return false;
    const LoadHit hit = load_panel_hit(*panel, state.scroll, p->x, p->y);
    if (hit.kind < 0) return false;
    *app.game.pressed_cargo_control =
        CargoControl{.kind = hit.kind, .list = hit.list, .entry = hit.entry};
    const std::uint8_t k = hit.list & 1U;
    switch (hit.kind) {
    case 0:
        press_load_slot(play, *panel, state, hit);
        break;
    case 1: {
        // The choice was made on an earlier press and the list may have become shorter since, so
        // the index is checked again before use.
        const auto& chosen = panel->lists[state.chosen_list & 1U];
        if (state.chosen_entry < chosen.size() && chosen[state.chosen_entry].cargo)
            show_refusal(
                app.game, app.win,
                issue_order(play, Order{Order::Discard{panel->holders[state.chosen_list & 1U],
                                                       *chosen[state.chosen_entry].cargo}}));
        break;
    }
    case 2:
        show_refusal(app.game, app.win, issue_order(play, Order{Order::EndLoad{focus}}));
        break;
    case 3:
        // The scroll is unsigned, so it is compared before subtracting: 5 becomes 3, while 2 and 1
        // become 0.
        state.scroll[k] = state.scroll[k] > 2 ? state.scroll[k] - 2 : 0;
        break;
    case 4:
        // The limit also pulls back a scroll that lies too far down for a list that has shrunk.
        state.scroll[k] = std::min(state.scroll[k] + 2, last_slot_row(panel->lists[k].size()));
        break;
    default:
        break;
    }
    app.game.cargo_panel = std::make_unique<CargoPanelState>(state);
    return true;
}

GroupPanelState group_panel_of(const GameSession& game) {
    const std::pair<std::optional<ObjectId>, std::size_t> key{game.selected, game.selection.size()};
    return key == game.group_panel_key ? *game.group_panel_state : GroupPanelState{};
}

bool press_group_panel(Play& play, WindowPoint at) {
    App& app = play.app;
    if (app.game.bar_hidden || app.game.panel_tab != PanelTab::Object ||
        load_panel_of_selection(app.game))
        return false;
    const std::optional<Pixel> p = bar_point(app.game, play.layout, window_point(at));
    if (!p) return false;
    GroupPanelState state = group_panel_of(app.game);
    const std::vector<ObjectId> ids = selection_ids(app.game);
    const PanelContent content = selection_panel(play.scene, ids, state);
    ObjectPanelShown shown = NothingShown{};
    const auto* one = std::get_if<OneSelected>(&content);
    const auto* group = std::get_if<GroupSelected>(&content);
    if (one != nullptr) {
        SlotsShown slots;
        // The slots are laid out from the same first_shown that is passed to the hit test. Each
        // number is an index into one->entries, which is how the hit is looked up again below.
        for (const LoadSlot& s : load_slots(one->entries, 0, state.first_shown))
            slots.slots.push_back(PanelSlot{
                .position = {static_cast<float>(s.x), static_cast<float>(s.y)},
                .number = static_cast<std::uint32_t>(std::min<std::size_t>(s.entry, UINT32_MAX)),
                .flags = one->entries[s.entry].flags});
        shown = std::move(slots);
    } else if (group != nullptr) {
        shown = GroupShown{
            static_cast<std::uint32_t>(std::min<std::size_t>(group->ids.size(), UINT32_MAX))};
    }
    const auto scroll =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(state.first_shown, UINT32_MAX));
    const ObjectPanelHit hit =
        object_panel_hit(shown, scroll, Point{static_cast<float>(p->x), static_cast<float>(p->y)});
    if (std::holds_alternative<NoPanelHit>(hit)) return false;
    // The number of entries or members, 0 when neither is shown. It sets the scroll limits and is
    // also stored as the index of the pressed scroll and back controls.
    const std::uint64_t n = one != nullptr ? one->entries.size() : group ? group->ids.size() : 0;
    if (const auto* slot = std::get_if<SlotHit>(&hit)) {
        state.pressed = PanelControl{.kind = 0, .index = slot->number};
        if (one != nullptr && slot->number < one->entries.size()) {
            const load_panel::Entry& entry = one->entries[slot->number];
            // While Sell is armed, a press on an entry with flags of exactly 2 sells and does not
            // choose the slot. A category other than 1, 2 and 4 leaves the order empty and nothing
            // is issued.
            if (app.game.pending_command == PanelCode::Sell && entry.flags == 2) {
                std::optional<Order> order;
                if (entry.cat == 1) {
                    order = Order{Order::SellItem{one->id, entry.sub}};
                } else if (entry.cat == 2) {
                    order = Order{
                        Order::SellFitting{one->id, false, std::min<std::uint8_t>(entry.sub, 2)}};
                } else if (entry.cat == 4) {
                    // Category 4 has its levels from 3 upwards: sub 4 becomes 1, sub 5 becomes 2,
                    // anything up to 3 becomes 0, and the next line caps larger ones at 2.
                    const std::uint8_t level = entry.sub > 3 ? entry.sub - 3 : 0;
                    order =
                        Order{Order::SellFitting{one->id, true, std::min<std::uint8_t>(level, 2)}};
                }
                if (order) show_refusal(app.game, app.win, issue_order(play, *order));
            } else if (heading(entry.flags)) {
                state.heading = opened(entry);
                state.first_shown = 0;
            } else if (entry.flags != 0 && (entry.flags & 1U) == 0) {
                state.chosen_slot = slot->number;
            }
        }
    } else if (const auto* member = std::get_if<MemberHit>(&hit)) {
        state.pressed = PanelControl{.kind = 1, .index = member->index};
        if (group != nullptr && member->index < group->ids.size())
            centre_on_object(play, group->ids[member->index]);
    } else if (std::holds_alternative<PanelScrollUpHit>(hit)) {
        state.pressed = PanelControl{.kind = 2, .index = n};
        // One row at a time: three icons in a group, two slots in a list. The step must match the
        // row widths in last_icon_row and last_slot_row.
        const std::uint64_t by = group != nullptr ? 3 : 2;
        state.first_shown = state.first_shown > by ? state.first_shown - by : 0;
    } else if (std::holds_alternative<PanelScrollDownHit>(hit)) {
        state.pressed = PanelControl{.kind = 3, .index = n};
        state.first_shown = group != nullptr ? std::min(state.first_shown + 3, last_icon_row(n))
                                             : std::min(state.first_shown + 2, last_slot_row(n));
    } else if (std::holds_alternative<PanelBackHit>(hit)) {
        state.pressed = PanelControl{.kind = 4, .index = n};
        if (one != nullptr) centre_on_object(play, one->id);
    }
    *app.game.group_panel_state = state;
    // Stored together with the state, since group_panel_of returns the kept state only while this
    // key matches the selection.
    app.game.group_panel_key = {app.game.selected, app.game.selection.size()};
    return true;
}

} // namespace saltmarch

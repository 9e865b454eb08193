#pragma once
// The game screen's input over the application record: the selection and
// its remembered groups, the armed command, the status line; and the one
// road by which an order leaves the interface. Each input call borrows the
// record with the scene, the data and the layout of this frame as a `Play`.

#include "game/render/screen_layout.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/order.hpp"
#include "game/scene/refusal.hpp"
#include "game/ui/hotkey_slots.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace saltmarch {

struct App;
struct GameData;
struct GameSession;
struct Object;
struct Scene;
struct SpriteTables;

// One input call's view of the application: the record it changes, the
// scene the orders act on and the layout it reads points through. `queue`
// is set in a multiplayer game: orders go to the session, none is applied.
struct Play {
    App& app;
    Scene& scene;
    const GameData& data;
    SpriteTables& sprites;
    ScreenLayout layout;
    std::function<void(Order)> queue{};
};

// The record's own, laid out for its window: none without a scene, its
// view, the data, the sprite tables or the interface.
std::optional<Play> play_of(App& app);

// The keys byte of the group orders: 2 right button, 4 Shift, 8 Control.
std::uint8_t order_keys(const WindowState& win);

// Whether the object is going down.
bool is_sinking(const Scene& scene, ObjectId id);

// `selected` to the list's first id (the page back to 0 when that changes
// it), `selection` to the rest without repeats, `selection_group` none.
void set_selection(GameSession& game, const std::vector<ObjectId>& list);

// The selected object; none without a selection or when it is gone.
const Object* focus_object(const Play& play);

// Whether the live selection is exactly the remembered group.
bool selection_is_group(const Play& play);

// Hands the order on, forming the selection's own ships into a group first
// where the order acts through them: applied at once with its refusal as the
// answer, or queued in a multiplayer game, whose answer is always none.
Refusal issue_order(Play& play, const Order& order);

} // namespace saltmarch

#pragma once
// Orders given by pointing: one order per selected object on a chosen
// target, the right click of the modern mouse, the pointer's action of the
// original mouse, and the numbered selection groups.

#include "game/app/play.hpp"
#include "game/app/window_state.hpp"

#include <functional>

namespace saltmarch {

// One order per object of the live selection, each with that object's id:
// "Nothing is selected" for an empty selection, else the first object's
// refusal when every one refused, none as soon as one took it.
Refusal issue_each(Play& play, const std::function<Order(ObjectId)>& order_for);
Refusal close_each(Play& play, ObjectId target, bool board);
Refusal repair_each(Play& play, ObjectId dock);
Refusal mend_each(Play& play, ObjectId target);
Refusal scout_each(Play& play, Point point);
Refusal load_each(Play& play, ObjectId target);
Refusal unload_each(Play& play, ObjectId port);
Refusal take_each(Play& play, ObjectId target);

// The whole selection fires at the target.
Refusal fire_at(Play& play, ObjectId target);
// The object an attack on the target aims at.
ObjectId attack_substitute(const Play& play, ObjectId target);

// The right click of the modern mouse at a window point.
void order_at_point(Play& play, WindowPoint at);
// Carries out the pointer's action of the original mouse; nothing is shown.
void context_order(Play& play, PointerKind kind, WindowPoint at);

// Selects the live members of group n (0 to 9) unless they are selected
// already or none is left.
void recall_selection_group(Play& play, std::size_t n);

} // namespace saltmarch

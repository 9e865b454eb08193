#pragma once
// The settings panel's presses and slider drags as the application carries
// them out: the panel's fields are lent to the panel and taken back, then
// every effect the panel returned is done in its order.

#include "game/ui/settings_panel.hpp"

namespace saltmarch {

struct App;
struct FrontEnd;
struct GameSession;

PanelFields panel_fields(const GameSession& game, const FrontEnd& front);
void store_panel_fields(GameSession& game, FrontEnd& front, const PanelFields& fields);

void carry_out_panel_effects(App& app, const PanelEffects& effects);

} // namespace saltmarch

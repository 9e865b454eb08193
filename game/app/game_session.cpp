#include "game/app/game_session.hpp"

#include "game/assets/image.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/render/view.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/panel_states.hpp"

namespace saltmarch {

// The pressed cargo control and the group panel's state are always there;
// the load panel's state only while a load panel is open.
GameSession::GameSession()
    : pressed_cargo_control(std::make_unique<CargoControl>()),
      group_panel_state(std::make_unique<GroupPanelState>()) {}
GameSession::GameSession(GameSession&&) noexcept = default;
GameSession& GameSession::operator=(GameSession&&) noexcept = default;
GameSession::~GameSession() = default;

} // namespace saltmarch

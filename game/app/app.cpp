#include "game/app/app.hpp"

#include "game/app/menus/menu_resources.hpp"
#include "game/app/transition.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/text_font.hpp"
#include "game/audio/audio.hpp"
#include "game/audio/background_cue.hpp"
#include "game/audio/mixer.hpp"
#include "game/audio/music.hpp"
#include "game/audio/video.hpp"
#include "game/net/lobby.hpp"
#include "game/net/session.hpp"
#include "game/render/cursor.hpp"
#include "game/render/view.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/ui.hpp"

namespace saltmarch {

App::App() = default;
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

} // namespace saltmarch

/*
 * Defines WindowState's special members here because destroying its unique_ptrs needs complete
 * types, which the header only declares.
 */
#include "game/app/window_state.hpp"

#include "game/app/transition.hpp"
#include "game/render/canvas.hpp"
#include "game/render/cursor.hpp"

namespace saltmarch {

WindowState::WindowState() = default;
WindowState::WindowState(WindowState&&) noexcept = default;
WindowState& WindowState::operator=(WindowState&&) noexcept = default;
WindowState::~WindowState() = default;

} // namespace saltmarch

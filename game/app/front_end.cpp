/*
 * Defaults the record's constructor, moves and destructor here, where the types behind its unique
 * pointers are complete.
 */
#include "game/app/front_end.hpp"

#include "game/app/menus/menu_resources.hpp"
#include "game/assets/text_font.hpp"
#include "game/ui/ui.hpp"

namespace saltmarch {

FrontEnd::FrontEnd() = default;
FrontEnd::FrontEnd(FrontEnd&&) noexcept = default;
FrontEnd& FrontEnd::operator=(FrontEnd&&) noexcept = default;
FrontEnd::~FrontEnd() = default;

} // namespace saltmarch

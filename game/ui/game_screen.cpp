#include "game/ui/game_screen.hpp"

namespace saltmarch {

void draw_game_view(const GameScreenInput&, Canvas&, const ViewRect&, const View&, MapColours&) {}

void draw_interface(const GameScreenInput&, Canvas&, const ScreenLayout&, const InterfaceFrame&) {}

GameViewDraw game_view_draw(const GameScreenInput& input) {
    return [&input](Canvas& canvas, const ViewRect& rect, const View& view, MapColours& colours) {
        draw_game_view(input, canvas, rect, view, colours);
    };
}

InterfaceDraw interface_draw(const GameScreenInput& input, const ScreenLayout& layout) {
    return [&input, &layout](Canvas& canvas, const InterfaceFrame& frame) {
        draw_interface(input, canvas, layout, frame);
    };
}

} // namespace saltmarch

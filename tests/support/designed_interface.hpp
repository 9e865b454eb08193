#pragma once
// The interface's large pictures at the game's own sizes, each a pattern no
// two places share: the synthetic archive's pictures are too small to lay
// out a game screen, so the screen's tests and benchmarks put these in.

#include "game/assets/image.hpp"
#include "game/render/screen_layout.hpp"
#include "game/ui/ui.hpp"

#include <cstdint>

namespace saltmarch::test {

// A w × h picture with a see-through rectangle.
inline Image designed_picture(std::uint32_t w, std::uint32_t h, std::uint32_t seed,
                              UiRect hole = {}) {
    Image image{.pixels = {}, .width = w, .height = h};
    image.pixels.reserve(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const bool see_through =
                x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
            if (see_through) {
                image.pixels.emplace_back(std::nullopt);
            } else {
                image.pixels.emplace_back(((seed * 53 + x) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 |
                                          ((x ^ y ^ seed * 29) & 0xFF));
            }
        }
    }
    return image;
}

inline void design_interface(Ui& ui) {
    ui.view_hole = {10, 12, 570, 576};
    ui.lmap_hole = {8, 6, 192, 192};
    ui.game_field = designed_picture(592, 600, 1, ui.view_hole);
    ui.game_field_fs = designed_picture(800, 600, 2, {16, 8, 768, 552});
    ui.ctrlbar = designed_picture(208, 600, 3, {4, 4, 200, 200});
    ui.lmap_back = designed_picture(200, 200, 4, {4, 2, 192, 192});
    ui.obj_back = designed_picture(202, 160, 5);
    ui.clear_defaults[0] = designed_picture(208, 34, 6);
    ui.group.clear_back = designed_picture(208, 194, 7);
    ui.group.group_back = designed_picture(202, 160, 8);
    ui.money_back = designed_picture(106, 73, 9);
    ui.rose_wind = designed_picture(104, 73, 10);
    ui.medit = designed_picture(485, 32, 11, {4, 4, 477, 24});
    ui.medit_fs = designed_picture(693, 32, 12, {4, 4, 685, 24});
    ui.medit_hole = {4, 4, 477, 24};
    ui.money_anim.clear();
    ui.fish_anim.clear();
}

inline ScreenHoles designed_holes() {
    return ScreenHoles{.view_hole = {10, 12, 570, 576}, .overview_hole = {8, 6, 192, 192}};
}

} // namespace saltmarch::test

#include "tests/support/menu_pictures.hpp"

#include "tests/support/shapes.hpp"
#include "tests/support/world_pictures.hpp"

#include <array>
#include <cmath>
#include <string>

namespace saltmarch::test {

namespace {

constexpr std::uint8_t kRim = shade(Ramp::Gold, 10);
constexpr std::uint8_t kRimDark = shade(Ramp::Gold, 6);
constexpr std::uint8_t kRimLight = shade(Ramp::Gold, 14);
constexpr std::uint8_t kFace = shade(Ramp::Wood, 5);
constexpr std::uint8_t kFacePressed = shade(Ramp::Wood, 3);
constexpr std::uint8_t kMenuWell = shade(Ramp::Sea, 2);
constexpr std::uint8_t kWellLine = shade(Ramp::Sea, 6);
constexpr std::uint8_t kDim = shade(Ramp::Grey, 7);
constexpr std::uint8_t kDimFace = shade(Ramp::Grey, 9);
constexpr std::uint8_t kDimInk = shade(Ramp::Grey, 12);

// The digit a name ends with: 0 resting, 1 pressed or chosen, 2 at its end
// or not to be used.
unsigned state_of(std::string_view name) {
    const char last = name.empty() ? '0' : name.back();
    return last >= '0' && last <= '9' ? static_cast<unsigned>(last - '0') : 0;
}

// A raised bronze button: light upper-left edges, dark lower-right ones;
// pressed, the edges swap and the face darkens; state 2 in grey.
Drawing button_drawing(std::uint32_t width, std::uint32_t height, unsigned state) {
    Drawing d(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const bool dim = state == 2, pressed = state == 1;
    d.rect(0, 0, w, h, dim ? kDim : kRimDark);
    const std::uint8_t light = dim ? kDimFace : pressed ? kRimDark : kRimLight;
    const std::uint8_t dark = dim ? kDim : pressed ? kRimLight : shade(Ramp::Gold, 4);
    d.rect(1, 1, w - 2, 1, light);
    d.rect(1, 1, 1, h - 2, light);
    d.rect(1, h - 2, w - 2, 1, dark);
    d.rect(w - 2, 1, 1, h - 2, dark);
    d.rect(2, 2, w - 4, h - 4, dim ? shade(Ramp::Grey, 6) : pressed ? kFacePressed : kFace);
    return d;
}

// A scroll arrow, 23 × 23: a bronze button with a triangle pointing up,
// down, left or right.
SpritePicture arrow_picture(char direction, unsigned state) {
    Drawing d = button_drawing(23, 23, state);
    // The triangle for "up", turned for the other ways about the middle.
    const float shift = state == 1 ? 1.0F : 0.0F;
    const std::array<Point2, 3> up{Point2{11.5F, 5.5F}, {18.0F, 16.0F}, {5.0F, 16.0F}};
    std::vector<Point2> points;
    for (const Point2 p : up) {
        const float x = p.x - 11.5F, y = p.y - 11.5F;
        Point2 q{x, y};
        if (direction == 'D') q = {-x, -y};
        if (direction == 'L') q = {y, -x};
        if (direction == 'R') q = {-y, x};
        points.push_back({q.x + 11.5F + shift, q.y + 11.5F + shift});
    }
    d.polygon(points, state == 2 ? kDimInk : shade(Ramp::Gold, 15));
    d.outline(points, 1.0F, state == 2 ? kDim : shade(Ramp::Gold, 5));
    return d.sprite();
}

// A scroll track: a dark well with a groove along it, framed in bronze.
SpritePicture track_picture(std::uint32_t width, std::uint32_t height) {
    Drawing d(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    d.rect(0, 0, w, h, kRimDark);
    d.rect(1, 1, w - 2, h - 2, kMenuWell);
    if (height >= width)
        d.rect(w / 2 - 1, 4, 2, h - 8, kWellLine);
    else
        d.rect(4, h / 2 - 1, w - 8, 2, kWellLine);
    return d.sprite();
}

// A track's thumb: a round bronze knob, 15 × 15.
SpritePicture thumb() {
    Drawing d(15, 15);
    d.ellipse(7.5F, 7.5F, 7.5F, 7.5F, shade(Ramp::Gold, 5));
    d.ellipse(7.5F, 7.5F, 6.0F, 6.0F, shade(Ramp::Gold, 11));
    d.ellipse(6.0F, 6.0F, 2.5F, 2.5F, shade(Ramp::Gold, 15));
    return d.sprite();
}

// A panel's frame: a double bronze rim round a dark face.
SpritePicture frame(std::uint32_t width, std::uint32_t height) {
    Drawing d(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    d.rect(0, 0, w, h, kRim);
    d.rect(1, 1, w - 2, h - 2, kRimDark);
    d.rect(3, 3, w - 6, h - 6, kRim);
    d.rect(4, 4, w - 8, h - 8, kMenuWell);
    return d.sprite();
}

// A cell of a row (a seat's kind, its name, a chosen row): a flat face
// with a thin rim, lit when it marks the chosen row.
SpritePicture cell(std::uint32_t width, std::uint32_t height, bool lit) {
    Drawing d(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    d.rect(0, 0, w, h, lit ? kRimLight : kRimDark);
    d.rect(1, 1, w - 2, h - 2, lit ? shade(Ramp::Wood, 4) : shade(Ramp::Sea, 3));
    return d.sprite();
}

// A tab of the saved-game screen: rounded upper corners, the chosen one
// lit and a pixel taller.
SpritePicture tab(std::uint32_t width, bool chosen) {
    constexpr std::uint32_t height = 28;
    Drawing d(width, height);
    const auto w = static_cast<float>(width);
    const float top = chosen ? 0.0F : 1.0F;
    const std::vector<Point2> shape{{0, 28},      {0, top + 5}, {5, top},
                                    {w - 5, top}, {w, top + 5}, {w, 28}};
    d.polygon(shape, chosen ? kRimLight : kRimDark);
    std::vector<Point2> inner;
    for (const Point2 p : shape)
        inner.push_back({p.x + (p.x < w / 2 ? 1.5F : -1.5F), std::max(p.y + 1.5F, top + 1.5F)});
    inner.front().y = inner.back().y = 28;
    d.polygon(inner, chosen ? shade(Ramp::Wood, 7) : shade(Ramp::Wood, 3));
    return d.sprite();
}

// A small plate for a name no screen places.
SpritePicture plate() {
    return cell(24, 16, false);
}

// The side colour of a flag's tens: the seat table's (nation, player) by
// index 4 × nation + player, in ramps the menu palettes keep.
Ramp flag_ramp(unsigned tens) {
    constexpr std::array<unsigned, 16> index_of_tens{12, 0, 4, 8,  13, 1, 5, 9,
                                                     14, 2, 6, 10, 15, 3, 7, 11};
    const unsigned index = index_of_tens[tens % 16];
    const Ramp ramp = side_ramp(index / 4, index % 4);
    if (ramp == Ramp::Clay) return Ramp::Sand;
    if (ramp == Ramp::Olive) return Ramp::Wood;
    if (ramp == Ramp::Grey) return Ramp::Teal;
    return ramp;
}

} // namespace

SpritePicture menu_flag(unsigned number) {
    Drawing d(21, 21);
    const Ramp ramp = flag_ramp(number / 10);
    const float phase = static_cast<float>(number % 10) * 0.6283F;
    d.rect(3, 1, 2, 20, shade(Ramp::Wood, 4));
    d.ellipse(4, 1.5F, 1.5F, 1.5F, shade(Ramp::Gold, 13));
    // The cloth in columns, each lifted by the wave.
    for (int x = 5; x < 20; ++x) {
        const float lift = 1.5F * std::sin(phase + 0.5F * static_cast<float>(x - 5)) *
                           static_cast<float>(x - 5) / 14.0F;
        const float top = 3.0F + lift;
        const auto fx = static_cast<float>(x);
        d.rect(fx, top, 1, 11, shade(ramp, 9));
        d.rect(fx, top + 4, 1, 3, shade(ramp, 13));
        d.rect(fx, top + 10, 1, 1, shade(ramp, 5));
    }
    return d.sprite();
}

SpritePicture menu_picture(std::string_view name) {
    const unsigned state = state_of(name);
    if (starts(name, "M_LBUT_") || starts(name, "M_SBUT_"))
        return arrow_picture(name.size() > 7 ? name[7] : 'U', state);
    if (name.ends_with("_TR1")) return thumb();
    // The tracks, as tall (or wide) as their lists' scrollers run.
    if (name == "LFILE_TR0" || name == "SLPLAY_TR0" || name == "LPLAY_TR0")
        return track_picture(23, 259);
    if (name == "LOAD_TR0") return track_picture(23, 234);
    if (name == "MAP_TR_V0" || name == "DESC_TR0") return track_picture(23, 108);
    if (name == "MAP_TR_H0") return track_picture(108, 23);
    if (name == "MAP_TR_V1" || name == "MAP_TR_H1") return thumb();
    if (name == "PROV_TR0" || name == "MESS_TR0") return track_picture(23, 99);
    // A seat's row: its flag's stand, its kind, its colour button, its name.
    if (name == "LPLAY_FL") return cell(24, 21, false);
    if (name == "LPLAY_TP") return cell(110, 21, true);
    if (name == "LPLAY_NP") return cell(388, 21, false);
    if (name == "LPLAY_NPM") return cell(388, 21, true);
    if (starts(name, "M_CBUT")) return button_drawing(29, 21, state).sprite();
    // The seat-kind chooser of three or five kinds: rows of 21 under a
    // margin of 12.
    if (name == "T_PLAYER3") return frame(142, 12 + 3 * 21 + 12);
    if (name == "T_PLAYER5") return frame(142, 12 + 5 * 21 + 12);
    if (name == "M_LOADZ0" || name == "M_LOADZ1") return tab(130, state == 1);
    if (name == "M_LOADZ_BIG0" || name == "M_LOADZ_BIG1") return tab(214, state == 1);
    if (name == "NEW_BUT0" || name == "NEW_BUT1") return button_drawing(130, 28, state).sprite();
    // The chosen row of a list.
    if (name == "MP_LFILE0") return cell(150, 25, true);
    if (name == "LOAD_RM0") return cell(750, 24, true);
    if (name == "PROV_RAM0") return cell(430, 24, true);
    if (name == "SP_LPLAY0" || name == "MP_LPLAY0") return cell(560, 21, true);
    // The panels round the lists, the description and the title plates.
    if (name == "MP_DESC") return frame(600, 185);
    if (name == "MP_LFILE1") return frame(190, 330);
    if (name == "SP_LPLAY1" || name == "MP_LPLAY1") return frame(598, 330);
    if (name == "LOAD_RM1") return frame(792, 310);
    if (name == "PROV_RAM1") return frame(466, 186);
    if (name == "PROV_NAME") return frame(440, 30);
    if (name == "RAM_BEST") return frame(380, 24);
    if (name == "MESS_MS") return frame(400, 100);
    if (name == "MP_MESS") return frame(560, 140);
    return plate();
}

} // namespace saltmarch::test

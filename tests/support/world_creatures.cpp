// The world's pictures of everything on the map that is neither ship nor
// building, chosen by the entry's name: creatures, hazards, goods, weather,
// marks, fire and smoke, selection frames and the pointers.

#include "tests/support/world_pictures.hpp"

#include <cmath>
#include <numbers>
#include <string_view>

namespace saltmarch::test {

namespace {

// The heading digit of names such as "CLPSPR_03" or "SHEEP_52": east 0,
// counter-clockwise.
float heading_of(std::string_view name, std::size_t at) {
    // A position past the end of the name, or a character outside 0 to 7, gives 0, so an entry
    // without a heading faces east. One step is an eighth of a turn: '3' gives 135 degrees.
    if (at >= name.size() || name[at] < '0' || name[at] > '7') return 0.0F;
    return static_cast<float>(name[at] - '0') * kPi / 4;
}

// The picture's size in pixels, as floats because the helpers place their shapes by fractions of
// it. A helper may be handed a box larger than the picture to push its shapes further down.
struct Box {
    float w, h;
};

// A standing figure with its feet at (cx, feet), facing east or west.
void figure(Drawing& d, float cx, float feet, float size, std::uint8_t body, std::uint8_t skin,
            bool east, unsigned frame, bool lying) {
    // The offsets below are in pixels for size 1, where the head's top lies 28.2 above the feet
    // (24 + 4.2). At size 1.3 that is about 36.7, so the size has to suit the picture's height.
    const float s = size;
    d.ellipse(cx + 2, feet, 6 * s, 2 * s, kShadowKey);
    // A lying figure is a body with the head at the end it faces. It ends here, without legs or
    // arm, so the frame number changes nothing in it.
    if (lying) {
        d.ellipse(cx, feet - 3 * s, 10 * s, 3 * s, body);
        d.ellipse(cx + (east ? 10 : -10) * s, feet - 3 * s, 3 * s, 3 * s, skin);
        return;
    }
    // The sign of the step makes the walk. At size 1 an even frame sets the feet at cx - 4 and cx
    // + 4, an odd one brings both to cx.
    const float step = frame % 2 == 0 ? 2.0F * s : -2.0F * s;
    d.line({cx - 2 * s, feet - 8 * s}, {cx - 2 * s - step, feet}, 2.4F * s, skin);
    d.line({cx + 2 * s, feet - 8 * s}, {cx + 2 * s + step, feet}, 2.4F * s, skin);
    // Drawn after the legs, which start at the hem, so the body covers their upper ends.
    d.polygon({{cx - 5 * s, feet - 8 * s},
               {cx + 5 * s, feet - 8 * s},
               {cx + 4 * s, feet - 20 * s},
               {cx - 4 * s, feet - 20 * s}},
              body);
    const float dir = east ? 1.0F : -1.0F;
    // The arm reaches to the side the figure faces and swings with the legs, as the hand's height
    // uses the same step: higher on even frames, lower on odd ones.
    d.line({cx + dir * 4 * s, feet - 19 * s}, {cx + dir * 9 * s, feet - 12 * s - step}, 2.0F * s,
           skin);
    d.ellipse(cx, feet - 24 * s, 4 * s, 4.2F * s, skin);
}

// Two quadrilaterals mirrored about cx. As y grows downwards, a negative lift raises the tips:
// with a span of 40 they stand 14 above cy on even frames and 4 below it on odd ones.
void wings(Drawing& d, float cx, float cy, float span, std::uint8_t index, unsigned frame) {
    const float lift = frame % 2 == 0 ? -span * 0.35F : span * 0.1F;
    d.polygon({{cx, cy - 2}, {cx - span, cy + lift}, {cx - span * 0.6F, cy + 4}, {cx, cy + 3}},
              index);
    d.polygon({{cx, cy - 2}, {cx + span, cy + lift}, {cx + span * 0.6F, cy + 4}, {cx, cy + 3}},
              index);
}

// Draws either the creature or its shadow, which are separate pictures. Both take their wings from
// the same frame rule, so the shadow of a frame beats in step with its flyer.
void flyer(Drawing& d, const Box& b, bool dragon, bool shadow, unsigned frame) {
    const float cx = b.w / 2, cy = b.h / 2;
    // A flyer's shadow is drawn in the shadow key its loader names.
    const std::uint8_t shade_key = 38;
    // The shadow is asked for first, so that both kinds of flyer get the same key index there and
    // no body colour slips in.
    const std::uint8_t body = shadow   ? shade_key
                              : dragon ? shade(Ramp::Grass, 5)
                                       : shade(Ramp::Purple, 8);
    const std::uint8_t wing = shadow   ? shade_key
                              : dragon ? shade(Ramp::Grass, 9)
                                       : shade(Ramp::Purple, 12);
    const float span = b.w * 0.42F;
    wings(d, cx, cy, span, wing, frame);
    d.ellipse(cx, cy + 2, b.w * 0.09F, b.h * (shadow ? 0.12F : 0.2F), body);
    // The details below use ordinary colours, which in a shadow picture would show as solid spots
    // beside the key.
    if (shadow) return;
    if (dragon) {
        d.ellipse(cx, cy - b.h * 0.2F, b.w * 0.07F, b.w * 0.06F, shade(Ramp::Grass, 4));
        d.ellipse(cx - 2, cy - b.h * 0.21F, 1.2F, 1.2F, shade(Ramp::Red, 9));
        d.ellipse(cx + 2, cy - b.h * 0.21F, 1.2F, 1.2F, shade(Ramp::Red, 9));
        d.line({cx, cy + b.h * 0.2F}, {cx + 6, cy + b.h * 0.38F}, 2.0F, shade(Ramp::Grass, 4));
    } else {
        d.ellipse(cx, cy - b.h * 0.16F, 4, 4, shade(Ramp::Clay, 12));
        d.ellipse(cx, cy - b.h * 0.2F, 4.5F, 2.5F, shade(Ramp::Grey, 3));
    }
}

// Six overlapping puffs in two alternating shades. The sine of the puff's number gives uneven
// heights that come out the same on each run, and as no frame is taken the clouds do not move
// within their picture.
void clouds(Drawing& d, const Box& b, bool small) {
    // The radius is in pixels and not a fraction of the box, so the caller picks one of two sizes
    // by the picture's dimensions.
    const float r = small ? 2.0F : 12.0F;
    for (unsigned i = 0; i < 6; ++i) {
        const float x = b.w * (0.2F + 0.12F * static_cast<float>(i));
        const float y = b.h * (0.45F + 0.1F * std::sin(static_cast<float>(i) * 1.7F));
        d.ellipse(x, y, r * 1.4F, r, i % 2 == 0 ? kCloud : kCloudDark);
    }
}

// Three tongues laid over each other from the widest to the narrowest; another order would hide
// the inner ones. The tips lean left, right and upright over three frames, the middle tongue
// against the other two, which makes the fire flicker.
void flames(Drawing& d, const Box& b, unsigned frame) {
    const float cx = b.w / 2, lean = (frame % 3 == 0 ? -1.0F : frame % 3 == 1 ? 1.0F : 0.0F);
    d.polygon({{cx - b.w * 0.4F, b.h}, {cx + lean * 3, b.h * 0.1F}, {cx + b.w * 0.4F, b.h}},
              shade(Ramp::Red, 8));
    d.polygon({{cx - b.w * 0.28F, b.h}, {cx - lean * 2, b.h * 0.35F}, {cx + b.w * 0.28F, b.h}},
              shade(Ramp::Orange, 10));
    d.polygon({{cx - b.w * 0.14F, b.h}, {cx + lean, b.h * 0.6F}, {cx + b.w * 0.14F, b.h}},
              shade(Ramp::Gold, 14));
}

// Three puffs that grow wider upwards, with radii of 0.22, 0.28 and 0.34 of the width. They climb
// 8 percent of the height a frame and drop back after five frames.
void smoke(Drawing& d, const Box& b, unsigned frame) {
    const float rise = static_cast<float>(frame % 5) * b.h * 0.08F;
    for (unsigned i = 0; i < 3; ++i) {
        const float y = b.h * (0.8F - 0.28F * static_cast<float>(i)) - rise;
        const float x = b.w / 2 + (i % 2 == 0 ? -3.0F : 3.0F);
        d.ellipse(x, y, b.w * (0.22F + 0.06F * static_cast<float>(i)), b.w * 0.18F,
                  i == 1 ? shade(Ramp::Grey, 9) : shade(Ramp::Grey, 11));
    }
}

// Four corner brackets with two cycles: the ink changes on each frame and the brackets move in by
// a pixel on every fifth, so the whole pattern repeats after ten frames.
void selection_frame(Drawing& d, const Box& b, unsigned frame) {
    const float arm = std::min(b.w, b.h) * 0.22F, in = frame % 5 == 0 ? 1.0F : 0.0F;
    const std::uint8_t ink = frame % 2 == 0 ? kBright : shade(Ramp::Grass, 13);
    // The far edges keep a pixel more than the near ones for the width of the stroke. In a picture
    // 64 wide the corners are at 1 and 62, and at 2 and 61 when pulled in.
    const float x0 = 1 + in, y0 = 1 + in, x1 = b.w - 2 - in, y1 = b.h - 2 - in;
    // A row is a corner and the signs that lead from it into the picture, so one pair of lines
    // serves the four corners.
    for (const auto& [x, y, dx, dy] :
         {std::array{x0, y0, 1.0F, 1.0F}, std::array{x1, y0, -1.0F, 1.0F},
          std::array{x0, y1, 1.0F, -1.0F}, std::array{x1, y1, -1.0F, -1.0F}}) {
        d.line({x, y}, {x + dx * arm, y}, 2.0F, ink);
        d.line({x, y}, {x, y + dy * arm}, 2.0F, ink);
    }
}

// Three spiral arms a third of a turn apart, turning by half a radian a frame. Because the arms
// are alike, the picture nearly comes back after four frames: 2.0 radians of the 2.09 between two
// arms.
void whirlpool(Drawing& d, const Box& b, unsigned frame) {
    const float cx = b.w / 2, cy = b.h / 2, turn = static_cast<float>(frame) * 0.5F;
    d.ellipse(cx, cy, b.w * 0.45F, b.h * 0.45F, shade(Ramp::Sea, 4));
    for (unsigned arm = 0; arm < 3; ++arm) {
        Point2 last{cx, cy};
        // An arm is a chain of twelve short lines from the centre. Radius and angle both grow with
        // t, the angle by 3 radians in total, and that bends the arm into a spiral.
        for (unsigned k = 1; k <= 12; ++k) {
            const float t = static_cast<float>(k) / 12.0F;
            const float a = turn + static_cast<float>(arm) * 2 * kPi / 3 + t * 3.0F;
            const Point2 p{cx + std::cos(a) * t * b.w * 0.42F, cy + std::sin(a) * t * b.h * 0.42F};
            d.line(last, p, 2.0F, shade(Ramp::Sea, 13));
            last = p;
        }
    }
    // Drawn last, to cover the point where the three arms meet.
    d.ellipse(cx, cy, b.w * 0.06F, b.h * 0.06F, shade(Ramp::Sea, 1));
}

// The variant sets the number of rocks, 2 to 4, by its remainder: variant 5 gives 2 + 2 = 4. Their
// places depend on nothing else, so reefs stand still from frame to frame.
void rocks(Drawing& d, const Box& b, unsigned variant) {
    const unsigned n = 2 + variant % 3;
    for (unsigned i = 0; i < n; ++i) {
        const float x = b.w * (0.25F + 0.5F * static_cast<float>(i) / static_cast<float>(n));
        const float y = b.h * (0.45F + 0.15F * static_cast<float>(i % 2));
        // The foam goes under its rock, shifted right and down so that a rim of it stays visible
        // at the waterline.
        d.ellipse(x + 2, y + 3, b.w * 0.14F, b.h * 0.1F, shade(Ramp::Sea, 13));
        d.polygon({{x - b.w * 0.13F, y + 4},
                   {x - 3, y - b.h * 0.14F},
                   {x + 4, y - b.h * 0.1F},
                   {x + b.w * 0.13F, y + 4}},
                  shade(Ramp::Stone, 5));
        d.polygon({{x - 3, y - b.h * 0.12F}, {x + 3, y - b.h * 0.08F}, {x, y}},
                  shade(Ramp::Stone, 10));
    }
}

// The frame drives both the lava stream and the sparks; the cone and its crater stay fixed.
void volcano(Drawing& d, const Box& b, unsigned frame, bool erupting) {
    d.polygon({{b.w * 0.05F, b.h * 0.9F},
               {b.w * 0.38F, b.h * 0.3F},
               {b.w * 0.62F, b.h * 0.3F},
               {b.w * 0.95F, b.h * 0.9F}},
              shade(Ramp::Wood, 3));
    d.ellipse(b.w / 2, b.h * 0.3F, b.w * 0.13F, b.h * 0.05F, shade(Ramp::Orange, 9));
    // The stream's lower end moves from 0.4 to 0.7 of the height over four frames and then starts
    // again, which keeps it on the cone, whose foot is at 0.9.
    const float flow = static_cast<float>(frame % 4) * b.h * 0.1F;
    d.line({b.w * 0.48F, b.h * 0.32F}, {b.w * 0.4F, b.h * 0.4F + flow}, 2.5F,
           shade(Ramp::Orange, 10));
    // Adding the spark's number to the frame puts neighbouring sparks at different heights in the
    // same picture: at frame 0 the first three stand at 0.2, 0.17 and 0.14 of the height.
    if (erupting)
        for (unsigned k = 0; k < 4; ++k)
            d.ellipse(b.w * (0.35F + 0.1F * static_cast<float>(k)),
                      b.h * (0.2F - 0.03F * static_cast<float>((k + frame) % 3)), 3, 3,
                      shade(Ramp::Red, 9));
}

// The state is the digit in the entry's name: 2 leaves just a dark patch in the water, 1 is a
// whale going under, and 0 is one at the surface that can blow. Any other value draws the whale
// without a spout.
void whale(Drawing& d, const Box& b, unsigned state, unsigned frame) {
    const float cx = b.w / 2, cy = b.h / 2;
    if (state == 2) {
        d.ellipse(cx, cy, b.w * 0.35F, b.h * 0.22F, shade(Ramp::Sea, 5));
        return;
    }
    // A diving whale's body shrinks by 15 percent a frame, down to 55 percent of its size on the
    // fourth, before the cycle starts again.
    const float dive = state == 1 ? static_cast<float>(frame % 4) * 0.15F : 0.0F;
    d.ellipse(cx, cy, b.w * 0.36F * (1 - dive), b.h * 0.26F * (1 - dive), shade(Ramp::Blue, 2));
    d.ellipse(cx + 3, cy - 2, b.w * 0.2F * (1 - dive), b.h * 0.1F, shade(Ramp::Blue, 5));
    d.polygon({{cx - b.w * 0.33F, cy},
               {cx - b.w * 0.48F, cy - b.h * 0.25F},
               {cx - b.w * 0.42F, cy},
               {cx - b.w * 0.48F, cy + b.h * 0.25F}},
              shade(Ramp::Blue, 2));
    // The spout shows on every second frame, so that it pulses.
    if (frame % 2 == 0 && state == 0)
        d.line({cx + b.w * 0.15F, cy - 4}, {cx + b.w * 0.15F, cy - b.h * 0.45F}, 1.5F,
               shade(Ramp::Sea, 14));
}

// The box, its shadow and its fittings do not depend on the frame; just a glint does.
void chest(Drawing& d, const Box& b, unsigned frame) {
    const float x = b.w * 0.2F, y = b.h * 0.4F, w = b.w * 0.6F, h = b.h * 0.4F;
    d.rect(x + 2, y + 2, w, h, kShadowKey);
    d.rect(x, y, w, h, shade(Ramp::Wood, 3));
    // One pixel smaller on each side than the dark rectangle beneath, which remains visible as the
    // outline.
    d.rect(x + 1, y + 1, w - 2, h - 2, shade(Ramp::Wood, 7));
    d.rect(x, y + h * 0.35F, w, 2, shade(Ramp::Gold, 8));
    d.rect(x + w / 2 - 1.5F, y + h * 0.25F, 3, 4, shade(Ramp::Gold, 12));
    // The glint appears on one frame in four, beginning with frame 1, so frame 0 shows a plain
    // chest.
    if (frame % 4 == 1) d.ellipse(x + w * 0.8F, y - 2, 2, 2, kBright);
}

void amber(Drawing& d, const Box& b, unsigned frame) {
    // Centres as fractions of the picture. The glint below walks through them in this order, so
    // reordering them changes its path.
    const std::array<Point2, 5> stones{
        {{0.3F, 0.55F}, {0.55F, 0.45F}, {0.7F, 0.65F}, {0.42F, 0.72F}, {0.6F, 0.3F}}};
    for (const Point2& s : stones) {
        d.ellipse(s.x * b.w, s.y * b.h, b.w * 0.1F, b.h * 0.08F, shade(Ramp::Orange, 6));
        d.ellipse(s.x * b.w - 1, s.y * b.h - 1, b.w * 0.06F, b.h * 0.045F, shade(Ramp::Gold, 11));
    }
    // The remainder keeps the index within the stones: frame 7 lights the third one.
    const Point2& glint = stones[frame % stones.size()];
    d.ellipse(glint.x * b.w - 2, glint.y * b.h - 2, 1.3F, 1.3F, kBright);
}

void fish(Drawing& d, const Box& b, unsigned frame) {
    // Four fish in fixed columns. Multiplying by 3 before the remainder scatters their rows as 0,
    // 3, 2, 1, and adding the fish's number to the frame keeps them from swaying in step by their
    // 0 to 3 pixels.
    for (unsigned i = 0; i < 4; ++i) {
        const float x =
            b.w * (0.2F + 0.18F * static_cast<float>(i)) + static_cast<float>((frame + i) % 4);
        const float y = b.h * (0.3F + 0.13F * static_cast<float>((i * 3) % 4));
        // The tail is on the left, so the fish face right, the way they drift until their offset
        // wraps.
        d.ellipse(x, y, 3.5F, 1.6F, shade(Ramp::Grey, 12));
        d.polygon({{x - 3, y}, {x - 6, y - 2}, {x - 6, y + 2}}, shade(Ramp::Grey, 10));
    }
}

void sheep(Drawing& d, const Box& b, float heading, unsigned frame) {
    // Shadow, body and head are all placed from this one centre, so the half pixel of bobbing on
    // odd frames moves the animal as a whole.
    const Point2 c{b.w / 2, b.h / 2 + (frame % 2 == 0 ? 0.0F : 0.5F)};
    d.ellipse(c.x + 1, c.y + 2, b.w * 0.32F, b.h * 0.2F, kShadowKey);
    d.ellipse(c.x, c.y, b.w * 0.32F, b.h * 0.24F, kBright);
    // The heading turns the head's place about the body. The body itself is the same ellipse in
    // every heading, so the head alone tells where the sheep looks.
    const Point2 head = turned(c, heading, b.w * 0.3F, 0);
    d.ellipse(head.x, head.y, b.w * 0.12F, b.h * 0.12F, shade(Ramp::Grey, 2));
}

// Body and shadow share the wing strokes and their beat, so the two pictures match frame by frame.
// The shadow leaves out the grey dot, which would not be in the key colour.
void gull(Drawing& d, const Box& b, unsigned frame, bool shadow) {
    const float cx = b.w / 2, cy = b.h / 2, lift = frame % 2 == 0 ? -3.0F : 0.0F;
    const std::uint8_t ink = shadow ? kShadowKey : kBright;
    d.line({cx - b.w * 0.4F, cy + lift}, {cx, cy + 1}, 1.6F, ink);
    d.line({cx, cy + 1}, {cx + b.w * 0.4F, cy + lift}, 1.6F, ink);
    if (!shadow) d.ellipse(cx, cy + 1, 1.2F, 1.2F, shade(Ramp::Grey, 8));
}

// Reads pose and heading from the two characters after the first underscore, then lets the prefix
// choose colours, size and extras. In "CLPSPR_03" the '0' is a standing pose and the '3' a heading
// of 135 degrees, so the cyclops faces west.
void figure_named(Drawing& d, std::string_view name, const Box& b, unsigned frame) {
    const std::size_t under = name.find('_');
    // The length is checked before the character is read, so a name that ends in its underscore
    // counts as standing.
    const bool lying =
        under != std::string_view::npos && under + 1 < name.size() && name[under + 1] == '6';
    // The missing underscore has to be caught here: npos + 2 would wrap round to 1 and read a
    // character from the front of the name.
    const float heading = under == std::string_view::npos ? 0 : heading_of(name, under + 2);
    // Figures have two sides only, so the eight headings fold into them: 0, 1 and 7 look east, 3,
    // 4 and 5 west.
    const bool east = std::cos(heading) >= 0;
    const float feet = b.h * 0.75F;
    if (starts(name, "CLP")) { // cyclops: big, one eye
        figure(d, b.w / 2, feet, 1.3F, shade(Ramp::Wood, 6), shade(Ramp::Sand, 8), east, frame,
               lying);
        // Extras that sit on the head are left out of a lying pose, where the head is down at the
        // figure's side. At size 1.3 a standing head has its centre 31.2 above the feet, which is
        // where the eye goes.
        if (!lying) {
            d.ellipse(b.w / 2, feet - 31, 2.2F, 2.2F, kBright);
            d.ellipse(b.w / 2, feet - 31, 1.0F, 1.0F, kInk);
        }
    } else if (starts(name, "MNT")) { // minotaur: horns
        figure(d, b.w / 2, feet, 1.15F, shade(Ramp::Red, 4), shade(Ramp::Wood, 5), east, frame,
               lying);
        if (!lying) {
            d.line({b.w / 2 - 4, feet - 29}, {b.w / 2 - 8, feet - 35}, 1.6F, kBright);
            d.line({b.w / 2 + 4, feet - 29}, {b.w / 2 + 8, feet - 35}, 1.6F, kBright);
        }
    } else if (starts(name, "AMZ")) { // amazon: spear and shield
        figure(d, b.w / 2, feet, 1.0F, shade(Ramp::Pink, 6), shade(Ramp::Clay, 12), east, frame,
               lying);
        if (!lying) {
            // The spear is on the side the figure faces, where its arm reaches, and the shield on
            // the other, so both change sides with the heading.
            d.line({b.w / 2 + (east ? 8.0F : -8.0F), feet - 2},
                   {b.w / 2 + (east ? 8.0F : -8.0F), feet - 34}, 1.2F, shade(Ramp::Wood, 4));
            d.ellipse(b.w / 2 + (east ? -5.0F : 5.0F), feet - 14, 4, 5, shade(Ramp::Gold, 7));
        }
    } else if (starts(name, "GORG")) { // gorgon: snakes for hair
        // Gorgon, siren and nymphs are given a fixed side and a standing pose, so the digits in
        // their names do not alter the picture.
        figure(d, b.w / 2, feet, 1.0F, shade(Ramp::Teal, 5), shade(Ramp::Grass, 10), true, frame,
               false);
        for (float dx : {-5.0F, -2.0F, 2.0F, 5.0F})
            d.line({b.w / 2, feet - 26}, {b.w / 2 + dx * 1.4F, feet - 32}, 1.2F,
                   shade(Ramp::Grass, 4));
    } else if (starts(name, "SIRENA")) { // siren on her rock
        // The taller box lowers the rocks: their first centre moves from 0.45 to 0.54 of the real
        // height, just under the siren's feet at 0.55.
        rocks(d, {b.w, b.h * 1.2F}, 0);
        figure(d, b.w / 2, b.h * 0.55F, 0.8F, shade(Ramp::Pink, 9), shade(Ramp::Clay, 13), true,
               frame, false);
    } else { // sea nymphs
        // The names that named_picture sends here and no branch above takes are DNID and HNID,
        // which differ in skin colour alone.
        d.ellipse(b.w / 2, b.h * 0.6F, b.w * 0.25F, b.h * 0.08F, shade(Ramp::Sea, 12));
        figure(d, b.w / 2, b.h * 0.6F, 0.8F, shade(Ramp::Teal, 9),
               starts(name, "HNID") ? shade(Ramp::Grass, 11) : shade(Ramp::Clay, 13), true, frame,
               false);
    }
}

// One building for both kinds of castle: war darkens the stone and turns the flag red. The rocks
// come first, in a taller box, so that the walls stand on them and do not disappear behind them.
void castle(Drawing& d, const Box& b, bool war, unsigned frame) {
    rocks(d, {b.w, b.h * 1.3F}, 2);
    const float x = b.w * 0.3F, y = b.h * 0.2F, w = b.w * 0.4F, h = b.h * 0.5F;
    d.rect(x, y, w, h, shade(Ramp::Stone, war ? 4 : 7));
    d.rect(x + 2, y + 2, w - 4, h - 4, shade(Ramp::Stone, war ? 7 : 11));
    // Battlements 4 wide with gaps of 4. The test is on the right edge, so none sticks out past
    // the wall: a wall from 30 to 70 gets them at 30, 38, 46, 54 and 62.
    for (float cx = x; cx + 4 <= x + w; cx += 8)
        d.rect(cx, y - 4, 4, 4, shade(Ramp::Stone, war ? 7 : 11));
    d.rect(x + w / 2 - 4, y + h - 14, 8, 14, shade(Ramp::Grey, 2));
    // The window is lit on even frames and dark on odd ones.
    d.rect(x + w * 0.2F, y + 8, 4, 6,
           frame % 2 == 0 ? shade(Ramp::Gold, 12) : shade(Ramp::Grey, 2));
    d.line({x + w / 2, y - 4}, {x + w / 2, y - 18}, 1.4F, shade(Ramp::Wood, 3));
    d.polygon({{x + w / 2, y - 18}, {x + w / 2 + 10, y - 15}, {x + w / 2, y - 12}},
              war ? shade(Ramp::Red, 8) : shade(Ramp::Sea, 10));
}

// Four humps in a row, neighbours 4 pixels apart in height. The frame swaps which ones are up, so
// the body seems to wave while the head stays still.
void monster(Drawing& d, const Box& b, unsigned frame) {
    for (unsigned k = 0; k < 4; ++k) {
        const float x = b.w * (0.2F + 0.2F * static_cast<float>(k));
        const float up = (k + frame) % 2 == 0 ? 4.0F : 0.0F;
        d.ellipse(x, b.h * 0.6F - up, b.w * 0.1F, b.h * 0.16F, shade(Ramp::Olive, 3));
        d.ellipse(x, b.h * 0.55F - up, b.w * 0.05F, b.h * 0.06F, shade(Ramp::Olive, 7));
    }
    d.ellipse(b.w * 0.85F, b.h * 0.4F, b.w * 0.07F, b.h * 0.12F, shade(Ramp::Olive, 3));
    d.ellipse(b.w * 0.87F, b.h * 0.36F, 1.5F, 1.5F, shade(Ramp::Gold, 13));
}

// Draws at fixed pixel positions, from 1.5 to 6.5 across and 1.5 to 10.5 down, without regard to
// the picture's size.
void digit(Drawing& d, unsigned n) {
    // Seven segments: top, upper right, lower right, bottom, lower left,
    // upper left, middle.
    constexpr std::array<std::uint8_t, 10> segments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const std::array<std::array<Point2, 2>, 7> lines{{{{{1.5F, 1.5F}, {6.5F, 1.5F}}},
                                                      {{{6.5F, 1.5F}, {6.5F, 6}}},
                                                      {{{6.5F, 6}, {6.5F, 10.5F}}},
                                                      {{{1.5F, 10.5F}, {6.5F, 10.5F}}},
                                                      {{{1.5F, 6}, {1.5F, 10.5F}}},
                                                      {{{1.5F, 1.5F}, {1.5F, 6}}},
                                                      {{{1.5F, 6}, {6.5F, 6}}}}};
    // Bit s of the digit's mask switches on line s, so the lines must stay in the order of the
    // bits. The remainder keeps the index inside the table: 12 is drawn as 2.
    for (unsigned s = 0; s < 7; ++s)
        if ((segments[n % 10] >> s & 1) != 0) d.line(lines[s][0], lines[s][1], 1.4F, kBright);
}

void marker(Drawing& d, std::string_view name, const Box& b) {
    const float cx = b.w / 2, cy = b.h / 2;
    d.ellipse(cx, cy, b.w * 0.42F, b.h * 0.42F, shade(Ramp::Grey, 2));
    d.ellipse(cx, cy, b.w * 0.36F, b.h * 0.36F, shade(Ramp::Grey, 12));
    // The ink for orders without a colour of their own. No name can match two of the tests below
    // with different inks, so their order does not matter.
    std::uint8_t ink = shade(Ramp::Blue, 6);
    if (starts(name, "WPAMBER")) ink = shade(Ramp::Orange, 8);
    if (starts(name, "WPFISH")) ink = shade(Ramp::Teal, 6);
    if (starts(name, "WPFIRE") || starts(name, "WPRAM")) ink = shade(Ramp::Red, 8);
    if (starts(name, "WPREPAIR") || starts(name, "WPLOAD")) ink = shade(Ramp::Wood, 6);
    if (starts(name, "WPTREAS")) ink = shade(Ramp::Gold, 8);
    d.polygon({{cx, cy - b.h * 0.25F},
               {cx + b.w * 0.2F, cy + b.h * 0.2F},
               {cx - b.w * 0.2F, cy + b.h * 0.2F}},
              ink);
}

void pointer(Drawing& d, const Box& b, std::string_view name) {
    if (starts(name, "CUR_ATAK")) {
        const float cx = b.w / 2, cy = b.h / 2;
        d.line({cx - b.w * 0.4F, cy}, {cx + b.w * 0.4F, cy}, 2.0F, shade(Ramp::Red, 9));
        d.line({cx, cy - b.h * 0.4F}, {cx, cy + b.h * 0.4F}, 2.0F, shade(Ramp::Red, 9));
        // Has to follow both lines, as it clears the middle where they cross and leaves the aiming
        // point open.
        d.erase_ellipse(cx, cy, 3, 3);
        return;
    }
    if (starts(name, "CUR_HTEXT")) {
        d.rect(0, 0, b.w, b.h, shade(Ramp::Grey, 2));
        d.rect(1, 1, b.w - 2, b.h - 2, shade(Ramp::Gold, 12));
        return;
    }
    // The tip is at the picture's top left corner, and the other points are fractions of its size.
    const std::vector<Point2> arrow{{0, 0},
                                    {0, b.h * 0.9F},
                                    {b.w * 0.3F, b.h * 0.65F},
                                    {b.w * 0.55F, b.h},
                                    {b.w * 0.7F, b.h * 0.9F},
                                    {b.w * 0.45F, b.h * 0.58F},
                                    {b.w * 0.8F, b.h * 0.58F}};
    d.polygon(arrow, kInk);
    std::vector<Point2> inner;
    // The light arrow is the dark one at 78 percent, moved by a little: the tip goes from (0, 0)
    // to (1.2, 1.8). Drawn on top, it leaves the dark one showing as an outline.
    for (const Point2& p : arrow)
        inner.push_back({p.x * 0.78F + 1.2F, p.y * 0.78F + 1.8F});
    d.polygon(inner, kBright);
}

} // namespace

// The first matching prefix decides, so a longer prefix must be tested before a shorter one that
// it begins with. The shadow flag reaches just the stand-by picture at the end; the other shadows
// follow from the entry's name or belong to the drawing.
SpritePicture named_picture(const std::string& entry, unsigned frame, unsigned frames,
                            std::uint32_t width, std::uint32_t height, bool shadow) {
    Drawing d(width, height);
    const Box b{static_cast<float>(width), static_cast<float>(height)};
    const std::string_view name = entry;
    const auto shadowed = [&](float rx, float ry) {
        if (shadow) d.ellipse(b.w / 2 + 3, b.h * 0.7F, rx, ry, kShadowKey);
    };
    (void)frames;
    if (starts(name, "RAM_")) {
        selection_frame(d, b, frame);
    } else if (starts(name, "FIRE")) {
        flames(d, b, frame);
    } else if (starts(name, "SMOKE")) {
        smoke(d, b, frame);
    } else if (starts(name, "CSTLSEA") || starts(name, "CSTLWAR")) {
        castle(d, b, starts(name, "CSTLWAR"), frame);
    } else if (starts(name, "HRPSPR") || starts(name, "DRGSPR")) {
        // The search starts behind the six letters of the prefix, which hold an S themselves;
        // without that, every flyer would be taken for a shadow.
        const bool is_shadow = name.find('S', 6) != std::string_view::npos;
        flyer(d, b, starts(name, "DRG"), is_shadow, frame);
    } else if (starts(name, "CLP") || starts(name, "MNT") || starts(name, "AMZ") ||
               starts(name, "GORG") || starts(name, "SIRENA") || starts(name, "DNID") ||
               starts(name, "HNID")) {
        figure_named(d, name, b, frame);
    } else if (starts(name, "UMON")) {
        monster(d, b, frame);
    } else if (starts(name, "WHIRL")) {
        whirlpool(d, b, frame);
    } else if (starts(name, "BREEF") || starts(name, "MREEF")) {
        // The sixth character is the variant, so "BREEF2" passes 2 and gets four rocks. A name
        // without it gets variant 0.
        rocks(d, b, name.size() > 5 ? static_cast<unsigned>(name[5] - '0') : 0);
    } else if (starts(name, "VOLCANO")) {
        // The longer name begins with the shorter one, so both come to this branch and the second
        // test picks the eruption.
        volcano(d, b, frame, starts(name, "VOLCANOERAPTION"));
    } else if (starts(name, "TRNDSPR")) {
        // A funnel, wide at the top edge and narrow at the bottom. The streak over it slips down a
        // pixel a frame for four frames, which is the only movement.
        d.polygon({{b.w * 0.1F, 0}, {b.w * 0.9F, 0}, {b.w * 0.55F, b.h}, {b.w * 0.45F, b.h}},
                  shade(Ramp::Grey, 9));
        d.line({b.w * 0.3F, b.h * 0.1F + static_cast<float>(frame % 4)}, {b.w * 0.6F, b.h * 0.5F},
               1.0F, shade(Ramp::Grey, 13));
    } else if (starts(name, "WHALE_")) {
        whale(d, b, name.size() > 6 ? static_cast<unsigned>(name[6] - '0') : 0, frame);
    } else if (starts(name, "TREAS") || starts(name, "SKARB")) {
        chest(d, b, frame);
    } else if (starts(name, "AMBER")) {
        amber(d, b, frame);
    } else if (starts(name, "FISH_")) {
        fish(d, b, frame);
    } else if (starts(name, "SHEEP_")) {
        sheep(d, b, heading_of(name, 6), frame);
    } else if (starts(name, "GULLSHD")) {
        // Tested ahead of GULL, which this name also begins with; the other way round the shadow
        // would be drawn as a white bird.
        gull(d, b, frame, true);
    } else if (starts(name, "GULL")) {
        gull(d, b, frame, false);
    } else if (starts(name, "BMARK")) {
        d.ellipse(b.w / 2, b.h * 0.6F, b.w * 0.18F, b.h * 0.12F, shade(Ramp::Red, 8));
        d.rect(b.w / 2 - 1.5F, b.h * 0.25F, 3, b.h * 0.35F, kBright);
    } else if (starts(name, "SLIGHT") || starts(name, "ASTAR")) {
        // The rays measure 0.15, 0.23 and 0.31 of the width over three frames, so the star
        // twinkles.
        const float r = b.w * (0.15F + 0.08F * static_cast<float>(frame % 3));
        d.line({b.w / 2 - r, b.h / 2}, {b.w / 2 + r, b.h / 2}, 1.2F, kBright);
        d.line({b.w / 2, b.h / 2 - r}, {b.w / 2, b.h / 2 + r}, 1.2F, kBright);
    } else if (starts(name, "TRAKS")) {
        d.line({b.w * 0.2F, b.h / 2}, {b.w * 0.8F, b.h / 2}, 1.5F, shade(Ramp::Sea, 14));
    } else if (starts(name, "LNDSPR")) {
        // Landing parties: the loader keys index 42, which they never use.
        for (float dx : {-6.0F, 0.0F, 6.0F})
            figure(d, b.w / 2 + dx, b.h * 0.85F, 0.5F, shade(Ramp::Blue, 8), shade(Ramp::Clay, 12),
                   true, frame, false);
    } else if (starts(name, "AMOST") || starts(name, "WMOST") || starts(name, "MOST")) {
        // The dark ground shows through the 2 pixels left between planks that are 3 wide and set 5
        // apart.
        d.rect(0, b.h * 0.3F, b.w, b.h * 0.4F, shade(Ramp::Wood, 4));
        for (float x = 2; x < b.w; x += 5)
            d.rect(x, b.h * 0.3F, 3, b.h * 0.4F, shade(Ramp::Wood, 8));
    } else if (starts(name, "ANOSIL") || starts(name, "WNOSIL")) {
        d.rect(b.w * 0.2F, b.h * 0.4F, b.w * 0.6F, b.h * 0.2F, shade(Ramp::Sand, 7));
        figure(d, b.w * 0.3F, b.h * 0.7F, 0.4F, shade(Ramp::Blue, 8), shade(Ramp::Clay, 12), true,
               frame, false);
    } else if (starts(name, "SETKA")) {
        for (float x = 4; x < b.w; x += 8)
            d.line({x, 2}, {x, b.h - 2}, 1.0F, shade(Ramp::Sand, 12));
        for (float y = 4; y < b.h; y += 8)
            d.line({2, y}, {b.w - 2, y}, 1.0F, shade(Ramp::Sand, 12));
    } else if (starts(name, "LAIR")) {
        d.ellipse(b.w / 2 + 4, b.h * 0.8F, b.w * 0.45F, b.h * 0.15F, kShadowKey);
        d.ellipse(b.w / 2, b.h * 0.6F, b.w * 0.45F, b.h * 0.35F, shade(Ramp::Stone, 5));
        d.ellipse(b.w / 2, b.h * 0.5F, b.w * 0.35F, b.h * 0.25F, shade(Ramp::Stone, 8));
        // The opening goes on last, over both layers of stone.
        d.ellipse(b.w / 2, b.h * 0.7F, b.w * 0.12F, b.h * 0.18F, kInk);
    } else if (starts(name, "HHOUSE")) {
        // The house is placed in pixels: with its shadow it reaches to 58 across and down, so a
        // smaller picture cuts it off.
        d.ellipse(36, 52, 22, 6, kShadowKey);
        d.rect(14, 24, 36, 28, shade(Ramp::Gold, 12));
        d.polygon({{10, 26}, {32, 10}, {54, 26}}, shade(Ramp::Gold, 6));
        d.rect(28, 38, 8, 14, shade(Ramp::Wood, 2));
    } else if (starts(name, "0OBL") || starts(name, "1OBL")) {
        // One short side is enough for the small puffs, as large ones are 24 pixels high and more
        // than 33 wide.
        clouds(d, b, width < 32 || height < 32);
    } else if (starts(name, "WPDIG")) {
        // Must come before the general WP branch, which would draw a digit's entry as an order
        // marker. The last character of the name is the digit shown.
        digit(d, static_cast<unsigned>(name.back() - '0'));
    } else if (starts(name, "WP")) {
        marker(d, name, b);
    } else if (starts(name, "CUR_")) {
        pointer(d, b, name);
    } else {
        // An entry that no prefix claims still gets a picture, a purple blob that is easy to spot
        // on the map.
        shadowed(b.w * 0.35F, b.h * 0.12F);
        d.ellipse(b.w / 2, b.h / 2, b.w * 0.35F, b.h * 0.3F, shade(Ramp::Purple, 6));
        d.ellipse(b.w / 2, b.h / 2, b.w * 0.2F, b.h * 0.16F, shade(Ramp::Purple, 12));
    }
    return d.sprite();
}

} // namespace saltmarch::test

#pragma once
// Landings: a ship slides toward a shore cell while turning its side to it,
// furls, runs out its plank, lets its porters ashore (or takes a hero
// aboard), draws the plank in and slides back. The movement steps here are
// shared by every kind of landing; the treasure and hero landing runs its
// whole machine in landing_step.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/movement/landing.hpp"
#include "game/scene/path_step.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;
struct Object;
struct GameData;
struct SpriteTables;

// Slide distances in pixels by landing direction / 2, ship class and shore
// shape class.
using SlideTable = std::array<std::array<std::array<std::uint8_t, 12>, 12>, 4>;
inline constexpr SlideTable slide_distances{{
    // east
    {{
        {16, 16, 0, 0, 33, 33, 0, 0, 27, 0, 0, 0},
        {20, 20, 0, 0, 38, 38, 0, 0, 30, 0, 0, 0},
        {16, 16, 0, 0, 33, 33, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {15, 15, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {19, 19, 0, 0, 33, 33, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
        {18, 18, 0, 0, 35, 35, 0, 0, 25, 0, 0, 0},
    }},
    // north
    {{
        {0, 0, 0, 0, 19, 19, 19, 19, 0, 0, 0, 19},
        {0, 0, 0, 0, 18, 18, 18, 18, 0, 0, 0, 18},
        {0, 0, 0, 0, 20, 20, 20, 20, 0, 0, 0, 20},
        {0, 0, 0, 0, 20, 20, 20, 20, 0, 0, 0, 20},
        {0, 0, 0, 0, 14, 14, 14, 14, 0, 0, 0, 14},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
        {0, 0, 0, 0, 17, 17, 17, 17, 0, 0, 0, 17},
    }},
    // west
    {{
        {0, 0, 16, 16, 0, 0, 33, 33, 0, 16, 0, 0},
        {0, 0, 20, 20, 0, 0, 38, 38, 0, 20, 0, 0},
        {0, 0, 16, 16, 0, 0, 33, 33, 0, 16, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
        {0, 0, 15, 15, 0, 0, 35, 35, 0, 15, 0, 0},
        {0, 0, 19, 19, 0, 0, 33, 33, 0, 19, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
        {0, 0, 18, 18, 0, 0, 35, 35, 0, 18, 0, 0},
    }},
    // south
    {{
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
        {23, 23, 23, 23, 0, 0, 0, 0, 0, 0, 23, 0},
        {21, 20, 20, 20, 0, 0, 0, 0, 0, 0, 20, 0},
        {21, 21, 21, 21, 0, 0, 0, 0, 0, 0, 21, 0},
    }},
}};

// The direction of a step to one of the eight neighbours; none for any other
// offset.
std::optional<std::uint8_t> neighbour_direction(std::int32_t dx, std::int32_t dy);
// The slide distance for a direction, class and shape; 0 off the table.
std::int32_t slide_distance(std::uint8_t dir, std::uint8_t ship_class, std::uint8_t shape);
// Where the porters leave the plank, by landing direction.
Pixel porter_offset(std::uint8_t dir);

std::optional<Landing> start_shore_landing(Scene& scene, std::size_t ship, Cell shore, bool fixed);
void start_landing_slide(Object& ship, Landing& landing, Cell cell, std::uint8_t dir,
                         std::int32_t distance);
// One tick of the slide toward the shore; true when it is done.
bool landing_turn_step(Object& ship, Landing& landing, std::int32_t step);
// One step of the slide back, when due; true when the landing is over (the
// ship's landing is then removed).
bool landing_slide_step(Object& ship, Landing& landing, bool due);

// An aborted slide on ends where the ship is: its sails set, no turn shown,
// its landing and its task gone.
void call_off_landing(Object& ship);
// The slide back of a landing that leaves the ship's last manoeuvre
// (`close_in`) as it was; true when the landing is over.
bool landing_slide_back(Object& ship, Landing& landing, bool due);

// The frame count of one of a direction's landing picture sets (0 plank,
// 1 porters, 2 walking); 0 without pictures.
std::int32_t landing_frames(const Scene& scene, std::uint8_t dir, std::size_t set);
// One notch of furling: the sail goes up a step (at most 3) and the turn
// shown ends; gives the step reached before the cap, so 4 once fully furled.
std::int32_t furl_notch(Object& ship, Landing& landing);
// Where the plank lies against a quay of the landing's side, from the ship's
// corner; none where the quay table knows no place.
std::optional<Point> quay_plank_at(const Object& ship, const Landing& landing);
// The plank goes out one frame a step; true once it shows the last frame of
// the set for `walk_dir`.
bool plank_out(const Scene& scene, Landing& landing);
// The plank comes in one frame a step; true once it is in, when the slide
// back may begin.
bool plank_in(Landing& landing);

// One tick of a treasure or hero landing.
void landing_step(Scene& scene, std::size_t ship, Cell site, const GameData& data,
                  SpriteTables& images);

// Sends a party from the landing point (pixels) over land to the site.
void walk_landing_party(Scene& scene, Side owner, std::uint32_t class_id, Cell site, Pixel point,
                        std::optional<ObjectId> take, const GameData& data, SpriteTables& images);

} // namespace saltmarch

#pragma once
// The projectiles: launches that fix a shot's flight once (heading, time,
// height of the arc), the random points on an object's picture that serve as
// launch and aim points, every map object's own generator, and the query of
// attackable cells inside a rectangle.

#include "game/scene/ids.hpp"
#include "game/scene/listing_stamp.hpp"
#include "game/scene/scene.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct ShotKind {
    bool arcing = false;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t d = 0;
    // Empty: the shot flies silently.
    std::string_view sound{};
};

inline constexpr std::size_t shot_kind_count = 19;
extern const std::array<ShotKind, shot_kind_count> shot_kinds;
extern const std::array<std::uint32_t, 48> arc_flight;
extern const std::array<std::uint32_t, 33> lob_height;
float lob_factor(std::uint32_t kind);
// Pixels from the top-left of a ship's picture by class row and heading.
extern const std::array<std::array<Pixel, 8>, 4> launch_offsets;

// What a launcher describes.
struct ShotSpec {
    std::optional<ObjectId> rope{};
    std::optional<ObjectId> shooter{};
    std::optional<Side> by{};
    std::optional<Point> aim{};
    Point from{};
    ObjectId target = no_object;
    float damage = 0.0F;
    float wounds = 0.0F;
    float wear = 0.0F;
    std::optional<std::uint8_t> kind{};
    bool flaming = false;
    bool strikes = false;
    std::uint8_t item = 0;
};

// The kind and sprite variant of a shot: its explicit kind with variant 0,
// else by its weapon item.
std::pair<std::uint8_t, std::uint8_t> shot_kind_of(const ShotSpec& fired);

// The state of an object's own generator (objects without a ship part),
// made on first need.
RngState object_random(Scene& scene, std::size_t index);
// One draw of it, 0 to 65535.
std::uint32_t next_object_random(Scene& scene, std::size_t index);

// A random point on the object's picture, inside the map.
Pixel impact_point(Scene& scene, std::size_t index, bool spread);
// A random point on a ship's hull; the position of anything else.
Pixel launch_point(Scene& scene, std::size_t index, bool centre_line);

// The heading 0 to 15 of a flight, in sixteenths of a turn counter-clockwise
// from east.
std::uint32_t flight_heading(Point from, Point to);

// Appends a shot from its `from` toward the aim; false for a kind the
// table does not hold.
bool launch_shot(Scene& scene, const ShotSpec& fired, Point aim);
// Launches at its target object, scattered unless it strikes.
void shoot_at_object(Scene& scene, const ShotSpec& fired);
void launch_lobbed_shot(Scene& scene, std::uint8_t kind, std::uint8_t variant, Point from, Point to,
                        bool trail);

// One resolved shot, ready to fly.
struct LaunchedShot {
    std::uint8_t kind = 0;
    ObjectId target = no_object;
    ObjectId shooter = no_object;
    Point origin{};
    std::optional<Pixel> aim{};
    float hull = 0.0F;
    float wounds = 0.0F;
    float wear = 0.0F;
    bool hit = false;
    bool flaming = false;
    std::uint8_t variant = 0;
    std::optional<Side> by{};
    // A grappling hook that cannot miss.
    bool sure = false;
};

// Launches a resolved shot at its aim point, or at its target, displaced at
// random when it is no hit; nothing when the target is gone.
void launch_at_target(Scene& scene, const LaunchedShot& shot);

struct RectTarget {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::size_t index = 0;
    bool operator==(const RectTarget&) const = default;
};

// The attackable cells of x0 ≤ x < x1, y0 ≤ y < y1, row by row, each with
// the first object found on it.
std::vector<RectTarget> targets_in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1);
// Whether `wanted` accepts the object of any of those cells: the same
// cells and objects, asked in the list's order and no further than the
// first accepted.
bool any_target_in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, const std::function<bool(std::size_t)>& wanted);

// What targets_in_rect reads of every object to find those in its rect (a
// building's cell and footprint, a ship's cell from its position), kept
// from one walk for a stretch of one
// step in which no object moves or changes kind: the computers' fleets ask
// about several zones a step, and each such walk reads a line of every
// object. What else a target must be (attackable, not landed for repair)
// is read of the few objects in the rect at each asking. The places are
// walked again whenever the list has changed or been sorted since.
class TargetPlaces {
public:
    // targets_in_rect's answer.
    std::vector<RectTarget> in_rect(const Scene& scene, std::int32_t x0, std::int32_t y0,
                                    std::int32_t x1, std::int32_t y1);
    // Whether `wanted` accepts any object whose place reaches the rect, or
    // the first member of any jam: false only when it accepts no object of
    // in_rect's answer, which is then never made. Only `wanted` is asked of
    // the objects, so a question most rects answer with nobody reads none
    // of what a target must be besides.
    bool may_hold(const Scene& scene, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, const std::function<bool(std::size_t)>& wanted);
    // The places are walked again at the next asking, whatever the list's
    // marks: ships move without changing the list, so places kept over a
    // stretch are forgotten at its start. The room is kept.
    void forget() { stamp_.listed = false; }

private:
    struct Place {
        Cell cell{};
        // The widest the footprint can be: 1 for a ship, 2 for a building.
        std::int32_t side = 1;
        std::size_t index = 0;
    };

    bool holds(const Scene& scene) const;
    void keep(const Scene& scene);
    // The places in the rows a rect from y0 to y1 can reach: a footprint
    // two cells high may start a row above it.
    std::pair<std::vector<Place>::const_iterator, std::vector<Place>::const_iterator>
    rows_reaching(std::int32_t y0, std::int32_t y1) const;
    // places_ from listed_, which it takes over when already in row order.
    void sort_by_rows();

    // In list order, as walked.
    std::vector<Place> listed_;
    // By row: an asking puts the places it takes back in list order.
    std::vector<Place> places_;
    std::vector<std::size_t> row_starts_;
    // The places of one asking that reach its rect, put in list order.
    std::vector<Place> near_;
    ListingStamp stamp_;
};

} // namespace saltmarch

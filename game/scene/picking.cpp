#include "game/scene/picking.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace saltmarch {

namespace {

using Kind = ObjectKind;

constexpr std::array<Cell, 8> inside_order{Cell{-1, -1}, Cell{0, -1}, Cell{1, -1}, Cell{1, 0},
                                           Cell{1, 1},   Cell{0, 1},  Cell{-1, 1}, Cell{-1, 0}};
constexpr std::array<Cell, 5> top_order{Cell{1, 0}, Cell{1, 1}, Cell{0, 1}, Cell{-1, 1},
                                        Cell{-1, 0}};
constexpr std::array<Cell, 5> bottom_order{Cell{-1, 0}, Cell{-1, -1}, Cell{0, -1}, Cell{1, -1},
                                           Cell{1, 0}};
constexpr std::array<Cell, 5> left_order{Cell{0, -1}, Cell{1, -1}, Cell{1, 0}, Cell{1, 1},
                                         Cell{0, 1}};
constexpr std::array<Cell, 5> right_order{Cell{0, 1}, Cell{-1, 1}, Cell{-1, 0}, Cell{-1, -1},
                                          Cell{0, -1}};
constexpr std::array<Cell, 3> top_left_order{Cell{1, 0}, Cell{1, 1}, Cell{0, 1}};
constexpr std::array<Cell, 3> bottom_left_order{Cell{0, -1}, Cell{1, -1}, Cell{1, 0}};
constexpr std::array<Cell, 3> top_right_order{Cell{0, 1}, Cell{-1, 1}, Cell{-1, 0}};
constexpr std::array<Cell, 3> bottom_right_order{Cell{-1, 0}, Cell{-1, -1}, Cell{0, -1}};

bool opaque_at(const Image& image, std::int64_t dx, std::int64_t dy) {
    if (dx < 0 || dy < 0 || dx >= image.width || dy >= image.height) return false;
    std::size_t at = static_cast<std::size_t>(dy) * image.width + static_cast<std::size_t>(dx);
    return at < image.pixels.size() && image.pixels[at] && *image.pixels[at] != kShadow;
}

// The picture test: the point on an opaque pixel of the frame the object
// shows now.
bool picture_hit(const Object& object, const Frame& frame, std::int32_t x, std::int32_t y) {
    for (const FramePart& part : frame) {
        if (!part.image) continue;
        const Image& image = *part.image;
        auto start = [](std::int32_t d, float position, std::uint32_t size) {
            return saturating_floor<std::int32_t>(static_cast<float>(d) + position -
                                                  static_cast<float>(size) / 2.0F + 0.5F);
        };
        std::int64_t left = start(part.dx, object.x, image.width);
        std::int64_t top = start(part.dy, object.y, image.height);
        if (opaque_at(image, std::int64_t{x} - left, std::int64_t{y} - top)) return true;
    }
    return false;
}

bool picture_hit(const Object& object, std::int32_t x, std::int32_t y, std::uint64_t time) {
    return picture_hit(object, animation_frame(object, time), x, y);
}

// The lines of an object's fields that the passes over the list read: its
// head (kind, record, place), its parts' flags, its frames and the head of
// its ship part, whose heading and path choose a ship's frame.
void fetch_pick_fields(const Object& object) {
    fetch_line(&object);
    fetch_line(&object.x);
    fetch_flag(object.combat);
    fetch_flag(object.deposit);
    fetch_line(&object.frames);
    fetch_line(&object.fixed_frame);
    fetch_flag(object.ship);
    fetch_head(object.ship);
    fetch_line(reinterpret_cast<const char*>(&object.ship) + 64);
}

// Monsters that are found only by their cell or as creatures.
bool cell_only_monster(const Object& object) {
    if (!std::holds_alternative<Kind::Monster>(object.kind.value)) return false;
    switch (object.kind.class_id) {
    case 500:
    case 501:
    case 502:
    case 506:
    case 509:
        return true;
    default:
        return false;
    }
}

float squared_distance(const Object& object, float x, float y) {
    float dx = object.x - x;
    float dy = object.y - y;
    return dx * dx + dy * dy;
}

bool fish_zone_hit(const Object& object, std::int64_t cell_x, std::int64_t cell_y) {
    std::int64_t x0 = object.word(6);
    std::int64_t y0 = object.word(7);
    std::int64_t w = object.word(8);
    std::int64_t h = object.record.fields.size() > 9 ? std::int64_t{object.word(9)} : 1;
    if (h < 2) h = 1;
    return x0 <= cell_x && cell_x < x0 + std::max<std::int64_t>(w, 1) && y0 <= cell_y &&
           cell_y < y0 + h;
}

// A deposit the deposits' pass finds by its distance or its picture, not
// by a zone.
bool picture_deposit(const Object& object) {
    return object.deposit && !std::holds_alternative<Kind::FishZone>(object.kind.value) &&
           !std::holds_alternative<Kind::WhaleZone>(object.kind.value);
}

// Nothing in this game raises an object or takes it out of play yet: both
// read false wherever the passes ask.
constexpr bool raised(const Object&) {
    return false;
}
constexpr bool out_of_play(const Object&) {
    return false;
}

} // namespace

std::span<const Cell> neighbour_order(CellPlace place) {
    switch (place) {
    case CellPlace::Inside:
        return inside_order;
    case CellPlace::Top:
        return top_order;
    case CellPlace::Bottom:
        return bottom_order;
    case CellPlace::Left:
        return left_order;
    case CellPlace::Right:
        return right_order;
    case CellPlace::TopLeft:
        return top_left_order;
    case CellPlace::BottomLeft:
        return bottom_left_order;
    case CellPlace::TopRight:
        return top_right_order;
    case CellPlace::BottomRight:
        return bottom_right_order;
    }
    return inside_order;
}

CellPlace cell_place(std::int64_t x, std::int64_t y, std::uint32_t width, std::uint32_t height) {
    const bool left = x == 0;
    const bool right = !left && x == std::int64_t{width} - 1;
    const bool top = y == 0;
    const bool bottom = !top && y == std::int64_t{height} - 1;
    if (top && left) return CellPlace::TopLeft;
    if (bottom && left) return CellPlace::BottomLeft;
    if (top && right) return CellPlace::TopRight;
    if (bottom && right) return CellPlace::BottomRight;
    if (top) return CellPlace::Top;
    if (bottom) return CellPlace::Bottom;
    if (left) return CellPlace::Left;
    if (right) return CellPlace::Right;
    return CellPlace::Inside;
}

std::optional<ObjectId> object_at(const Scene& scene, float x, float y, std::uint64_t time) {
    const std::int32_t px = saturating_floor<std::int32_t>(x);
    const std::int32_t py = saturating_floor<std::int32_t>(y);
    const std::vector<Object>& objects = scene.objects;
    auto visible = [&](const Object& o) { return is_object_visible(scene, o); };
    auto in_play = [&](const Object& o) { return visible(o) && !out_of_play(o); };

    for (const Object& o : objects) {
        if (raised(o) && visible(o) && squared_distance(o, x, y) <= 576.0F) return o.id;
    }
    // Each pass asks the object's own fields before its sight, which reads
    // the fog: the answers are the same, and the sight is asked only of the
    // few objects a pass can take.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const Object& o = *it;
        if (!o.combat || !std::holds_alternative<Kind::Monster>(o.kind.value)) continue;
        if (o.kind.class_id != 504 && o.kind.class_id != 505) continue;
        if (in_play(o) && creature_mask_hit(scene, o.id, px, py)) return o.id;
    }

    const std::int32_t cx = px >> 6;
    const std::int32_t cy = py >> 6;
    // The objects on the point's cell and its neighbours, from one walk of
    // the list, asked when the first of them is tried.
    std::array<std::optional<std::size_t>, 9> on_cells{};
    bool cells_asked = false;
    auto try_cell = [&](std::int64_t cell_x, std::int64_t cell_y) -> std::optional<ObjectId> {
        // Off the map (a map one cell wide, or a point beyond its edge).
        if (!in_map(scene, cell_x, cell_y)) return std::nullopt;
        auto x32 = static_cast<std::int32_t>(cell_x);
        auto y32 = static_cast<std::int32_t>(cell_y);
        if (auto member = jam_member_hit(scene, x32, y32, px, py)) return member;
        if (!cells_asked) {
            objects_at_cells(scene, CellBlock{.first = {cx - 1, cy - 1}, .width = 3, .height = 3},
                             on_cells);
            cells_asked = true;
        }
        const auto slot = static_cast<std::size_t>((cell_y - cy + 1) * 3 + (cell_x - cx + 1));
        if (auto at = on_cells[slot]; at && *at < objects.size()) {
            const Object& o = objects[*at];
            if (in_play(o) && picture_hit(o, px, py, time)) return o.id;
        }
        return std::nullopt;
    };
    if (auto found = try_cell(cx, cy)) return found;
    for (auto [dx, dy] : neighbour_order(cell_place(cx, cy, scene.width(), scene.height()))) {
        if (auto found = try_cell(std::int64_t{cx} + dx, std::int64_t{cy} + dy)) return found;
    }
    if (auto creature = pick_creature(scene, cx, cy, px, py)) return creature;

    // The passes over the list, each taking the last object in list order
    // that it finds: the armed ones by their picture, then the deposits, then
    // any other by its picture. One walk from the end asks all three: an
    // armed one found ends it; the first deposit and the first other one
    // found are kept for a walk that finds no armed one, and once a deposit
    // is kept the others are no longer asked.
    //
    // Every object's test reads a few of its fields, then the frame it shows
    // now, then that frame's parts, each a line of its own found through the
    // one before: the walk asks for each of them some objects before it gets
    // there, and keeps the frames it found ahead for their turn.
    const std::size_t n = objects.size();
    auto nth = [&](std::size_t k) -> const Object& { return objects[n - 1 - k]; };
    constexpr std::size_t fields_ahead = 2 * fetch_distance;
    constexpr std::size_t frames_ahead = fetch_distance;
    constexpr std::size_t parts_ahead = fetch_distance / 2;
    std::array<const Frame*, 2 * fetch_distance> shown{};
    static_assert(shown.size() > frames_ahead);
    for (std::size_t k = 0; k < std::min(n, frames_ahead); ++k)
        shown[k % shown.size()] = &animation_frame(nth(k), time);
    const std::int64_t deposit_x = cell_of(x);
    const std::int64_t deposit_y = cell_of(y);
    std::optional<ObjectId> deposit_found;
    std::optional<ObjectId> picture_found;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + fields_ahead < n) fetch_pick_fields(nth(k + fields_ahead));
        if (k + frames_ahead < n) {
            const Frame* frame = &animation_frame(nth(k + frames_ahead), time);
            shown[(k + frames_ahead) % shown.size()] = frame;
            fetch_line(frame);
        }
        if (k + parts_ahead < n) {
            const Frame& frame = *shown[(k + parts_ahead) % shown.size()];
            if (!frame.empty()) fetch_line(frame.data());
        }
        const Object& o = nth(k);
        const bool armed = o.combat && !cell_only_monster(o);
        const bool deposit = !deposit_found && o.deposit;
        // The armed ones and the deposits found by their picture were asked
        // the same as armed ones or deposits: the last pass skips them.
        const bool other = !deposit_found && !picture_found && !o.combat && !picture_deposit(o) &&
                           !cell_only_monster(o);
        if (!(armed || deposit || other) || !in_play(o)) continue;
        std::optional<bool> on_picture;
        auto pictured = [&] {
            if (!on_picture) on_picture = picture_hit(o, *shown[k % shown.size()], px, py);
            return *on_picture;
        };
        if (armed && pictured()) return o.id;
        if (deposit) {
            bool hit = false;
            if (std::holds_alternative<Kind::FishZone>(o.kind.value)) {
                hit = fish_zone_hit(o, deposit_x, deposit_y);
            } else if (std::holds_alternative<Kind::WhaleZone>(o.kind.value)) {
                hit = whale_mask_hit(scene, o.id, px, py);
            } else {
                hit = squared_distance(o, x, y) <= 1474.56F || pictured();
            }
            if (hit) deposit_found = o.id;
        }
        if (other && pictured()) picture_found = o.id;
    }
    return deposit_found ? deposit_found : picture_found;
}

bool hits_object(const std::vector<Object>& objects, std::size_t index, std::int32_t x,
                 std::int32_t y) {
    if (index >= objects.size() || !objects[index].ship) return false;
    const Object& object = objects[index];
    const Ship& ship = *object.ship;
    const std::size_t frame =
        ship.rotation ? 32 + std::size_t{*ship.rotation} % 24 : std::size_t{ship.heading} * 4;
    if (frame < object.frames.size() && !object.frames[frame].empty()) {
        for (const FramePart& part : object.frames[frame]) {
            if (!part.image) continue;
            const Image& image = *part.image;
            std::int64_t left = round_half_away<std::int64_t>(
                static_cast<float>(part.dx) + object.x - static_cast<float>(image.width) * 0.5F);
            std::int64_t top = round_half_away<std::int64_t>(
                static_cast<float>(part.dy) + object.y - static_cast<float>(image.height) * 0.5F);
            // The point is whole, so floor(x − left) is x − left.
            if (opaque_at(image, std::int64_t{x} - left, std::int64_t{y} - top)) return true;
        }
        return false;
    }
    const float reach = static_cast<float>(class_facts(ship.kind).size) / 4.0F;
    float dx = static_cast<float>(x) - object.x;
    float dy = static_cast<float>(y) - object.y;
    return std::sqrt(dx * dx + dy * dy) < reach;
}

} // namespace saltmarch

#include "game/ui/object_layer.hpp"

#include "game/assets/fog_pictures.hpp"
#include "game/render/draw_order.hpp"
#include "game/render/plan_marks.hpp"
#include "game/render/selection_frames.hpp"
#include "game/render/view.hpp"
#include "game/scene/ambient/records.hpp"
#include "game/scene/combat/battle_records.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/combat/one_shot.hpp"
#include "game/scene/combat/shields.hpp"
#include "game/scene/combat/shot_flight.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/kind_types.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/world_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace saltmarch {

namespace {

constexpr std::int32_t at_least(std::int32_t depth, std::int32_t low) {
    return std::max(depth, low);
}

constexpr std::int32_t narrow(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

float width_of(const FramePart& part) {
    return part.image ? static_cast<float>(part.image->width) : 0.0F;
}
float height_of(const FramePart& part) {
    return part.image ? static_cast<float>(part.image->height) : 0.0F;
}

void draw_picture(DrawTarget& t, const Image& image, std::int32_t x, std::int32_t y) {
    draw_sprite(t.canvas, t.rect, t.view, t.colours, image, x, y);
}

// How a phantom or a stone object is drawn: stippled, the stipple's rows as
// wide as a ship's picture part (128 for the others), and recoloured.
struct BodyLook {
    bool outline = false;
    bool ship = false;
    const StoneColours* recolour = nullptr;

    SpriteOptions options(const Image& image) const {
        SpriteOptions o;
        o.recolour = recolour;
        o.stipple = outline;
        o.stipple_width = ship ? image.width : 128;
        return o;
    }
};

// The top-left pixel of a part centred at the anchor plus its offset.
Pixel centred_corner(const FramePart& part, Point anchor) {
    const float x = anchor.x + static_cast<float>(part.dx) - width_of(part) / 2.0F;
    const float y = anchor.y + static_cast<float>(part.dy) - height_of(part) / 2.0F;
    return Pixel{saturating_floor<std::int32_t>(x + 0.5F),
                 saturating_floor<std::int32_t>(y + 0.5F)};
}

void draw_body(DrawTarget& t, const Frame& frame, Point anchor, const BodyLook& look) {
    for (const FramePart& part : frame) {
        if (!part.image) continue;
        const Pixel at = centred_corner(part, anchor);
        draw_sprite(t.canvas, t.rect, t.view, t.colours, *part.image, at.x, at.y,
                    look.options(*part.image));
    }
}

// Whether a picture may show on the target; anything may without one.
bool shows_on(const DrawTarget* on, const Image& image, Pixel at) {
    return on == nullptr || sprite_shows(on->rect, on->view, image, at.x, at.y);
}

// Whether any part of a frame centred at the anchor may show on the target.
bool centred_frame_shows(const DrawTarget* on, const Frame& frame, Point anchor) {
    return on == nullptr || std::ranges::any_of(frame, [&](const FramePart& part) {
               return part.image && shows_on(on, *part.image, centred_corner(part, anchor));
           });
}

// Each part centred at the anchor plus its offset, as it is.
void draw_frame_at(DrawTarget& t, const Frame& frame, Point anchor) {
    draw_body(t, frame, anchor, BodyLook{});
}

// The visible map rectangle in map pixels, one pixel wider on each side.
struct MapWindow {
    float x0 = 0.0F;
    float y0 = 0.0F;
    float x1 = 0.0F;
    float y1 = 0.0F;
};
MapWindow map_window(const DrawTarget& t) {
    const float s = view_scale(t.view, t.rect);
    const float k = s > 0.0F && std::isfinite(s) ? s : 1.0F;
    return {t.view.x - 1.0F, t.view.y - 1.0F,
            t.view.x + static_cast<float>(t.rect.width) / k + 1.0F,
            t.view.y + static_cast<float>(t.rect.height) / k + 1.0F};
}

// The dotted line of one-pixel points from `a` to `b`: the points are those
// of the whole line, but only the stretch inside the view is stepped.
void draw_dotted_line(DrawTarget& t, Pixel a, Pixel b) {
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const std::int64_t steps = std::max({std::abs(dx), std::abs(dy), std::int64_t{1}});
    const MapWindow w = map_window(t);
    // Clip the parameter range [0, 1] to the window on both axes.
    double lo = 0.0;
    double hi = 1.0;
    const auto clip = [&](double p0, double d, double min, double max) {
        if (d == 0.0) {
            if (p0 < min || p0 > max) hi = -1.0;
            return;
        }
        double ta = (min - p0) / d;
        double tb = (max - p0) / d;
        if (ta > tb) std::swap(ta, tb);
        lo = std::max(lo, ta);
        hi = std::min(hi, tb);
    };
    clip(a.x, static_cast<double>(dx), w.x0, w.x1);
    clip(a.y, static_cast<double>(dy), w.y0, w.y1);
    if (!(lo <= hi)) return;
    const double n = static_cast<double>(steps);
    const std::int64_t first =
        std::max<std::int64_t>(saturating_floor<std::int64_t>(lo * n) - 1, 0);
    const std::int64_t last =
        std::min<std::int64_t>(saturating_cast<std::int64_t>(std::ceil(hi * n)) + 1, steps);
    static const Image dot{.pixels = {kPaletteEntry | 109U}, .width = 1, .height = 1};
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t x = a.x + dx * i / steps;
        const std::int64_t y = a.y + dy * i / steps;
        draw_picture(t, dot, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
}

// A frame index from elapsed time over a period; none for a period that is
// zero or not finite, or a time that is not.
std::optional<std::uint64_t> frame_by_time(float elapsed, float period) {
    if (!(period > 0.0F) || !std::isfinite(period) || !std::isfinite(elapsed)) return std::nullopt;
    const float q = std::floor(elapsed / period);
    if (!std::isfinite(q)) return std::nullopt;
    return saturating_cast<std::uint64_t>(std::max(q, 0.0F));
}

bool seen_now(const Scene& scene, Point p) {
    if (!scene.map.fog || !scene.has_human()) return true;
    const std::int32_t cx = saturating_floor<std::int32_t>(p.x / 64.0F);
    const std::int32_t cy = saturating_floor<std::int32_t>(p.y / 64.0F);
    return in_map(scene, cx, cy) && sight_at(scene, cx, cy) == 2;
}

void add(std::vector<DrawItem>& items, DrawLayer layer, std::uint32_t key, std::int32_t depth,
         std::function<void(DrawTarget&)> draw) {
    items.push_back(DrawItem{layer, key, depth, std::move(draw)});
}

// Each part with its top-left at the point plus its offset.
void draw_parts_at(DrawTarget& t, const Frame& frame, Pixel at, const SpriteOptions& options = {}) {
    for (const FramePart& part : frame) {
        if (!part.image) continue;
        draw_sprite(t.canvas, t.rect, t.view, t.colours, *part.image,
                    narrow(std::int64_t{at.x} + part.dx), narrow(std::int64_t{at.y} + part.dy),
                    options);
    }
}

// The map row just below the first part of a frame centred at `at`; `at`'s
// own row for a frame without parts.
std::int64_t bottom_edge(const Frame& frame, Point at) {
    if (frame.empty() || !frame.front().image) return saturating_floor<std::int64_t>(at.y);
    const FramePart& first = frame.front();
    return saturating_floor<std::int64_t>(at.y + static_cast<float>(first.dy) -
                                          height_of(first) / 2.0F + 0.5F) +
           std::int64_t{first.image->height};
}

// ---- Number badges ----

struct BadgePicture {
    SharedImage picture;
    Pixel at{};
};

const OrderMarker* badge_set(const LayerSources& sources, std::uint8_t key) {
    if (sources.badges == nullptr) return nullptr;
    for (const OrderMarker& set : *sources.badges)
        if (set.code == key) return &set;
    return nullptr;
}

void badge_pictures(const OrderMarker& set, std::uint32_t number, Pixel anchor,
                    std::vector<BadgePicture>& out) {
    for (const OrderMarkerPart& part : set.parts) {
        if (!part.picture || !badge_part_shown(part.position, number)) continue;
        out.push_back({part.picture, Pixel{narrow(std::int64_t{anchor.x} + part.dx),
                                           narrow(std::int64_t{anchor.y} + part.dy)}});
    }
}

// An object's mark: over the middle of its picture, the badge's 36 × 29
// box centred on the first part.
std::vector<BadgePicture> object_badge(const Object& o, const Frame& frame,
                                       const LayerSources& sources, const PlanMarks* marks) {
    std::vector<BadgePicture> out;
    if (marks == nullptr || frame.empty() || !frame.front().image) return out;
    const auto found = marks->targets.find(o.id);
    if (found == marks->targets.end()) return out;
    const OrderMarker* set = badge_set(sources, found->second.kind);
    if (set == nullptr) return out;
    const FramePart& first = frame.front();
    const std::int64_t w = first.image->width;
    const std::int64_t h = first.image->height;
    const std::int64_t left = saturating_floor<std::int64_t>(o.x + static_cast<float>(first.dx) -
                                                             width_of(first) / 2.0F + 0.5F);
    const std::int64_t top = saturating_floor<std::int64_t>(o.y + static_cast<float>(first.dy) -
                                                            height_of(first) / 2.0F + 0.5F);
    badge_pictures(*set, found->second.number,
                   Pixel{narrow(left + (w - 36) / 2), narrow(top + (h - 29) / 2)}, out);
    return out;
}

void draw_badges(DrawTarget& t, const std::vector<BadgePicture>& badges) {
    for (const BadgePicture& b : badges)
        draw_picture(t, *b.picture, b.at.x, b.at.y);
}

// The selected group's waypoints, numbered in the order they were given.
void add_waypoint_numbers(std::vector<DrawItem>& items, const LayerSources& sources,
                          const PlanMarks* marks) {
    if (marks == nullptr) return;
    const OrderMarker* set = badge_set(sources, 255);
    if (set == nullptr) return;
    std::vector<BadgePicture> badges;
    for (std::size_t i = 0; i < marks->waypoints.size(); ++i) {
        const Cell cell = marks->waypoints[i];
        const std::uint32_t number =
            i < marks->waypoint_numbers.size() ? marks->waypoint_numbers[i] : 0;
        badge_pictures(
            *set, number,
            Pixel{narrow(std::int64_t{cell.x} * 64 + 14), narrow(std::int64_t{cell.y} * 64 + 18)},
            badges);
    }
    if (badges.empty()) return;
    add(items, DrawLayer::Numbers, 0, 7,
        [badges = std::move(badges)](DrawTarget& t) { draw_badges(t, badges); });
}

// ---- Figures: the sheep of a flock ----

void add_figures(std::vector<DrawItem>& items, const Scene& scene, const Object& o) {
    const auto flock = scene.tick.flocks.find(o.id);
    if (flock == scene.tick.flocks.end()) return;
    for (const FlockSheep& sheep : flock->second.sheep) {
        // A direction's first animation is the idle one, its second the walk.
        const SharedAnimation& set =
            scene.sprites.sheep_by_direction[sheep.heading % 8][sheep.moving ? 1 : 0];
        if (!set || set->empty()) continue;
        const Frame& frame = sheep.frame < set->size() ? (*set)[sheep.frame] : set->front();
        if (frame.empty() || !frame.front().image) continue;
        const float w0 = width_of(frame.front());
        const float h0 = height_of(frame.front());
        // The figure's top-left stands at (x - 7, y - 14).
        const Point anchor{sheep.x - 7.0F + w0 / 2.0F, sheep.y - 14.0F + h0 / 2.0F};
        const std::int64_t bottom = round_half_away<std::int64_t>(sheep.y - 14.0F) +
                                    std::int64_t{frame.front().image->height};
        add(items, DrawLayer::Figure, o.id.value, at_least(narrow(20000 - bottom), 10000),
            [frame, anchor](DrawTarget& t) { draw_frame_at(t, frame, anchor); });
    }
}

// ---- Effect records: the two shields over an object ----

void add_shields(std::vector<DrawItem>& items, const Scene& scene, const Object& o,
                 std::int32_t depth, const BodyLook& look) {
    const ShieldEntry* entry = find_shield(scene, o.id);
    if (entry == nullptr) return;
    const std::array<const ShieldSlot*, 2> slots{&entry->weapons, &entry->magic};
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const ShieldSlot& slot = *slots[s];
        if (!slot.pictures || slot.shown_frame >= slot.pictures->size()) continue;
        const Frame& frame = (*slot.pictures)[slot.shown_frame];
        if (frame.empty()) continue;
        const BodyLook shield_look{.outline = false, .ship = false, .recolour = look.recolour};
        add(items, DrawLayer::Shield, o.id.value,
            narrow(std::int64_t{depth} - static_cast<std::int64_t>(s) - 2),
            [frame, at = Pixel{slot.x, slot.y}, shield_look](DrawTarget& t) {
                SpriteOptions options;
                options.recolour = shield_look.recolour;
                draw_parts_at(t, frame, at, options);
            });
    }
}

// ---- Lights: the gulls crossing the map and their shadows ----

void add_gulls(std::vector<DrawItem>& items, const Scene& scene) {
    const SharedAnimation& light = scene.sprites.gulls[0];
    const SharedAnimation& glow = scene.sprites.gulls[1];
    for (std::size_t i = 0; i < scene.tick.gulls.size(); ++i) {
        const Gull& gull = scene.tick.gulls[i];
        if (!gull.flying) continue;
        // Ten frames a heading.
        const std::uint64_t k = 10 * std::uint64_t{gull.heading} + gull.steps % 10;
        const Pixel at{saturating_cast<std::int32_t>(gull.x),
                       saturating_cast<std::int32_t>(gull.y)};
        const auto key = static_cast<std::uint32_t>(i);
        if (light && k < light->size() && !(*light)[k].empty()) {
            add(items, DrawLayer::Light, key, 1025,
                [frame = (*light)[k], at](DrawTarget& t) { draw_parts_at(t, frame, at); });
        }
        if (glow && k < glow->size() && !(*glow)[k].empty()) {
            // The shadow falls 120 pixels below, and only while lighting is on.
            add(items, DrawLayer::Glow, key, 1025,
                [frame = (*glow)[k],
                 at = Pixel{at.x, narrow(std::int64_t{at.y} + 120)}](DrawTarget& t) {
                    SpriteOptions options;
                    options.shadow = true;
                    draw_parts_at(t, frame, at, options);
                });
        }
    }
}

// ---- Animated records: glints on amber banks and smoke puffs ----

// A glint plays the star animation once, a frame every `frame_time`, over
// the ground objects and under what flies.
void add_glints(std::vector<DrawItem>& items, const Scene& scene) {
    const SharedAnimation& stars = scene.sprites.stars;
    if (!stars || stars->empty()) return;
    for (const auto& [id, glint] : scene.tick.glints) {
        if (!glint.active) continue;
        const Point at{glint.x, glint.y};
        if (!seen_now(scene, at)) continue;
        const auto t = frame_by_time(glint.elapsed, glint.frame_time);
        if (!t || *t >= stars->size()) continue;
        add(items, DrawLayer::Record, id.value,
            at_least(narrow(9968 - saturating_floor<std::int64_t>(glint.y)), 1000),
            [frame = (*stars)[*t], at](DrawTarget& t2) { draw_frame_at(t2, frame, at); });
    }
}

// A puff shows the frame its age has reached; its first four frames lie
// among the ground objects, the thinner smoke after them under everything.
void add_trail_puffs(std::vector<DrawItem>& items, const Scene& scene, const SceneView& view) {
    for (std::size_t i = 0; i < view.trail_puffs.size(); ++i) {
        const TrailPuff& puff = view.trail_puffs[i];
        if (!puff.visible) continue;
        const auto frames = view.trail_sprites.find(puff.sprite);
        if (frames == view.trail_sprites.end() || frames->second.empty()) continue;
        const Point at{puff.x, puff.y};
        if (!seen_now(scene, at)) continue;
        const std::size_t k = std::min<std::size_t>(puff.counter, frames->second.size() - 1);
        const Frame& frame = frames->second[k];
        const std::int32_t depth =
            k < 4 ? at_least(narrow(20000 - bottom_edge(frame, at)), 10000) : 20300;
        add(items, DrawLayer::Record, static_cast<std::uint32_t>(i), depth,
            [frame, at](DrawTarget& t) { draw_frame_at(t, frame, at); });
    }
}

// ---- Layered pictures: the fire and the smoke on a burning building ----

// How far under the object's depth its layered fire and smoke go, a
// smaller depth drawing later: a ship's over the ship's own fire sprite (72
// under); a building's fire over its flag (1 under) and its two shields (2
// and 3 under), and its smoke, the second slot, one further under still.
constexpr std::int64_t ship_burning_under = 74;
constexpr std::int64_t building_burning_under = 4;

void add_burning(std::vector<DrawItem>& items, const Scene& scene, const Object& o,
                 std::int32_t depth, const BodyLook& look) {
    for (const BuildingFire& entry : scene.combat.building_fires) {
        if (entry.building != o.id) continue;
        const std::array<std::pair<const std::optional<BurnPicture>*, const Animation*>, 2> slots{{
            {&entry.fire, &fire_frames(scene, entry.size)},
            {&entry.smoke, &smoke_frames(scene, entry.size)},
        }};
        for (std::size_t s = 0; s < slots.size(); ++s) {
            const auto& [picture, frames] = slots[s];
            if (!*picture || frames->empty()) continue;
            const Frame& frame = (*frames)[(**picture).frame % frames->size()];
            if (frame.empty()) continue;
            const std::int64_t under =
                o.ship ? ship_burning_under : building_burning_under + static_cast<std::int64_t>(s);
            add(items, DrawLayer::Layered, o.id.value, narrow(std::int64_t{depth} - under),
                [frame, at = Pixel{(**picture).x, (**picture).y}, look](DrawTarget& t) {
                    for (const FramePart& part : frame) {
                        if (!part.image) continue;
                        draw_sprite(t.canvas, t.rect, t.view, t.colours, *part.image,
                                    narrow(std::int64_t{at.x} + part.dx),
                                    narrow(std::int64_t{at.y} + part.dy),
                                    look.options(*part.image));
                    }
                });
        }
    }
}

// An item that would draw nothing on `on` is left out: the others keep
// their order.
void add_object(std::vector<DrawItem>& items, const Scene& scene, const Object& o,
                std::uint64_t clock_ms, const StoneColours* stone, const LayerSources& sources,
                const PlanMarks* marks, const DrawTarget* on) {
    add_figures(items, scene, o);
    const Frame& frame = object_frame(scene, o, clock_ms);
    const std::int32_t depth = draw_depth(o, frame.empty() ? nullptr : &frame.front());
    const bool building = building_number(o).has_value();
    // A phantom is seen only by its own side.
    const bool outlined = (o.ship || building) && o.combat && o.combat->phantom > 0.0F;
    const bool hidden = outlined && !scene.is_human(o.owner);
    const Point at{o.x, o.y};
    const bool stoned = o.combat && o.combat->stone > 0.0F && stone != nullptr && !stone->empty();
    const BodyLook look{
        .outline = outlined, .ship = o.ship.has_value(), .recolour = stoned ? stone : nullptr};
    if (!hidden) {
        std::vector<BadgePicture> badges = object_badge(o, frame, sources, marks);
        std::vector<DrawEntry> overlays = object_overlays(scene, o);
        if (!badges.empty() || !overlays.empty() || centred_frame_shows(on, frame, at))
            add(items, DrawLayer::Body, o.id.value, depth,
                [frame, at, look, overlays = std::move(overlays),
                 badges = std::move(badges)](DrawTarget& t) {
                    draw_body(t, frame, at, look);
                    // The hunting gear stands with its top left at its point.
                    for (const DrawEntry& e : overlays)
                        draw_parts_at(t, e.frame,
                                      Pixel{saturating_floor<std::int32_t>(e.x),
                                            saturating_floor<std::int32_t>(e.y)});
                    draw_badges(t, badges);
                });
    }
    if (o.ship && hidden) return;
    if (auto fire = fire_sprites(scene, o, clock_ms); fire && fire->image) {
        const auto x = round_half_away<std::int32_t>(fire->x);
        const auto y = round_half_away<std::int32_t>(fire->y);
        const BodyLook fire_look{.outline = false, .ship = false, .recolour = look.recolour};
        if (shows_on(on, *fire->image, Pixel{x, y}))
            add(items, DrawLayer::Fire, o.id.value, depth - 72,
                [image = fire->image, x, y, fire_look](DrawTarget& t) {
                    draw_sprite(t.canvas, t.rect, t.view, t.colours, *image, x, y,
                                fire_look.options(*image));
                });
    }
    add_shields(items, scene, o, depth, look);
    // The flag over an owned building: its frame by the clock, placed from
    // the top-left of the object's picture.
    if (o.owner && o.flag && o.flag->pictures && !o.flag->pictures->empty() && !hidden) {
        const Frame shown = animation_frame(o, clock_ms);
        if (!shown.empty() && shown.front().image) {
            const auto& pictures = *o.flag->pictures;
            const auto& picture = pictures[(clock_ms / 75) % pictures.size()];
            if (picture) {
                const std::int32_t x =
                    round_half_away<std::int32_t>(o.x - width_of(shown.front()) / 2.0F) +
                    o.flag->dx;
                const std::int32_t y =
                    round_half_away<std::int32_t>(o.y - height_of(shown.front()) / 2.0F) +
                    o.flag->dy;
                if (shows_on(on, *picture, Pixel{x, y}))
                    add(items, DrawLayer::Banner, o.id.value, depth - 1,
                        [picture, x, y, look](DrawTarget& t) {
                            draw_sprite(t.canvas, t.rect, t.view, t.colours, *picture, x, y,
                                        look.options(*picture));
                        });
            }
        }
    }
    if (!hidden) add_burning(items, scene, o, depth, look);
}

void add_attached(std::vector<DrawItem>& items, const Scene& scene, std::vector<DrawEntry> entries,
                  bool with_slot, std::uint64_t clock_ms) {
    for (DrawEntry& e : entries) {
        const Object* o = object_by_id(scene.objects, e.id);
        if (o == nullptr) continue;
        const Frame& shown = object_frame(scene, *o, clock_ms);
        const std::int32_t v = with_slot ? e.layer : 0;
        const std::int32_t depth =
            draw_depth(*o, shown.empty() ? nullptr : &shown.front()) - v - 70;
        add(items, DrawLayer::Attached, e.id.value, depth,
            [frame = std::move(e.frame), at = Point{e.x, e.y}](DrawTarget& t) {
                draw_frame_at(t, frame, at);
            });
    }
}

void add_shots(std::vector<DrawItem>& items, const Scene& scene, const ShotPictures& pictures) {
    for (std::size_t i = 0; i < scene.combat.shots.size(); ++i) {
        const Shot& shot = scene.combat.shots[i];
        const auto k = frame_by_time(shot.age, shot_step);
        if (!k) continue;
        std::vector<Frame> frames =
            shot_frames(shot.letter, shot.variant, flight_heading(shot.from, shot.to),
                        pictures.data, pictures.sprites);
        if (*k >= frames.size()) continue;
        const Point p = shot_position(shot);
        const bool arcing = shot.target.value == 0;
        const std::int32_t depth =
            arcing ? at_least(10000 - saturating_floor<std::int32_t>(p.y), 1000) : 20300;
        add(items, DrawLayer::Shot, static_cast<std::uint32_t>(i), depth,
            [frame = std::move(frames[*k]), p](DrawTarget& t) { draw_frame_at(t, frame, p); });
    }
}

// ---- Effect animations: what happens on the map, by layer type ----

// The frame an effect shows now: a waterspout its own frame while it is on
// the map, the others by time, a lasting one looping until its duration has
// run and the rest once through; none once it has played.
struct EffectShown {
    const Frame* frame = nullptr;
    std::uint64_t index = 0;
};
EffectShown effect_shown(const OneShot& a) {
    const std::uint64_t count = a.frames.size();
    if (count == 0) return {};
    if (a.spout) {
        if (a.stage == SpoutStage::Finished) return {};
        const std::uint64_t k = std::min<std::uint64_t>(count - 1, a.frame);
        return {&a.frames[k], k};
    }
    const auto t = frame_by_time(a.elapsed, a.period);
    if (!t) return {};
    if (a.mode == EffectMode::Timed) {
        if (!(a.elapsed < a.duration)) return {};
        return {&a.frames[*t % count], *t % count};
    }
    if (*t >= count) return {};
    return {&a.frames[*t], *t};
}

// The first of an effect's two depth words names its layer: 1 its own depth
// (the second word), 2 among the ground objects by its picture's bottom for
// its first four frames and under everything after them, 3 under the ground
// objects by its row, 4 among them by its picture's bottom, 5 just over the
// object it follows (the second word under that object's depth). Type 0 is
// drawn over the whole list; none for a type past 5 or a type 5 effect
// whose object is gone.
std::optional<std::int32_t> effect_depth(const Scene& scene, const OneShot& a,
                                         const EffectShown& shown, std::uint64_t clock_ms) {
    const auto value = static_cast<std::int64_t>(a.depth[1]);
    const std::int64_t row = saturating_floor<std::int64_t>(a.at.y);
    switch (a.depth[0]) {
    case 1:
        return narrow(value);
    case 2:
        return shown.index < 4 ? at_least(narrow(20000 - bottom_edge(*shown.frame, a.at)), 10000)
                               : 20300;
    case 3:
        // Under the ground objects by its row; only a waterspout still on its
        // first frame stands among them. A waterspout alone steps its own
        // frame counter (the others show frames by their clock and keep it
        // at 0), so every other effect takes the lower place.
        return !a.spout || a.frame != 0 ? at_least(narrow(9968 - row), 1000)
                                        : at_least(narrow(20000 - row), 10000);
    case 4:
        if (a.frame == 0) return 10000;
        return at_least(narrow(19990 - bottom_edge(*shown.frame, a.at)), 10000);
    case 5: {
        const Object* o = a.follows ? object_by_id(scene.objects, *a.follows) : nullptr;
        if (o == nullptr) return std::nullopt;
        const Frame& frame = object_frame(scene, *o, clock_ms);
        return narrow(std::int64_t{draw_depth(*o, frame.empty() ? nullptr : &frame.front())} -
                      value);
    }
    default:
        return std::nullopt;
    }
}

// The effects of the ordered list, or with `top` those of layer type 0
// drawn over it.
void add_effects(std::vector<DrawItem>& items, const Scene& scene, std::uint64_t clock_ms,
                 bool top) {
    for (std::size_t i = 0; i < scene.combat.one_shots.size(); ++i) {
        const OneShot& a = scene.combat.one_shots[i];
        if ((a.depth[0] == 0) != top || !seen_now(scene, a.at)) continue;
        const EffectShown shown = effect_shown(a);
        if (shown.frame == nullptr) continue;
        const auto depth =
            top ? std::optional<std::int32_t>{0} : effect_depth(scene, a, shown, clock_ms);
        if (!depth) continue;
        add(items, DrawLayer::FreeAnimation, static_cast<std::uint32_t>(i), *depth,
            [frame = *shown.frame, at = a.at](DrawTarget& t) { draw_frame_at(t, frame, at); });
    }
}

// ---- Cell pictures: the fireballs, each over its cell ----

void add_fireballs(std::vector<DrawItem>& items, const Scene& scene) {
    const bool fogged = scene.map.fog && scene.has_human();
    for (std::size_t i = 0; i < scene.combat.fireballs.size(); ++i) {
        const Fireball& ball = scene.combat.fireballs[i];
        const std::uint8_t slot = fireball_state_number(ball.state);
        if (slot < 1 || slot > scene.sprites.fireball.size()) continue;
        const SharedAnimation& set = scene.sprites.fireball[slot - 1U];
        if (!set || set->empty()) continue;
        const Cell cell = ball.cell;
        if (fogged && !(in_map(scene, cell.x, cell.y) && sight_at(scene, cell.x, cell.y) == 2))
            continue;
        const Frame& frame = (*set)[std::min<std::uint64_t>(set->size() - 1, ball.frame)];
        if (frame.empty()) continue;
        const double w = frame.front().image ? frame.front().image->width : 0.0;
        const double left = (w - 64.0) / 2.0;
        const Pixel at{saturating_cast<std::int32_t>(64.0 * cell.x - left),
                       saturating_cast<std::int32_t>(64.0 * (std::int64_t{cell.y} - 1) - left)};
        add(items, DrawLayer::CellPicture, static_cast<std::uint32_t>(i),
            at_least(narrow(9926 - 64 * std::int64_t{cell.y}), 1000),
            [frame, at](DrawTarget& t) { draw_parts_at(t, frame, at); });
    }
}

// A ship's wake or a keyed mark plays its animation once, one frame a tick,
// on the water under what stands on the same row.
void add_track_marks(std::vector<DrawItem>& items, const Scene& scene) {
    for (std::size_t i = 0; i < scene.tick.track_marks.size(); ++i) {
        const TrackMark& mark = scene.tick.track_marks[i];
        const SharedAnimation* animation = &scene.sprites.tracks[mark.small != 0 ? 0 : 1];
        if (mark.keyed) {
            auto found = scene.tick.keyed_animations.find(mark.key);
            if (found == scene.tick.keyed_animations.end()) continue;
            animation = &found->second;
        }
        if (!*animation || !seen_now(scene, Point{mark.x, mark.y})) continue;
        const auto k = frame_by_time(mark.age, tick_seconds);
        if (!k || *k >= (*animation)->size()) continue;
        const Frame& frame = (**animation)[*k];
        const Point at{mark.x, mark.y};
        add(items, DrawLayer::FreeAnimation, static_cast<std::uint32_t>(i),
            at_least(20000 - saturating_floor<std::int32_t>(mark.y), 10000),
            [frame, at](DrawTarget& t) {
                for (const FramePart& part : frame) {
                    if (!part.image) continue;
                    draw_picture(t, *part.image, saturating_floor<std::int32_t>(at.x) + part.dx,
                                 saturating_floor<std::int32_t>(at.y) + part.dy);
                }
            });
    }
}

} // namespace

std::vector<DrawItem> object_draw_list(const Scene& scene, std::uint64_t clock_ms,
                                       const ShotPictures* shots, const StoneColours* stone,
                                       const LayerSources& sources, const DrawTarget* drawn_on) {
    std::vector<DrawItem> items;
    items.reserve(scene.objects.size() + 16);
    std::optional<PlanMarks> marks;
    if (sources.view != nullptr && sources.badges != nullptr)
        marks = plan_marks(scene, sources.view->plan);
    const PlanMarks* shown = marks ? &*marks : nullptr;
    for (const Object& o : scene.objects) {
        if (is_object_visible(scene, o))
            add_object(items, scene, o, clock_ms, stone, sources, shown, drawn_on);
    }
    add_attached(items, scene, grapple_sprites(scene), false, clock_ms);
    add_attached(items, scene, attached_sprites(scene), true, clock_ms);
    add_waypoint_numbers(items, sources, shown);
    for (DrawEntry& e : effect_sprites(scene)) {
        add(items, DrawLayer::Effect, e.id.value,
            at_least(20000 - saturating_cast<std::int32_t>(e.depth), 10000),
            [frame = std::move(e.frame), at = Point{e.x, e.y}](DrawTarget& t) {
                draw_frame_at(t, frame, at);
            });
    }
    const std::vector<LineSegment> lines = link_lines(scene);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Pixel a{round_half_away<std::int32_t>(lines[i].from.x),
                      round_half_away<std::int32_t>(lines[i].from.y)};
        const Pixel b{round_half_away<std::int32_t>(lines[i].to.x),
                      round_half_away<std::int32_t>(lines[i].to.y)};
        add(items, DrawLayer::Line, static_cast<std::uint32_t>(i),
            at_least(19936 - std::max(a.y, b.y), 10000),
            [a, b](DrawTarget& t) { draw_dotted_line(t, a, b); });
    }
    if (shots != nullptr) add_shots(items, scene, *shots);
    add_gulls(items, scene);
    add_glints(items, scene);
    if (sources.view != nullptr) add_trail_puffs(items, scene, *sources.view);
    add_track_marks(items, scene);
    add_effects(items, scene, clock_ms, false);
    add_fireballs(items, scene);
    return items;
}

std::vector<DrawItem> top_draw_list(const Scene& scene) {
    std::vector<DrawItem> items;
    add_effects(items, scene, 0, true);
    return items;
}

bool badge_part_shown(std::uint64_t position, std::uint32_t number) {
    const std::uint64_t bit = position % 32;
    if (bit == 20) return true;
    if (number < 1 || number > 99) return false;
    return bit == number / 10 || bit == 10 + number % 10;
}

void order_draw_list(std::vector<DrawItem>& items) {
    std::reverse(items.begin(), items.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void draw_object_layer(Canvas& canvas, const ViewRect& rect, const Scene& scene, const View& view,
                       MapColours& colours, std::uint64_t clock_ms, const ShotPictures* shots,
                       const StoneColours* stone, const LayerSources& sources) {
    DrawTarget target{canvas, rect, view, colours};
    std::vector<DrawItem> items = object_draw_list(scene, clock_ms, shots, stone, sources, &target);
    order_draw_list(items);
    for (DrawItem& item : items) {
        if (item.draw) item.draw(target);
        item.draw = nullptr;
    }
    for (DrawItem& item : top_draw_list(scene)) {
        if (item.draw) item.draw(target);
    }
}

void draw_selection_mark(Canvas& canvas, const ViewRect& rect, const Scene& scene, const View& view,
                         MapColours& colours, SpriteCache& cache, const GameData& data, ObjectId id,
                         std::uint64_t time, std::optional<std::uint64_t> age) {
    const Object* o = object_by_id(scene.objects, id);
    if (o == nullptr) return;
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(age.value_or(9), 9));
    if (draw_selection_frame(canvas, rect, view, colours, cache, data, *o, time, n, true)) return;
    const Frame frame = animation_frame(*o, time);
    if (frame.empty() || !frame.front().image) return;
    const float z = view_scale(view, rect);
    const std::int64_t s = std::max<std::int64_t>(round_half_away<std::int64_t>(z), 1);
    std::int64_t bx = 0;
    std::int64_t by = 0;
    std::int64_t bw = 0;
    std::int64_t bh = 0;
    if (const auto kind = building_number(*o)) {
        const std::int64_t side = *kind == 50 || *kind == 51 ? 132 : 68;
        bx = std::int64_t{o->cell.x} * 64;
        by = std::int64_t{o->cell.y} * 64;
        bw = side;
        bh = side;
    } else {
        const FramePart& first = frame.front();
        bx = saturating_floor<std::int64_t>(o->x + static_cast<float>(first.dx) -
                                            width_of(first) / 2.0F + 0.5F) -
             2;
        by = saturating_floor<std::int64_t>(o->y + static_cast<float>(first.dy) -
                                            height_of(first) / 2.0F + 0.5F) -
             2;
        bw = std::int64_t{first.image->width} + 4;
        bh = std::int64_t{first.image->height} + 4;
    }
    const CornerBlocks blocks{
        .canvas = canvas,
        .x0 = std::int64_t{rect.x} +
              saturating_cast<std::int64_t>((static_cast<float>(bx) - view.x) * z),
        .y0 = std::int64_t{rect.y} +
              saturating_cast<std::int64_t>((static_cast<float>(by) - view.y) * z),
        .width = bw,
        .height = bh,
        .block = s,
        .scale = z,
        .clip_x = rect.x,
        .clip_y = rect.y,
        .clip_width = rect.width,
        .clip_height = rect.height,
    };
    const FramePalette& p = colours.palette;
    for (std::int64_t i = 0; i < 13; ++i) {
        blocks.plot(i, 0, p[248]);
        blocks.plot(0, i, p[248]);
    }
    for (std::int64_t i = 1; i < 12; ++i) {
        blocks.plot(i, 1, p[247]);
        blocks.plot(1, i, p[247]);
    }
    blocks.plot(3, 3, 0xF3F39E);
    for (auto [a, b] : {std::pair{4, 3}, std::pair{3, 4}})
        blocks.plot(a, b, 0xE4E47B);
    for (auto [a, b] : {std::pair{5, 3}, std::pair{6, 3}, std::pair{3, 5}, std::pair{3, 6}})
        blocks.plot(a, b, 0xD0D05C);
    blocks.plot(4, 4, p[117]);
    if (!o->combat || bw - 28 <= 0) return;
    const float r = o->combat->max_hull > 0.0F ? o->combat->hull / o->combat->max_hull : 0.0F;
    const float shown = std::isfinite(r) ? std::clamp(r, 0.0F, 1.0F) : 0.0F;
    const std::int64_t length = saturating_floor<std::int64_t>(shown * static_cast<float>(bw - 30));
    const auto [upper, lower] = r >= 0.5F    ? std::pair{200, 199}
                                : r >= 0.25F ? std::pair{203, 157}
                                             : std::pair{65, 68};
    // The bar's blocks start 14 pixels into the box's top edge.
    CornerBlocks bar = blocks;
    bar.x0 += saturating_cast<std::int64_t>(14.0F * z);
    for (std::int64_t row = 0; row < 4; ++row) {
        for (std::int64_t c = 0; c <= bw - 29; ++c) {
            std::uint32_t colour = 0;
            if (c >= 1 && c <= length && (row == 1 || row == 2))
                colour = p[row == 1 ? upper : lower];
            bar.plot_one(c, row, colour);
        }
    }
}

} // namespace saltmarch

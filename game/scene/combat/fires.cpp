/*
 * Sets ships alight, keeps their fires in scene.combat.fires and places the flame's picture over
 * the ship. A hit goes through ignite_object, which decides whether the ship catches, and on to
 * add_fire, which starts a fire or moves a running one forward. For drawing, fire_sprites finds
 * the ship's entry and joins its frame with the ship's current picture and the anchor for class
 * and heading. The frames come from the scene's loaded sprites; without them no fire starts and
 * none is drawn.
 */
#include "game/scene/combat/fires.hpp"

#include "game/assets/image.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace saltmarch {

namespace {

// Pixel offsets from the top-left corner of the ship's picture, with a row for each class group
// that fire_anchor picks and a column for each of the eight headings.
constexpr std::array<std::array<std::pair<std::int32_t, std::int32_t>, 8>, 4> anchors{{
    {{{40, 26}, {30, 20}, {26, 21}, {24, 24}, {29, 25}, {20, 35}, {29, 38}, {32, 30}}},
    {{{43, 33}, {37, 20}, {29, 21}, {24, 24}, {29, 29}, {25, 40}, {29, 39}, {39, 39}}},
    {{{52, 40}, {38, 35}, {40, 36}, {36, 36}, {40, 38}, {30, 45}, {39, 51}, {50, 46}}},
    {{{44, 33}, {42, 25}, {33, 28}, {31, 30}, {32, 32}, {28, 38}, {34, 41}, {42, 39}}},
}};

// add_fire asks here before it adds an entry, which keeps it from listing a ship twice.
ShipFire* fire_of(Scene& scene, ObjectId ship) {
    for (ShipFire& fire : scene.combat.fires)
        if (fire.ship == ship) return &fire;
    return nullptr;
}

const ShipFire* fire_of(const Scene& scene, ObjectId ship) {
    for (const ShipFire& fire : scene.combat.fires)
        if (fire.ship == ship) return &fire;
    return nullptr;
}

const Animation& loaded_or_none(const SharedAnimation& set) {
    // Static, so that the reference handed out for a missing set stays valid after the call.
    static const Animation none;
    return set ? *set : none;
}

} // namespace

const Animation& fire_frames(const Scene& scene, std::uint32_t size) {
    const auto& fires = scene.sprites.fires;
    return size < fires.size() ? loaded_or_none(fires[size]) : loaded_or_none(nullptr);
}

const Animation& smoke_frames(const Scene& scene, std::uint32_t size) {
    const auto& smokes = scene.sprites.smokes;
    return size < smokes.size() ? loaded_or_none(smokes[size]) : loaded_or_none(nullptr);
}

Point fire_anchor(std::uint32_t ship_class, std::uint8_t heading) {
    std::size_t row = ship_class == 0 ? 0 : ship_class == 1 ? 1 : ship_class <= 3 ? 2 : 3;
    // The mask keeps the heading inside the eight columns: 9 reads column 1.
    auto [x, y] = anchors[row][heading & 7U];
    return {static_cast<float>(x), static_cast<float>(y)};
}

void add_fire(Scene& scene, ObjectId ship, std::uint8_t size) {
    if (ShipFire* fire = fire_of(scene, ship)) {
        // A ship already burning keeps its fire's size, and the frame only ever moves forward: of
        // 20 frames, frame 4 becomes 10 and frame 15 stays.
        std::uint64_t half = fire_frames(scene, fire->size).size() / 2;
        fire->frame = std::max(fire->frame, half);
        return;
    }
    auto shown = static_cast<std::uint8_t>(std::min<std::uint8_t>(size, 2));
    const Animation& frames = fire_frames(scene, shown);
    // With no frames there is nothing to show, so neither the entry nor the event is made.
    if (frames.empty()) return;
    scene.combat.fires.push_back(ShipFire{.ship = ship,
                                          .size = shown,
                                          .frame = size == 3 ? frames.size() / 2 : 0,
                                          .time = scene.tick.ticks});
    scene.tick.view_events.push_back({ViewEvent::FireStarted{ship}});
}

void ignite_object(Scene& scene, std::size_t index, std::uint8_t shot_kind, bool flaming,
                   float bonus) {
    const Object& object = scene.objects[index];
    if (!object.ship) return;
    const auto& treasures = object.ship->treasures;
    // One treasure of kind 10 aboard keeps the ship from catching, even from greek fire.
    if (std::any_of(treasures.begin(), treasures.end(),
                    [](const Treasure& t) { return t.kind == 10; }))
        return;
    ObjectId id = object.id;
    Point at{object.x, object.y};
    if (shot_kind == greek_fire_kind) {
        add_fire(scene, id, 3);
    } else {
        if (!flaming) return;
        std::int32_t c = 0;
        if (object.combat) {
            // At least 1, so that a max_hull of 0 does not divide by zero.
            float full = std::max(object.combat->max_hull, 1.0F);
            std::int32_t p =
                saturating_cast<std::int32_t>(std::max(object.combat->hull, 0.0F) * 100.0F / full);
            c = (100 - p) / 2;
        }
        // Damage and bonus raise the chance: hull 50 of 200 gives p 25 and c 37, a bonus of 270
        // adds 10, and draws from 0 to 47 out of 0 to 99 set the ship alight. An undamaged ship
        // with no bonus still catches on a 0.
        std::uint32_t r = draw(scene.tick.gull_rng) % 100;
        std::int64_t chance = std::int64_t{c} + saturating_cast<std::int32_t>(bonus) / 27;
        if (chance < static_cast<std::int64_t>(r)) return;
        const ShipFire* burning = fire_of(scene, id);
        std::uint8_t size = burning != nullptr ? std::min<std::uint8_t>(burning->size + 1, 2) : 0;
        add_fire(scene, id, size);
    }
    // Queued for each hit that gets this far, also when the ship was already burning.
    queue_sound(scene, "firee1", at);
}

std::optional<FireSprite> fire_sprites(const Scene& scene, const Object& object,
                                       std::uint64_t time) {
    const ShipFire* fire = fire_of(scene, object.id);
    if (fire == nullptr || !object.ship) return std::nullopt;
    const Animation& frames = fire_frames(scene, fire->size);
    if (frames.empty()) return std::nullopt;
    // The frame number may run past the set, and the remainder wraps it: of 20 frames, 23 shows
    // frame 3.
    const Frame& flame = frames[fire->frame % frames.size()];
    if (flame.empty() || !flame.front().image) return std::nullopt;
    Frame picture = animation_frame(object, time);
    if (picture.empty() || !picture.front().image) return std::nullopt;
    const Image& ship = *picture.front().image;
    const Image& fire_image = *flame.front().image;
    // The ship's picture is centred on the object and shifted by its frame's dx and dy. The
    // anchors count from the picture's corner, so that corner is worked out first.
    float left =
        object.x + static_cast<float>(picture.front().dx) - static_cast<float>(ship.width) / 2.0F;
    float top =
        object.y + static_cast<float>(picture.front().dy) - static_cast<float>(ship.height) / 2.0F;
    Point anchor =
        fire_anchor(std::min<std::uint32_t>(object.ship->kind, 11), object.ship->heading);
    // The flame is centred on the anchor across, and its lower edge lies 23 pixels below it. With
    // left 460, anchor x 40 and a flame 31 wide, x is 460 + 40 - 15 = 485.
    return FireSprite{flame.front().image,
                      left + anchor.x - static_cast<float>(fire_image.width / 2),
                      top + anchor.y - static_cast<float>(fire_image.height) + 23.0F};
}

} // namespace saltmarch

/*
 * Plays the flames and smoke on burning buildings, one step per call. Fires whose building is gone
 * or has no combat part are dropped first; then each fire's flames advance, start the smoke near
 * their end, and the smoke advances on its own. A fire is removed once both pictures have
 * finished. Progress follows the scene's tick counter, so a second call in the same tick moves
 * nothing.
 */
#include "game/scene/tick/burning.hpp"

#include "game/assets/image.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/tick/pending.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// The width and height of the first picture of the first frame; 0 × 0
// without one.
std::pair<std::int32_t, std::int32_t> first_size(const std::vector<Frame>& frames) {
    if (frames.empty() || frames.front().empty() || !frames.front().front().image) return {0, 0};
    const Image& image = *frames.front().front().image;
    return {static_cast<std::int32_t>(std::min<std::uint32_t>(image.width, INT32_MAX)),
            static_cast<std::int32_t>(std::min<std::uint32_t>(image.height, INT32_MAX))};
}

// One frame when a tick has passed since the last; the tick's counter is
// compared in 64 bits so a last step of 2^32 - 1 does not wrap.
bool advance(BurnPicture& picture, std::uint32_t ticks) {
    // However many ticks have passed, the picture moves a single frame; a tick counter behind the
    // stored one leaves it still.
    if (!(std::uint64_t{picture.tick} + 1 <= ticks)) return false;
    picture.tick = ticks;
    picture.frame += 1;
    return true;
}

std::int32_t clamp_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void step_burning_buildings(Scene& scene, const GameData& data, SpriteTables& sprites) {
    std::vector<ObjectId> burnable;
    for (const Object& object : scene.objects)
        if (std::holds_alternative<ObjectKind::Building>(object.kind.value) && object.combat)
            burnable.push_back(object.id);
    auto& fires = scene.combat.building_fires;
    std::erase_if(fires, [&](const SavedBuildingFire& fire) {
        return std::find(burnable.begin(), burnable.end(), fire.building) == burnable.end();
    });
    const std::uint32_t ticks = scene.tick.ticks;
    for (SavedBuildingFire& entry : fires) {
        if (entry.fire && advance(*entry.fire, ticks)) {
            // Frames are fetched only after an advance, so a building whose picture did not move
            // costs no lookup.
            const std::vector<Frame> flames = fire_frames(data, sprites, entry.size);
            const std::uint64_t count = flames.size();
            // With no flame frames at all the count is 0 and the flames end at once.
            if (entry.fire->frame >= count) {
                // With 40 flame frames the smoke starts at frame 26, since 26 + 14 reaches 40.
                // Existing smoke is not started again.
                entry.fire.reset();
            } else if (entry.fire->frame + smoke_lead >= count && !entry.smoke) {
                const std::vector<Frame> smoke = smoke_frames(data, sprites, entry.size);
                const auto [w, h] = first_size(flames);
                const auto [sw, sh] = first_size(smoke);
                // In 64 bits: a loaded fire may stand anywhere.
                const std::int64_t x = std::int64_t{entry.fire->x} + w / 2 - sw / 2;
                // The smoke is centred on the flames and its foot stands three quarters down them:
                // flames of 40 x 80 at (100, 200) put smoke of 20 x 60 at (110, 200).
                const std::int64_t y = std::int64_t{entry.fire->y} + std::int64_t{3} * h / 4 - sh;
                entry.smoke =
                    BurnPicture{.x = clamp_i32(x), .y = clamp_i32(y), .frame = 0, .tick = 0};
            }
        }
        if (entry.smoke && advance(*entry.smoke, ticks) &&
            entry.smoke->frame >= smoke_frames(data, sprites, entry.size).size())
            entry.smoke.reset();
    }
    // Smoke may outlast the flames, so an entry goes only when neither is left.
    std::erase_if(fires, [](const SavedBuildingFire& f) { return !f.fire && !f.smoke; });
}

} // namespace saltmarch

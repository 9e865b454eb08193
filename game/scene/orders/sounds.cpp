/*
 * Appends named sounds to the tick's event list, either directly or after picking one name from a
 * set; a sound without a place carries NaN coordinates.
 */
#include "game/scene/orders/sounds.hpp"

#include "game/scene/rng.hpp"

#include <limits>
#include <string>

namespace saltmarch {

void queue_sound(Scene& scene, std::string_view name, std::optional<PointXY> at) {
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    PointXY point = at.value_or(PointXY{nowhere, nowhere});
    scene.tick.sound_events.push_back(SoundEvent{std::string(name), point.first, point.second});
}

void queue_one_of(Scene& scene, std::span<const std::string_view> names,
                  std::optional<PointXY> at) {
    if (names.empty()) return;
    std::size_t pick = 0;
    // A single name draws nothing, so the generator advances only on a real choice.
    if (names.size() > 1)
        pick = draw_below(scene.tick.gull_rng, static_cast<std::uint32_t>(names.size()));
    queue_sound(scene, names[pick], at);
}

} // namespace saltmarch

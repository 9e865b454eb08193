/*
 * Each call appends to scene.tick.sound_events. queue_one_of picks a name and passes it to
 * queue_sound; queue_answer then stamps the owner's seat on the event that came out.
 */
#include "game/scene/sounds.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/seats.hpp"

#include <limits>
#include <string>

namespace saltmarch {

void queue_sound(Scene& scene, std::string_view name, std::optional<Point> at,
                 std::optional<std::uint64_t> seat) {
    constexpr float nowhere = std::numeric_limits<float>::quiet_NaN();
    Point point = at.value_or(Point{nowhere, nowhere});
    scene.tick.sound_events.push_back(SoundEvent{std::string(name), point.x, point.y, seat});
}

void queue_one_of(Scene& scene, std::span<const std::string_view> names, std::optional<Point> at) {
    if (names.empty()) return;
    std::size_t pick = 0;
    // A list of one takes no draw from gull_rng, so such calls leave the sequence of later draws
    // as it was.
    if (names.size() > 1)
        pick = draw_below(scene.tick.gull_rng, static_cast<std::uint32_t>(names.size()));
    queue_sound(scene, names[pick], at);
}

void queue_answer(Scene& scene, std::span<const std::string_view> names, std::optional<Point> at,
                  std::optional<Side> owner) {
    const std::size_t before = scene.tick.sound_events.size();
    queue_one_of(scene, names, at);
    // An empty list queues nothing; without this check back() would restamp an earlier sound, or
    // read an empty queue.
    if (scene.tick.sound_events.size() > before)
        scene.tick.sound_events.back().seat = owner_seat(scene, owner);
}

void sound_at(Scene& scene, const char* name, Cell cell) {
    scene.tick.sound_events.push_back({name, cell_centre(cell.x), cell_centre(cell.y)});
}

} // namespace saltmarch

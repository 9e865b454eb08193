/*
 * Gives mission hooks ways to strike the map and a clock to time them. Lightning is queued for the
 * scene tick, while a volcano is looked up by the place in its record and set off directly. The
 * clock draws from the brain's generator, so each call also shifts later random choices.
 */
#include "game/scene/script/missions/signals.hpp"

#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/shared_steps.hpp"

namespace saltmarch::missions {

namespace {

constexpr std::uint8_t lightning = 6;

} // namespace

void queue_lightning(Scene& scene, Cell cell) {
    // A negative coordinate would wrap to a huge number in the unsigned casts below, so such a
    // cell is dropped.
    if (cell.x < 0 || cell.y < 0) return;
    scene.tick.queued_casts.push_back({static_cast<std::uint32_t>(cell.x),
                                       static_cast<std::uint32_t>(cell.y), lightning,
                                       std::nullopt});
}

bool erupt_volcano_at(Scene& scene, Cell place, std::uint32_t strength) {
    for (const Object& object : scene.objects) {
        if (!std::holds_alternative<ObjectKind::Lava>(object.kind.value) ||
            object.record.fields.size() < 8)
            continue;
        if (std::int64_t{object.word(6)} != place.x || std::int64_t{object.word(7)} != place.y)
            continue;
        const ObjectId id = object.id;
        set_off_volcano(scene, id, strength);
        scene.combat.volcanoes[id].once = true;
        return true;
    }
    return false;
}

bool hook_clock_passes(Scene& scene) {
    if (!scene.script.brain) return false;
    Brain& brain = *scene.script.brain;
    // This result is discarded, but the draw still advances the generator.
    draw(brain.rng);
    const std::uint32_t v = draw(brain.rng) % 10;
    // With v = 7, v % 5 is 2, so the clock passes at ticks 20, 70, 120 and so on.
    return brain.tick % 50 == 10 * (v % 5);
}

} // namespace saltmarch::missions

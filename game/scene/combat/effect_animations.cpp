/*
 * Manages the scene's running effects: new ones go to the end of the list, and those tied to an
 * object move with it until it is gone. caster_effect_cells then reads the positions of the
 * effects that someone cast.
 */
#include "game/scene/combat/effect_animations.hpp"

#include "game/scene/numeric.hpp"

#include <algorithm>
#include <utility>

namespace saltmarch {

float effect_period(std::string_view name) {
    return name.starts_with("BOMB") || name.starts_with("LTSPR") ? 40.0F : 70.0F;
}

void add_effect_animation(Scene& scene, std::vector<Frame> frames, Point at,
                          std::optional<Side> caster, float period, EffectMode mode,
                          std::array<std::uint32_t, 2> depth) {
    OneShot effect{.frames = std::move(frames), .at = at};
    effect.caster = caster;
    effect.mode = mode;
    effect.end_mode = mode;
    effect.period = period;
    effect.depth = depth;
    scene.combat.one_shots.push_back(std::move(effect));
}

void follow_objects(std::vector<OneShot>& effects, const std::vector<Object>& objects) {
    // The predicate also moves the effects it keeps, so a single pass both updates and removes.
    std::erase_if(effects, [&](OneShot& effect) {
        if (!effect.follows) return false;
        const auto it = std::find_if(objects.begin(), objects.end(), [&](const Object& object) {
            return object.id == *effect.follows;
        });
        if (it == objects.end()) return true;
        effect.at = {it->x, it->y};
        return false;
    });
}

std::vector<Cell> caster_effect_cells(const Scene& scene) {
    std::vector<Cell> cells;
    // Cells are not made unique: two cast effects over one cell list it twice.
    for (const OneShot& effect : scene.combat.one_shots)
        if (effect.caster) cells.emplace_back(cell_of(effect.at.x), cell_of(effect.at.y));
    return cells;
}

} // namespace saltmarch

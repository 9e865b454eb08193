/*
 * A scene without hooks gets one shared static table whose entries are all null.
 */
#include "game/scene/mission_hooks.hpp"

#include "game/scene/scene.hpp"

namespace saltmarch {

const MissionHooks& mission_hooks(const Scene& scene) {
    static constexpr MissionHooks none{};
    return scene.script.hooks != nullptr ? *scene.script.hooks : none;
}

} // namespace saltmarch

#pragma once
// A scene built from a mission drawn for one test, with the synthetic game
// that holds it, and the lookups the creature and hazard scenarios share.

#include "game/scene/queries.hpp"
#include "tests/support/determinism.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

namespace saltmarch::test {

struct MissionWorld {
    std::unique_ptr<SyntheticGame> game;
    SpriteTables& sprites;
    Scene scene;

    explicit MissionWorld(const MissionText& text)
        : game(std::make_unique<SyntheticGame>(text)), sprites(game->sprites()),
          scene(world_scene(*game, sprites, "test")) {}

    // The first object of the class; 0 for none.
    ObjectId id_of(std::uint32_t class_id) const {
        for (const Object& o : scene.objects)
            if (o.kind.class_id == class_id) return o.id;
        return no_object;
    }
    Object& get(ObjectId id) { return *object_by_id(scene.objects, id); }
    // How often the sound was queued since the list was last emptied.
    std::size_t heard(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(scene.tick.sound_events.begin(), scene.tick.sound_events.end(),
                          [&](const SoundEvent& e) { return e.name == name; }));
    }
};

} // namespace saltmarch::test

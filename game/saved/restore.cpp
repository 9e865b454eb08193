#include "game/saved/restore.hpp"

#include "game/saved/brain_upgrade.hpp"
#include "game/saved/restore_pictures.hpp"
#include "game/saved/saved_fields.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/setup/build_scene.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <sstream>

namespace saltmarch {

namespace {

// The saved object made again from its map record, with the state it
// gathered laid over it; none when its record makes no object.
Expected<std::optional<Object>> restore_object(const GameData& data, SpriteTables& sprites,
                                               const SavedObject& saved) {
    auto made =
        new_object(data, sprites, ObjectRecord{saved.fields, saved.id.value, saved.class_id});
    if (!made) return std::unexpected(made.error());
    if (!*made) return std::optional<Object>{};
    Object object = std::move(**made);
    object_fields(saved, object, to_scene);
    if (object.ship && object.ship->caps == 0xFFFFFFFFU)
        object.ship->caps = computed_caps(*object.ship);
    // Only an object whose kind sleeps keeps a saved sleep.
    if (object.asleep && saved.asleep) object.asleep = saved.asleep;
    if (saved.made_depth) object.made_depth = static_cast<std::uint32_t>(*saved.made_depth);
    return std::optional<Object>{std::move(object)};
}

// The mission's descriptor of the saved acting side becomes the acting
// side's block. A game saved without one (computers on every side) has
// none: the set-up's human side would play on after the load.
DataExpected<void> restore_human(Scene& scene, const GameData& data, const SaveGame& save) {
    if (!save.human) {
        scene.sides.human = MissionDescriptor{.state = 2};
        return {};
    }
    auto archive = open_mission(data, save.mission);
    if (!archive) return std::unexpected(archive.error());
    auto descriptors = mission_descriptors(*archive);
    if (!descriptors) return std::unexpected(DataError(descriptors.error()));
    for (const MissionDescriptor& d : *descriptors) {
        if (Side{d.nation, d.player} != *save.human) continue;
        scene.sides.human = d;
        scene.sides.human.state = 0;
        break;
    }
    return {};
}

void restore_sight(Scene& scene, const std::vector<std::uint8_t>& sight) {
    if (!sight.empty() && sight.size() == std::size_t{scene.width()} * scene.height()) {
        scene.map.sight.resize(sight.size());
        for (std::size_t i = 0; i < sight.size(); ++i)
            scene.map.sight[i] = sight[i] <= 1 ? sight[i] : 2;
    }
    // The saved cells seen now are none of the last refresh's marks.
    scene.map.sight_marks = {};
    update_sight(scene);
}

} // namespace

std::uint32_t computed_caps(const Ship& ship) {
    if (ship.build) return 0x2000U;
    if (ship.task && std::holds_alternative<Task::Sell>(ship.task->value)) return 0;
    if (ship.kind <= 1) return 0xFFFFF7FFU;
    if (ship.kind <= 11) return 0xFFFFFEFFU;
    return 0xFFFFFFFFU;
}

void convert_constructions(std::vector<Construction>& constructions,
                           const std::vector<Object>& objects) {
    for (Construction& c : constructions) {
        if (c.started || !(c.total > 0.0F)) continue;
        const Object* site = object_by_id(objects, c.site);
        std::size_t n = site == nullptr ? 0 : site->frames.size();
        if (n == 0) continue;
        float share = std::min(c.elapsed / c.total, 1.0F);
        c.frame = saturating_cast<std::uint32_t>(share * static_cast<float>(n));
        c.frames = static_cast<std::uint32_t>(std::min<std::size_t>(n, 0xFFFFFFFFU));
        c.started = c.frame != 0;
        c.total = 0.0F;
    }
}

void convert_trainings(std::vector<Training>& trainings) {
    for (Training& t : trainings) {
        if (t.kind && t.queued && t.queue.empty()) {
            t.queue.assign(std::min(*t.queued, max_training_queue), *t.kind);
            t.head = 0;
        }
        t.kind.reset();
        t.queued.reset();
    }
}

void migrate_brain_layout(Brain& brain) {
    std::vector<ScriptStepKey> keys;
    if (const MissionScript* script = mission_script(brain.mission))
        for (const ScriptStep& step : script->steps)
            keys.push_back({static_cast<std::uint8_t>(step.group & 0xFFU), step.order});
    upgrade_brain_layout(brain, keys);
    carry_brain_jobs(brain);
}

DataExpected<Scene> restore_scene(const GameData& data, SpriteTables& sprites,
                                  const SaveGame& save) {
    // The mission as a new game at Normal difficulty, single-player seats.
    std::ostringstream warnings;
    SceneRequest request;
    request.mission = save.mission;
    request.difficulty = 1;
    auto built = build_scene(data, sprites, request, warnings);
    if (!built) return std::unexpected(built.error());
    Scene scene = std::move(*built);

    // Every value the scene indexes with is checked before any is laid over.
    std::optional<Brain> brain = save.brain;
    if (brain) migrate_brain_layout(*brain);
    if (auto refusal = check_save(save, brain, scene)) return std::unexpected(DataError(*refusal));

    // The saved objects in place of the set-up's.
    scene.objects.clear();
    scene.objects.reserve(save.objects.size());
    for (const SavedObject& saved : save.objects) {
        auto object = restore_object(data, sprites, saved);
        if (!object) return std::unexpected(DataError(object.error()));
        if (*object) scene.objects.push_back(std::move(**object));
    }
    // A save keeps the list's order; one whose order was changed gets it
    // back, since the list's searches rely on it.
    sort_objects(scene.objects);

    // The saved tables go in before the steps below, which rebuild pictures
    // and marks from them.
    plain_fields(save, scene, to_scene);
    convert_constructions(scene.economy.constructions, scene.objects);
    convert_trainings(scene.economy.trainings);
    if (auto human = restore_human(scene, data, save); !human)
        return std::unexpected(human.error());
    restore_sight(scene, save.sight);

    restore_house_pictures(scene);
    restore_selling_pictures(scene);
    restore_dug_cells(scene, save, data);
    mark_hazard_cells(scene);
    if (save.towns) {
        scene.economy.towns = *save.towns;
    } else {
        rebuild_towns(scene);
    }
    restore_amber_pictures(scene, data, sprites);
    restore_flyers(scene, data, sprites);
    // The flyers' objects moved to where they fly.
    sort_objects(scene.objects);

    if (save.gull_rng) scene.tick.gull_rng = *save.gull_rng;
    if (save.ambient) restore_ambient(*save.ambient, scene);
    restore_planks(scene, save);
    restore_fires(scene, save);

    // The brain keeps its own saved difficulty, held to the three there are:
    // the scripts index their triples with it.
    if (save.permits) scene.mission.permits = *save.permits;
    if (brain) {
        brain->difficulty = std::min<std::uint64_t>(brain->difficulty, 2);
        scene.script.brain = std::move(brain);
    }
    if (save.computers) scene.computer.computers = save.computers;

    restore_battle_lists(scene, save.battle);
    update_sight(scene);
    if (!save.start_sites.empty()) scene.script.start_sites = save.start_sites;
    restore_building_pictures(scene);
    return scene;
}

} // namespace saltmarch

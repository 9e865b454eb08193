/*
 * Builds a SaveGame from a running scene by reading it only. snapshot_scene copies the members
 * whose types match directly, leaves the plain ones to shared field lists run with the `to_record`
 * direction, and uses the helpers for objects and combat, whose saved shape differs from the live
 * one.
 */
#include "game/saved/snapshot.hpp"

#include "game/saved/saved_fields.hpp"

namespace saltmarch {

namespace {

// Sets the identity and class fields by hand and lets the shared list fill the rest.
SavedObject saved_object(const Object& object) {
    SavedObject saved{};
    saved.id = object.id;
    saved.class_id = object.record.class_id;
    saved.fields = object.record.fields;
    object_fields(saved, object, to_record);
    saved.asleep = object.asleep;
    // The depth is written signed; the bits go back unchanged.
    if (object.made_depth) saved.made_depth = static_cast<std::int32_t>(*object.made_depth);
    return saved;
}

Battle saved_battle(const CombatState& combat) {
    Battle battle{};
    battle_fields(battle, combat, to_record);
    // One caster entry per bolt, whatever the live list holds.
    battle.lightning_by.reserve(combat.lightning.size());
    // Pads or cuts the casters to the number of bolts. With three bolts and two casters the third
    // entry is null; with two bolts and five casters only the first two are kept.
    for (std::size_t i = 0; i < combat.lightning.size(); ++i)
        battle.lightning_by.push_back(i < combat.lightning_by.size() ? combat.lightning_by[i]
                                                                     : std::nullopt);
    battle.sight_points.reserve(combat.sight_points.size());
    for (const SightPoint& point : combat.sight_points)
        battle.sight_points.emplace_back(point.x, point.y, static_cast<std::int32_t>(point.radius),
                                         point.time);
    return battle;
}

} // namespace

SaveGame snapshot_scene(const Scene& scene) {
    SaveGame save{};
    save.version = 1;
    save.mission = scene.mission.mission;
    save.objects.reserve(scene.objects.size());
    for (const Object& object : scene.objects)
        save.objects.push_back(saved_object(object));
    plain_fields(save, scene, to_record);
    save.sight = scene.map.sight;
    save.start_sites = scene.script.start_sites;
    save.dug.reserve(scene.map.dug.size());
    // Each cell becomes a positional entry, so the order layer, x, y, tile, set is part of the
    // saved form.
    for (const DugCell& cell : scene.map.dug)
        save.dug.emplace_back(cell.layer, cell.x, cell.y, cell.tile, cell.set);
    save.towns = scene.economy.towns;
    save.brain = scene.script.brain;
    // A scene without computers saves an empty Computers rather than an absent one.
    save.computers = scene.computer.computers.value_or(Computers{});
    // Without a human side, `human` keeps the value it got from the empty SaveGame.
    if (scene.has_human()) save.human = scene.human_side();
    save.permits = scene.mission.permits;
    save.planks = scene.combat.planks;
    save.fires = scene.combat.fires;
    save.gull_rng = scene.tick.gull_rng;
    save.battle = saved_battle(scene.combat);
    save.game_id = std::nullopt;
    save.ambient = saved_ambient(scene.tick);
    return save;
}

} // namespace saltmarch

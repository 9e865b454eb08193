/*
 * Rebuilds what a loaded scene needs beyond its raw tables: object pictures, changed ground cells
 * with their terrain words and ship masks, hazard marks, planks, ship fires and battle lists.
 * Scene is the only state the functions share, and objects are found through scene.objects, so
 * that list must be filled before they run. Some work from tables already in the scene, such as
 * selling, hazards and flyers. Planks, fires and sight points are instead cleared and refilled
 * from the saved record, so a second run does not double them.
 */
#include "game/saved/restore_pictures.hpp"

#include "game/assets/game_data.hpp"
#include "game/saved/saved_fields.hpp"
#include "game/scene/combat/fires.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/selling.hpp"
#include "game/scene/movement/hero_house.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/restore_items.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// The terrain words of the changed cells made again from their tiles, and
// the masks of cells fit for ships that derive from the words.
void refresh_cell_terrain(Scene& scene, const std::vector<DugCell>& cells, const GameData& data) {
    // Without changed cells the words and masks already in the scene still hold, so the remake of
    // the whole grid is skipped.
    if (cells.empty()) return;
    TerrainGrid& terrain = scene.map.terrain;
    // Words are made for the whole grid, but only those of the changed cells are copied over; the
    // others keep their present value.
    std::vector<std::uint32_t> fresh = terrain_words(scene.map.map_grid, data.tile_sets);
    for (const DugCell& cell : cells) {
        // The index test below cannot catch a bad x: at width 100, x 105 in row 0 gives index 105,
        // which is cell 5 of row 1.
        if (cell.x >= terrain.width || cell.y >= terrain.height) continue;
        std::size_t i = cell.x + std::size_t{cell.y} * terrain.width;
        if (i < terrain.words.size() && i < fresh.size()) terrain.words[i] = fresh[i];
    }
    // The masks derive from the words, so they are remade after the last word is written.
    set_cell_masks(scene.map, cell_masks(terrain.width, terrain.height, terrain.words));
}

} // namespace

void restore_house_pictures(Scene& scene) {
    for (const auto& [id, unused] : scene.script.taken_houses) {
        const Object* house = object_by_id(scene.objects, id);
        if (house == nullptr) continue;
        auto fade = scene.script.house_fades.find(id);
        // A taken house with no fade record counts as HeroGone; otherwise the record's own state
        // picks the picture.
        const HousePhase phase =
            fade == scene.script.house_fades.end() ? HousePhase::HeroGone : fade->second.state;
        // The picture is refreshed by index, taken as the pointer's distance from the start of
        // scene.objects.
        refresh_house_picture(scene.objects, static_cast<std::size_t>(house - scene.objects.data()),
                              house_picture_variant(phase), tick_animations(scene));
    }
}

void restore_selling_pictures(Scene& scene) {
    auto take_down = [&](ObjectId id) {
        set_selling_frames(scene.objects, id, tick_animations(scene));
    };
    for (const auto& [id, unused] : scene.economy.selling)
        take_down(id);
    for (ObjectId id : scene.economy.sold)
        take_down(id);
}

void restore_dug_cells(Scene& scene, const SaveGame& save, const GameData& data) {
    std::vector<DugCell> changes;
    changes.reserve(save.dug.size());
    for (const auto& [layer, x, y, tile, set] : save.dug)
        changes.push_back({layer, x, y, tile, set});
    // The tiles must change first, since the terrain words are made from the grid. The list is
    // moved into the scene last, because the refresh still reads it.
    std::vector<DugCell> kept = apply_dug_cells(scene.map.map_grid, changes);
    refresh_cell_terrain(scene, kept, data);
    scene.map.dug = std::move(kept);
}

void mark_hazard_cells(Scene& scene) {
    mark_restored_items(scene, collect_restored_items(scene.combat.hazards, scene));
}

void restore_amber_pictures(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        refresh_amber_picture(scene, i, data, sprites);
}

void restore_flyers(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (std::size_t i = 0; i < scene.combat.flyers.size(); ++i) {
        // The flyer and its object are looked up after this call, so no reference into the scene
        // is held across it.
        flyer_sprite(scene, i, data, sprites);
        const Flyer& flyer = scene.combat.flyers[i];
        if (Object* object = object_by_id(scene.objects, flyer.id)) {
            object->x = static_cast<float>(flyer.pos.x);
            object->y = static_cast<float>(flyer.pos.y);
        }
    }
}

void restore_planks(Scene& scene, const SaveGame& save) {
    auto& planks = scene.combat.planks;
    planks.clear();
    auto plank_of = [&](ObjectId ship) {
        return std::find_if(planks.begin(), planks.end(),
                            [ship](const Plank& p) { return p.ship == ship; });
    };
    for (const Plank& saved : save.planks) {
        if (object_by_id(scene.objects, saved.ship) == nullptr) continue;
        // One plank a ship: for two records of ship 7 aged 100 and 250, the first makes the plank
        // and sets its target, the second only changes its age to 250.
        if (plank_of(saved.ship) == planks.end() &&
            object_by_id(scene.objects, saved.target) != nullptr)
            planks.push_back({saved.ship, PlankActivity::Amber, saved.target, 0.0F});
        // Searched again because push_back may have moved the planks; there is none when the
        // target no longer exists.
        if (auto plank = plank_of(saved.ship); plank != planks.end()) plank->age_ms = saved.age_ms;
    }
}

void restore_fires(Scene& scene, const SaveGame& save) {
    scene.combat.fires.clear();
    for (const ShipFire& saved : save.fires) {
        add_fire(scene, saved.ship, saved.size);
        auto& fires = scene.combat.fires;
        auto fire = std::find_if(fires.begin(), fires.end(),
                                 [&](const ShipFire& f) { return f.ship == saved.ship; });
        // add_fire may leave the ship without a fire; then there is nothing to give the saved
        // frame and time to.
        if (fire == fires.end()) continue;
        fire->frame = saved.frame;
        fire->time = saved.time;
    }
}

void restore_battle_lists(Scene& scene, const Battle& battle) {
    CombatState& combat = scene.combat;
    battle_fields(battle, combat, to_scene);
    // Sized by the lightning list so both run in step: three bolts with one saved entry give that
    // entry and two nullopt, and surplus entries are dropped.
    combat.lightning_by.assign(battle.lightning.size(), std::nullopt);
    for (std::size_t i = 0; i < battle.lightning.size() && i < battle.lightning_by.size(); ++i)
        combat.lightning_by[i] = battle.lightning_by[i];
    combat.sight_points.clear();
    combat.sight_points.reserve(battle.sight_points.size());
    // A negative radius becomes 0 before the cast; -5 would otherwise turn into 4294967291.
    for (const auto& [x, y, radius, time] : battle.sight_points)
        combat.sight_points.push_back(
            {x, y, static_cast<std::uint32_t>(std::max<std::int32_t>(radius, 0)), time});
}

void restore_building_pictures(Scene& scene) {
    for (const RestoreFlags& flags : object_flags_for_restore(scene.objects, scene)) {
        // Neither ruined nor rising: the ordinary frames are reloaded. Below, bare wins over
        // rising when both are set, giving stage 2.
        if (!flags.bare && !flags.rising) {
            reload_building_frames(scene.objects, flags.id, tick_animations(scene));
            continue;
        }
        Object* building = object_by_id(scene.objects, flags.id);
        if (building == nullptr) continue;
        // Mode 0: the picture of a building being built or of its ruin.
        auto frames =
            building_frames(tick_animations(scene), building->record, 0, flags.bare ? 2 : 0);
        // When nothing loads, the building keeps the frames it has.
        if (frames && !frames->empty()) building->frames = std::move(*frames);
        // A ruin shows its last frame.
        if (flags.bare) building->fixed_frame = 1.0F;
    }
}

} // namespace saltmarch

/*
 * Objects made at run time start as a list of map-record words, which new_object turns into an
 * object. spawn_object fills such a list and goes through add_object, which like raise_reef relies
 * on place_record_object to pick the id and insert; new_site_object hands its object back without
 * inserting it. remove_hazard goes the other way, restoring the terrain code before it drops the
 * id from the scene. damage_stage turns a hull into the stage that reload_building_frames asks
 * pictures for.
 */
#include "game/scene/spawn.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/placing.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <variant>

namespace saltmarch {

ObjectId next_object_id(const std::vector<Object>& objects) {
    ObjectId largest = no_object;
    if (objects.empty()) return ObjectId{1};
    // The list is ordered by y and not by id, so the largest id can stand anywhere in it.
    for (const Object& object : objects)
        largest = std::max(largest, object.id);
    return id_after(largest);
}

// Both steps move objects about: pointers, references and indices into scene.objects taken earlier
// must not be used afterwards.
void insert_object(Scene& scene, Object object) {
    scene.objects.push_back(std::move(object));
    sort_objects(scene.objects);
}

// Makes the object of a record built here and adds it; the error is the
// caller's to report.
Expected<Added> place_record_object(Scene& scene, std::uint32_t class_id,
                                    std::vector<std::uint32_t> words, const GameData&,
                                    SpriteTables&) {
    ObjectId id = next_object_id(scene.objects);
    ObjectRecord record{std::move(words), id.value, class_id};
    auto made = new_object(tick_animations(scene), record);
    if (!made) return std::unexpected(made.error());
    // A record that makes no object is not an error. Its id is not used up, as the next call works
    // it out from the unchanged list.
    if (!*made) return Added{false, id};
    insert_object(scene, std::move(**made));
    return Added{true, id};
}

Added add_object(Scene& scene, std::uint32_t class_id, std::vector<std::uint32_t> words,
                 const GameData& data, SpriteTables& sprites) {
    // place_record_object works out the same id, as nothing is inserted in between; this copy
    // serves the error return, which carries no id.
    ObjectId id = next_object_id(scene.objects);
    auto added = place_record_object(scene, class_id, std::move(words), data, sprites);
    if (!added) {
        std::cerr << fmt::format("could not place a scripted {}: {}\n", class_id,
                                 added.error().display());
        return Added{false, id};
    }
    return *added;
}

Added spawn_object(Scene& scene, std::uint32_t class_id, std::uint32_t cell_x, std::uint32_t cell_y,
                   std::array<std::uint32_t, 3> extra, const GameData& data,
                   SpriteTables& sprites) {
    std::vector<std::uint32_t> words(25, 0);
    words[0] = class_id;
    words[1] = 2;
    words[2] = 4;
    words[3] = 1;
    words[5] = cell_x;
    words[6] = cell_y;
    words[7] = 100;
    // The three extra words fill 22 to 24, the end of the 25-word record.
    std::copy(extra.begin(), extra.end(), words.begin() + 22);
    return add_object(scene, class_id, std::move(words), data, sprites);
}

std::optional<Object> new_site_object(const Scene& scene, std::uint32_t class_id,
                                      std::uint32_t cell_x, std::uint32_t cell_y,
                                      std::uint32_t level, const GameData&, SpriteTables&) {
    if (!scene.has_human()) return std::nullopt;
    std::vector<std::uint32_t> words(66, 0);
    words[0] = class_id;
    words[1] = 1;
    words[2] = scene.sides.human.nation;
    words[3] = scene.sides.human.player;
    words[5] = cell_x;
    words[6] = cell_y;
    words[7] = 100;
    words[10] = level;
    auto made = new_object(tick_animations(scene), ObjectRecord{std::move(words), 0, class_id});
    if (!made || !*made) return std::nullopt;
    return std::move(**made);
}

void raise_reef(Scene& scene, std::uint32_t cell_x, std::uint32_t cell_y, std::uint32_t variant,
                const GameData& data, SpriteTables& sprites) {
    std::vector<std::uint32_t> words(12, 0);
    words[0] = 601;
    words[1] = 1;
    words[5] = cell_x;
    words[6] = cell_y;
    words[7] = variant;
    auto added = place_record_object(scene, 601, std::move(words), data, sprites);
    if (!added) std::cerr << fmt::format("could not raise a reef: {}\n", added.error().display());
}

std::uint32_t bare_layer1_code(const Scene& scene, Cell cell) {
    const CellGrid& grid = scene.map.map_grid;
    const auto x = static_cast<std::uint32_t>(cell.x);
    const auto y = static_cast<std::uint32_t>(cell.y);
    // The cell list must cover two whole layers, 200 cells for a 10 by 10 map, before layer 1 is
    // read; a short grid counts as open water.
    if (cell.x < 0 || cell.y < 0 || grid.layers < 2 || x >= grid.width || y >= grid.height ||
        grid.cells.size() < std::size_t{grid.width} * grid.height * 2)
        return 0;
    const std::uint8_t set = grid_pair(grid, 1, x, y).second;
    return set >= 2 && set <= 6 ? 3 : 0;
}

void remove_hazard(Scene& scene, ObjectId id) {
    if (const Object* object = object_by_id(scene.objects, id)) {
        bool hazard = std::holds_alternative<ObjectKind::Whirlpool>(object->kind.value) ||
                      std::holds_alternative<ObjectKind::Reef>(object->kind.value);
        std::uint32_t x = object->word(5);
        std::uint32_t y = object->word(6);
        auto record = scene.combat.hazards.find(id);
        bool gone =
            record != scene.combat.hazards.end() && record->second.state > HazardState::Vanishing;
        const auto& map = scene.map;
        std::size_t i = x + std::size_t{y} * map.terrain.width;
        if (hazard && !gone && in_map(scene, x, y) && x < map.terrain.width &&
            y < map.terrain.height && i < map.terrain.words.size()) {
            const std::uint32_t code = bare_layer1_code(
                scene, {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
            std::uint32_t& word = scene.map.terrain.words[i];
            // Only bits 4 to 7 change: 0x1274 with code 3 becomes 0x1234.
            word = (word & ~0xF0U) | (code << 4);
        }
    }
    // These run for an unknown id and for an object that is no hazard too. They come last because
    // the block above still reads the object and its hazard record.
    scene.combat.hazards.erase(id);
    std::erase_if(scene.objects, [id](const Object& o) { return o.id == id; });
    std::erase_if(scene.combat.summons, [id](const auto& s) { return s.first == id; });
}

// In whole percent, 33 gives (66 + 66) / 67 = 1, 34 gives 134 / 67 = 2, 67 still gives 2 and 68
// gives 202 / 67 = 3. The clamp lifts 0 percent and negative hulls to stage 1.
std::uint32_t damage_stage(const Combatant& combat) {
    // The percentage is saturated to 32 bits so that doubling it cannot
    // overflow (a max hull of 0 gives infinity or not a number).
    const std::int64_t p = saturating_floor<std::int32_t>(combat.hull / combat.max_hull * 100.0F);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>((2 * p + 66) / 67, 1, 3));
}

void reload_building_frames(std::vector<Object>& objects, ObjectId id,
                            const LoadedAnimations& animations) {
    Object* object = object_by_id(objects, id);
    if (object == nullptr || !object->combat) return;
    auto name = building_sprite(object->kind.class_id, object->word(2), object->word(10), 1,
                                damage_stage(*object->combat));
    if (name) {
        auto frames = load_frames(animations, *name);
        if (!frames) {
            std::cerr << fmt::format("could not load building frames: {}\n",
                                     frames.error().display());
        } else if (!frames->empty()) {
            // Whole-number division: 10 frames give 40 * 7 = 280, while more than 75 frames would
            // give 0 and are raised to 40. The size is read before the frames are moved away.
            object->frame_period = 40 * std::max<std::uint64_t>(1, 75 / frames->size());
            object->frames = std::move(*frames);
        }
    }
    // This happens even when no new picture was found, so the building then goes on with the
    // frames it had.
    object->fixed_frame.reset();
}

} // namespace saltmarch

/*
 * Runs what follows a ship's sinking: the chest that surfaces and the treasures that drift off.
 * step_wrecks clears finished sinkings, handles the drops now due and then steps each chest, which
 * rises, floats for a random while and sinks. A chest lives in two places under one id, its state
 * in scene.combat.chests and its picture in scene.objects, and both must come and go together.
 * Changes of look after surfacing go through chest_set_state, which keeps the frame range and the
 * object's frames in step.
 */
#include "game/scene/combat/wrecks.hpp"

#include "game/scene/creatures/leviathans.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/list_splits.hpp"
#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>

namespace saltmarch {

namespace {

constexpr std::uint32_t chest_class = 705;

// Frames of the chest's look in that variant: first, last.
struct ChestFrames {
    // Meant to be moved on to the object, so first and last are copied to the chest beforehand.
    std::vector<Frame> frames;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// With ten frames the range is 0 to 9. Without frames first is -1 and last 0, so last is never
// negative.
ChestFrames chest_frames(const LoadedAnimations& animations, std::uint32_t kind,
                         std::uint32_t variant) {
    ChestFrames out;
    out.frames = treasure_sprite(animations, kind, static_cast<std::uint8_t>(variant));
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(out.frames.size(), INT32_MAX));
    out.first = n > 0 ? 0 : n - 1;
    out.last = std::max(n - 1, 0);
    return out;
}

// Field 7 of the record holds the variant and is kept in line with the frames shown. A missing
// object or a shorter record is left as it is.
void show_on_object(Scene& scene, ObjectId id, std::vector<Frame> frames, std::uint32_t variant) {
    Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return;
    object->frames = std::move(frames);
    if (object->record.fields.size() >= 8) object->record.fields[7] = variant;
}

// A frame stands for two ticks, or moves on at every call once the chest is hurried. The sum is
// taken in 64 bits so that it cannot wrap near the end of the tick range.
bool frame_due(const Scene& scene, const Chest& chest) {
    const std::uint64_t delay = chest.hurried ? 0 : 2;
    return std::uint64_t{scene.tick.ticks} >= std::uint64_t{chest.stepped} + delay;
}

// drawn is the frame on show and frame the one to come. A pass is counted as the last frame goes
// on show, not after it has stood its time.
void frame_step_forward(const Scene& scene, Chest& chest) {
    if (!frame_due(scene, chest)) return;
    chest.stepped = scene.tick.ticks;
    chest.drawn = chest.frame;
    chest.frame += 1;
    if (chest.frame > chest.last) {
        chest.frame = chest.first;
        chest.passes += 1;
    }
}

// Sunk chests do not hold their cell.
bool chest_on(const Scene& scene, Cell cell) {
    return std::any_of(scene.combat.chests.begin(), scene.combat.chests.end(), [&](const auto& c) {
        return c.second.state != ChestState::Sunk && c.second.cell == cell;
    });
}

void surface_chest(Scene& scene, const SinkDrop& drop, const GameData&, SpriteTables&) {
    const ObjectId id = next_object_id(scene.objects);
    const std::uint32_t kind = wreck_size(drop.hull);
    ObjectRecord record{.fields = {chest_class, 0, 0, 0, static_cast<std::uint32_t>(drop.cell.x),
                                   static_cast<std::uint32_t>(drop.cell.y), kind, 0},
                        .id = id.value,
                        .class_id = chest_class};
    auto made = new_object(tick_animations(scene), record);
    // Both layers of the result must be filled; otherwise no object and no chest come into being.
    if (!made || !*made) return;
    Object object = std::move(**made);
    object.id = id;
    // Appended, not sorted in by y: the end of the tick sorts the list again,
    // and the phases until then find objects by id.
    scene.objects.push_back(std::move(object));

    Chest chest;
    chest.cell = drop.cell;
    chest.value = drop.value;
    chest.kind = kind;
    // The chest gets its own generator, seeded with its id, which later decides how long it
    // floats.
    chest.rng = object_seed(id, scene.tick.rnd_init, scene.tick.rng);
    chest.state = ChestState::Rising;
    chest.target = 1;
    chest.passes = 0;
    chest.hurried = false;
    // Rising uses variant 0 backwards, the same frames that sinking plays forwards.
    ChestFrames look = chest_frames(tick_animations(scene), kind, 0);
    chest.first = look.first;
    chest.last = look.last;
    chest.frame = look.last - 1;
    // The first frame counts as shown at once: with ten frames, 8 is drawn and 7 comes next. A
    // look of one or two frames has nothing left to play, so its single pass is already complete.
    if (scene.tick.ticks >= 2) {
        chest.stepped = scene.tick.ticks;
        chest.drawn = look.last - 1;
        if (look.last <= 1) {
            chest.frame = look.last - 1;
            chest.passes = 1;
        } else {
            chest.frame = look.last - 2;
        }
    }
    show_on_object(scene, id, std::move(look.frames), 0);
    scene.combat.chests[id] = chest;
    scene.tick.sound_events.push_back(
        {"wreck1", cell_centre(drop.cell.x), cell_centre(drop.cell.y)});
}

// Takes one step of a chest; false once it has sunk for good.
bool step_chest(Scene& scene, ObjectId id, Chest& chest, const GameData& data,
                SpriteTables& sprites) {
    switch (chest.state) {
    case ChestState::Rising:
        // The pass count is tested before the next frame, so a change of state comes on the call
        // after the one that completed the last pass.
        if (chest.passes >= chest.target) {
            chest_set_state(scene, id, chest, ChestState::Afloat, data, sprites);
        } else if (frame_due(scene, chest)) {
            chest.stepped = scene.tick.ticks;
            chest.drawn = chest.frame;
            chest.frame -= 1;
            // Below frame 0 the backward run is complete. It restarts at last - 1, the frame it
            // began with.
            if (chest.frame < 0) {
                chest.frame = chest.last - 1;
                chest.passes += 1;
            }
        }
        return true;
    case ChestState::Afloat:
        if (chest.passes >= chest.target) {
            chest_set_state(scene, id, chest, ChestState::Sinking, data, sprites);
            return true;
        }
        // A hurried chest is put on its last pass, so it sinks as soon as the current run of
        // frames ends. The test for 0 keeps the unsigned count from wrapping.
        if (chest.hurried) chest.passes = chest.target == 0 ? 0 : chest.target - 1;
        frame_step_forward(scene, chest);
        return true;
    case ChestState::Sinking:
        if (chest.passes >= chest.target) {
            chest.passes = 0;
            chest.state = ChestState::Sunk;
            chest.hurried = false;
            // The object goes here; returning false makes step_wrecks drop the chest's entry as
            // well.
            std::erase_if(scene.objects, [&](const Object& o) { return o.id == id; });
            return false;
        }
        frame_step_forward(scene, chest);
        return true;
    default:
        // A sunk chest (as a loaded game may hold) is done.
        return chest.state != ChestState::Sunk;
    }
}

} // namespace

std::uint32_t wreck_size(std::uint8_t hull) {
    // Boats and merchants (56 and 64 pixels) leave the small chest, the
    // 80-pixel royal ships and bombers the big one, every other class the
    // middle one.
    if (hull >= ship_class_count) return 0;
    const std::uint32_t size = ship_class_table[hull].size;
    return size < 72 ? 0 : size == 72 ? 1 : 2;
}

// A hull number outside the class table gives 0, so such a wreck lets no treasure drift.
std::size_t drifting_treasures(std::uint8_t hull) {
    return hull < ship_class_count ? ship_class_table[hull].treasure_rooms : 0;
}

// Any state but Afloat leads to Sinking, and so does Afloat for a hurried chest, which skips its
// time on the surface. The pass count starts again with each change.
void chest_set_state(Scene& scene, ObjectId id, Chest& chest, ChestState state, const GameData&,
                     SpriteTables&) {
    chest.passes = 0;
    std::uint32_t variant = 0;
    if (state == ChestState::Afloat && !chest.hurried) {
        chest.state = ChestState::Afloat;
        // 5 to 20 passes afloat: a draw of 37 leaves 5 after the modulo and gives 10.
        chest.target = 5 + (draw(chest.rng) % 16);
        variant = 1;
    } else {
        chest.state = ChestState::Sinking;
        chest.target = 1;
    }
    ChestFrames look = chest_frames(tick_animations(scene), chest.kind, variant);
    chest.first = look.first;
    chest.last = look.last;
    chest.frame = chest.first;
    chest.stepped = 0;
    show_on_object(scene, id, std::move(look.frames), variant);
    // With stepped at 0 a frame is due from tick 2 on, or at once when hurried, so the first one
    // is taken here without waiting for the next call. A look of a single frame completes its
    // first pass right away.
    if (scene.tick.ticks >= 2 || chest.hurried) {
        chest.stepped = scene.tick.ticks;
        chest.drawn = chest.first;
        chest.frame = chest.first + 1;
        if (chest.frame > chest.last) {
            chest.frame = chest.first;
            chest.passes = 1;
        }
    }
}

void step_wrecks(Scene& scene, const GameData& data, SpriteTables& sprites) {
    const std::uint32_t now = scene.tick.ticks;
    std::erase_if(scene.combat.sinkings, [&](const Sinking& s) { return s.until <= now; });

    SinkDropSplit drops = split_due_sink_drops(std::move(scene.combat.sink_drops), now);
    // Put back before the due drops are handled, so that the list is whole again while the calls
    // below work on the scene.
    scene.combat.sink_drops = std::move(drops.later);
    const std::vector<SinkDrop>& due = drops.due;
    for (const SinkDrop& drop : due) {
        // A cell that is taken costs only the chest; the treasures below are dropped all the same.
        if (leviathan_cell_free(scene, false, no_object, drop.cell.x, drop.cell.y, true, false) &&
            !chest_on(scene, drop.cell))
            surface_chest(scene, drop, data, sprites);
        // The class limits how many treasures drift off, taken from the front: of five aboard a
        // ship with three rooms, the first three. The rest are not dropped.
        const std::size_t k = std::min(drifting_treasures(drop.hull), drop.treasures.size());
        for (std::size_t i = 0; i < k; ++i) {
            const Treasure& treasure = drop.treasures[i];
            if (scene.mission.mission == "miss007" && treasure.kind == 22 && scene.script.brain)
                scene.script.brain->fields[0] = 0;
            drop_treasure_near(scene, treasure, cell_centre(drop.cell.x), cell_centre(drop.cell.y),
                               data, sprites);
        }
    }

    for (ObjectId id : chest_ids(scene)) {
        // The entry is out of the map while it is stepped and goes back only if the chest lives
        // on; otherwise it ends with the node.
        auto node = scene.combat.chests.extract(id);
        if (node.empty()) continue;
        if (step_chest(scene, id, node.mapped(), data, sprites))
            scene.combat.chests.insert(std::move(node));
    }
}

} // namespace saltmarch

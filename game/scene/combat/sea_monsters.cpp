/*
 * Plays the sea monsters' pictures and works out their headings, paths and blows. sea_monster_step
 * sets a record up for a new state and, for Striking, Attacking and Dying, goes straight on to
 * sea_monster_strike, which is then called tick by tick until the wanted loops are done. During an
 * attack that function lands the blow through strike_prey at the kind's strike frame. Timing lives
 * in the SeaMonster record handed in, while the object is found by an index that a treasure
 * pick-up can make stale. monster_path_step chooses among the neighbours that monster_cell_free
 * allows.
 */
#include "game/scene/combat/sea_monsters.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/damage.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace saltmarch {

namespace {

// The order matters: monster_path_step settles equal distances by the place in this list.
constexpr std::array<Cell, 8> neighbours{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};

// The cell of a whirlpool, reef, lava, treasure or sheep; none for other
// objects.
std::optional<Cell> sea_thing_cell(const Object& object) {
    if (auto cell = lying_cell(object)) return cell;
    if (std::holds_alternative<ObjectKind::Treasure>(object.kind.value))
        return position_cell(object);
    return std::nullopt;
}

// A monster holds at most two treasures through this path. The first treasure or lying object
// found on its cell decides, and a lying one ends the search with nothing taken.
void pick_up_treasure(Scene& scene, std::size_t index) {
    ObjectId id = scene.objects[index].id;
    auto& held = scene.script.held;
    auto holding = std::count_if(held.begin(), held.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    if (holding > 1) return;
    Cell cell = position_cell(scene.objects[index]);
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        std::optional<Cell> at = sea_thing_cell(scene.objects[i]);
        if (!at || *at != cell) continue;
        Object& found = scene.objects[i];
        if (std::holds_alternative<ObjectKind::Treasure>(found.kind.value) && found.treasure) {
            // Position and treasure are copied before the erase, which shifts every later object,
            // possibly the monster itself; index is not to be used after it.
            Point where{found.x, found.y};
            held.emplace_back(id, *found.treasure);
            scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(i));
            queue_sound(scene, "trea2", where);
        }
        return;
    }
}

std::int64_t rounded_times_15(float value) {
    return round_half_away<std::int64_t>(value * 15.0F);
}

// Hits the first ship on the cell remembered as prey. If no ship is there any more, nothing is
// hit, no strength is spent and must_move stays as it was.
void strike_prey(Scene& scene, std::size_t index, SeaMonster& monster, const GameData& data,
                 SpriteTables& sprites) {
    const Object* target = nullptr;
    for (const Object& object : scene.objects) {
        if (object.ship && position_cell(object) == monster.prey->cell) {
            target = &object;
            break;
        }
    }
    if (target == nullptr) return;
    if (monster.mode != SeaMonsterMode::Strong) monster.must_move = true;
    const Object& self = scene.objects[index];
    ObjectId self_id = self.id;
    std::int64_t h = self.combat ? rounded_times_15(self.combat->hull) : 0;
    std::int64_t m =
        self.combat ? std::max<std::int64_t>(rounded_times_15(self.combat->max_hull), 1) : 1;
    // Half strength, 750 of 1500, gives 50 times 375, or 18750. The value 5 among the ship's
    // heroes leaves 4688 of that, and protection magic then 937.
    std::int64_t p = (h * 100 / m) * 375;
    if (contains_byte(target->ship->heroes, 5)) p -= p * 75 / 100;
    if (target->combat && target->combat->protect_magic > 0.0F) p = p * 20 / 100;
    std::optional<Side> owner = self.owner;
    strike_object(scene, target->id, static_cast<float>(p) / 15.0F, owner, data, sprites);
    // Looked up again by id, since the strike may have changed the object list. The blow costs 5
    // percent of full strength, 75 of 1500, taken from the h read before the strike.
    if (Object* again = object_by_id(scene.objects, self_id); again && again->combat)
        again->combat->hull =
            static_cast<float>(std::max<std::int64_t>(h - m * 5 / 100, 0)) / 15.0F;
}

} // namespace

// The digits are kind, state and heading: kind 2 attacking at heading 5 gives UMON235. Dying uses
// one name for all kinds and headings.
std::string monster_animation(SeaMonsterState state, std::uint8_t kind, std::uint8_t heading) {
    if (state == SeaMonsterState::Dying) return "UMON040";
    const int n = state == SeaMonsterState::Moving     ? 0
                  : state == SeaMonsterState::Rising   ? 1
                  : state == SeaMonsterState::Striking ? 2
                                                       : 3;
    return "UMON" + std::to_string(kind) + std::to_string(n) + std::to_string(heading);
}

// Only the signs of the differences count, so (5, 5) to (9, 4) gives 1. 0 points to larger x, 2 to
// smaller y, 4 to smaller x and 6 to larger y, with the diagonals between. Equal cells also give
// 0, so a caller that cares must compare them first.
std::uint8_t monster_heading(Cell from, Cell to) {
    int dx = (to.x > from.x) - (to.x < from.x);
    int dy = (to.y > from.y) - (to.y < from.y);
    if (dx == 1) return dy == 0 ? 0 : dy < 0 ? 1 : 7;
    if (dx == 0) return dy == 0 ? 0 : dy < 0 ? 2 : 6;
    return dy == 0 ? 4 : dy < 0 ? 3 : 5;
}

// Clearing last makes the first picture due at once. Rising returns before showing one, and a
// state without a case gets only the reset, keeping its old delay and wanted.
void sea_monster_step(Scene& scene, std::size_t index, SeaMonster& monster, SeaMonsterState state,
                      const GameData& data, SpriteTables& sprites) {
    monster.loops = 0;
    monster.start = monster.now;
    monster.last.reset();
    monster.state = state;
    monster.frame = 0;
    monster.first = 0;
    const Object& self = scene.objects[index];
    Point at{self.x, self.y};
    switch (state) {
    case SeaMonsterState::Rising:
        monster.delay = 2 + (draw(monster.rng) & 1U);
        if (!monster.hurried) {
            // The value is not used, but the draw moves the monster's random sequence on; without
            // it the later draws would differ.
            draw(monster.rng);
            monster.wanted = 1;
        } else {
            // With no loop wanted, animate leaves Rising on the next tick without a picture.
            monster.wanted = 0;
        }
        // Has to stay the last use of index in this case, since taking a treasure can shift the
        // objects.
        pick_up_treasure(scene, index);
        return;
    case SeaMonsterState::Striking:
        monster.delay = 2;
        monster.wanted = 1;
        break;
    case SeaMonsterState::Attacking:
        // After eating another monster there is no prey, and the heading from place_on stays.
        if (monster.prey)
            monster.heading = monster_heading(position_cell(self), monster.prey->cell);
        monster.delay = 3;
        monster.wanted = 1;
        queue_sound(scene, "atmons3", at);
        break;
    case SeaMonsterState::Dying:
        monster.heading = 0;
        monster.kind = 0;
        monster.first = 3;
        monster.delay = 2;
        monster.frame = 3;
        monster.wanted = 1;
        queue_sound(scene, "deamons", at);
        break;
    default:
        return;
    }
    sea_monster_strike(scene, index, monster, data, sprites);
}

void sea_monster_strike(Scene& scene, std::size_t index, SeaMonster& monster, const GameData& data,
                        SpriteTables& sprites) {
    std::uint32_t wait = monster.hurried ? 0 : monster.delay;
    // With delay 2 and the last picture at tick 10, tick 11 is skipped and 12 shows the next. A
    // hurried monster shows one each tick.
    if (monster.last && wrapping_add(*monster.last, wait) > monster.now) return;
    monster.last = monster.now;
    auto loaded = load_animation(tick_animations(scene),
                                 monster_animation(monster.state, monster.kind, monster.heading));
    // If no animation loads, the list is empty, the old picture stays and this one call counts as
    // a loop, so the state can still move on.
    std::vector<Frame> frames = loaded ? std::move(*loaded) : std::vector<Frame>{};
    if (monster.frame < frames.size()) {
        Frame frame = frames[monster.frame];
        // Only the picture's parts shift along the heading; the object keeps its own position.
        if (monster.state == SeaMonsterState::Attacking) {
            const Cell& push = heading_steps[monster.heading % 8];
            for (FramePart& part : frame) {
                part.dx += 32 * push.x;
                part.dy += 32 * push.y;
            }
        }
        scene.objects[index].frames = {std::move(frame)};
    }
    // A loop passes the strike frame at most once, so one wanted loop means one blow at most. The
    // strike may change the object list, and index is not used below it.
    if (monster.state == SeaMonsterState::Attacking &&
        monster.frame == monster_strike_frame[monster.kind % 4] && monster.prey &&
        monster.prey->kind == PreyKind::Ship)
        strike_prey(scene, index, monster, data, sprites);
    monster.frame += 1;
    if (monster.frame >= std::max<std::size_t>(frames.size(), 1)) {
        monster.frame = monster.first;
        monster.loops += 1;
    }
}

// Considers the free neighbours of at that lie within 2 cells of the goal on both axes, so a goal
// more than 3 cells away on either axis gives none.
std::optional<Cell> monster_path_step(const Scene& scene, ObjectId id, const SeaMonster& monster,
                                      Cell goal, Cell at) {
    std::vector<Cell> candidates;
    for (const Cell& step : neighbours) {
        Cell c{at.x + step.x, at.y + step.y};
        if (!monster.area.between_corners(c)) continue;
        if (std::abs(c.x - goal.x) > 2 || std::abs(c.y - goal.y) > 2) continue;
        if (!monster_cell_free(scene, id, c.x, c.y, true, false)) continue;
        candidates.push_back(c);
    }
    if (candidates.empty()) return std::nullopt;
    auto distance = [&goal](Cell c) {
        auto dx = static_cast<float>(c.x - goal.x);
        auto dy = static_cast<float>(c.y - goal.y);
        return std::floor(std::sqrt(dx * dx + dy * dy) + 0.5F);
    };
    // Takes the last candidate nearer than the first, which need not be the nearest. From (5, 5)
    // to (7, 5) with all neighbours free, the first candidate (5, 6) has rounded distance 2, and
    // the search from the end stops at (6, 4) with 1.
    float first = distance(candidates.front());
    for (std::size_t i = candidates.size(); i-- > 0;)
        if (distance(candidates[i]) < first) return candidates[i];
    return candidates.front();
}

bool monster_cell_free(const Scene& scene, ObjectId id, std::int32_t x, std::int32_t y,
                       bool check_objects, bool allow_treasure) {
    if (!in_map(scene, x, y)) return false;
    const TerrainGrid& terrain = scene.map.terrain;
    std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * terrain.width;
    // Being in the map does not prove that the terrain grid covers the cell, so its own size is
    // tested before words is read.
    if (x >= static_cast<std::int64_t>(terrain.width) ||
        y >= static_cast<std::int64_t>(terrain.height) || i >= terrain.words.size())
        return false;
    if ((terrain.words[i] & (0x08U | 0x40U | 0x80U)) != 0) return false;
    Cell cell{x, y};
    if (check_objects) {
        for (const Object& object : scene.objects)
            if (object.ship && position_cell(object) == cell) return false;
        for (const Object& object : scene.objects) {
            std::optional<Cell> at = sea_thing_cell(object);
            if (!at || *at != cell) continue;
            // An allowed treasure ends the search, so things after it in the list on the same cell
            // are not looked at.
            if (allow_treasure && std::holds_alternative<ObjectKind::Treasure>(object.kind.value))
                break;
            return false;
        }
    }
    return !sea_creature_at(scene, x, y, id);
}

} // namespace saltmarch

/*
 * Runs the whales of the whale zones one tick at a time. step_leviathan_records drops the records
 * of zones that are gone, hurries whales caught by a hazard, makes missing records and hands each
 * whale to step_one, which moves it through its states. Moves go through leviathan_step and
 * pictures through leviathan_set_state, and a state with a picture lasts until loops has caught up
 * with wanted. Shots only lower life; the outcome is settled when the whale's next pause below
 * ends. whale.cell and the zone object's position are kept together, and the draws come from the
 * whale's own lcg, so their order decides its course.
 */
#include "game/scene/creatures/leviathans.hpp"

#include "game/assets/picture_series.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/movement/walk_path.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// The outer ring in the turning order of the headings, two entries to an eighth: ring2[2 * h] lies
// straight out along heading h, so ring2[4] is (0, -2) for heading 2.
constexpr std::array<Cell, 16> ring2{{{2, 0},
                                      {2, -1},
                                      {2, -2},
                                      {1, -2},
                                      {0, -2},
                                      {-1, -2},
                                      {-2, -2},
                                      {-2, -1},
                                      {-2, 0},
                                      {-2, 1},
                                      {-2, 2},
                                      {-1, 2},
                                      {0, 2},
                                      {1, 2},
                                      {2, 2},
                                      {2, 1}}};

// Both parts of d must lie in -2 to 2. (0, 0) gives 12, the middle, and (2, -1) gives 4 + 5 = 9.
constexpr std::size_t weight_index(Cell d) {
    return static_cast<std::size_t>((d.x + 2) + 5 * (d.y + 2));
}

// The eastward row as the zones' data gives it.
constexpr LeviathanWeights east_row{1,  1,  2, 5, 10, 1,  1,  2, 10, 15, 1, 1, 2,
                                    20, 20, 1, 1, 2,  10, 15, 1, 1,  2,  5, 10};

// Row r turns the eastward row by r eighths of a turn: each ring of the
// square moves round by its share, one cell of the inner ring (the eight
// headings) and two of the outer per eighth, so even rows are exact quarter
// turns and mirrors.
std::array<LeviathanWeights, 9> make_weight_rows() {
    std::array<LeviathanWeights, 9> rows{};
    for (std::size_t r = 0; r < 8; ++r) {
        LeviathanWeights& row = rows[r];
        row[weight_index({0, 0})] = east_row[weight_index({0, 0})];
        // Adding 8 before taking r away keeps the heading from going below zero: p = 0 in row 7
        // reads heading 1 of the eastward row.
        for (std::size_t p = 0; p < 8; ++p)
            row[weight_index(direction_step(static_cast<std::uint8_t>(p)))] =
                east_row[weight_index(direction_step(static_cast<std::uint8_t>(p + 8 - r)))];
        // In row 2 the cell (0, -2), p = 4, reads ring2[(4 + 16 - 4) % 16] = ring2[0], the (2, 0)
        // cell with weight 20, so the pull that was east now lies along heading 2.
        for (std::size_t p = 0; p < 16; ++p)
            row[weight_index(ring2[p])] = east_row[weight_index(ring2[(p + 16 - 2 * r) % 16])];
    }
    rows[8].fill(1);
    return rows;
}

// Null when the zone has no record. The pointer goes into the map and holds until that entry is
// erased.
Leviathan* leviathan_record(Scene& scene, ObjectId id) {
    auto it = scene.combat.leviathans.find(id);
    return it == scene.combat.leviathans.end() ? nullptr : &it->second;
}

// The first sea thing on the cell when it is a treasure object.
std::optional<std::size_t> treasure_at(const Scene& scene, Cell cell) {
    auto thing = sea_thing_at(scene, cell.x, cell.y);
    if (!thing || !std::holds_alternative<ObjectKind::Treasure>(scene.objects[*thing].kind.value))
        return std::nullopt;
    return thing;
}

// A chest keeps its cell in every state but Sunk.
bool chest_blocks(const Scene& scene, Cell cell) {
    return std::any_of(
        scene.combat.chests.begin(), scene.combat.chests.end(), [&](const auto& entry) {
            return entry.second.cell == cell && entry.second.state != ChestState::Sunk;
        });
}

// 25 to 75 ticks, both included.
std::uint32_t pause_draw(RngState& lcg) {
    return 25 + draw(lcg) % 51;
}

// A hurried whale has no wait between its frames.
std::uint32_t delay_of(const Leviathan& whale) {
    return whale.hurried ? 0 : whale.delay;
}

// Uses the same row and heading digits as the picture name in leviathan_animation, so mask and
// picture belong together. Change the two names together.
std::string mask_name(const Leviathan& whale) {
    return fmt::format("WHALEM_{}{}", leviathan_row(whale.state), whale.heading);
}

// A draw of a column or row inside the bounds; a crossed pair counts as one
// cell wide.
std::int32_t draw_inside(RngState& lcg, std::int32_t lo, std::int32_t hi) {
    // Taken in 64 bits because hi - lo + 1 can overflow 32. With lo 3 and hi 7 the width is 5 and
    // the draw gives 3 to 7.
    const std::int64_t width = std::max<std::int64_t>(std::int64_t{hi} - lo + 1, 1);
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(draw(lcg) % width));
}

// Builds a record from the zone's data words but stores nothing: the caller puts it in the map and
// moves the object to its cell. When the start cell is not open the record is made Gone, and since
// it still exists it is not made afresh next tick.
Leviathan new_leviathan(Scene& scene, const Object& zone) {
    Leviathan whale;
    auto word = [&](std::size_t k) { return static_cast<std::int32_t>(zone.word(k)); };
    const Cell centre{word(7), word(8)};
    const std::int32_t w = word(10);
    const std::int32_t h = word(11);
    const auto width = static_cast<std::int32_t>(std::min<std::uint32_t>(scene.width(), INT32_MAX));
    const auto height =
        static_cast<std::int32_t>(std::min<std::uint32_t>(scene.height(), INT32_MAX));
    // Words 10 and 11 are reaches to each side of the centre, cut to the map. Centre (10, 4) with
    // reaches 3 and 6 on a large map gives columns 7 to 13 and rows 0 to 10. If the words are
    // missing or either reach is below 1, the bounds are the whole map.
    if (zone.record.fields.size() > 11 && w >= 1 && h >= 1) {
        // In 64 bits: the words may hold anything.
        auto clamped = [](std::int64_t v, std::int64_t hi) {
            return static_cast<std::int32_t>(
                std::clamp<std::int64_t>(v, 0, std::max<std::int64_t>(hi, 0)));
        };
        const std::int64_t x = centre.x;
        const std::int64_t y = centre.y;
        whale.bounds =
            CellRect::from_corners(clamped(x - w, width - 1), clamped(y - h, height - 1),
                                   clamped(x + w, width - 1), clamped(y + h, height - 1));
    } else {
        whale.bounds = CellRect::from_corners(0, 0, width - 1, height - 1);
    }
    // Values 0 to 8 choose a ready-made row; with anything higher the zone brings its own 25
    // weights in words 14 to 38. Those are raised to at least 1, so no free cell is ruled out by
    // its weight.
    const std::uint32_t row = zone.word(13);
    if (row < 9) {
        whale.weights = leviathan_weight_rows[row];
    } else {
        for (std::size_t k = 0; k < 25; ++k)
            whale.weights[k] = std::max<std::uint32_t>(zone.word(14 + k), 1);
    }
    whale.life = word(6);
    whale.refill_life = word(6);
    whale.max_life = word(5);
    whale.shows = word(39);
    whale.f40 = word(40);
    whale.lcg = object_seed(zone.id, scene.tick.rnd_init, scene.tick.rng);
    whale.cell = centre;
    const std::uint32_t now = scene.tick.ticks;
    // Looks at terrain, other whales and chests, but unlike leviathan_cell_free not at ships, sea
    // things or sea monsters.
    bool open = in_map(scene, centre.x, centre.y);
    if (open) {
        const std::size_t i = static_cast<std::size_t>(centre.x) +
                              static_cast<std::size_t>(centre.y) * scene.map.terrain.width;
        // The same terrain rule as in leviathan_cell_free: bit 8 clear and the second hex digit at
        // most 3. A word of 0x30 passes, while 0x38 and 0x40 do not.
        open = i < scene.map.terrain.words.size() && (scene.map.terrain.words[i] & 8U) == 0 &&
               (scene.map.terrain.words[i] & 0xF0U) < 64;
    }
    if (open)
        for (const auto& [id, other] : scene.combat.leviathans)
            if (id != zone.id && other.in_slot && other.cell == centre) open = false;
    if (open && chest_blocks(scene, centre)) open = false;
    if (open) {
        whale.state = LeviathanState::WaitingBelow;
        whale.in_slot = true;
        whale.since = now;
        whale.wait = pause_draw(whale.lcg);
    } else {
        // in_slot stays false, so the record bars no cell to others and cannot be hit.
        whale.state = LeviathanState::Gone;
    }
    return whale;
}

// Ends a picture and starts a fresh pause below. Life, cell, in_slot and comes_up are left alone,
// since WaitingBelow reads them when the pause is over.
void rest_leviathan(Leviathan& whale, std::uint32_t now) {
    whale.loops = 0;
    whale.since = now;
    whale.state = LeviathanState::WaitingBelow;
    whale.picture = false;
    whale.hurried = false;
    whale.wait = pause_draw(whale.lcg);
}

void animate(Leviathan& whale, std::uint32_t now) {
    if (reached(now, whale.last, delay_of(whale))) advance_leviathan_frame(whale, now);
}

// Moves only the zone object, not whale.cell; does nothing when the object is gone.
void place_zone(Scene& scene, ObjectId id, Cell cell) {
    if (Object* zone = object_by_id(scene.objects, id)) {
        zone->x = cell_centre(cell.x);
        zone->y = cell_centre(cell.y);
    }
}

// Takes one step of the state machine. A living whale goes round between WaitingBelow and Surface,
// moving before each surfacing. Once life is used up, comes_up decides at the end of a pause
// whether it dives or gives up its cell.
void step_one(Scene& scene, ObjectId id, Leviathan& whale, const GameData& data,
              SpriteTables& sprites) {
    const std::uint32_t now = scene.tick.ticks;
    // Looked up anew at each use, because an index into scene.objects holds only while no object
    // before it is added or removed.
    auto index = [&]() { return find_object(scene.objects, id); };
    switch (whale.state) {
    case LeviathanState::WaitingBelow: {
        if (!reached(now, whale.since, whale.wait)) break;
        if (whale.life > 0) {
            // With no cell to go to, its own included, it stays below and tries again after a new
            // pause.
            if (auto i = index(); i && leviathan_step(scene, *i, whale)) {
                leviathan_set_state(scene, *index(), whale, LeviathanState::Surface, data, sprites);
            } else {
                rest_leviathan(whale, now);
            }
        } else if (whale.comes_up) {
            auto i = index();
            if (!i || !leviathan_step(scene, *i, whale)) {
                rest_leviathan(whale, now);
                break;
            }
            // leviathan_step has just set a heading from the move. It is put back to 0 before the
            // pictures are chosen, so the dive uses WHALE_10 and lying under uses WHALE_20
            // whichever way it moved.
            whale.heading = 0;
            leviathan_set_state(scene, *i, whale, LeviathanState::Diving, data, sprites);
        } else {
            // Giving up the slot frees the cell for other whales and chosen moves while this one
            // is away.
            whale.in_slot = false;
            whale.loops = 0;
            whale.since = now;
            // shown goes up only when Moving finds a cell. With shows at 2 a whale returns twice
            // and is Gone after its third death; with 0 it is Gone after the first.
            if (whale.shown < whale.shows) {
                whale.state = LeviathanState::WaitingToMove;
            } else {
                whale.state = LeviathanState::Gone;
                whale.hurried = false;
            }
        }
        break;
    }
    case LeviathanState::Surface:
    case LeviathanState::ComingUp:
        // wanted is 1 in both states, so the frames run through once before it rests.
        if (whale.loops >= whale.wanted) {
            rest_leviathan(whale, now);
        } else {
            animate(whale, now);
        }
        break;
    case LeviathanState::Diving:
        if (whale.loops < whale.wanted) {
            animate(whale, now);
        } else if (auto i = index()) {
            leviathan_set_state(scene, *i, whale, LeviathanState::Under, data, sprites);
        }
        break;
    case LeviathanState::Under:
        if (whale.loops < whale.wanted && whale.comes_up) {
            animate(whale, now);
            break;
        }
        {
            const Object* zone = object_by_id(scene.objects, id);
            const bool empty = zone == nullptr || !zone->deposit ||
                               !(zone->deposit->remaining.value_or(0.0F) >= 1.0F);
            whale.comes_up = false;
            if (empty) {
                whale.wanted = whale.loops + 1;
            } else if (auto i = index()) {
                leviathan_set_state(scene, *i, whale, LeviathanState::ComingUp, data, sprites);
            }
        }
        break;
    case LeviathanState::WaitingToMove:
        // After a death, wait still holds the last pause of 25 to 75 ticks, counted again from the
        // new since. After a failed search it is the long wait set in Moving.
        if (!reached(now, whale.since, whale.wait)) break;
        whale.loops = 0;
        whale.since = now;
        whale.state = LeviathanState::Moving;
        whale.hurried = false;
        break;
    case LeviathanState::Moving: {
        // One cell is tried per tick and loops counts the tries, so the search is broken off after
        // 100 misses.
        if (whale.loops > 99) {
            whale.loops = 0;
            whale.since = now;
            whale.state = LeviathanState::WaitingToMove;
            whale.hurried = false;
            // The clamp keeps the wait above zero before the cast to unsigned: f40 of 2 gives
            // 21750 ticks and the top value 9 gives 750.
            whale.f40 = std::clamp(whale.f40, 0, 9);
            whale.wait = static_cast<std::uint32_t>(27750 - 3000 * whale.f40);
            break;
        }
        whale.loops += 1;
        // The column is drawn before the row; swapping them changes where a whale with the same
        // lcg turns up.
        const std::int32_t x = draw_inside(whale.lcg, whale.bounds.x, whale.bounds.last_x());
        const std::int32_t y = draw_inside(whale.lcg, whale.bounds.y, whale.bounds.last_y());
        // The object goes to each cell tried, even one that is then refused, while whale.cell
        // changes only once the cell is found free.
        place_zone(scene, id, {x, y});
        // It has left its old cell: only ships, hazards and the others
        // that sit somewhere keep it out.
        if (!leviathan_cell_free(scene, true, id, x, y, true, false)) break;
        whale.cell = {x, y};
        if (Object* zone = object_by_id(scene.objects, id); zone && zone->deposit)
            zone->deposit->remaining = zone->deposit->refill;
        whale.life = whale.refill_life;
        whale.comes_up = true;
        whale.shown += 1;
        whale.in_slot = true;
        // Comes last because it sets the state back to WaitingBelow with a fresh pause; the whale
        // is first seen after that pause.
        rest_leviathan(whale, now);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Filled by a function at program start, so initialisers of globals in other source files must not
// count on it being ready.
const std::array<LeviathanWeights, 9> leviathan_weight_rows = make_weight_rows();

// Diving and ComingUp share a row because they use the same pictures; leviathan_sprite plays them
// backwards for ComingUp.
std::uint32_t leviathan_row(LeviathanState state) {
    switch (state) {
    case LeviathanState::Surface:
        return 0;
    case LeviathanState::Diving:
    case LeviathanState::ComingUp:
        return 1;
    case LeviathanState::Under:
        return 2;
    default:
        return 9;
    }
}

// Only the signs count, so a move of (2, -1) gives heading 1 just as (1, -1) does. Even headings
// are straight, odd ones diagonal.
std::uint8_t leviathan_heading(std::int32_t dx, std::int32_t dy, std::uint8_t old) {
    if (dx < 0) return dy < 0 ? 3 : dy == 0 ? 4 : 5;
    if (dx > 0) return dy < 0 ? 1 : dy == 0 ? 0 : 7;
    if (dy < 0) return 2;
    if (dy > 0) return 6;
    return old;
}

// Layers add up as life falls: 60 of 80 is 75 percent and gives 3, 40 of 80 gives 7. Life below
// zero gives all four, and the floor of 1 on max_life prevents a division by zero.
std::uint32_t leviathan_layers(std::int32_t life, std::int32_t max_life) {
    const std::int64_t percent = std::int64_t{life} * 100 / std::max<std::int64_t>(max_life, 1);
    return 1U | (percent < 76 ? 2U : 0U) | (percent < 51 ? 4U : 0U) | (percent < 26 ? 8U : 0U);
}

// own_cell leaves the whale's own record out of the test; without it a whale in its slot could not
// choose to stay where it is.
bool leviathan_cell_free(const Scene& scene, bool own_cell, ObjectId id, std::int32_t x,
                         std::int32_t y, bool ships_block, bool treasure_allowed) {
    if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(scene.width()) ||
        y >= static_cast<std::int64_t>(scene.height()))
        return false;
    const TerrainGrid& terrain = scene.map.terrain;
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * terrain.width;
    // The column is checked against the terrain's own width too, or a cell past its edge would
    // read a word of the next row.
    if (x >= static_cast<std::int64_t>(terrain.width) || i >= terrain.words.size()) return false;
    const std::uint32_t word = terrain.words[i];
    if (((word >> 4) & 15U) > 3 || (word & 8U) != 0) return false;
    const Cell cell{x, y};
    // A ship bars the cell it is on and also the first point of its path.
    if (ships_block)
        for (const Object& o : scene.objects)
            if (o.ship && (position_cell(o) == cell ||
                           (!o.ship->path.empty() && point_cell(o.ship->path.front()) == cell)))
                return false;
    if (auto thing = sea_thing_at(scene, x, y)) {
        const bool treasure =
            std::holds_alternative<ObjectKind::Treasure>(scene.objects[*thing].kind.value);
        if (!(treasure && treasure_allowed)) return false;
    }
    // A sea monster bars the cell only if it has a record and is neither Resting nor Gone.
    for (const Object& o : scene.objects) {
        if (monster_type(o) != 507U || position_cell(o) != cell) continue;
        auto monster = scene.combat.sea_monster_states.find(o.id);
        if (monster != scene.combat.sea_monster_states.end() &&
            monster->second.state != SeaMonsterState::Resting &&
            monster->second.state != SeaMonsterState::Gone)
            return false;
    }
    for (const auto& [other_id, other] : scene.combat.leviathans) {
        if (own_cell && other_id == id) continue;
        if (other.in_slot && other.cell == cell) return false;
    }
    return !chest_blocks(scene, cell);
}

// Gathers the free cells of the square inside the bounds, its own among them, and draws one by
// weight. On false neither the whale nor the zone has changed and nothing was drawn.
bool leviathan_step(Scene& scene, std::size_t index, Leviathan& whale) {
    if (index >= scene.objects.size()) return false;
    const ObjectId id = scene.objects[index].id;
    // A whale that holds two treasures already may not enter a treasure cell at all.
    const bool treasure_allowed = held_count(scene, id) < 2;
    struct Quarry {
        Cell d;
        std::uint32_t weight;
    };
    std::vector<Quarry> candidates;
    // The order of the candidates decides which cell a given draw picks, so turning these loops
    // round changes every whale's course.
    for (std::int32_t dx = -2; dx <= 2; ++dx)
        for (std::int32_t dy = -2; dy <= 2; ++dy) {
            const Cell c{whale.cell.x + dx, whale.cell.y + dy};
            if (!whale.bounds.between_corners(c) ||
                !leviathan_cell_free(scene, true, id, c.x, c.y, true, treasure_allowed))
                continue;
            std::uint32_t weight = whale.weights[weight_index({dx, dy})];
            // With the eastward row, treasure on the next cell east raises its weight from 20 to
            // 200.
            if (treasure_at(scene, c)) weight *= 10;
            candidates.push_back({{dx, dy}, weight});
        }
    if (candidates.empty()) return false;
    std::vector<std::uint64_t> weights;
    for (const Quarry& c : candidates)
        weights.push_back(c.weight);
    const Cell d = candidates[draw_weighted(whale.lcg, weights)].d;
    whale.heading = leviathan_heading(d.x, d.y, whale.heading);
    whale.cell = {whale.cell.x + d.x, whale.cell.y + d.y};
    Object& zone = scene.objects[index];
    zone.x = cell_centre(whale.cell.x);
    zone.y = cell_centre(whale.cell.y);
    return true;
}

// Gives the frames of the present state and heading, or none when they cannot be loaded. The shift
// is worked out from the first part of the first frame and added to all parts, so they keep their
// places relative to each other. A first image 96 by 96 shifts by 16 and 16 on the Surface, and by
// 16 and 21 in other states.
std::vector<Frame> leviathan_animation(const Leviathan& whale, const LoadedAnimations& animations) {
    const std::string name = fmt::format("WHALE_{}{}", leviathan_row(whale.state), whale.heading);
    auto loaded =
        whale.state == LeviathanState::Surface
            ? load_composite_masked(animations, name, leviathan_layers(whale.life, whale.max_life))
            : load_animation(animations, name);
    if (!loaded) return {};
    std::vector<Frame> frames = std::move(*loaded);
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (!frames.empty() && !frames.front().empty() && frames.front().front().image) {
        w = static_cast<std::int32_t>(
            std::min<std::uint32_t>(frames.front().front().image->width, INT32_MAX));
        h = static_cast<std::int32_t>(
            std::min<std::uint32_t>(frames.front().front().image->height, INT32_MAX));
    }
    const std::int32_t dx = w / 2 - 32;
    const std::int32_t dy = h / 2 - 32 + (whale.state == LeviathanState::Surface ? 0 : 5);
    for (Frame& frame : frames)
        for (FramePart& part : frame) {
            part.dx += dx;
            part.dy += dy;
        }
    return frames;
}

// Puts up the pictures of the present state and starts them from the beginning. State and heading
// must be set before the call, since they choose the frames, mask, delay and direction.
void leviathan_sprite(Scene& scene, std::size_t index, Leviathan& whale, SpriteTables&) {
    if (index >= scene.objects.size()) return;
    whale.picture = true;
    whale.forward = whale.state != LeviathanState::ComingUp;
    whale.delay = whale.state == LeviathanState::Under     ? 3
                  : whale.state == LeviathanState::Surface ? (whale.heading % 2 == 0 ? 2 : 1)
                                                           : 2;
    // Forgets when the last picture moved on, so the new one does not wait out the old one's
    // delay.
    whale.last = 0;
    Object& zone = scene.objects[index];
    zone.frames = leviathan_animation(whale, tick_animations(scene));
    // Marks these pictures as put up, so step_leviathan_records does not load them again this
    // tick.
    whale.loaded = true;
    whale.loaded_state = whale.state;
    scene.combat.creature_masks[zone.id] = find_frame_set(tick_animations(scene), mask_name(whale));
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(zone.frames.size(), INT32_MAX));
    const std::int32_t last = std::max(n - 1, 0);
    // Four frames run 0 to 3, or 3 to 0 for ComingUp. With no frames both ends are 0, so each
    // advance counts as a full loop and a state with missing pictures still ends.
    whale.first = whale.forward ? 0 : last;
    whale.end = whale.forward ? last : 0;
    whale.frame = whale.first;
    whale.drawn = whale.first;
}

// drawn keeps the frame to show now while frame already points at the next. Passing end goes back
// to first and counts one loop.
void advance_leviathan_frame(Leviathan& whale, std::uint32_t now) {
    whale.last = now;
    whale.drawn = whale.frame;
    whale.frame += whale.forward ? 1 : -1;
    if (whale.forward ? whale.frame > whale.end : whale.frame < whale.end) {
        whale.frame = whale.first;
        whale.loops += 1;
    }
}

// Starts a state together with its pictures, sound and treasure. Diving, Under and ComingUp have
// their own cases; any other value ends as Surface. loops and since start anew, as step_one
// measures the state by them.
void leviathan_set_state(Scene& scene, std::size_t index, Leviathan& whale, LeviathanState state,
                         const GameData& data, SpriteTables& sprites) {
    if (index >= scene.objects.size()) return;
    const ObjectId id = scene.objects[index].id;
    const std::uint32_t now = scene.tick.ticks;
    whale.loops = 0;
    whale.since = now;
    // A whale hurried by a hazard skips the 40 to 80 loops under water and comes straight up.
    if (state == LeviathanState::Under && whale.hurried) state = LeviathanState::ComingUp;
    switch (state) {
    case LeviathanState::Diving:
        whale.state = LeviathanState::Diving;
        leviathan_sprite(scene, index, whale, sprites);
        whale.wanted = 1;
        sound_at(scene, "prote1", whale.cell);
        return;
    case LeviathanState::Under: {
        whale.state = LeviathanState::Under;
        whale.wanted = static_cast<std::int32_t>(40 + draw(whale.lcg) % 41);
        leviathan_sprite(scene, index, whale, sprites);
        if (reached(now, whale.last, delay_of(whale))) advance_leviathan_frame(whale, now);
        drop_held_treasures(scene, id, {cell_centre(whale.cell.x), cell_centre(whale.cell.y)}, data,
                            sprites);
        return;
    }
    case LeviathanState::ComingUp:
        whale.state = LeviathanState::ComingUp;
        leviathan_sprite(scene, index, whale, sprites);
        if (reached(now, whale.last, delay_of(whale))) advance_leviathan_frame(whale, now);
        whale.wanted = 1;
        return;
    default:
        break;
    }
    whale.state = LeviathanState::Surface;
    leviathan_sprite(scene, index, whale, sprites);
    whale.wanted = 1;
    // Only a diagonal heading makes this sound.
    if (whale.heading % 2 == 1) sound_at(scene, "kit4", whale.cell);
    hold_treasures(scene, id, whale.cell.x, whale.cell.y);
}

// Shots count against its life in fifteenths of a hull point, as the blows
// of a waterspout do; quick lime does nothing to a whale. Only a leviathan
// on the LeviathanState::Surface can be hit, and a hit does not send it LeviathanState::Under:
// hunters kill their whale for the catch it leaves.
void hit_leviathan(Scene& scene, ObjectId id, std::uint8_t kind, float damage) {
    constexpr std::uint8_t quick_lime = 10;
    Leviathan* whale = leviathan_record(scene, id);
    // Reads in_slot and picture rather than the state, so a whale waiting below, whose picture is
    // off, takes no harm.
    if (whale == nullptr || !whale->in_slot || !whale->picture || kind == quick_lime) return;
    // Damage of 2 takes 30 points; negative damage counts as none, so a shot cannot heal.
    const auto points = round_half_away<std::int64_t>(std::max(damage, 0.0F) * 15.0F);
    whale->life = static_cast<std::int32_t>(
        std::max<std::int64_t>(std::int64_t{whale->life} - points, INT32_MIN));
}

void step_leviathan_records(Scene& scene, const GameData& data, SpriteTables& sprites) {
    const Selection zones = whale_zone_ids(scene.objects);
    cut_to(scene.combat.leviathans, zones);

    // A whirlpool or reef that is up LeviathanState::Under a leviathan on the
    // LeviathanState::Surface sends it down at once; a dead one leaves nothing to catch.
    for (const Cell& cell : active_hazard_cells(scene.objects, scene.combat.hazards)) {
        for (auto& [id, whale] : scene.combat.leviathans) {
            if (!whale.in_slot || whale.cell != cell || !whale.picture) continue;
            if (whale.life < 1)
                if (Object* zone = object_by_id(scene.objects, id); zone && zone->deposit)
                    zone->deposit->remaining = 0.0F;
            whale.hurried = true;
        }
    }

    for (ObjectId id : zones) {
        auto index = find_object(scene.objects, id);
        if (!index) continue;
        // A new record is stepped in the same tick it is made, and the object is first moved to
        // the start cell so that the two agree.
        if (!scene.combat.leviathans.contains(id)) {
            Leviathan made = new_leviathan(scene, scene.objects[*index]);
            scene.objects[*index].x = cell_centre(made.cell.x);
            scene.objects[*index].y = cell_centre(made.cell.y);
            scene.combat.leviathans[id] = made;
        }
        Leviathan& whale = scene.combat.leviathans.at(id);
        step_one(scene, id, whale, data, sprites);
        // leviathan_sprite would start the animation over; this reloads only frames and mask and
        // leaves frame, loops and delay where they stood.
        if (whale.state != LeviathanState::Gone && whale.picture &&
            (!whale.loaded || whale.loaded_state != whale.state)) {
            if (Object* zone = object_by_id(scene.objects, id)) {
                zone->frames = leviathan_animation(whale, tick_animations(scene));
                scene.combat.creature_masks[id] =
                    find_frame_set(tick_animations(scene), mask_name(whale));
                whale.loaded = true;
                whale.loaded_state = whale.state;
            }
        }
    }
}

} // namespace saltmarch

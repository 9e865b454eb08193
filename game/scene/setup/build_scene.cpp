/*
 * Turns a mission's archive and map into a complete Scene, ready for its first tick. build_scene
 * runs the stages in order: terrain words, map objects, sides and purses, sprites and texts, then
 * clean-up of the object list, and lastly the campaign's additions or a plain rebuild of the
 * towns. The helpers share the Scene and change it in place, so a later stage relies on what an
 * earlier one left there: the hero placing, for one, searches the treasures that the object
 * records gave. Once the objects stand, nests, gorgons, sirens, castles, lairs, amber pictures and
 * sight are derived from them. A failure to read the archive, map, tiles, objects or conditions
 * ends the build with an error, while missing descriptors or texts leave their parts of the scene
 * empty.
 */
#include "game/scene/setup/build_scene.hpp"

#include "game/assets/image.hpp"
#include "game/assets/picture_series.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/combat/castles.hpp"
#include "game/scene/creatures/flyer_step.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/creatures/lairs.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/economy/amber.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/goals.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/movement/treasure_drop.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/objects.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/script/hook_tables.hpp"
#include "game/scene/script/mission_setup.hpp"
#include "game/scene/script/registry.hpp"
#include "game/scene/script/story.hpp"
#include "game/scene/sight.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <tuple>
#include <variant>

namespace saltmarch {

namespace {

// The two 64-bit halves of one 128-bit mask, which campaign_permits joins with `high` in the upper
// half.
struct PermitRow {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// Indexed by mission number, 0 to 11. The order of the rows is therefore their meaning, and a row
// put in the middle would shift the permits of every later mission.
constexpr std::array<PermitRow, 12> permit_rows{{
    {0xFFFFFFFFFFFECBF4, 0x10003DC0001DFB0F},
    {0xFFFFFFFFFFFECBF4, 0x10003DC480FDFB1F},
    {0xFFFFFFFFFFFECBF4, 0x10003DC480FDFF3F},
    {0xFFFFFFFFFFFECBF4, 0x10103DECA0FDFFFF},
    {0xFFFFFFFFFFFECFF5, 0x181C3DEDA8FFFFFF},
    {0xFFFFFFFFFFFECFF5, 0x9A1C3DEDAAFFFFFF},
    {0xFFFFFFFFFFFECFF5, 0x9A5C3DEDAEFFFFFF},
    {0xFFFFFFFFFFFECFF5, 0x9AFC3DEFBEFFFFFF},
    {0xFFFFFFFFFFFECFF5, 0x9EFC3FFFFEFFFFFF},
    {0xFFFFFFFFFFFECFFD, 0x9EFC3FFFFFFFFFFF},
    {0xFFFFFFFFFFFEDFFD, 0xDEFC7FFFFFFFFFFF},
    {0xFFFFFFFFFFFEFFFD, 0xDEFCFFFFFFFFFFFF},
}};

// A stock count from a map field, capped as the garrisons are: the field is
// a 32-bit number a crafted mission may set to anything.
constexpr std::uint32_t max_stock = 99;

// Never gives null: an animation that fails to load becomes an empty one, so users of these
// sprites may follow the pointer without a test. optional_shared below makes the opposite choice.
SharedAnimation shared(const GameData& data, SpriteTables& sprites, const std::string& name) {
    auto frames = load_animation(data, sprites, name);
    return std::make_shared<const Animation>(frames ? std::move(*frames) : Animation{});
}

// Fills the sprite slots by fixed position. Users find a picture by its index, so the order of the
// names and numbers here has to stay in step with them.
void load_shared_sprites(Scene& scene, const GameData& data, SpriteTables& sprites) {
    SharedSprites& s = scene.sprites;
    for (std::uint32_t size = 0; size < 3; ++size) {
        // The sets are asked for in the order 2, 1, 3 and stored in slots 0, 1 and 2, so slot 0
        // holds the set numbered 2. The size index runs from 0 but is passed as 1 to 3.
        auto sets = numbered_animations(data, sprites, NumberedFamily::Fish, {2, 1, 3}, size + 1);
        for (std::size_t i = 0; i < 3; ++i)
            s.fish[size][i] = std::make_shared<const Animation>(std::move(sets[i]));
    }
    for (std::uint32_t d = 0; d < 8; ++d) {
        auto sets = numbered_animations(data, sprites, NumberedFamily::Sheep, {1, 2}, d);
        for (std::size_t i = 0; i < 2; ++i)
            s.sheep_by_direction[d][i] = std::make_shared<const Animation>(std::move(sets[i]));
        // The landing parties are read with colour 42 as their shadow key.
        auto walkers = load_sprite(data, sprites, fmt::format("LNDSPR_{}", d), true, 42, 0);
        // The three slots are, in order, the AMOST_ set, the ANOSIL_ set and the landing party
        // just read for this direction. A failed load leaves an empty animation in the slot, not a
        // null one.
        s.landing[d] = {
            shared(data, sprites, fmt::format("AMOST_{}", d)),
            shared(data, sprites, fmt::format("ANOSIL_{}", d)),
            std::make_shared<const Animation>(walkers ? std::move(*walkers) : Animation{})};
        auto piece = load_composite_layer(data, sprites, "MOST0_", d);
        s.bridge_pieces[d] =
            std::make_shared<const Animation>(piece ? std::move(*piece) : Animation{});
    }
    // The markers are appended, so a marker's index is its place in this list: WPAMBER is 0 and
    // WPMOVE is 9. A new name belongs at the end.
    for (std::string_view name : {"WPAMBER", "WPFISH", "WPWHALE", "WPREPAIR", "WPBOARD", "WPRAM",
                                  "WPFIRE", "WPLOAD", "WPTREAS", "WPMOVE"})
        s.order_markers.push_back(shared(data, sprites, std::string(name)));
    s.pair_a = {shared(data, sprites, "WMOST_"), shared(data, sprites, "WNOSIL_")};
    for (std::uint32_t n = 0; n < 4; ++n)
        s.grid_marks[n] = shared(data, sprites, fmt::format("SETKA_{}", n));
    s.stars = shared(data, sprites, "ASTAR_");
    s.tracks = {shared(data, sprites, "TRAKS00"), shared(data, sprites, "TRAKS14")};
    s.gulls = {shared(data, sprites, "GULLSPR"), shared(data, sprites, "GULLSHD_SPR")};
    constexpr std::array<std::string_view, 7> overlays{"N_CLOUD", "OBL_BIG", "OBL_SM", "b_DARK",
                                                       "b_FOG",   "s_DARK",  "s_FOG"};
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        auto picture = cached_sprite(sprites.tiles, data, overlays[i]);
        // Both the load result and the picture it holds are tested before the copy; a picture that
        // is missing leaves its overlay slot as it was.
        if (picture && *picture) s.overlays[i] = **picture;
    }
}

// A failed load gives null here, so users of the effect sprites have to test the pointer before
// they follow it.
SharedAnimation optional_shared(Expected<Animation> frames) {
    return frames ? std::make_shared<const Animation>(std::move(*frames)) : nullptr;
}

void load_effect_sprites(Scene& scene, const GameData& data, SpriteTables& sprites) {
    SharedSprites& s = scene.sprites;
    for (std::size_t size = 0; size < s.fires.size(); ++size) {
        s.fires[size] =
            optional_shared(load_sprite(data, sprites, fmt::format("FIRE{}", size), false, 0, 1));
        s.smokes[size] =
            optional_shared(load_sprite(data, sprites, fmt::format("SMOKE{}", size), true, 38, 0));
    }
    // The files count from 1 and the slots from 0: slot 0 holds SLIGHT1. The bolts and gorgons
    // below use the same number for both.
    for (std::size_t n = 0; n < s.fireball.size(); ++n)
        s.fireball[n] =
            optional_shared(load_animation(data, sprites, fmt::format("SLIGHT{}", n + 1)));
    for (std::size_t n = 0; n < s.bolts.size(); ++n)
        s.bolts[n] = optional_shared(load_animation(data, sprites, fmt::format("LTSPR_{}", n)));
    s.eruption = optional_shared(load_animation(data, sprites, "VOLCANOERAPTION"));
    s.ram_impact = optional_shared(load_animation(data, sprites, "BOMBH30"));
    for (std::size_t n = 0; n < s.gorgon.size(); ++n)
        s.gorgon[n] = optional_shared(load_animation(data, sprites, fmt::format("GORG{}", n)));
}

// The map record's side: records of two words or more whose word 1 is 1.
std::optional<Side> record_side(const Object& object) {
    // No side means that the object belongs to nobody who can be absent, so the side filter in
    // build_scene keeps it.
    if (object.record.fields.size() < 2 || object.word(1) != 1) return std::nullopt;
    return Side{object.word(2), object.word(3)};
}

// Drops ships that stand off the map, on a cell an earlier ship has taken, or on terrain their
// kind cannot use. The first ship in list order keeps a contested cell.
void remove_impossible_ships(Scene& scene) {
    std::set<Cell> taken;
    // The index moves on only past an object that stays. After an erase the next object has slid
    // into place i, and a step forward would skip it.
    for (std::size_t i = 0; i < scene.objects.size();) {
        const Object& object = scene.objects[i];
        if (!object.ship) {
            ++i;
            continue;
        }
        Cell cell = position_cell(object);
        // The map test comes first because the terrain word below is looked up by this cell; a
        // cell off the map would index outside the words.
        bool keep = in_map(scene, cell.x, cell.y) && !taken.contains(cell);
        if (keep) {
            std::uint32_t t =
                scene.map.terrain
                    .words[static_cast<std::size_t>(cell.x) +
                           std::size_t{static_cast<std::uint32_t>(cell.y)} * scene.width()];
            // Two fields of the terrain word decide: bit 3 bars every ship, and bits 4 to 7 give a
            // value of which 4, 5 and 6 bar every ship too. A value of 3 admits only ship kinds 0,
            // 1, 4 and those from 6 up. So on word 0x30 a ship of kind 1 stays and one of kind 2
            // goes, while on word 0x38 both go.
            std::uint32_t second = (t >> 4) & 15U;
            std::uint32_t c = object.ship->kind;
            keep = (t & 8U) == 0 && second != 4 && second != 5 && second != 6 &&
                   (second != 3 || c == 0 || c == 1 || c == 4 || c >= 6);
        }
        if (keep) {
            // Only a ship that stays takes its cell, so a rejected ship does not push out a later
            // one on the same cell.
            taken.insert(cell);
            ++i;
            continue;
        }
        // The destruction is recorded while index i still names the ship, so this has to come
        // before the erase.
        record_destruction(scene, i, std::nullopt);
        scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Gives the index of the record word that holds the number of treasures the object keeps; the
// entries are read with the help of that same index. Classes without such a word give nothing and
// are passed over by collect_held.
std::optional<std::size_t> held_count_field(std::uint32_t class_id) {
    if (is_settlement(class_id)) return 60;
    if (is_fort_type(class_id)) return 11;
    if (class_id == 68 || class_id == 69) return 12;
    if (class_id >= 70 && class_id <= 72) return 10;
    if (class_id == 402) return 41;
    if (class_id == 507) return 17;
    return std::nullopt;
}

// Moves the treasures written in the map records into the scene's list of held ones, as pairs of
// holder id and treasure. It has to run before place_mission_heroes, which searches that list for
// heroes already on the map.
void collect_held(Scene& scene) {
    for (const Object& object : scene.objects) {
        auto field = held_count_field(object.kind.class_id);
        if (!field) continue;
        std::uint32_t count = object.word(*field);
        // A count of 9 or more drops the whole entry instead of being capped. The cap of 2 for
        // classes 402 and 507 comes after it: a count of 5 there reads two treasures, a count of
        // 12 reads none.
        if (count >= 9) continue;
        if (object.kind.class_id == 402 || object.kind.class_id == 507)
            count = std::min<std::uint32_t>(count, 2);
        for (const Treasure& t : read_treasure_entries(object.record, *field, 0, count))
            scene.script.held.push_back({object.id, t});
    }
}

// Reads the starting garrison of each settlement from record words 14 to 22 and its fittings from
// words 8 to 13. Tables get an entry only where there is something to store, so a settlement
// without one has an empty stock.
void fill_settlement_stock(Scene& scene) {
    for (const Object& object : scene.objects) {
        std::uint32_t c = object.kind.class_id;
        if (kind_index(object) != 1 || !is_settlement(c)) continue;
        bool stocked = false;
        for (std::size_t f = 14; f <= 22; ++f)
            stocked = stocked || object.word(f) != 0;
        // The record must reach word 22, the last of the nine counts, and at least one count must
        // be above zero.
        if (object.record.fields.size() >= 23 && stocked) {
            StockCounts counts{};
            for (std::size_t k = 0; k < 9; ++k)
                counts[k] = std::min(object.word(14 + k), max_stock);
            scene.economy.garrisons[object.id] = counts;
        }
        Fittings fittings;
        // Each fitting is stored as one list entry per piece, not as a count. With word 11 at 2,
        // word 12 at 0 and word 13 at 1 the first list becomes 0, 0, 2. The cap of 99 keeps a huge
        // word from growing the list without end.
        for (std::uint8_t item = 0; item < 3; ++item) {
            fittings.first.insert(fittings.first.end(), std::min(object.word(11 + item), max_stock),
                                  item);
            fittings.second.insert(fittings.second.end(),
                                   std::min(object.word(8 + item), max_stock), item);
        }
        if (!fittings.first.empty() || !fittings.second.empty())
            scene.economy.fittings[object.id] = std::move(fittings);
    }
}

// A treasure can be in three places: lying on the map as an object, aboard a ship, or in the held
// list. All three are searched, so that a hero is not placed twice.
bool holds_treasure_kind(const Scene& scene, std::uint8_t kind) {
    for (const Object& object : scene.objects) {
        if (object.treasure && object.treasure->kind == kind) return true;
        if (object.ship)
            for (const Treasure& t : object.ship->treasures)
                if (t.kind == kind) return true;
    }
    return std::any_of(scene.script.held.begin(), scene.script.held.end(),
                       [kind](const auto& h) { return h.second.kind == kind; });
}

// Puts each hero that the mission flags, and that is not on the map yet, where the player must go
// to get it. Hero h is treasure kind 18 + h, so the nine heroes use kinds 18 to 26. A hero without
// a house on the map is not placed.
void place_mission_heroes(Scene& scene, const std::array<bool, 9>& flags, const GameData& data,
                          SpriteTables& sprites) {
    for (std::uint8_t h = 0; h < 9; ++h) {
        auto kind = static_cast<std::uint8_t>(18 + h);
        if (!flags[h] || holds_treasure_kind(scene, kind)) continue;
        const Object* house = nullptr;
        // The first house in list order wins. Its word 22 names the hero, and anything above 8
        // counts as 8.
        for (const Object& object : scene.objects)
            if (std::holds_alternative<ObjectKind::HeroHouse>(object.kind.value) &&
                std::min<std::uint32_t>(object.word(22), 8) == h) {
                house = &object;
                break;
            }
        if (house == nullptr) continue;
        const Object* nearest = nullptr;
        float best = 0.0F;
        for (const Object& object : scene.objects) {
            // Candidates to hold the hero are armed objects that are not ships and that have an
            // owner other than the human. Without a human side every owner will do.
            if (!object.combat || object.ship || !object.owner) continue;
            if (scene.has_human() && object.owner == scene.human_side()) continue;
            float dx = object.x - house->x;
            float dy = object.y - house->y;
            float d = dx * dx + dy * dy;
            // Squared distances are enough for a comparison and need no root. The strict test
            // keeps the earlier object on a tie, and the null test means that the starting value
            // of `best` is never compared.
            if (nearest == nullptr || d < best) {
                nearest = &object;
                best = d;
            }
        }
        Treasure treasure{kind, 0, 0};
        if (nearest != nullptr) {
            scene.script.held.push_back({nearest->id, treasure});
        } else {
            // With nobody to hold it, the treasure is laid down near the hero's own house.
            drop_treasure_near(scene, treasure, house->x, house->y, data, sprites);
        }
    }
}

// Puts all start heroes in one place. With a start site, a town placed just now at the first site
// comes first, then the argo, then the first site. Without one, the argo comes first, then the
// first ship of the human side. If none of these exists, the heroes are placed nowhere.
void place_start_heroes(Scene& scene, const StartTown& town, std::optional<ObjectId> argo) {
    const auto& heroes = scene.mission.start_heroes;
    auto to_site = [&](ObjectId site) {
        auto& list = scene.script.site_heroes[site];
        list.insert(list.end(), heroes.begin(), heroes.end());
    };
    auto to_ship = [&](std::size_t index) {
        for (std::uint8_t h : heroes)
            add_hero(*scene.objects[index].ship, h);
    };
    // The argo comes as an id because an index may no longer fit once other objects have been
    // placed. An object without a ship part is dropped here, since to_ship follows that pointer
    // untested.
    auto argo_index = argo ? find_object(scene.objects, *argo) : std::nullopt;
    if (argo_index && !scene.objects[*argo_index].ship) argo_index.reset();
    const auto& sites = scene.script.start_sites;
    if (!sites.empty()) {
        if (town.placed && town.site == sites.front()) {
            to_site(sites.front());
        } else if (argo_index) {
            to_ship(*argo_index);
        } else {
            to_site(sites.front());
        }
        return;
    }
    if (argo_index) {
        to_ship(*argo_index);
        return;
    }
    std::optional<Side> side;
    if (scene.has_human()) side = scene.human_side();
    if (auto first = first_ship_of(scene.objects, side)) to_ship(*first);
}

// Adds the objects that three missions need beyond their maps, scaled by difficulty d, which the
// caller caps at 2. For miss009 at d = 2 the three amounts are 9, 20 and 20. The treasures are
// pushed to the held list directly, because collect_held has already run.
void place_mission_objects(Scene& scene, std::uint32_t d, const GameData& data,
                           SpriteTables& sprites) {
    const std::string& name = scene.mission.mission;
    if (name == "miss007") {
        // One draw decides both coordinates, so they always form one of the two intended pairs. It
        // also moves the scene's generator on, which changes what later draws, such as the gorgon
        // seeds, give.
        bool first = (draw(scene.tick.rng) & 1U) == 1;
        spawn_object(scene, 66, first ? 16 : 46, first ? 74 : 73, {d + 5, 2 * d + 8, 2 * d + 8},
                     data, sprites);
    } else if (name == "miss009") {
        Added castle =
            spawn_object(scene, 67, 30, 1, {2 * d + 5, 5 * d + 10, 5 * d + 10}, data, sprites);
        if (castle.added) {
            scene.script.held.push_back({castle.id, {27, 13, 0}});
            scene.script.held.push_back({castle.id, {9, 6, 0}});
        }
    } else if (name == "miss010") {
        Added nest = add_object(
            scene, 68,
            {68, 2, 4, 1, 59, 4, 0, 5 * d + 10, 5 * d + 10, d + 1, 2 * d + 5, 2 * d + 5, 0}, data,
            sprites);
        if (nest.added) scene.script.held.push_back({nest.id, {16, 0, 10}});
    }
}

// Decides whether a script step collects an object that stands on `cell`. A step for buildings
// goes by the kinds mask, any other step by the ship class mask, and the two never mix.
bool takes_object(const Object& object, const StepAreaKinds& kinds, std::uint32_t class_mask,
                  Cell cell) {
    auto type = building_type(object);
    if (kinds.buildings) {
        if (!type) return false;
        // A fortress needs any of mask bits 2 to 4 and a stronghold any of bits 13 to 15. A
        // settlement building has a bit of its own, its type less 50: type 53 is taken if bit 3 is
        // set.
        if (is_fortress(*type)) return (kinds.mask & (0x7U << 2)) != 0;
        if (is_stronghold(*type)) return (kinds.mask & (0x7U << 13)) != 0;
        return is_settlement_building(*type) && ((kinds.mask >> (*type - 50)) & 1U) != 0;
    }
    // Steps that do not ask for buildings still take a fortress of object kind 1, whatever the
    // class mask says.
    if (type && is_fortress(*type) && kind_index(object) == 1) return true;
    if (!object.ship) return false;
    const Ship& ship = *object.ship;
    if (((class_mask >> ship.kind) & 1U) == 0) return false;
    // A ship between two cells, in state Stopping or a later one, is left out while the cell it is
    // collected on is the one it is entering.
    return !(ship.between && ship.move_state >= MoveState::Stopping && ship.entering == cell);
}

// The cell the brain collects an object on: its pixel position / 64,
// truncated toward zero.
Cell collect_cell(const Object& object) {
    // Both sides of zero fall on cell 0: a position of -30 gives 0, as does 30, and 130 gives 2. A
    // value too large for the cell type is held at the type's limit.
    return {saturating_cast<std::int32_t>(object.x / 64.0F),
            saturating_cast<std::int32_t>(object.y / 64.0F)};
}

// A script area with a negative width or height starts that much earlier.
CellRect normalised(const CellRect& area) {
    auto [x, y, w, h] = area;
    // An origin of 10 with a size of -3 becomes origin 7 and size 3. The names x, y, w and h are
    // copies, so the script's own area keeps its values.
    const auto fix = [](std::int32_t& origin, std::int32_t& size) {
        if (size >= 0) return;
        // The sum is made in 64 bits because origin and size together can pass the 32-bit range;
        // the start is then held at the lowest 32-bit value.
        const std::int64_t start = std::int64_t{origin} + size;
        origin = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(start, std::numeric_limits<std::int32_t>::min(), origin));
        // The lowest 32-bit number has no positive counterpart, so negating it would overflow. It
        // becomes the largest size instead.
        size = size == std::numeric_limits<std::int32_t>::min()
                   ? std::numeric_limits<std::int32_t>::max()
                   : -size;
    };
    fix(x, w);
    fix(y, h);
    return CellRect::from_size(x, y, w, h);
}

// The ids a step's areas collect: the cells row by row, each cell's objects
// in list order. The objects are sorted into that order rather than the
// cells walked, so an area of any size costs one pass over the list.
std::vector<ObjectId> collect_step(const Scene& scene, const ScriptStep& step, Side side,
                                   const StepAreaKinds& kinds, std::uint32_t class_mask) {
    std::vector<ObjectId> ids;
    for (const CellRect& area : step.areas) {
        const auto [ax, ay, aw, ah] = normalised(area);
        std::vector<std::tuple<std::int64_t, std::int64_t, std::size_t>> found;
        for (std::size_t k = 0; k < scene.objects.size(); ++k) {
            const Object& object = scene.objects[k];
            if (object.owner != side) continue;
            const Cell cell = collect_cell(object);
            // The far edges are outside the area: x = 5 with width 3 takes cells 5, 6 and 7. They
            // are added up in 64 bits so that a large area cannot wrap around.
            if (cell.x < ax || cell.y < ay || std::int64_t{cell.x} >= std::int64_t{ax} + aw ||
                std::int64_t{cell.y} >= std::int64_t{ay} + ah)
                continue;
            if (!takes_object(object, kinds, class_mask, cell)) continue;
            found.emplace_back(cell.y, cell.x, k);
        }
        // The tuples compare by row, then column, then place in the list, which gives the promised
        // order without a comparison of its own.
        std::stable_sort(found.begin(), found.end());
        for (const auto& [y, x, k] : found) {
            const ObjectId id = scene.objects[k].id;
            // Areas of one step may overlap. An object keeps the place of its first hit and is not
            // listed again.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    }
    return ids;
}

// Builds the computer's script state, with one fleet for each script step, in step order. The
// difficulty is capped at 2, and the seed comes from the caller so that a run can be repeated.
void create_brain(Scene& scene, const MissionScript& script, std::uint32_t difficulty,
                  std::uint32_t seed, const GameData& data, SpriteTables& sprites) {
    const std::string& name = scene.mission.mission;
    Brain brain{};
    brain.mission = name;
    brain.difficulty = std::min<std::uint32_t>(difficulty, 2);
    brain.rng = RngState{seed};
    brain.fleet_rng = RngState{};
    brain.layout = 1;
    brain.watch = {1, 0, 0};
    std::vector<bool> takes_buildings;
    for (const ScriptStep& step : script.steps) {
        Fleet fleet{};
        const auto side = mission_group_side(name, step.group);
        fleet.player = side;
        std::uint32_t class_mask = 4095;
        // The usual mask 4095 admits ship kinds 0 to 11. The mask 110 has bits 1, 2, 3, 5 and 6
        // set, so these steps take ships of those kinds only.
        if (step.group == 0 && ((name == "miss009" && (step.order == 4 || step.order == 6)) ||
                                (name == "miss010" && step.order == 4)))
            class_mask = 110;
        const StepAreaKinds kinds = step_area_kinds(name, step.group, step.order);
        // A step without a side gets an empty fleet that is still stored, so that a fleet's index
        // remains the index of its step.
        if (side) fleet.ships = collect_step(scene, step, *side, kinds, class_mask);
        // A later step takes its objects away from earlier fleets of the same player, so an object
        // stays with the last such step that claims it. Steps that collect buildings stand outside
        // this: they neither take from others nor lose to them.
        if (!kinds.buildings) {
            for (std::size_t earlier = 0; earlier < brain.fleets.size(); ++earlier) {
                if (takes_buildings[earlier] || brain.fleets[earlier].player != fleet.player)
                    continue;
                std::erase_if(brain.fleets[earlier].ships, [&](ObjectId id) {
                    return std::find(fleet.ships.begin(), fleet.ships.end(), id) !=
                           fleet.ships.end();
                });
            }
        }
        // Kept in step with brain.fleets, one flag per fleet, because the loop above reads both by
        // the same index.
        takes_buildings.push_back(kinds.buildings);
        brain.fleets.push_back(std::move(fleet));
    }
    // The brain is stored before the mission's own set-up runs, so that the set-up finds it in the
    // scene.
    scene.script.brain = std::move(brain);
    if (script.setup != nullptr) script.setup(scene, data, sprites);
}

// Adds what a campaign mission has beyond its map: permits, start town, argo, story, heroes, goals
// and the computer's script. Ships carried over from the previous mission replace the start town,
// argo, story events and start heroes.
void campaign_setup(Scene& scene, const GameData& data, SpriteTables& sprites,
                    const SceneRequest& request, const Archive& archive) {
    const std::string& name = scene.mission.mission;
    // Reads the three digits after the four letters of the name: miss012 gives 12. The name must
    // have that form, which the caller's test for a campaign name has to ensure.
    std::uint32_t number =
        static_cast<std::uint32_t>((name[4] - '0') * 100 + (name[5] - '0') * 10 + (name[6] - '0'));
    scene.mission.permits = campaign_permits(number);
    bool carried =
        request.carry != nullptr && place_carried_ships(scene, *request.carry, data, sprites);
    StartTown town{};
    if (!carried) {
        scene.mission.start_heroes = heroes_before(data, name);
        town = ensure_start_town(scene, data, sprites);
    }
    // Taken after the start town is ensured, because place_start_heroes chooses by the first of
    // these sites. The list is taken again at the end, after the steps that can still change the
    // objects.
    scene.script.start_sites = human_start_sites(scene);
    std::optional<ObjectId> argo;
    std::optional<std::size_t> argo_index;
    // Comparing the names as text works because the numbers all have three digits; this holds from
    // miss003 on.
    if (!carried && name > "miss002") argo_index = ensure_argo(scene, data, sprites);
    if (argo_index) argo = scene.objects[*argo_index].id;
    if (!carried) place_story_events(scene, argo_index, data, sprites);
    if (!carried && !scene.mission.start_heroes.empty()) place_start_heroes(scene, town, argo);
    place_mission_objects(scene, std::min<std::uint32_t>(request.difficulty, 2), data, sprites);

    // Flags that cannot be read count as no heroes on this map.
    auto flags = hero_flags(archive);
    std::array<bool, 9> heroes_here = flags ? *flags : std::array<bool, 9>{};
    for (std::uint8_t hero : mission_heroes(name))
        scene.tick.goal_tests.push_back(GoalTest{GoalTest::HeroJoined{hero}});
    if (auto goals = mission_goals(name))
        scene.tick.goal_tests.insert(scene.tick.goal_tests.end(), goals->victory.begin(),
                                     goals->victory.end());
    place_mission_heroes(scene, heroes_here, data, sprites);
    rebuild_towns(scene);
    if (const MissionScript* script = mission_script(name)) {
        // A seed in the request wins, so that a caller can repeat a run; otherwise the mission
        // decides between the clock and 0.
        std::uint32_t seed = request.brain_seed ? *request.brain_seed : mission_time_seed(name);
        create_brain(scene, *script, request.difficulty, seed, data, sprites);
    }
    scene.script.start_sites = human_start_sites(scene);
}

// Makes the table entry of every harpy nest from its record. Words that a short record lacks count
// as 0.
void setup_nests(Scene& scene, const GameData& data, SpriteTables& sprites) {
    for (const Object& object : scene.objects) {
        if (!std::holds_alternative<ObjectKind::HarpyNest>(object.kind.value)) continue;
        std::size_t words = object.record.fields.size();
        std::uint32_t f = words >= 11 ? object.word(10) : 0;
        std::uint64_t scaled = std::uint64_t{6000} * f;
        // The pause between flyers starts at 55500 ticks and loses 6000 for each unit of word 10.
        // A word of 5 gives 25500 ticks, a delay of 1020 at 0.04 a tick; from 10 up the pause is
        // 0. The product is made in 64 bits, and the test before the subtraction keeps it from
        // going below zero.
        std::uint32_t ticks = scaled > 55500 ? 0 : static_cast<std::uint32_t>(55500 - scaled);
        Nest nest{};
        nest.id = object.id;
        nest.left = words >= 10 ? object.word(9) : 0;
        nest.delay = 0.04F * static_cast<float>(ticks);
        // A countdown already run out: the first flyer comes at once.
        nest.wait = 0.0F;
        scene.combat.nests.push_back(nest);
    }
    // Called after the walk, when every nest is in the table, and with no time passed.
    respawn_flyers(scene, 0.0F, data, sprites);
}

// Sets up the monsters of type 506 as gorgons and 509 as sirens, giving each a record under its id
// with a random generator of its own.
void setup_gorgons(Scene& scene) {
    // By id: a creature whose cell is not free leaves the list at once.
    std::vector<ObjectId> ids;
    for (const Object& object : scene.objects) {
        auto type = monster_type(object);
        if (type == 506u || type == 509u) ids.push_back(object.id);
    }
    for (ObjectId id : ids) {
        // Looked up again for each id, since the set-up of an earlier creature may have shortened
        // the list and moved the rest.
        auto i = find_object(scene.objects, id);
        if (!i) continue;
        auto type = monster_type(scene.objects[*i]);
        // The seed base is drawn even for a monster whose set-up fails.
        ensure_rnd_init(scene.tick.rnd_init, scene.tick.rng);
        auto base = setup_gorgon(scene, *i);
        if (!base) continue;
        // The reference is taken only after setup_gorgon, which may change the list, has
        // succeeded.
        Object& object = scene.objects[*i];
        RngState own = object_seed(object.id, scene.tick.rnd_init, scene.tick.rng);
        // The first number is drawn before the generator is copied into the record, so the
        // creature's later draws go on after it and do not repeat it.
        const std::uint32_t first = draw(own);
        // The hull is the record's strength divided by 15: 150000 gives 10000 and 100000 gives
        // about 6666.67. Change the two together.
        if (object.combat) object.combat->hull = *type == 506 ? 10000.0F : 6666.6665F;
        // Gorgons and sirens share their set-up; only the strength and the
        // range of the first delay differ.
        auto place = [&](auto& records, std::int32_t hp, std::uint32_t spread,
                         std::uint32_t least) {
            auto& record = records[object.id];
            record = {};
            record.rng = own;
            record.hp = hp;
            record.since = scene.tick.ticks;
            // The remainder runs from 0 to spread - 1, so a gorgon first rests 200 to 500 and a
            // siren 250 to 1000. A draw of 1000 gives a gorgon 97 + 200 = 297.
            record.rest = first % spread + least;
            record.area = base->area;
            record.cell = base->cell;
        };
        if (*type == 506) {
            place(scene.combat.gorgons, 150000, 301, 200);
        } else {
            place(scene.combat.sirens, 100000, 751, 250);
        }
    }
}

} // namespace

uint128 campaign_permits(std::uint32_t number) {
    // Missions past the end of the table use its last row: number 12 reads row 11.
    const PermitRow& row = permit_rows[std::min<std::size_t>(number, permit_rows.size() - 1)];
    return (uint128{row.high} << 64) | row.low;
}

// One gull for every 225 cells, at most 24, and one more, so that even the smallest map has a
// gull. A map of 50 x 50 cells gets 11 + 1 = 12, and one of 90 x 90 gets 25.
std::vector<Gull> initial_gulls(std::uint32_t width, std::uint32_t height) {
    std::uint64_t count = std::min<std::uint64_t>(std::uint64_t{width} * height / 225, 24) + 1;
    std::vector<Gull> gulls;
    // The seed is fixed, so maps of the same size always begin with the same gulls, and the
    // scene's own generator is not touched.
    RngState state{0x6011};
    for (std::uint64_t i = 0; i < count; ++i) {
        // A draw of 0 to 50 gives 375 to 750 ticks, a wait of 15 to 30. The division drops the
        // rest: a draw of 1 gives 382 ticks.
        std::uint32_t ticks = (750 * draw_below(state, 51) + 37500) / 100;
        Gull gull{};
        gull.wait = 0.04F * static_cast<float>(ticks);
        gulls.push_back(gull);
    }
    return gulls;
}

bool brain_seeded_by_clock(std::string_view mission) {
    return mission == "miss007" || mission == "miss008" || mission == "miss009" ||
           mission == "miss010";
}

// Gives 0 for missions whose brain is not seeded by the clock, so their runs are repeatable. For
// the others it is the low 32 bits of the clock's milliseconds; a clock set before its epoch gives
// 0.
std::uint32_t mission_time_seed(std::string_view mission) {
    if (!brain_seeded_by_clock(mission)) return 0;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms < 0 ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

// The only way in for a new scene. Errors come back to the caller, while missing tiles and objects
// that cannot be drawn are only reported to `warnings`.
DataExpected<Scene> build_scene(const GameData& data, SpriteTables& sprites,
                                const SceneRequest& request, std::ostream& warnings) {
    const std::string& name = request.mission;
    // The mission's archive and its map.
    auto archive = open_mission(data, name);
    if (!archive) return std::unexpected(archive.error());
    auto grid = load_terrain_map(*archive, name);
    if (!grid) return std::unexpected(grid.error());

    // The creatures' hit masks and the animations the tick shows are read
    // here, for a new game and a restore alike, so that the tick only looks
    // them up.
    load_frame_sets(data, sprites);

    Scene scene{};
    scene.sprites.loaded = load_tick_animations(data, sprites);
    MapState& map = scene.map;
    map.map_grid = std::move(*grid);
    std::uint32_t width = map.map_grid.width;
    std::uint32_t height = map.map_grid.height;

    // The terrain words; the tiles are looked up (and the map's size
    // checked) as the view will draw them.
    auto missing = missing_terrain_tiles(data, sprites, map.map_grid);
    if (!missing) return std::unexpected(DataError(missing.error()));
    map.terrain = {width, height, terrain_words(map.map_grid, data.tile_sets)};
    // Later code indexes the words by x + y * width without a size test, so a list of the wrong
    // length is replaced by zeros for the whole map.
    if (map.terrain.words.size() != std::size_t{width} * height)
        map.terrain.words.assign(std::size_t{width} * height, 0);
    if (!missing->empty())
        warnings << fmt::format("warning: {}: missing tiles: {}\n", name,
                                fmt::join(*missing, ", "));

    // The map objects, those of absent sides left out.
    auto made = new_map_objects(data, sprites, *archive);
    if (!made) return std::unexpected(DataError(made.error()));
    scene.objects = std::move(made->objects);
    // Without a list of sides, every object stays. With one, only objects whose record names a
    // side outside the list are removed.
    if (request.sides) {
        std::erase_if(scene.objects, [&](const Object& object) {
            auto side = record_side(object);
            return side && std::find(request.sides->begin(), request.sides->end(), *side) ==
                               request.sides->end();
        });
    }
    std::vector<std::string> undrawn;
    for (auto [class_id, count] : made->undrawn)
        if (class_id != 703) undrawn.push_back(fmt::format("{}x{}", class_id, count));
    if (!undrawn.empty())
        warnings << fmt::format("{}: {} objects drawn; not drawn yet (class x count): {}\n", name,
                                scene.objects.size(), fmt::join(undrawn, " "));

    // The masks.
    set_cell_masks(map, cell_masks(width, height, map.terrain.words));

    // Gulls.
    scene.tick.gulls = initial_gulls(width, height);

    // Descriptors, conditions, name, levels and purses.
    std::vector<MissionDescriptor> descriptors;
    auto computer_played = [&request](const MissionDescriptor& d) {
        return std::any_of(
            request.computer_sides.begin(), request.computer_sides.end(),
            [&d](const auto& entry) { return entry.first == Side{d.nation, d.player}; });
    };
    if (auto read = mission_descriptors(*archive)) {
        // The human is the first descriptor whose state is not 1 and whose side the request does
        // not give to a computer.
        auto human = std::find_if(read->begin(), read->end(), [&](const MissionDescriptor& d) {
            return d.state != 1 && !computer_played(d);
        });
        // The human's descriptor is copied here, before the list it lies in is moved away below.
        if (human != read->end()) scene.sides.human = *human;
        // The computer sides take their purses and levels from their
        // descriptors, also without a human side.
        if (human != read->end() || !request.computer_sides.empty()) descriptors = std::move(*read);
    }
    auto conditions = mission_conditions(*archive);
    if (!conditions) return std::unexpected(DataError(conditions.error()));
    scene.mission.standard_goals = *conditions;
    scene.mission.mission = name;
    // The hooks are chosen from the scene alone, so the mission's name has to be stored first.
    choose_mission_hooks(scene);
    for (auto& [side, levels] : levels_from_descriptors(descriptors))
        scene.sides.research_levels.emplace(side, levels);
    // A side in state 0 gets a purse only if the request has the computer play it. With two
    // descriptors for one side, the first purse stays.
    for (const MissionDescriptor& d : descriptors)
        if (d.state != 0 || computer_played(d))
            scene.sides.purses.emplace(Side{d.nation, d.player}, Purse{d.amber, d.fish});
    if (scene.has_human()) {
        scene.sides.amber = scene.sides.human.amber;
        scene.sides.fish = scene.sides.human.fish;
    }

    // Shared sprites, views and texts, the empty tables.
    load_shared_sprites(scene, data, sprites);
    load_effect_sprites(scene, data, sprites);
    // Five groups of four views, stored one after the other: view 7 is group 1, number 3.
    for (std::uint32_t i = 0; i < 20; ++i)
        scene.mission.views[i] = win_view(*archive, i / 4, i % 4);
    if (auto lines = description_lines(*archive))
        scene.mission.description_lines = std::move(*lines);
    if (auto paragraphs = description_paragraphs(*archive))
        scene.mission.description_paragraphs = std::move(*paragraphs);
    if (auto pieces = description_pieces(*archive))
        scene.mission.description_pieces = std::move(*pieces);
    Computers computers{};
    // Computer sides play in battle and single missions by default; any computer setting in the
    // request turns them on elsewhere too.
    computers.on = name.starts_with("battle") || name.starts_with("single");
    if (!request.computer_sides.empty() || !request.computers_off.empty()) computers.on = true;
    computers.level = request.difficulty;
    computers.levels = request.computer_sides;
    computers.off = request.computers_off;
    scene.computer.computers = std::move(computers);
    map.sight.assign(std::size_t{width} * height, 0);

    // Ships that cannot float, held treasures, settlement stock.
    remove_impossible_ships(scene);
    // Has to come before the campaign's set-up, which adds to the held list and searches it for
    // heroes already placed.
    collect_held(scene);
    fill_settlement_stock(scene);

    // The campaign, or the towns of any other mission.
    if (is_campaign_name(name)) {
        campaign_setup(scene, data, sprites, request, *archive);
    } else {
        rebuild_towns(scene);
    }

    // Nests, gorgons and sirens, castles, lairs, amber, sight.
    setup_nests(scene, data, sprites);
    setup_gorgons(scene);
    refresh_castles(scene);
    refresh_lairs(scene);
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        refresh_amber_picture(scene, i, data, sprites);
    // Comes last, when no further step here adds, moves or removes an object.
    update_sight(scene);
    return scene;
}

} // namespace saltmarch

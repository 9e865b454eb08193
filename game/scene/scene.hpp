#pragma once
// The live world of one mission. The set-up builds it from a mission, the
// tick advances it, the snapshot copies its tables into a saved game and the
// restore puts them back. Its tables are grouped by the subsystem that owns
// them; every record in them is the one record of its kind (the saved game
// stores the same structs). The tables of the mechanics and the deciders are
// declared in their own folders (combat_state.hpp, economy_state.hpp,
// group_state.hpp, script_state.hpp, computer_state.hpp); the ones here are
// the core's.

#include "formats/image.hpp"
#include "formats/map.hpp"
#include "formats/mission.hpp"
#include "game/scene/ambient/records.hpp"
#include "game/scene/combat/combat_state.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/combat/seeded_buildings.hpp"
#include "game/scene/combat/ship_fire.hpp"
#include "game/scene/computer/computer_state.hpp"
#include "game/scene/economy/economy_state.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/economy/repair.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/goal_test.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kept_results.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/movement/group_state.hpp"
#include "game/scene/movement/route_question.hpp"
#include "game/scene/movement/sail_lists.hpp"
#include "game/scene/object.hpp"
#include "game/scene/object_list.hpp"
#include "game/scene/order.hpp"
#include "game/scene/permits.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/script/script_state.hpp"
#include "game/scene/stats.hpp"
#include "game/scene/tick_order.hpp"
#include "game/scene/view_events.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

struct LoadedAnimations;

// ---- The map and what is derived from it ----

// One terrain word per cell, row by row: bits 4l to 4l + 3 the kind of the
// tile set layer l puts there.
struct TerrainGrid {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> words;
};

// The byte grids of cells fit for ships, and the map's size in cells that
// every module takes.
struct CellMasks {
    std::vector<std::uint8_t> sea;
    std::vector<std::uint8_t> shallow;
    std::vector<std::uint8_t> clear;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const CellMasks&) const = default;
};

// ---- Sides ----

// One playing seat. While it acts, the scene's own fields hold its stats,
// permits, magic, sight and flame, and these copies are not used.
struct Seat {
    Stats stats{};
    uint128 permits = all_permits;
    Magic magic{};
    std::vector<std::uint8_t> sight;
    float flame = 0.0F;
    // Whether the seat's new ships are armed; the scene's flag is the acting
    // seat's, so one seat's choice never arms another side's ships.
    bool default_arming = true;
    MissionDescriptor descriptor{};
};

// The local player's view of another seat between turns (`view_seat`): the
// seat the turns act for, and what `purses` held for its side before the
// view filed that seat's purse there (nothing: no entry).
struct SeatView {
    std::size_t seat = 0;
    std::optional<Purse> entry;
};

// ---- Drawing data shared by the set-up's sprite sets ----

using Animation = std::vector<Frame>;
using SharedAnimation = std::shared_ptr<const Animation>;

// The frames of a shared animation; 0 for none.
inline std::size_t frame_count(const SharedAnimation& animation) {
    return animation ? animation->size() : 0;
}

struct Gull {
    bool flying = false;
    std::uint32_t heading = 0;
    std::uint64_t steps = 0;
    float wait = 0.0F;
    float x = 0.0F;
    float y = 0.0F;
    float flight_time = 0.0F;
    bool operator==(const Gull&) const = default;
};

// A sound the application plays at a map pixel. A sound with a seat is that
// seat's player's own (an answer to an order, an acknowledgement) and plays
// only on that seat's machine; one without is heard on every machine.
struct SoundEvent {
    std::string name;
    float x = 0.0F;
    float y = 0.0F;
    std::optional<std::uint64_t> seat{};
    bool operator==(const SoundEvent&) const = default;
};

// The sprite sets loaded once by the set-up; a set that failed is empty.
struct SharedSprites {
    // By fish-zone size 0 to 2: the idle, rising and sinking animations.
    std::array<std::array<SharedAnimation, 3>, 3> fish{};
    std::vector<SharedAnimation> sheep;
    std::vector<SharedAnimation> markers;
    // Two per direction 0 to 7.
    std::array<std::array<SharedAnimation, 2>, 8> sheep_by_direction{};
    // Per direction 0 to 7: "AMOST_", "ANOSIL_" and "LNDSPR_".
    std::array<std::array<SharedAnimation, 3>, 8> landing{};
    std::vector<SharedAnimation> order_markers;
    // "WMOST_" and "WNOSIL_".
    std::array<SharedAnimation, 2> pair_a{};
    // "SETKA_0" to "SETKA_3".
    std::array<SharedAnimation, 4> grid_marks{};
    // Variants 0 to 7 of "MOST0_".
    std::array<SharedAnimation, 8> bridge_pieces{};
    SharedAnimation stars;
    std::array<SharedAnimation, 2> tracks{};
    std::array<SharedAnimation, 2> gulls{};
    // "N_CLOUD", "OBL_BIG", "OBL_SM", "b_DARK", "b_FOG", "s_DARK", "s_FOG";
    // none when it failed.
    std::array<std::shared_ptr<const Image>, 7> overlays{};
    // The effects the tick starts, so that it never reads the archive. Unlike
    // the sets above, none when it failed: a set that loads empty still
    // plays.
    // By size: "FIRE0" to "FIRE3" and "SMOKE0" to "SMOKE3" (the tick makes
    // sizes 0 to 2; only saved games name 3).
    std::array<SharedAnimation, 4> fires{};
    std::array<SharedAnimation, 4> smokes{};
    // A fireball's states Appearing to Striking: "SLIGHT1" to "SLIGHT4".
    std::array<SharedAnimation, 4> fireball{};
    // "LTSPR_0" (the spell's strike), "LTSPR_1" and "LTSPR_2" (the storm's
    // bolts).
    std::array<SharedAnimation, 3> bolts{};
    SharedAnimation eruption;
    // "BOMBH30", the ram's blow: its length times the ram's impact.
    SharedAnimation ram_impact;
    // By gorgon state, "GORG0" to "GORG5".
    std::array<SharedAnimation, 6> gorgon{};
    // The rest of what the tick shows, looked up by name.
    std::shared_ptr<const LoadedAnimations> loaded;
};

// ---- The tables, by the subsystem that owns them ----

// The mission's own data, read once.
struct MissionData {
    std::string mission;
    MissionConditions standard_goals{};
    std::array<std::optional<std::pair<std::uint16_t, std::uint16_t>>, 20> views{};
    std::vector<std::string> description_lines;
    std::vector<std::string> description_paragraphs;
    std::vector<std::string> description_pieces;
    uint128 permits = all_permits;
    std::vector<std::uint8_t> start_heroes;
};

// The cells the last sight refresh marked seen now, and the grid and length
// it marked them in: the next refresh of that grid turns back only these
// cells instead of walking the map. Live only, never saved or hashed; a
// grid of another place or length (another seat's, a copy's, a restored
// one) is walked whole once.
struct SightMarks {
    std::vector<std::uint32_t> cells;
    const std::uint8_t* grid = nullptr;
    std::size_t size = 0;
};

// The map grid, its derived grids and the fog of war. The pictures drawn
// from them belong to the view.
struct MapState {
    CellGrid map_grid{};
    TerrainGrid terrain{};
    CellMasks masks{};
    // Live only, never saved or hashed: a new number for every change of the
    // masks (set_cell_masks, or a writer in place that bumps it), so that
    // answers kept over them know when they are stale without comparing them.
    std::uint64_t masks_generation = 0;
    // 0 never seen, 1 seen before, 2 seen now.
    std::vector<std::uint8_t> sight;
    bool fog = true;
    std::vector<DugCell> dug;
    SightMarks sight_marks{};
};

// The seats, the acting side, purses and research.
struct Sides {
    std::vector<Seat> seats;
    std::size_t acting_seat = 0;
    // The acting side's descriptor; state byte 2 when there is none.
    MissionDescriptor human{.state = 2};
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    std::map<Side, Purse> purses;
    std::optional<SeatView> view;
    std::map<Side, Levels> research_levels;
    bool default_arming = true;
    Stats stats{};
    float flame = 0.0F;
};

// A reef or a spell a script asked for, raised or cast by the tick.
struct QueuedReef {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t variant = 0;
    bool operator==(const QueuedReef&) const = default;
};
struct QueuedCast {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint8_t spell = 0;
    std::optional<std::uint64_t> target;
    bool operator==(const QueuedCast&) const = default;
};

// A queued cast's caster side as its 64-bit field holds it: the nation in
// the high half, the player in the low half.
constexpr std::uint64_t queued_caster_key(Side side) {
    return side_word(side);
}
constexpr Side queued_caster(std::uint64_t key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xFFFFFFFFU)};
}

// Clocks, the generators, the outcome and the tick's live-only lists.
struct TickState {
    float clock = 0.0F;
    float ai_timer = 0.0F;
    std::uint32_t ticks = 0;
    std::uint32_t winning = 0;
    std::optional<std::uint32_t> losing;
    bool had_argo = false;
    bool woken = false;
    bool strait_struck = false;
    bool strait_checked = false;
    std::optional<Outcome> outcome;
    std::vector<GoalTest> goal_tests;

    RngState rng = initial_scene_rng;
    RngState gull_rng = initial_gull_rng;
    std::optional<std::uint32_t> rnd_init;
    std::optional<RngState> navy_lcg;
    // The random value of the running tick call, once an object has asked
    // for it (live only: a call never spans a save).
    std::optional<std::uint32_t> tick_random;

    float step_accumulator = 0.0F;
    float sight_timer = 0.0F;
    std::vector<std::string> messages;
    std::vector<SoundEvent> sound_events;
    // What a view needs to follow the world, in tick order; whoever draws
    // takes them (nothing reads them in the tick).
    std::vector<ViewEvent> view_events;
    std::vector<ObjectId> hazard_wakes;
    std::vector<QueuedReef> queued_reefs;
    std::vector<QueuedCast> queued_casts;
    std::vector<Gull> gulls;
    float wake_accumulator = 0.0F;
    bool wake_switch = false;
    float sheep_accumulator = 0.0F;
    std::uint32_t sheep_steps = 0;
    std::uint32_t shown_amber = 0;
    std::uint32_t shown_fish = 0;
    float counter_accumulator = 0.0F;
    std::map<ObjectId, float> shoals_gone;
    std::map<ObjectId, float> shoals_shown;
    std::map<ObjectId, float> shoals_up;
    std::vector<TrackMark> track_marks;
    std::map<std::uint8_t, SharedAnimation> keyed_animations;
    std::map<ObjectId, Glint> glints;
    std::map<ObjectId, Flock> flocks;
    // The ruins and faded houses of the running fixed step that go at its end.
    std::vector<ObjectId> finished;
    SailLists sailed;
};

// Orders queued and the repairs and loading links the order handlers start.
struct OrderState {
    std::map<ObjectId, TickOrder> tick_orders;
    std::vector<Order> outbox;
    // The outbox places, in increasing order, of the orders a seat gave
    // before the second fixed step, each with that seat: they run for the
    // seat that gave them, not for whichever acts in the ticks. What the
    // simulation queues has none. Live only: a restored outbox runs for the
    // acting seat.
    std::vector<std::pair<std::size_t, std::size_t>> outbox_seats;
    std::vector<ObjectId> mending;
    std::vector<UnitMend> unit_mends;
    std::map<ObjectId, std::pair<std::uint32_t, std::uint32_t>> mend_steps;
    std::vector<LoadLink> loads;
};

// A computer's flotilla lists as its last pruning left them, with the
// object list's roster then: a pruning over the same roster and the same
// lists finds no ship gone.
struct PrunedFlotillas {
    Side side{};
    ObjectList::Roster roster{};
    // Each flotilla's number of ships, and all the lists one after another.
    std::vector<std::size_t> counts;
    std::vector<ObjectId> ships;
};

// The ships whose arms may have stopped matching their condition lists since
// the lists were last fitted, with the object list's roster and length then:
// while the list keeps both, every other ship's lists still fit, so a fitting
// need only look at these. Ships that join, leave or change hands show in
// the roster or the length; the writers that change a ship's squads, weapons
// or lists in place and leave the lengths unfitted name it here.
struct ArmsFits {
    std::optional<ObjectList::Mark> fitted;
    std::vector<ObjectId> changed;
};

// The ids of the objects other than ships with a standing animation and of
// the forts, the kinds kind_places (kind_places.hpp) answers by building
// type and class, in list order when they were listed, with the
// object list's roster and length then: while the list keeps both it holds
// the same objects, and an object's kind is given when it is made, so only
// the objects listed can be of a kind. An object put in place over another
// is told to the list, or, as an upgrade's, is of none of these kinds; one
// listed that has left its kind is found at its turn. `unique` says that
// each id listed named its own object then; a scene's copy keeps the lists,
// but its object list's roster is a new one, so none of them matches there.
struct KindLists {
    // None until the first listing.
    std::optional<ObjectList::Mark> listed;
    bool unique = false;
    std::array<std::vector<ObjectId>, 2> ids;
};

// The ships that may be heading for a port on a gathering trip, for the
// berth watch: the watch looks at these rather than at every ship. The
// writers that send a ship on to port add it, and the watch drops those it
// finds heading elsewhere. Kept with the object list's roster and length
// then: an object that joins or leaves (a ship placed with a task of its
// own) makes the next watch look at every ship again, and so does a scene's
// copy, whose list has a roster of its own.
struct PortBoundShips {
    // None until the first watch over every ship.
    std::optional<ObjectList::Mark> kept;
    std::vector<ObjectId> ships;
    // The watch's own lists of the ships' places and of the ports' berths,
    // kept for their room.
    std::vector<std::size_t> places;
    std::vector<std::pair<ObjectId, std::optional<Cell>>> berths;

    // For the writers that set a ship's gathering trip on to a port.
    void sent(ObjectId ship) {
        if (kept && std::find(ships.begin(), ships.end(), ship) == ships.end())
            ships.push_back(ship);
    }
};

// A gather zone's ships as its last step found them all on the map, by the
// zone's place, with the object list's roster and length then and the
// owner the step took from them: a step over the same ships and the same
// roster finds them all again, and the same owner, without looking each up.
// The ships are kept in place, a line for each zone, and a zone of more
// ships is not kept. A scene's copy keeps these, but its object list's
// roster is a new one, so none of them matches there.
struct SteppedZone {
    static constexpr std::size_t most = 5;
    ObjectList::Mark marked{};
    std::optional<Side> owner;
    // Above `most`: nothing kept.
    std::size_t count = most + 1;
    std::array<ObjectId, most> ships{};

    bool same_ships(const std::vector<ObjectId>& list) const {
        return count <= most && count == list.size() &&
               std::equal(list.begin(), list.end(), ships.begin());
    }
    void keep(ObjectList::Mark now, const std::vector<ObjectId>& kept, std::optional<Side> first) {
        marked = now;
        owner = first;
        count = kept.size() <= most ? kept.size() : most + 1;
        if (count <= most) std::copy(kept.begin(), kept.end(), ships.begin());
    }
};

// Answers the sea planners ask for turn after turn over a sea that seldom
// changes, each dropped when the grids it was worked out over change. Live
// only: a scene's copy starts with none, and none is saved or hashed.
struct SceneMemos {
    // water_reach, by start, clear water and range: the gatherers sent on to
    // port and the planners ask for the same starts, some hundreds of them
    // in a long match between computers (with 128 kept, half the floods
    // were of starts flooded before). Shared, so that an answer is handed
    // out without copying the whole map; a large map keeps fewer.
    KeptResults<std::tuple<Cell, bool, std::int32_t>,
                std::shared_ptr<const std::vector<std::int16_t>>, 256>
        reaches;
    // walk_flood, by start and the map's size: the zone planners flood from
    // the same ports.
    KeptResults<std::tuple<Cell, std::int32_t, std::int32_t>, std::vector<std::int16_t>, 32> floods;
    // Route searches, by their whole question.
    RouteMemo routes;
    // find_cell_path over the scene's sea, by start, goal and clear water: a
    // base's planner asks for the lanes between each of its side's ports and
    // each amber near its site turn after turn, some hundreds of them for a
    // side with many ports and bases.
    KeptResults<std::tuple<Cell, Cell, bool>, std::optional<std::vector<Cell>>, 2048> cell_paths;
    // A port's cost field over the plain sea, by berth and the map's size:
    // the gather planners rank each deposit by the routes to its base's
    // ports, turn after turn over the same sea. Two players' bases have some
    // forty ports between them: room for sixteen fields had each gatherer's
    // turn push out a field the next one asked for again.
    KeptResults<std::tuple<Cell, std::int32_t, std::int32_t>, std::vector<std::int16_t>, 48>
        port_fields;
    // The forts whose generator is already in the combat's list.
    SeededBuildings seeded_forts;
    // By computer, for prune_flotilla_ships: most turns lose no ship. A
    // scene's copy keeps these, but its object list's roster is a new one,
    // so none of them matches there.
    std::vector<PrunedFlotillas> pruned_flotillas;
    // For fit_arms_condition_lists; a scene's copy keeps it, but not the
    // roster it was marked with.
    ArmsFits arms_fits;
    // For watch_berths; see PortBoundShips.
    PortBoundShips port_bound;
    // For gather_zone_step; see SteppedZone.
    std::vector<SteppedZone> stepped_zones;
    // For kind_places; see KindLists.
    KindLists kind_lists;
    // For step_sleepers: the list's mark when its walk last found no
    // sleeper. No object falls asleep in the list, so none has while the
    // list holds the same objects.
    std::optional<ObjectList::Mark> sleepless;
};

struct Scene {
    // Defined once in scene.cpp, for the build's sake: a scene's copy and
    // destruction reach every record of the simulation.
    Scene();
    ~Scene();
    Scene(const Scene&);
    Scene(Scene&&) noexcept;
    Scene& operator=(const Scene&);
    Scene& operator=(Scene&&) noexcept;

    MissionData mission;
    MapState map;
    // Kept in increasing y (stable); ids unique.
    ObjectList objects;
    Sides sides;
    TickState tick;
    OrderState orders;
    GroupState groups;
    EconomyState economy;
    CombatState combat;
    ScriptState script;
    ComputerState computer;
    SharedSprites sprites;
    // Kept answers only: a const query may keep one.
    mutable SceneMemos memos;

    // The map's size in cells.
    std::uint32_t width() const { return map.masks.width; }
    std::uint32_t height() const { return map.masks.height; }
    bool has_human() const { return sides.human.state != 2; }
    Side human_side() const { return {sides.human.nation, sides.human.player}; }
    // Whether the scene has a human side and it is this one.
    bool is_human(const std::optional<Side>& side) const {
        return has_human() && side && *side == human_side();
    }
};

} // namespace saltmarch

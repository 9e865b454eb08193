#pragma once
// The live world of one mission. The set-up builds it from a mission, the
// tick advances it, the snapshot copies its tables into a saved game and the
// restore puts them back. Its tables are grouped by the subsystem that owns
// them; every record in them is the one record of its kind (the saved game
// stores the same structs).

#include "formats/image.hpp"
#include "formats/map.hpp"
#include "formats/mission.hpp"
#include "game/scene/ambient/records.hpp"
#include "game/scene/combat/battle_records.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/combat/candidates.hpp"
#include "game/scene/combat/castle.hpp"
#include "game/scene/combat/chest.hpp"
#include "game/scene/combat/hazard.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/combat/one_shot.hpp"
#include "game/scene/combat/seeded_buildings.hpp"
#include "game/scene/combat/shield.hpp"
#include "game/scene/combat/ship_fire.hpp"
#include "game/scene/combat/shot.hpp"
#include "game/scene/combat/sinking.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/creatures/charm.hpp"
#include "game/scene/creatures/flyers.hpp"
#include "game/scene/creatures/leviathan.hpp"
#include "game/scene/creatures/sea_monster.hpp"
#include "game/scene/creatures/siren.hpp"
#include "game/scene/creatures/volcano.hpp"
#include "game/scene/creatures/walkers.hpp"
#include "game/scene/economy/construction.hpp"
#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/economy/repair.hpp"
#include "game/scene/economy/ship_order.hpp"
#include "game/scene/economy/towns.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/goal_test.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kept_results.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/fleet_attack.hpp"
#include "game/scene/movement/human_attack.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_group.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/movement/party.hpp"
#include "game/scene/movement/plank.hpp"
#include "game/scene/movement/route_question.hpp"
#include "game/scene/movement/sail_lists.hpp"
#include "game/scene/movement/waypoint_move.hpp"
#include "game/scene/object.hpp"
#include "game/scene/object_list.hpp"
#include "game/scene/order.hpp"
#include "game/scene/permits.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/stats.hpp"
#include "game/scene/tick_order.hpp"
#include "game/scene/treasure.hpp"
#include "game/scene/view_events.hpp"
#include "game/scene/wind.hpp"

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

// A temporary sight source of the human side: cell, radius and seconds left.
struct SightPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t radius = 0;
    float time = 0.0F;
    bool operator==(const SightPoint&) const = default;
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
    return (std::uint64_t{side.nation} << 32) | side.player;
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

// The human player's group commands.
struct GroupState {
    std::vector<GatherZone> gather_zones;
    std::vector<HumanAttack> human_attacks;
    std::vector<FleetAttack> fleet_attacks;
    std::vector<WaypointMove> waypoint_moves;
    std::vector<HumanGuard> human_guards;
    std::vector<HumanFound> human_founds;
    std::vector<HumanGroup> human_groups;
    std::uint32_t zone_serial = 0;
};

// A research item under way or a refit queued: building, kind, level, time.
using Upgrading = std::tuple<ObjectId, UpgradeKind, std::uint8_t, float>;
using StockCounts = std::array<std::uint32_t, 9>;
using Fittings = std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>;

// Settlements, their stock, shipyards, buildings going up and sales.
struct EconomyState {
    std::vector<ShipOrder> ship_orders;
    std::map<ObjectId, std::uint32_t> yard_clocks;
    std::vector<Construction> constructions;
    std::map<ObjectId, Construction> standing_frames;
    std::map<ObjectId, Construction> ruins;
    std::vector<Training> trainings;
    std::map<ObjectId, StockCounts> garrisons;
    std::map<ObjectId, std::array<std::vector<std::uint8_t>, 9>> stock_conditions;
    std::vector<StockRepair> stock_repairs;
    std::map<ObjectId, Fittings> fittings;
    std::vector<Upgrading> research;
    std::vector<Upgrading> refits;
    std::map<ObjectId, Batch> refit_batches;
    std::map<ObjectId, std::pair<std::uint8_t, std::uint8_t>> town_fish;
    std::vector<ObjectId> sold;
    std::map<ObjectId, std::uint8_t> selling;
    std::vector<std::pair<ObjectId, ObjectId>> occupants;
    Towns towns{};
    // Live only: ships to create at the next launch, never kept past a step.
    std::vector<Launch> launches;
};

// Combat, magic, creatures and hazards.
struct CombatState {
    std::map<ObjectId, RngState> building_lcgs;
    std::vector<std::pair<ObjectId, float>> summons;
    Magic magic{};
    Wind wind{.strength = 9,
              .direction = 3,
              .next_strength = 7,
              .next_direction = 5,
              .elapsed = 0.0F,
              .period = 10000.0F,
              .rng = RngState{0x3FC4DF32U},
              .forced = std::nullopt};
    float creature_clock = 0.0F;
    std::vector<Flyer> flyers;
    std::vector<Nest> nests;
    std::vector<Walker> walkers;
    std::vector<Jam> jams;
    std::map<ObjectId, Lair> lairs;
    std::vector<Plank> planks;
    std::vector<ShipFire> fires;
    std::vector<BuildingFire> building_fires;
    std::map<ObjectId, Hazard> hazards;
    std::map<ObjectId, Leviathan> leviathans;
    std::map<ObjectId, Volcano> volcanoes;
    // The battle tables.
    std::vector<Shot> shots;
    std::vector<Fireball> fireballs;
    std::vector<Bolt> lightning;
    std::vector<std::optional<Side>> lightning_by;
    std::vector<SightPoint> sight_points;
    std::map<ObjectId, Charm> charmed;
    std::map<ObjectId, Siren> sirens;
    std::map<ObjectId, Gorgon> gorgons;
    std::map<ObjectId, SeaMonster> sea_monster_states;
    std::map<ObjectId, Wizard> wizards;
    std::map<ObjectId, Castle> castles;
    std::map<ObjectId, Chest> chests;
    std::vector<SinkDrop> sink_drops;
    std::vector<Sinking> sinkings;
    std::vector<Party> parties;
    // Live only.
    std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>> queued_walkers;
    std::vector<WalkerThrow> walker_throws;
    std::vector<OneShot> one_shots;
    std::vector<ShieldEntry> shields;
    // The firing turn's candidate lists.
    CandidateLists fire_pass{};
    float shot_clock = 0.0F;
    // Set by a view that draws shot trails: the shot clock's steps then
    // report the shots that leave smoke.
    bool graphic_trails = false;
    // The shots that arrived this tick, by index, for their landing.
    std::vector<std::size_t> arrived_shots;
    // The hit masks of the pictures of flyers and leviathans, by object id,
    // one per frame; kept by the creature code that loads their pictures.
    std::map<ObjectId, std::shared_ptr<const std::vector<MaskImage>>> creature_masks;
};

// The mission script's and the story's state.
struct ScriptState {
    std::vector<ObjectId> start_sites;
    std::vector<std::uint8_t> delivered;
    std::vector<std::uint8_t> joined;
    std::vector<std::pair<ObjectId, Treasure>> held;
    std::vector<std::pair<ObjectId, std::uint32_t>> taken_houses;
    std::map<ObjectId, HouseFade> house_fades;
    std::map<ObjectId, std::vector<std::uint8_t>> site_heroes;
    std::map<Side, std::pair<float, float>> brain_flames;
    std::vector<std::tuple<ObjectId, Side, float>> brain_brews;
    std::optional<Brain> brain;
    // Live only: the calls of the mission's table, chosen from the mission
    // each time a scene is built from one; a copy calls the same.
    const MissionHooks* hooks = nullptr;
    // Live only: text ids of story messages, shown and emptied by the shell
    // every frame.
    std::vector<std::uint32_t> story_texts;
};

// The computer players.
struct ComputerState {
    std::optional<Point> last_attack;
    std::optional<Computers> computers;
};

// Answers the sea planners ask for turn after turn over a sea that seldom
// changes, each dropped when the grids it was worked out over change. Live
// only: a scene's copy starts with none, and none is saved or hashed.
struct SceneMemos {
    // water_reach, by start, clear water and range: the gatherers sent on to
    // port and the planners ask for the same starts, over a hundred of them
    // in a long match between computers (fewer kept put most asks to a new
    // flood). Shared, so that an answer is handed out without copying the
    // whole map.
    KeptResults<std::tuple<Cell, bool, std::int32_t>,
                std::shared_ptr<const std::vector<std::int16_t>>, 128>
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
    // The forts whose generator is already in the combat's list.
    SeededBuildings seeded_forts;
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

#pragma once
// The whole saved game: the mission's name, the human side's purse, every map
// object and every table of the running scene that a restore needs. The
// fields are in declaration order, which is the order of the keys in the file
// and of the elements of its array form.

#include "formats/bytes.hpp"
#include "game/json/json_error.hpp"
#include "game/json/json_reader.hpp"
#include "game/json/json_writer.hpp"
#include "game/saved/saved_ambient.hpp"
#include "game/saved/saved_battle.hpp"
#include "game/saved/saved_fire.hpp"
#include "game/saved/saved_object.hpp"
#include "game/scene/combat/building_effects.hpp"
#include "game/scene/combat/hazard.hpp"
#include "game/scene/combat/magic.hpp"
#include "game/scene/computer/computers.hpp"
#include "game/scene/creatures/flyers.hpp"
#include "game/scene/creatures/leviathan.hpp"
#include "game/scene/creatures/volcano.hpp"
#include "game/scene/creatures/walkers.hpp"
#include "game/scene/economy/construction.hpp"
#include "game/scene/economy/gather_zone.hpp"
#include "game/scene/economy/levels.hpp"
#include "game/scene/economy/repair.hpp"
#include "game/scene/economy/ship_order.hpp"
#include "game/scene/economy/towns.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/kinds.hpp"
#include "game/scene/movement/fleet_attack.hpp"
#include "game/scene/movement/human_attack.hpp"
#include "game/scene/movement/human_found.hpp"
#include "game/scene/movement/human_group.hpp"
#include "game/scene/movement/human_guard.hpp"
#include "game/scene/movement/plank.hpp"
#include "game/scene/movement/waypoint_move.hpp"
#include "game/scene/order.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/script/brain.hpp"
#include "game/scene/stats.hpp"
#include "game/scene/tick_order.hpp"
#include "game/scene/treasure.hpp"
#include "game/scene/wind.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace saltmarch {

// An object id with one number: a clock, a generator state, a partner.
using IdPair = std::pair<ObjectId, std::uint32_t>;
// Research under way or a refit queued: the building, the kind, the level and
// the time.
using Upgrading = std::tuple<ObjectId, UpgradeKind, std::uint8_t, float>;

struct SaveGame {
    std::uint32_t version = 1;
    std::string mission{};
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    std::vector<SavedObject> objects{};
    std::vector<ShipOrder> ship_orders{};
    std::vector<IdPair> yard_clocks{};
    std::optional<std::uint32_t> rnd_init{};
    std::vector<std::pair<ObjectId, RngState>> building_lcgs{};
    std::vector<Construction> constructions{};
    std::vector<std::pair<ObjectId, Construction>> standing_frames{};
    std::vector<std::pair<ObjectId, Construction>> ruins{};
    std::vector<Training> trainings{};
    std::map<ObjectId, std::array<std::uint32_t, 9>> garrisons{};
    std::vector<std::pair<Side, Purse>> purses{};
    std::vector<std::pair<ObjectId, float>> summons{};
    Magic magic{};
    Wind wind{};
    std::optional<Outcome> outcome{};
    float clock = 0.0F;
    float ai_timer = 0.0F;
    RngState rng{};
    std::map<ObjectId, Hazard> hazards{};
    std::map<ObjectId, Leviathan> leviathans{};
    std::map<ObjectId, float> shoals_gone{};
    std::map<ObjectId, float> shoals_shown{};
    std::map<ObjectId, float> shoals_up{};
    bool default_arming = true;
    std::vector<std::pair<Side, Levels>> research_levels{};
    std::vector<Upgrading> research{};
    std::vector<std::uint8_t> sight{};
    std::vector<ObjectId> mending{};
    std::vector<UnitMend> unit_mends{};
    std::map<ObjectId, std::array<std::vector<std::uint8_t>, 9>> stock_conditions{};
    std::vector<StockRepair> stock_repairs{};
    std::map<ObjectId, Batch> refit_batches{};
    std::map<ObjectId, std::pair<std::uint8_t, std::uint8_t>> town_fish{};
    std::map<ObjectId, TickOrder> tick_orders{};
    std::vector<Order> outbox{};
    std::vector<GatherZone> gather_zones{};
    std::vector<HumanAttack> human_attacks{};
    std::vector<FleetAttack> fleet_attacks{};
    std::vector<WaypointMove> waypoint_moves{};
    std::vector<HumanGuard> human_guards{};
    std::vector<HumanFound> human_founds{};
    std::vector<HumanGroup> human_groups{};
    std::uint32_t zone_serial = 0;
    std::optional<RngState> navy_lcg{};
    std::uint32_t ticks = 0;
    std::vector<ObjectId> start_sites{};
    std::vector<std::uint8_t> delivered{};
    std::vector<std::uint8_t> joined{};
    bool had_argo = false;
    bool woken = false;
    std::vector<IdPair> taken_houses{};
    std::vector<std::pair<ObjectId, HouseFade>> house_fades{};
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t, std::uint8_t>>
        dug{};
    bool strait_struck = false;
    std::vector<ObjectId> sold{};
    std::map<ObjectId, std::uint8_t> selling{};
    bool strait_checked = false;
    std::uint32_t winning = 0;
    std::optional<std::uint32_t> losing{};
    std::vector<std::pair<ObjectId, Treasure>> held{};
    std::vector<
        std::pair<ObjectId, std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>>>
        fittings{};
    std::optional<Towns> towns{};
    std::vector<LoadLink> loads{};
    std::vector<std::pair<ObjectId, ObjectId>> occupants{};
    std::vector<std::pair<ObjectId, std::vector<std::uint8_t>>> site_heroes{};
    std::optional<Brain> brain{};
    std::optional<Computers> computers{};
    std::optional<Side> human{};
    std::optional<uint128> permits{};
    Stats stats{};
    std::vector<Flyer> flyers{};
    std::vector<Nest> nests{};
    std::vector<Walker> walkers{};
    std::vector<Jam> jams{};
    std::map<ObjectId, Lair> lairs{};
    std::vector<Plank> planks{};
    std::vector<ShipFire> fires{};
    std::vector<BuildingFire> building_fires{};
    std::vector<Upgrading> refits{};
    float flame = 0.0F;
    std::vector<std::pair<ObjectId, std::pair<std::uint32_t, std::uint32_t>>> mend_steps{};
    float creature_clock = 0.0F;
    std::optional<RngState> gull_rng{};
    std::optional<Point> last_attack{};
    std::vector<std::pair<Side, std::pair<float, float>>> brain_flames{};
    std::vector<std::tuple<ObjectId, Side, float>> brain_brews{};
    std::map<ObjectId, Volcano> volcanoes{};
    Battle battle{};
    std::optional<std::uint32_t> game_id{};
    std::optional<SavedAmbient> ambient{};

    bool operator==(const SaveGame&) const = default;
};

inline constexpr std::size_t save_game_field_count = 94;

// A field whose written value would not read back (a float that is not finite
// is written as null, which a float refuses), with the reader's refusal.
struct UnreadableField {
    std::string_view field;
    JsonError error;
};

// The compact JSON text of the record, every field in declaration order, or
// the first field, in declaration order, that would make the saved game
// unreadable.
std::expected<std::string, UnreadableField> write_checked_save_game(const SaveGame& save);

// One whole document: the record in its object form (by key) or its array
// form (by position), then nothing but blanks.
JsonResult<SaveGame> read_save_game(Bytes text);

} // namespace saltmarch

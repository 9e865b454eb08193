#pragma once
// Bolts of lightning fall after a delay; each tick takes out the due ones,
// and each strike reaches the objects on its cell and the eight around it.

#include "game/scene/scene.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

struct DueBolt {
    Point point{};
    // Who cast it.
    std::optional<Side> by;
    bool operator==(const DueBolt&) const = default;
};

// Lowers every bolt's delay by dt.
void count_down_lightning(CombatState& combat, float dt);
// The bolts whose delay is 0 or below, in list order; the list keeps the
// others (and their casters) in order.
std::vector<DueBolt> due_lightning(CombatState& combat);

// The struck cell: the point divided by 64, floored and saturated.
Cell strike_cell(Point point);
// Whether a cell lies on the strike cell or one of its neighbours.
bool near_strike(Cell cell, Cell strike);

// The members of every jam near the strike, jam after jam; a walker in two
// such jams stands twice.
std::vector<ObjectId> jammed_walkers_near(const std::vector<Jam>& jams, Cell strike);
std::vector<ObjectId> sheep_near(const std::vector<Object>& objects, Cell strike);
std::vector<ObjectId> hazards_near(const std::vector<Object>& objects,
                                   const std::map<ObjectId, Hazard>& hazards, Cell strike);
std::vector<ObjectId> amber_near(const std::vector<Object>& objects, Cell strike);
std::vector<ObjectId> fish_zones_near(const std::vector<Object>& objects,
                                      const std::map<ObjectId, float>& shoals_gone, Cell strike);
// Each with whether it lies on the strike cell itself.
std::vector<std::pair<ObjectId, bool>> summoned_monsters_near(const std::vector<Object>& objects,
                                                              Cell strike);

// Seconds before it lands at which a bolt is shown: on the sea, else on land.
inline constexpr float sea_bolt_lead = 0.44F;
inline constexpr float land_bolt_lead = 1.6F;

// The tick's bolts: those about to land are shown, the due ones land.
void step_lightning_bolts(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch

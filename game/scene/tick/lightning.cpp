#include "game/scene/tick/lightning.hpp"

#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"

#include <cstdlib>

namespace saltmarch {

namespace {

constexpr std::size_t amber_kind = 7;
constexpr std::size_t fish_zone_kind = 8;
constexpr std::size_t whirlpool_kind = 11;
constexpr std::size_t reef_kind = 12;
constexpr std::size_t sheep_kind = 16;

CellXY fields_cell(const Object& object, std::size_t first) {
    return {static_cast<std::int32_t>(object.word(first)),
            static_cast<std::int32_t>(object.word(first + 1))};
}

template <typename Test>
std::vector<ObjectId> near(const std::vector<Object>& objects, CellXY strike, Test test) {
    std::vector<ObjectId> ids;
    for (const Object& object : objects)
        if (test(object, strike)) ids.push_back(object.id);
    return ids;
}

} // namespace

void count_down_lightning(CombatState& combat, float dt) {
    for (SavedBolt& bolt : combat.lightning)
        std::get<2>(bolt) -= dt;
}

std::vector<DueBolt> due_lightning(CombatState& combat) {
    std::vector<DueBolt> due;
    std::vector<SavedBolt> kept;
    std::vector<std::optional<SidePair>> kept_by;
    // A saved game may bring fewer casters than bolts: those bolts have none.
    for (std::size_t i = 0; i < combat.lightning.size(); ++i) {
        const auto& [x, y, delay] = combat.lightning[i];
        std::optional<SidePair> by =
            i < combat.lightning_by.size() ? combat.lightning_by[i] : std::nullopt;
        if (delay <= 0.0F) {
            due.push_back({{x, y}, by});
        } else if (delay > 0.0F) {
            kept.push_back(combat.lightning[i]);
            kept_by.push_back(by);
        }
    }
    combat.lightning = std::move(kept);
    combat.lightning_by = std::move(kept_by);
    return due;
}

CellXY strike_cell(PointXY point) {
    return {cell_of(point.first), cell_of(point.second)};
}

bool near_strike(CellXY cell, CellXY strike) {
    return std::llabs(std::int64_t{cell.first} - strike.first) <= 1 &&
           std::llabs(std::int64_t{cell.second} - strike.second) <= 1;
}

std::vector<ObjectId> jammed_walkers_near(const std::vector<Jam>& jams, CellXY strike) {
    std::vector<ObjectId> ids;
    for (const Jam& jam : jams)
        if (near_strike(jam.cell, strike))
            ids.insert(ids.end(), jam.members.begin(), jam.members.end());
    return ids;
}

std::vector<ObjectId> sheep_near(const std::vector<Object>& objects, CellXY strike) {
    return near(objects, strike, [](const Object& o, CellXY c) {
        return kind_index(o) == sheep_kind && near_strike(fields_cell(o, 4), c);
    });
}

std::vector<ObjectId> hazards_near(const std::vector<Object>& objects,
                                   const std::map<ObjectId, Hazard>& hazards, CellXY strike) {
    return near(objects, strike, [&](const Object& o, CellXY c) {
        if (kind_index(o) != whirlpool_kind && kind_index(o) != reef_kind) return false;
        auto found = hazards.find(o.id);
        if (found != hazards.end() && found->second.state == 3) return false;
        return near_strike(fields_cell(o, 5), c);
    });
}

std::vector<ObjectId> amber_near(const std::vector<Object>& objects, CellXY strike) {
    return near(objects, strike, [](const Object& o, CellXY c) {
        return kind_index(o) == amber_kind && o.deposit && near_strike(fields_cell(o, 6), c);
    });
}

std::vector<ObjectId> fish_zones_near(const std::vector<Object>& objects,
                                      const std::map<ObjectId, float>& shoals_gone, CellXY strike) {
    return near(objects, strike, [&](const Object& o, CellXY c) {
        return kind_index(o) == fish_zone_kind && !shoals_gone.contains(o.id) &&
               near_strike(position_cell(o), c);
    });
}

std::vector<std::pair<ObjectId, bool>> summoned_monsters_near(const std::vector<Object>& objects,
                                                              CellXY strike) {
    std::vector<std::pair<ObjectId, bool>> monsters;
    for (const Object& object : objects) {
        if (monster_type(object) != 507u) continue;
        CellXY cell = position_cell(object);
        if (near_strike(cell, strike)) monsters.emplace_back(object.id, cell == strike);
    }
    return monsters;
}

} // namespace saltmarch

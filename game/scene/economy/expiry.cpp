#include "game/scene/economy/expiry.hpp"

#include "game/scene/economy/tables.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/object.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

bool in_list(const ObjectList& objects, ObjectId id) {
    return objects.find(id).has_value();
}

constexpr std::size_t building_kind = 1;

} // namespace

void prune_constructions(std::vector<Construction>& constructions, const ObjectList& objects) {
    std::erase_if(constructions, [&](const Construction& c) {
        return !(c.frame < std::max<std::uint32_t>(c.frames, 1)) || !in_list(objects, c.site);
    });
}

void prune_trainings(std::vector<Training>& trainings, const ObjectList& objects) {
    std::erase_if(trainings, [&](const Training& t) {
        return !(t.head < t.queue.size()) || !in_list(objects, t.site);
    });
}

void keep_research_by_site(std::vector<Upgrading>& research, const ObjectList& objects) {
    std::erase_if(research,
                  [&](const Upgrading& entry) { return !in_list(objects, std::get<0>(entry)); });
}

float research_duration(const Upgrading& entry) {
    std::uint8_t level = std::get<2>(entry);
    return upgrade_seconds(std::get<1>(entry),
                           level == 0 ? 0 : static_cast<std::uint8_t>(level - 1));
}

void prune_finished_research(std::vector<Upgrading>& research) {
    std::erase_if(research, [](const Upgrading& entry) {
        return !(std::get<3>(entry) < research_duration(entry));
    });
}

void keep_refits_by_site(std::vector<Upgrading>& refits, std::map<ObjectId, Batch>& batches,
                         const ObjectList& objects) {
    std::erase_if(refits,
                  [&](const Upgrading& entry) { return !in_list(objects, std::get<0>(entry)); });
    std::erase_if(batches, [&](const auto& batch) {
        return std::none_of(refits.begin(), refits.end(), [&](const Upgrading& entry) {
            return std::get<0>(entry) == batch.first;
        });
    });
}

std::vector<ObjectId> advance_stock_repairs(std::vector<StockRepair>& repairs, float dt) {
    std::vector<ObjectId> finished;
    for (StockRepair& repair : repairs) {
        repair.elapsed += dt;
        std::uint32_t done = saturating_cast<std::uint32_t>(repair.elapsed / tick_seconds + 0.001F);
        std::uint32_t total = ticks_of_seconds(repair.seconds);
        if (done >= total) {
            finished.push_back(repair.site);
        } else {
            // In 64 bits: done × 100 may pass 2^32 on a long repair.
            repair.progress = static_cast<std::uint32_t>(std::uint64_t{done} * 100 / total);
        }
    }
    return finished;
}

void drop_finished_stock_repairs(std::vector<StockRepair>& repairs,
                                 const std::vector<ObjectId>& finished) {
    std::erase_if(repairs, [&](const StockRepair& repair) { return holds(finished, repair.site); });
}

void prune_building_fires(std::vector<BuildingFire>& fires, const std::vector<Object>& objects) {
    std::erase_if(fires, [&](const BuildingFire& fire) {
        for (const Object& object : objects)
            if (object.id == fire.building)
                return !(kind_index(object) == building_kind && object.combat);
        return true;
    });
}

std::vector<ObjectId> expired_summons(std::vector<std::pair<ObjectId, float>>& summons, float dt) {
    std::vector<ObjectId> expired;
    for (auto& [id, seconds] : summons) {
        seconds -= dt;
        if (seconds <= 0.0F) expired.push_back(id);
    }
    std::erase_if(summons, [](const auto& entry) { return !(entry.second > 0.0F); });
    return expired;
}

void remove_objects(std::vector<Object>& objects, const std::vector<ObjectId>& ids) {
    // Most steps nothing expires: a walk would read every object's id for
    // nothing, and with no id to remove it leaves the list as it was.
    if (ids.empty()) return;
    std::erase_if(objects, [&](const Object& object) { return holds(ids, object.id); });
}

void brew_tick(BrainBrews& brews, BrainFlames& flames, const Selection& limed, float dt) {
    std::vector<Side> done;
    std::erase_if(brews, [&](auto& brew) {
        auto& [temple, side, seconds] = brew;
        if (holds(limed, temple)) return false;
        seconds -= dt;
        if (seconds > 0.0F) return false;
        done.push_back(side);
        return true;
    });
    for (const Side& side : done)
        flames[side].second += brew_flame_seconds;
}

void age_track_marks(std::vector<TrackMark>& marks, float dt, const KeyedCounts& keyed,
                     const std::array<std::size_t, 2>& wake_frames) {
    std::erase_if(marks, [&](TrackMark& mark) {
        mark.age += dt;
        const std::uint64_t steps = saturating_floor<std::uint64_t>(mark.age / tick_seconds);
        std::size_t frames = wake_frames[mark.small != 0 ? 0 : 1];
        if (mark.keyed) {
            auto it = keyed.find(mark.key);
            if (it == keyed.end()) return true;
            frames = it->second;
        }
        return !(steps < frames);
    });
}

} // namespace saltmarch

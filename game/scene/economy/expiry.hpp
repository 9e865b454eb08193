#pragma once
// The pruning of the scene's lists of running things: after its module has
// advanced a list, an entry goes when its time or frames are used up or when
// the object it belongs to has left the scene. Entries keep their order.

#include "game/scene/scene.hpp"
#include "game/scene/selections.hpp"

#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace saltmarch {

// Keeps constructions with a frame still to play (0 frames count as 1) whose
// site exists. These ask the scene's list for each site by its id index, so
// a short list costs no walk over the objects.
void prune_constructions(std::vector<Construction>& constructions, const ObjectList& objects);
void prune_trainings(std::vector<Training>& trainings, const ObjectList& objects);
void keep_research_by_site(std::vector<Upgrading>& research, const ObjectList& objects);
// The duration of an entry: one step at its level less one (0 stays 0).
float research_duration(const Upgrading& entry);
void prune_finished_research(std::vector<Upgrading>& research);
// Also cuts the batches to the smithies that still have a refit.
void keep_refits_by_site(std::vector<Upgrading>& refits, std::map<ObjectId, Batch>& batches,
                         const ObjectList& objects);

// Adds dt to every stock repair and returns the sites that are done; the
// others get their progress in percent.
std::vector<ObjectId> advance_stock_repairs(std::vector<StockRepair>& repairs, float dt);
void drop_finished_stock_repairs(std::vector<StockRepair>& repairs,
                                 const std::vector<ObjectId>& finished);

void prune_building_fires(std::vector<BuildingFire>& fires, const std::vector<Object>& objects);

// Counts every summons down by dt and takes out the expired ones (0 or
// below), whose ids it returns in list order.
std::vector<ObjectId> expired_summons(std::vector<std::pair<ObjectId, float>>& summons, float dt);
// Removes the objects with these ids, keeping the order of the others.
void remove_objects(std::vector<Object>& objects, const std::vector<ObjectId>& ids);

using BrainBrews = std::vector<std::tuple<ObjectId, Side, float>>;
using BrainFlames = std::map<Side, std::pair<float, float>>;
// Seconds of flame a finished brew gives its side.
inline constexpr float brew_flame_seconds = 60.0F;
// Counts the brews of unlimed temples down; a finished brew adds a minute of
// flame to its side.
void brew_tick(BrainBrews& brews, BrainFlames& flames, const Selection& limed, float dt);

// Frame counts of the keyed animations, by key.
using KeyedCounts = std::map<std::uint8_t, std::size_t>;
// Ages every mark by dt and keeps it while it has a frame left to play: a
// keyed mark by its key's count (a missing key ends it), the others by the
// count of the first or second wake animation.
void age_track_marks(std::vector<TrackMark>& marks, float dt, const KeyedCounts& keyed,
                     const std::array<std::size_t, 2>& wake_frames);

} // namespace saltmarch

#pragma once
// Studying research items at sage schools, workshops and smithies, and the
// smithies' refits: armour and rams made for their settlements.

#include "game/scene/refusal.hpp"
#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace saltmarch {

struct ResearchOpen {
    bool open = false;
    std::uint8_t level = 0;
};

ResearchOpen research_open(const Scene& scene, const UpgradeKind& upgrade);
std::string research_refusal(const Scene& scene, const UpgradeKind& upgrade);
Refusal order_research(Scene& scene, ObjectId site, UpgradeKind upgrade);

struct StudyProgress {
    UpgradeKind kind;
    float fraction = 0.0F;
};
std::optional<StudyProgress> production_progress(const Scene& scene, ObjectId building);

Refusal order_refit(Scene& scene, ObjectId smithy, UpgradeKind upgrade, std::uint8_t level);
Refusal order_cancel_refit(Scene& scene, ObjectId smithy, UpgradeKind upgrade, std::uint8_t level);

struct QueuedItems {
    std::uint32_t count = 0;
    bool in_the_making = false;
    float fraction = 0.0F;
};
QueuedItems queued_items(const Scene& scene, ObjectId smithy, const UpgradeKind& upgrade,
                         std::uint8_t level);
Batch& refit_batch_entry(std::map<ObjectId, Batch>& batches, ObjectId smithy);

// The building type that studies the kind: 55, 56 or 60.
std::uint32_t study_building_type(const UpgradeKind& upgrade);

// The research phase of a tick: each study at a building that may work goes
// on for dt seconds; a finished one raises its owner's level, never lowers
// it, and the acting side hears the item's name.
void step_research(Scene& scene, float dt);
// The refit phase: only each smithy's first refit works; a finished one adds
// its fitting to the smithy's settlement.
void step_refits(Scene& scene, float dt);

// The Levels byte an upgrade kind addresses (its index capped to the group).
std::uint8_t& level_byte(Levels& levels, const UpgradeKind& kind);
std::uint8_t level_of(const Levels& levels, const UpgradeKind& kind);

} // namespace saltmarch

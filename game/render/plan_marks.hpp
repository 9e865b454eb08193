#pragma once
// The plan marks of the human player's selected group: numbered marks on its
// queued targets and on its gather zone's deposits and ports, and the
// waypoints of its route that show. They are read from the group's plan in
// the scene whenever the map is drawn; the view keeps only the selection, the
// show-plans control and what the player gave the group since selecting it.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/object.hpp"
#include "game/scene/view_events.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;

// A mark's kind and its number, the target's place in its list plus one,
// kept in 8 bits.
struct TargetMark {
    std::uint8_t kind = 0;
    std::uint8_t number = 0;
    bool operator==(const TargetMark&) const = default;
};

struct PlanView {
    // The selection the shell passed last, in its order.
    std::vector<ObjectId> selection;
    // The show-plans control.
    bool show_plans = false;
    // Targets queued and waypoints shown for the selected group since it was
    // selected: they show with the plans off too.
    std::vector<ObjectId> queued;
    std::vector<Cell> shown_waypoints;
    bool operator==(const PlanView&) const = default;
};

struct PlanMarks {
    // At most one mark an object.
    std::map<ObjectId, TargetMark> targets;
    // The route's waypoints that show, in route order, and the number each
    // shows: its place among the waypoints given, plus one.
    std::vector<Cell> waypoints;
    std::vector<std::uint32_t> waypoint_numbers;
    bool operator==(const PlanMarks&) const = default;
};

// The selection of this frame; a change (the same ids in another order too)
// hides the previous selection's plan.
void note_selection(PlanView& plan, const std::vector<ObjectId>& ships);
// The show-plans control: the whole plan of the selected group, or only what
// was given it since it was selected.
void show_group_plan(PlanView& plan, bool show);
// Keeps what the tick reported for the selected group; other groups' reports
// (another seat's player's too) are not the selection's.
void follow_plan(PlanView& plan, const ViewEvent& event);

// The mark of a command's target, numbered index + 1, where its kind takes
// one.
std::optional<TargetMark> target_mark(const Object& object, std::size_t index,
                                      std::uint8_t command);
// The marks the map shows now. A target that is gone, a creature under the
// sea and a dying one show none.
PlanMarks plan_marks(const Scene& scene, const PlanView& plan);

} // namespace saltmarch

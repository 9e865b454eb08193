#pragma once
// The snapshot's one walk over the ships, for a caller that reads every
// ship on that walk: an object is over two kilobytes, so whoever reads the
// ships while the snapshot is made reads each one while it is at hand, and
// the caller's part is inlined into the walk rather than called through a
// pointer for each ship.

#include "game/scene/movement/manoeuvre.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace saltmarch {

namespace snapshot_walk {

// The further claims of a ship with a route, taken after every ship has
// claimed its own cell: the next point's cell of a ship off its cell's
// centre, then the cell ahead. The route's points lie outside the object,
// a miss apiece, so the walk keeps where they are and reads them after it,
// all at once.
struct Further {
    ObjectId id;
    const Point* next_point = nullptr;
    // The point after it, when the route has one.
    const Point* second_point = nullptr;
    bool off_centre = false;
    std::optional<Cell> ahead;
    Cell next{};
};

// The snapshot emptied, its tables sized for the list; the list of further
// claims, empty, that the walk fills.
std::vector<Further>& start(const Scene& scene, ManoeuvreSnapshot& snap, bool claims);

// The hazards and the further claims, once every ship has been noted.
void finish(const Scene& scene, ManoeuvreSnapshot& snap, bool claims,
            std::vector<Further>& further);

// One ship's part of the snapshot: its own cell, its marks and what its
// further claims need. Inlined into the walk, which makes it for every ship.
[[gnu::always_inline]] inline void note_ship(ManoeuvreSnapshot& snap, std::vector<Further>& further,
                                             const Object& o, bool claims) {
    const Ship& s = *o.ship;
    std::uint8_t marks = 0;
    if (s.path.empty()) marks |= ShipMarks::no_route;
    if (claims) {
        const Cell own = position_cell(o);
        snap.reserved.claim_if_free(own, o.id);
        if (!s.path.empty()) {
            const float ex = o.x - cell_centre(own.x);
            const float ey = o.y - cell_centre(own.y);
            const bool off_centre = root_above_half(ex * ex + ey * ey);
            if (off_centre || s.ahead) {
                const Point* next = &s.path.front();
                const Point* second = s.path.size() > 1 ? &s.path[1] : nullptr;
                // Fetched while the walk goes on, so that the reads after it
                // find the points at hand.
                __builtin_prefetch(next);
                if (second != nullptr) __builtin_prefetch(second);
                // Written field by field in place: a claim put together on
                // the stack and copied in is read back before its parts are
                // stored, which stalls on every ship with a route.
                Further& f = further.emplace_back();
                f.id = o.id;
                f.next_point = next;
                f.second_point = second;
                f.off_centre = off_centre;
                f.ahead = s.ahead;
            }
        }
    }
    if (s.path.empty() || s.stalled >= 2.0F) marks |= ShipMarks::standing;
    if (s.stalled > 0.0F) marks |= ShipMarks::stalled;
    // A standing ship is never asked whether it is bound, and the bonds lie
    // four lines and more into the ship.
    if (!s.path.empty() && bound_in_place(s)) marks |= ShipMarks::busy;
    if (s.ram_run && s.ram_run->stage == RamStage::Impact)
        snap.marks.add(s.ram_run->target, ShipMarks::busy);
    if (s.ram_run && s.ram_run->stage == RamStage::Charge) {
        snap.charging.emplace_back(o.id, s.ram_run->target);
        marks |= ShipMarks::charging;
    }
    if (marks != 0) snap.marks.add(o.id, marks);
}

} // namespace snapshot_walk

// The snapshot as manoeuvre_snapshot makes it, `visit` told of every ship's
// place in list order right after the ship is noted. `visit` must not
// change what the snapshot reads: the ship's place, route, stalling, ahead
// cell and runs.
template <class Visit>
void manoeuvre_snapshot_visiting(const Scene& scene, ManoeuvreSnapshot& snap, bool claims,
                                 Visit&& visit) {
    std::vector<snapshot_walk::Further>& further = snapshot_walk::start(scene, snap, claims);
    // The ships alone, from the list's kept places: over half the list is
    // not ships, and kind_places finds the hazards among the rest. Their
    // claims of their own cells and their marks are taken on this one walk,
    // and what the claims after the first need is kept aside.
    const std::span<const std::size_t> ships = scene.objects.ship_places();
    const std::size_t m = ships.size();
    for (std::size_t k = 0; k < m; ++k) {
        // The lines of a ship a few ahead are asked for now.
        if (k + 4 < m) {
            const Object& near = scene.objects[ships[k + 4]];
            __builtin_prefetch(&near.y);
            __builtin_prefetch(&near.ship->path);
            __builtin_prefetch(&near.ship->stalled);
            __builtin_prefetch(&near.ship->grapple);
        }
        const std::size_t i = ships[k];
        snapshot_walk::note_ship(snap, further, scene.objects[i], claims);
        visit(i);
    }
    snapshot_walk::finish(scene, snap, claims, further);
}

} // namespace saltmarch

#pragma once
// A computer flotilla's tick: its gather zone, its task by mode (move,
// guard, zone attack, founding, treasure hunt, docking), the ships that
// joined it, and for the flotilla of the land side the computer's land
// agenda. The computer is taken out of the scene's players for the step.

#include "game/scene/ids.hpp"
#include "game/scene/self_checks.hpp"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct Scene;
struct Computer;
struct Object;
class TargetPlaces;

// The gather zones of the computers' flotillas: the first zone of each, as
// a walk of the scene's zones finds it. The fleet tick asks this for every
// flotilla every step, over every zone, and most flotillas have none; the
// answers come from one walk, kept until forget(). The zones come and go,
// and change hands, only in a flotilla's task or land agenda and in the
// mission's and the human player's fleet steps: whoever runs one of those
// forgets. A zone's own step changes what the zone holds, never which zones
// there are, and a step that only counts touches no zone.
//
// Most such steps leave the zones as they were, so a forgotten walk is
// checked before it is made again: the answers read only the computers'
// sides and flotilla counts and each zone's group, and while those are the
// ones walked the kept answers stand.
class FlotillaZones {
public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The place of the first zone of flotilla f of computer j (both
    // present), `none` for none. A place rather than an optional: built in
    // pieces and read back whole, the optional stalled each asking.
    std::size_t find(const Scene& scene, std::size_t j, std::size_t f) {
        // Asked of every flotilla every step: the kept answer is read here,
        // and the walk's check is made only when the table was forgotten.
        const std::size_t zone =
            !stale_ && kept_ && j + 1 < starts_.size() && f < starts_[j + 1] - starts_[j]
                ? zones_[starts_[j] + f]
                : find_again(scene, j, f);
        assert(!self_check_due() || walk_agrees(scene, j, f, zone));
        return zone;
    }
    void forget() { stale_ = true; }

private:
    // A zone's group as the walk reads it: a computer's side and flotilla,
    // or none.
    struct Key {
        bool computer = false;
        std::uint32_t side = 0;
        std::uint64_t flotilla = 0;
        bool operator==(const Key&) const = default;
    };

    // The answer when the table is forgotten, absent, or has no line for
    // the flotilla.
    std::size_t find_again(const Scene& scene, std::size_t j, std::size_t f);
    // Whether a walk of the zones gives the same answer.
    bool walk_agrees(const Scene& scene, std::size_t j, std::size_t f, std::size_t zone) const;
    void keep(const Scene& scene);
    // Whether the computers and zones are still the ones walked.
    bool holds(const Scene& scene) const;

    // Each computer's side code and the place of its first flotilla in
    // `zones_`, with the end after the last.
    std::vector<std::uint32_t> sides_;
    std::vector<std::size_t> starts_;
    // Each flotilla's first zone, `none` for none.
    std::vector<std::size_t> zones_;
    // Every zone's group, in the zones' order.
    std::vector<Key> keys_;
    bool kept_ = false;
    bool stale_ = false;
};

// Flotilla f of computer j; nothing when either is gone. The zones' table is
// kept from tick to tick, checked against what it is built from at each
// tick's start and forgotten here after a step that may change it. The
// objects' places the zone attacks and guards look for targets among are
// forgotten at each tick's start, and read again whenever the list's
// storage, length or generation changed.
void flotilla_step(Scene& scene, std::size_t computer, std::size_t flotilla, FlotillaZones& zones,
                   TargetPlaces& places);

// One tick of mode 200 for a flotilla of the detached computer that has a
// dock block: at most two ships in the dock at a time, the nearest first.
void flotilla_dock_step(Scene& scene, Computer& computer, std::size_t flotilla);

// Some ship stands on the cell; a ship landing for repair does not count.
bool cell_has_ship(const std::vector<Object>& objects, std::int32_t x, std::int32_t y);

} // namespace saltmarch

/*
 * Runs a siren's life as a state machine over slices of one animation. On each call siren_step
 * acts on the state: animate_siren moves the frame and sets `done` once the slice has run out, and
 * the next step then goes through enter, which starts the new state's slice and sounds. A rested
 * siren hops to a free cell, rises, sings and sinks back into its rest. hit_siren lowers the hit
 * points but leaves the state alone: a killed siren first sinks, then plays its death, and its
 * object and record go after one more rest.
 */
#include "game/scene/creatures/sirens.hpp"

#include "game/scene/combat/shots.hpp"
#include "game/scene/creatures/gorgon.hpp"
#include "game/scene/destruction.hpp"
#include "game/scene/heroes.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// A state's slice of the animation: `end` is included, and `delay` is the number of ticks between
// frames. The slices below follow each other without a gap, so moving one bound means moving its
// neighbour.
struct SongWindow {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::uint32_t delay = 2;
};

constexpr SongWindow rising{0, 10, 2};
constexpr SongWindow singing{11, 100, 2};
constexpr SongWindow hiding{101, 113, 2};
constexpr SongWindow dying{114, 162, 3};
constexpr std::uint32_t charm_ticks = 750;
constexpr std::size_t most_charmed = 50;
constexpr std::uint8_t siren_hero = 7;

Siren* siren_record(Scene& scene, ObjectId id) {
    auto it = scene.combat.sirens.find(id);
    return it == scene.combat.sirens.end() ? nullptr : &it->second;
}

// Draws the current frame and moves on to the next, at once if `cut` is set. After the last frame
// it wraps to the slice's start and sets `done`, which siren_step reads on its next call. The sum
// is taken in 64 bits so that a late tick count can't wrap round.
void animate_siren(Siren& s, std::uint32_t now) {
    const std::uint32_t wait = s.cut ? 0 : s.clock.delay;
    if (std::uint64_t{now} < std::uint64_t{s.clock.last} + wait) return;
    s.clock.drawn = s.clock.frame;
    s.clock.last = now;
    if (s.clock.frame + 1 > s.clock.end) {
        s.clock.frame = s.start;
        s.done = true;
    } else {
        s.clock.frame += 1;
        s.done = false;
    }
}

// Both bounds are cut to the last frame the object has. With 50 frames, singing runs from 11 to
// 49, while dying starts and ends at 49 and is `done` at once, so a short or empty animation can't
// hold a siren in a state. Otherwise play starts one frame past the start.
void start_window(Siren& s, const Object& o, const SongWindow& w, std::uint32_t now) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(o.frames.size(), INT32_MAX)) - 1;
    s.start = std::min(w.start, n);
    s.clock.end = std::min(w.end, n);
    if (n > s.start) {
        s.clock.frame = s.start + 1;
        s.done = false;
    } else {
        s.clock.frame = s.start;
        s.done = true;
    }
    s.clock.delay = w.delay;
    s.clock.last = now;
}

void enter(Scene& scene, ObjectId id, SirenState state, const GameData& data,
           SpriteTables& sprites) {
    Siren* s = siren_record(scene, id);
    const Object* o = object_by_id(scene.objects, id);
    if (s == nullptr || o == nullptr) return;
    const std::uint32_t now = scene.tick.ticks;
    // A siren killed or cut short while rising must not begin its song, so it goes straight to
    // sinking.
    if (state == SirenState::Singing && (s->hp <= 0 || s->cut)) state = SirenState::SinkingBack;
    s->state = state;
    const Point at{o->x, o->y};
    switch (state) {
    case SirenState::Waiting:
        // A rest of 250 to 1000 ticks.
        s->rest = 250 + draw(s->rng) % 751;
        s->since = now;
        s->done = false;
        return;
    case SirenState::Rising:
        start_window(*s, *o, rising, now);
        scene.tick.sound_events.push_back({"app3", at.x, at.y});
        return;
    case SirenState::Singing:
        start_window(*s, *o, singing, now);
        hold_treasures(scene, id, s->cell.x, s->cell.y);
        return;
    case SirenState::SinkingBack:
        start_window(*s, *o, hiding, now);
        return;
    default:
        start_window(*s, *o, dying, now);
        scene.tick.sound_events.push_back({"deamons", at.x, at.y});
        drop_held_treasures(scene, id, at, data, sprites);
        return;
    }
}

// The hop of a rested siren: true when it found a cell.
bool hop(Scene& scene, ObjectId id, Siren& s) {
    std::vector<Cell> cells;
    for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const Cell c{s.cell.x + dx, s.cell.y + dy};
            // The siren's own cell is among the nine tried.
            if (s.area.between_corners(c) && gorgon_cell_free(scene, id, c.x, c.y, true, false))
                cells.push_back(c);
        }
    if (cells.empty()) return false;
    // Weight 1 each: a draw below n + 1, the first whose running sum reaches it.
    const std::uint32_t r = draw(s.rng) % static_cast<std::uint32_t>(cells.size() + 1);
    // Draws 0 and 1 both take the first cell, which is therefore twice as likely as any other:
    // with three cells, draws 0, 1, 2 and 3 pick cells 0, 0, 1 and 2.
    const std::size_t pick = r == 0 ? 0 : std::min<std::size_t>(r - 1, cells.size() - 1);
    s.cell = cells[pick];
    // The object moves with the record, since enter takes the place of the rising sound from the
    // object.
    if (Object* o = object_by_id(scene.objects, id)) {
        o->x = cell_centre(s.cell.x);
        o->y = cell_centre(s.cell.y);
    }
    return true;
}

void sing(Scene& scene, const Siren& s) {
    scene.tick.sound_events.push_back({"sir1", cell_centre(s.cell.x), cell_centre(s.cell.y)});
    std::vector<RectTarget> entries =
        targets_in_rect(scene, s.cell.x - 7, s.cell.y - 7, s.cell.x + 8, s.cell.y + 8);
    // The order decides who is dropped by the cap below: the entries with the highest x go first.
    if (entries.size() >= 2)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const RectTarget& a, const RectTarget& b) {
                             return a.x != b.x ? a.x < b.x : a.y < b.y;
                         });
    if (entries.size() > most_charmed) entries.resize(most_charmed);
    if (entries.empty()) return;
    // The share is set by the entries left after the cap, before repeats, objects that aren't
    // ships and ships with the hero aboard are passed over, so those lower it too.
    const std::uint32_t share = song_share(entries.size());
    const std::uint32_t now = scene.tick.ticks;
    for (ObjectId ship : siren_targets(entries, scene.objects)) {
        const Object* o = object_by_id(scene.objects, ship);
        if (o == nullptr || !o->ship || carries_hero(*o, siren_hero)) continue;
        auto [it, made] = scene.combat.charmed.try_emplace(ship);
        Charm& charm = it->second;
        // A ship that is already charmed keeps its first cell and start. A further song renews its
        // share and adds 750 ticks to its length.
        if (made) {
            charm.cell = s.cell;
            charm.since = now;
        }
        charm.share = share;
        charm.len = wrapping_add(charm.len, charm_ticks);
        // Active: the ship is drawn toward the siren's cell.
        charm.sent = charm.cell;
    }
}

} // namespace

// Takes damage only from Rising to SinkingBack; in other states the blow is lost. The hull is
// rewritten from the hit points, so the two stay in step.
void hit_siren(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker) {
    auto index = find_object(scene.objects, id);
    Siren* s = siren_record(scene, id);
    if (!index || s == nullptr || s->state < SirenState::Rising ||
        s->state > SirenState::SinkingBack)
        return;
    const std::int32_t before = s->hp;
    // Damage of 0.5 makes 7.5, rounded to 8 points. Negative damage counts as none.
    const auto points = round_half_away<std::int64_t>(std::max(damage, 0.0F) * 15.0F);
    s->hp = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{s->hp} - points, 0));
    Object& o = scene.objects[*index];
    if (o.combat) o.combat->hull = static_cast<float>(s->hp) / 15.0F;
    // Counted once, by the blow that ends it.
    if (s->hp == 0 && before > 0) record_destruction(scene, *index, attacker);
}

// Drops indices past the end of the list. The search through the ids found so far is linear, which
// is cheap for the 50 entries at most that sing passes.
std::vector<ObjectId> siren_targets(const std::vector<RectTarget>& entries,
                                    const std::vector<Object>& objects) {
    std::vector<ObjectId> ids;
    for (const RectTarget& e : entries) {
        if (e.index >= objects.size()) continue;
        const ObjectId id = objects[e.index].id;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// Up to four entries split 88 between them in whole numbers, so three get 29 each; from four on
// each gets 22. Zero counts as one.
std::uint32_t song_share(std::size_t n) {
    return n <= 4 ? 88 / static_cast<std::uint32_t>(std::max<std::size_t>(n, 1)) : 22;
}

void siren_step(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites) {
    auto index = find_object(scene.objects, id);
    Siren* s = siren_record(scene, id);
    if (!index || s == nullptr) return;
    const std::uint32_t now = scene.tick.ticks;
    switch (s->state) {
    case SirenState::Waiting:
        if (std::uint64_t{now} < std::uint64_t{s->since} + s->rest) return;
        if (s->hp <= 0) {
            // The index is used before the object is erased, as it would point elsewhere
            // afterwards.
            if (s->killer) record_destruction(scene, *index, s->killer);
            std::erase_if(scene.script.held, [id](const auto& h) { return h.first == id; });
            std::erase_if(scene.objects, [id](const Object& o) { return o.id == id; });
            // This destroys the record `s` points to, so nothing may touch it from here on.
            scene.combat.sirens.erase(id);
            return;
        }
        // The hop is done before enter runs. With no free cell the siren takes a new rest and
        // tries again.
        enter(scene, id, hop(scene, id, *s) ? SirenState::Rising : SirenState::Waiting, data,
              sprites);
        return;
    case SirenState::Rising:
        if (s->done) {
            enter(scene, id, SirenState::Singing, data, sprites);
        } else {
            animate_siren(*s, now);
        }
        return;
    case SirenState::Singing:
        if (s->done) {
            enter(scene, id, SirenState::SinkingBack, data, sprites);
            return;
        }
        // A frame stands for more than one step, so the latch keeps the song to one per pass; it
        // opens again once the frame has moved on.
        if (s->clock.frame == song_frame && !s->latch) sing(scene, *s);
        s->latch = s->clock.frame == song_frame;
        animate_siren(*s, now);
        return;
    case SirenState::SinkingBack:
        if (s->done) {
            enter(scene, id, s->hp <= 0 ? SirenState::Dying : SirenState::Waiting, data, sprites);
        } else {
            animate_siren(*s, now);
        }
        return;
    case SirenState::Dying:
        if (s->done) {
            // The hit points are still zero here, so the end of this rest removes the siren.
            enter(scene, id, SirenState::Waiting, data, sprites);
        } else {
            animate_siren(*s, now);
        }
        return;
    default:
        return;
    }
}

} // namespace saltmarch

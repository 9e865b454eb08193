/*
 * Runs whirlpools and reefs as records keyed by object id, kept beside the scene objects that
 * carry their pictures. Each tick step_hazard_records drops stale records, starts missing ones and
 * compares the clock with each record's timers. Most changes of state go through hazard_step,
 * which draws waits from the record's own generator and writes the cell's terrain word, then calls
 * wake_hazard to load pictures and restart the frame clock. The record has to be in the map before
 * hazard_step runs, since it looks it up by id.
 */
#include "game/scene/combat/hazards.hpp"

#include "game/scene/heroes.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/selections.hpp"
#include "game/scene/sounds.hpp"
#include "game/scene/spawn.hpp"
#include "game/scene/sprites.hpp"
#include "game/scene/terrain.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <variant>

namespace saltmarch {

namespace {

// These numbers also enter the terrain word: hazard_step writes 4 + form, so the forms give the
// codes 4, 5 and 6. Renumbering them would change the marks on the map.
constexpr std::uint8_t whirlpool_form = 0;
constexpr std::uint8_t big_reef_form = 1;
constexpr std::uint8_t reef_form = 2;

Hazard* hazard_of(Scene& scene, ObjectId id) {
    auto it = scene.combat.hazards.find(id);
    return it == scene.combat.hazards.end() ? nullptr : &it->second;
}

// Any ship with hero 0 aboard standing on the cell or heading into it.
bool hero_ship_on(const Scene& scene, Cell cell) {
    // The path is read only after carries_hero has passed, which relies on such an object having a
    // ship.
    return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const Object& o) {
        if (!carries_hero(o, 0)) return false;
        if (position_cell(o) == cell) return true;
        return !o.ship->path.empty() && point_cell(o.ship->path.front()) == cell;
    });
}

std::uint32_t* terrain_slot(Scene& scene, Cell cell) {
    TerrainGrid& terrain = scene.map.terrain;
    // The column is checked against the grid's own width too, because a larger x would land in the
    // next row. A null result makes the callers skip the mark.
    if (!in_map(scene, cell.x, cell.y) || cell.x >= static_cast<std::int64_t>(terrain.width) ||
        cell.y >= static_cast<std::int64_t>(terrain.height))
        return nullptr;
    const std::size_t i =
        static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * terrain.width;
    return i < terrain.words.size() ? &terrain.words[i] : nullptr;
}

void set_layer1_code(std::uint32_t& word, std::uint32_t code) {
    // Replaces bits 4 to 7 and keeps the rest: code 5 turns 0x123 into 0x153.
    word = (word & ~0xF0U) | ((code & 15U) << 4);
}

// The activation wait: 125 to 250 ticks for a whirlpool, 1 to 2 for reefs.
std::uint32_t activation_wait(std::uint8_t form, std::uint32_t value) {
    return form == whirlpool_form ? 125 + value % 126 : 1 + value % 2;
}

bool is_spout_form(std::uint8_t form) {
    return form == whirlpool_form || form == reef_form;
}

} // namespace

std::optional<std::uint8_t> hazard_form(const Object& object) {
    if (std::holds_alternative<ObjectKind::Whirlpool>(object.kind.value)) return whirlpool_form;
    if (const auto* r = std::get_if<ObjectKind::Reef>(&object.kind.value))
        return r->type == 601 ? big_reef_form : reef_form;
    return std::nullopt;
}

Cell hazard_cell(const Object& object) {
    return object.cell;
}

std::string hazard_sprite_name(std::uint8_t form, std::uint32_t variant_word, HazardState state) {
    const std::uint8_t number = hazard_state_number(state);
    if (form == whirlpool_form) return fmt::format("WHIRLSPR_{}", number);
    // A variant word of 0 becomes 1 and 9 becomes 3. An active big reef of variant 2 is thus named
    // BREEF2SPR_1.
    const std::uint32_t variant = std::clamp<std::uint32_t>(variant_word, 1, 3);
    return fmt::format("{}REEF{}SPR_{}", form == big_reef_form ? 'B' : 'M', variant, number);
}

std::uint32_t hazard_animation_ticks(std::uint8_t form, HazardState state) {
    if (form == whirlpool_form) return 60;
    return state == HazardState::Active ? 60 : 30;
}

std::size_t hazard_sprite(std::vector<Object>& objects, ObjectId id, HazardState state,
                          const LoadedAnimations& animations) {
    Object* object = object_by_id(objects, id);
    if (object == nullptr) return 0;
    const std::size_t old = object->frames.size();
    const auto form = hazard_form(*object);
    if (!form) return old;
    // When nothing loads, the old pictures stay on the object and their count is returned, so the
    // frame timing still fits what is shown.
    auto frames = load_animation(animations, hazard_sprite_name(*form, object->word(7), state));
    if (!frames || frames->empty()) return old;
    object->frames = std::move(*frames);
    return object->frames.size();
}

void wake_hazard(Scene& scene, ObjectId id) {
    Hazard* h = hazard_of(scene, id);
    // Gone and Unstarted have no pictures, so a hazard in either state is left alone.
    if (h == nullptr || h->state > HazardState::Vanishing) return;
    const Object* object = object_by_id(scene.objects, id);
    const auto form = object != nullptr ? hazard_form(*object) : std::nullopt;
    const std::size_t n = hazard_sprite(scene.objects, id, h->state, tick_animations(scene));
    h->frame = 0;
    // Spreads the animation over its frames: 60 ticks and 12 frames give a step of 5. The floor of
    // 1 avoids dividing by zero for an object without frames.
    h->step = form ? hazard_animation_ticks(*form, h->state) /
                         static_cast<std::uint32_t>(std::max<std::size_t>(n, 1))
                   : 0;
    h->stepped = scene.tick.ticks;
    // Set even when nothing was loaded, so step_hazard_records does not try the same pictures
    // again every tick.
    h->shown = true;
    h->shown_state = h->state;
}

void hazard_step(Scene& scene, ObjectId id, HazardState to, bool flag) {
    const Object* object = object_by_id(scene.objects, id);
    Hazard* h = hazard_of(scene, id);
    if (object == nullptr || h == nullptr) return;
    const auto form = hazard_form(*object);
    if (!form) return;
    const Cell cell = hazard_cell(*object);
    const std::uint32_t now = scene.tick.ticks;
    // The timers stay as they are, because vanishing ends when its animation runs out, not after a
    // wait.
    if (to == HazardState::Vanishing) {
        h->state = HazardState::Vanishing;
        wake_hazard(scene, id);
        return;
    }
    // Going away puts the cell's bare code back in the terrain word and sets a wait of 150 to 250
    // ticks before the next rise.
    if (to == HazardState::Gone) {
        if (std::uint32_t* word = terrain_slot(scene, cell))
            set_layer1_code(*word, bare_layer1_code(scene, cell));
        h->wait = 150 + draw(h->lcg) % 101;
        h->since = now;
        h->state = HazardState::Gone;
        return;
    }
    // The mark written on appearing still stands, so this branch neither touches the terrain nor
    // looks for a hero ship.
    if (to == HazardState::Active && h->state == HazardState::Appearing) {
        h->wait = activation_wait(*form, draw(h->lcg));
        sound_at(scene, "spider", cell);
        h->since = now;
        h->state = HazardState::Active;
        wake_hazard(scene, id);
        return;
    }
    if (to != HazardState::Appearing && to != HazardState::Active) return;
    // Appearing keeps its timer and generator; activating from any state but
    // appearing draws its wait first.
    RngState lcg = h->lcg;
    std::uint32_t wait = h->wait;
    std::uint32_t since = h->since;
    if (to == HazardState::Active) {
        wait = activation_wait(*form, draw(lcg));
        since = now;
    }
    // A hero ship on the cell turns the request into Gone. For an appearance the wait becomes 0,
    // so a whirlpool or small reef can try again on the next tick. For an activation this is a
    // second draw, whose wait replaces the first; the generator keeps both steps.
    if (hero_ship_on(scene, cell)) {
        const std::uint32_t value = draw(lcg);
        h->wait = to == HazardState::Active ? activation_wait(*form, value) : 0;
        h->since = now;
        h->lcg = lcg;
        h->state = HazardState::Gone;
        return;
    }
    // Must come before the state is overwritten below, since a return from Gone sounds even
    // without the flag.
    if (flag || h->state == HazardState::Gone)
        sound_at(scene, *form == whirlpool_form ? "whirl3" : "riff1wav", cell);
    if (std::uint32_t* word = terrain_slot(scene, cell)) set_layer1_code(*word, 4U + *form);
    h->state = to;
    h->wait = wait;
    h->since = since;
    h->lcg = lcg;
    wake_hazard(scene, id);
}

// A hazard that was not cast goes straight to Active, silently because it starts from Unstarted
// without the flag. A cast whirlpool begins in Gone and so waits at least 150 ticks before it
// first rises, while a cast big reef tries to appear at once.
void start_hazard(Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return;
    const auto form = hazard_form(*object);
    if (!form) return;
    const std::uint32_t now = scene.tick.ticks;
    Hazard h;
    h.state = HazardState::Unstarted;
    h.stepped = now;
    h.since = now;
    // A record too short to have word 4 counts as not cast.
    h.cast = object->record.fields.size() > 4 && object->word(4) == 1;
    h.lcg = object_seed(id, scene.tick.rnd_init, scene.tick.rng);
    if (!h.cast) {
        scene.combat.hazards[id] = h;
        hazard_step(scene, id, HazardState::Active, false);
        return;
    }
    const std::uint32_t value = draw(h.lcg);
    h.cast_at = now;
    // The life of a cast hazard is 7500 to 15000 ticks, and the sum may wrap with the tick
    // counter.
    h.ends = wrapping_add(now, 7500 + value % 7501);
    scene.combat.hazards[id] = h;
    // A small reef rises 75 ticks after the cast, from the tick.
    if (*form == whirlpool_form) hazard_step(scene, id, HazardState::Gone, true);
    if (*form == big_reef_form) hazard_step(scene, id, HazardState::Appearing, true);
}

void step_hazard_records(Scene& scene) {
    // The records of hazards that have left the scene go first.
    const Selection ids = hazard_object_ids(scene.objects);
    cut_to(scene.combat.hazards, ids);
    const std::uint32_t now = scene.tick.ticks;
    // The ids are a list of their own, so remove_hazard can take objects out during the loop.
    // Objects and records are looked up again by id after steps that may change them.
    for (ObjectId id : ids) {
        if (!scene.combat.hazards.contains(id)) start_hazard(scene, id);
        const Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || hazard_of(scene, id) == nullptr) continue;
        const std::uint8_t form = *hazard_form(*object);
        const Cell cell = hazard_cell(*object);
        {
            Hazard& h = *hazard_of(scene, id);
            // Loads the pictures without wake_hazard, which would reset the frame and its timing;
            // a loaded animation thus goes on from its saved frame.
            if (h.state < HazardState::Gone && (!h.shown || h.shown_state != h.state)) {
                hazard_sprite(scene.objects, id, h.state, tick_animations(scene));
                h.shown = true;
                h.shown_state = h.state;
            }
        }
        // The first ship on the cell or bound into it holds the hazard back
        // while it carries hero 0 and is not still entering the cell.
        bool held = false;
        for (const std::size_t at : scene.objects.ship_places()) {
            const Object& o = scene.objects[at];
            const bool bound = !o.ship->path.empty() && point_cell(o.ship->path.front()) == cell;
            if (position_cell(o) != cell && !bound) continue;
            held = carries_hero(o, 0) && !bound;
            break;
        }
        // Only whirlpools are held back here. A small reef that is due still calls hazard_step,
        // whose own hero check can send it back to Gone.
        const bool held_whirlpool = held && form == whirlpool_form;
        {
            const Hazard& h = *hazard_of(scene, id);
            // While a ship holds the reef it stays Unstarted, so this test is repeated on later
            // ticks.
            if (form == reef_form && h.cast && h.state == HazardState::Unstarted && !held &&
                reached(now, h.cast_at, 75))
                hazard_step(scene, id, HazardState::Appearing, true);
        }
        const Hazard& h = *hazard_of(scene, id);
        bool up = false;
        if (h.cast) {
            // A cast big reef is removed as soon as its time is up, whatever its state. Cast
            // whirlpools and small reefs are removed only once Gone, so one that expires while up
            // vanishes first.
            if (form == big_reef_form) {
                if (reached(now, h.ends, 0)) {
                    remove_hazard(scene, id);
                    continue;
                }
            } else if (h.state == HazardState::Active) {
                up = true;
            } else if (h.state == HazardState::Gone) {
                if (reached(now, h.ends, 0)) {
                    remove_hazard(scene, id);
                    continue;
                }
                if (reached(now, h.since, h.wait) && !held_whirlpool)
                    hazard_step(scene, id, HazardState::Appearing, false);
            }
        } else if (is_spout_form(form)) {
            if (h.state == HazardState::Active) {
                up = true;
            } else if (h.state == HazardState::Gone && reached(now, h.since, h.wait) &&
                       !held_whirlpool) {
                hazard_step(scene, id, HazardState::Appearing, false);
            }
        }
        // Big reefs never set this flag, so their wait does not make them vanish.
        if (up) {
            const std::size_t count = object_by_id(scene.objects, id)->frames.size();
            const std::uint32_t last = count == 0 ? 0 : static_cast<std::uint32_t>(count - 1);
            // Once the wait is over, vanishing still holds until the last frame, so the active
            // loop is not cut off midway.
            if (reached(now, h.since, h.wait) && h.frame == last)
                hazard_step(scene, id, HazardState::Vanishing, false);
        }
        Hazard& a = *hazard_of(scene, id);
        if (a.state == HazardState::Gone || !reached(now, a.stepped, a.step)) continue;
        const std::size_t count = object_by_id(scene.objects, id)->frames.size();
        if (count >= 2) {
            a.frame += 1;
            // The end of an animation drives the cycle: appearing leads to active, active loops,
            // and vanishing leads to gone.
            if (a.frame >= count) {
                if (a.state == HazardState::Appearing) {
                    hazard_step(scene, id, HazardState::Active, false);
                } else if (a.state == HazardState::Active) {
                    a.frame = 0;
                } else if (a.state == HazardState::Vanishing) {
                    hazard_step(scene, id, HazardState::Gone, false);
                }
            }
        }
        hazard_of(scene, id)->stepped = now;
    }

    // Ships lying still with hero 0 aboard wake the whirlpools and reefs under
    // them into vanishing.
    const std::vector<Cell> spout_cells = whirl_cells(scene.objects);
    if (spout_cells.empty()) return;
    for (Cell cell : hero_ships_on_whirls(scene.objects, spout_cells)) {
        std::vector<ObjectId> hit;
        for (const Object& o : scene.objects)
            if (auto form = hazard_form(o); form && is_spout_form(*form) && hazard_cell(o) == cell)
                hit.push_back(o.id);
        for (ObjectId id : hit) {
            Hazard* h = hazard_of(scene, id);
            // Skipping hazards already vanishing keeps a ship that stays put from restarting their
            // animation each tick.
            if (h == nullptr || h->state == HazardState::Vanishing || h->state == HazardState::Gone)
                continue;
            h->state = HazardState::Vanishing;
            wake_hazard(scene, id);
        }
    }
}

} // namespace saltmarch

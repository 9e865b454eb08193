/*
 * Plays pictures forward one step per call, with the counters kept in scene tables keyed by object
 * id. Ruins and house fades run once and put their id on the scene's finished list at the last
 * frame; standing buildings loop without end. The removal takes that list and drops both the
 * counters and the objects, so it has to follow the steps that fill it.
 */
#include "game/scene/tick/take_down.hpp"

#include "game/scene/fetch_ahead.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/kind_places.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

namespace {

bool is_building_type(const Object& object, std::uint32_t type) {
    const auto* b = std::get_if<ObjectKind::Building>(&object.kind.value);
    return b != nullptr && b->type == type;
}

} // namespace

// The callers divide this by the number of frames to get the steps each frame stays. Picture
// variant 3 gives 57, and a variant of 9 is held to the last entry, 500.
std::uint32_t fade_period(HousePhase phase) {
    constexpr std::array<std::uint32_t, 6> periods{50, 75, 75, 57, 100, 500};
    // A saved game may hold any phase; past the last one it fades as the last.
    return periods[std::min<std::size_t>(house_picture_variant(phase), periods.size() - 1)];
}

void step_ruin_frames(Scene& scene) {
    for (auto& [id, ruin] : scene.economy.ruins) {
        Object* object = object_by_id(scene.objects, id);
        if (object == nullptr) continue;
        // At least 1, since it divides below.
        const std::uint32_t f = std::max<std::uint32_t>(ruin.frames, 1);
        if (ruin.started) {
            // The first frame is set at once, later ones after 75 / f calls. With 10 frames that
            // is 7, so frames are set on calls 1, 8, 15 and so on, the tenth on call 64. With more
            // than 75 frames the quotient is 0 and each call moves on.
            ruin.wait += 1;
            if (ruin.wait < 75 / f) continue;
        }
        ruin.started = true;
        ruin.wait = 0;
        // The picture is given as a share of the whole run, aimed at the middle of its frame:
        // frame 3 of 10 gives 0.35, well clear of the borders at 0.3 and 0.4 where rounding could
        // pick a neighbour.
        object->fixed_frame = (static_cast<float>(ruin.frame) + 0.5F) / static_cast<float>(f);
        ruin.frame += 1;
        if (ruin.frame >= f) scene.tick.finished.push_back(id);
    }
}

void step_fades(Scene& scene, const GameData&, SpriteTables&) {
    // Goes by ids and looks each one up, so that erasing an entry inside the loop leaves no map
    // iterator dangling.
    for (ObjectId id : house_fade_ids(scene)) {
        auto it = scene.script.house_fades.find(id);
        if (it == scene.script.house_fades.end()) continue;
        Object* house = object_by_id(scene.objects, id);
        if (house == nullptr) {
            scene.script.house_fades.erase(it);
            continue;
        }
        HouseFade& fade = it->second;
        const std::uint32_t f = std::max<std::uint32_t>(fade.frames, 1);
        if (fade.started) {
            fade.wait += 1;
            if (fade.wait < fade_period(fade.state) / f) continue;
        }
        fade.started = true;
        fade.wait = 0;
        // `shown` is the frame on display and `frame` the one to come, so with 4 frames `shown`
        // ends at 3 when `frame` reaches 4.
        fade.shown = fade.frame;
        fade.frame += 1;
        if (fade.frame < f) continue;
        // HeroGone leads to Emptying and Emptying to Empty; a run in any other phase is the last,
        // and the house is listed for removal.
        if (fade.state != HousePhase::HeroGone && fade.state != HousePhase::Emptying) {
            scene.tick.finished.push_back(id);
            continue;
        }
        // The fade goes on in the house's next pictures.
        const HousePhase next =
            fade.state == HousePhase::HeroGone ? HousePhase::Emptying : HousePhase::Empty;
        // Records too short to hold field 22 count as hero 0, and larger numbers are held to 8.
        const std::uint32_t hero =
            house->record.fields.size() > 22 ? std::min<std::uint32_t>(house->word(22), 8) : 0;
        // Hero 3 with picture variant 2 gives "HHOUSE3SPR_023".
        const std::string name = "HHOUSE" + std::to_string(hero) + "SPR_0" +
                                 std::to_string(house_picture_variant(next)) + "3";
        auto frames = load_frames(tick_animations(scene), name);
        // If loading fails or brings no frames, the house keeps its old ones and the next phase
        // counts over those. As `started` is false again, the new phase shows its first frame on
        // the next call without waiting.
        if (frames && !frames->empty()) house->frames = std::move(*frames);
        fade = HouseFade{.state = next,
                         .frame = 0,
                         .frames = static_cast<std::uint32_t>(house->frames.size()),
                         .shown = 0,
                         .started = false,
                         .wait = 0};
    }
}

void step_standing_frames(Scene& scene) {
    auto& table = scene.economy.standing_frames;
    const ObjectList& objects = scene.objects;
    // Only the buildings and houses that may play are read, in list order,
    // from their kept places.
    thread_local std::vector<std::size_t> standing;
    kind_places(scene, PlacedKind::StandingFrames, standing);
    const std::size_t n = standing.size();
    for (std::size_t k = 0; k < n; ++k) {
        // The kind and owner are read first: their line is asked for some
        // objects ahead.
        if (k + fetch_distance < n) fetch_line(&objects[standing[k + fetch_distance]].kind);
        const Object& object = objects[standing[k]];
        bool plays = false;
        // Types 50 and 58 play only when owned and with no construction on their site; a hero
        // house plays unless it is fading. One that may not play keeps its entry untouched and
        // later resumes from there.
        if ((is_building_type(object, 50) || is_building_type(object, 58)) && object.owner) {
            plays =
                std::none_of(scene.economy.constructions.begin(), scene.economy.constructions.end(),
                             [&](const Construction& c) { return c.site == object.id; });
        } else if (std::holds_alternative<ObjectKind::HeroHouse>(object.kind.value)) {
            plays = !scene.script.house_fades.contains(object.id);
        }
        if (!plays) continue;
        Construction& entry = table[object.id];
        // Read anew on each call, as a house's frames can be replaced. The lower bound keeps the
        // division below from dividing by zero.
        entry.frames = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(object.frames.size(), 1, UINT32_MAX));
        if (!entry.started) {
            entry.started = true;
            entry.wait = 0;
        } else {
            entry.wait += 1;
            if (entry.wait < 75 / entry.frames) continue;
            entry.wait = 0;
        }
        // Of 4 frames, 3 is followed by 0. A frame left beyond a list that has become shorter also
        // returns to 0, and the 64-bit sum cannot wrap.
        entry.frame = std::uint64_t{entry.frame} + 1 >= entry.frames ? 0 : entry.frame + 1;
    }
    // Drops the entries of objects that have left the scene, which the loop above never visits.
    std::erase_if(table, [&](const auto& entry) {
        return object_by_id(scene.objects, entry.first) == nullptr;
    });
}

void remove_finished(Scene& scene) {
    std::vector<ObjectId> finished = std::move(scene.tick.finished);
    // A moved-from vector has no promised content, so it is emptied outright.
    scene.tick.finished.clear();
    for (ObjectId id : finished) {
        scene.economy.ruins.erase(id);
        scene.script.house_fades.erase(id);
        // Each erase shifts the objects behind it, so the place is looked up per id. An id listed
        // twice finds nothing the second time and does no harm.
        if (auto index = find_object(scene.objects, id))
            scene.objects.erase(scene.objects.begin() + static_cast<std::ptrdiff_t>(*index));
    }
}

} // namespace saltmarch

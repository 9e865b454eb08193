#include "game/scene/world_view.hpp"

#include "game/assets/image.hpp"
#include "game/scene/combat/combat.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/sight.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// A frame of an animation, none when the index is outside it or the frame
// is empty.
const Frame* frame_of(const SharedAnimation& animation, std::int64_t index) {
    if (!animation || index < 0 || static_cast<std::size_t>(index) >= animation->size())
        return nullptr;
    const Frame& frame = (*animation)[static_cast<std::size_t>(index)];
    return frame.empty() ? nullptr : &frame;
}

const Frame* fish_frame(const Scene& scene, const Object& object, std::uint64_t time) {
    std::size_t size = 2;
    if (object.deposit && object.deposit->remaining) {
        auto u = saturating_floor<std::int64_t>(*object.deposit->remaining * 100.0F / 1000.0F);
        size = u <= 35 ? 0 : u <= 70 ? 1 : 2;
    }
    const auto& set = scene.sprites.fish[size];
    auto count = [](const SharedAnimation& a) -> std::int64_t {
        return a ? static_cast<std::int64_t>(a->size()) : 0;
    };
    const auto& idle = set[0];
    const auto& rising = set[1];
    const auto& sinking = set[2];
    if (auto g = scene.tick.shoals_up.find(object.id);
        g != scene.tick.shoals_up.end() && g->second < 1.32F && count(rising) > 0) {
        std::int64_t n = count(rising);
        auto i = saturating_floor<std::int64_t>(static_cast<float>(n) *
                                                std::min(g->second / 1.32F, 1.0F));
        if (const Frame* f = frame_of(rising, std::min(n - 1, i))) return f;
    } else if (auto h = scene.tick.shoals_shown.find(object.id);
               h != scene.tick.shoals_shown.end() && h->second < 1.32F && count(sinking) > 0) {
        std::int64_t n = count(sinking);
        auto i = saturating_floor<std::int64_t>(static_cast<float>(n) *
                                                std::max(1.0F - h->second / 1.32F, 0.0F));
        if (const Frame* f = frame_of(sinking, std::min(n - 1, i))) return f;
    }
    if (count(idle) > 0)
        return frame_of(
            idle, static_cast<std::int64_t>((time / 40) % static_cast<std::uint64_t>(count(idle))));
    return nullptr;
}

std::optional<std::int64_t> state_frame(const Scene& scene, ObjectId id, bool& siren_unshown) {
    const auto& c = scene.combat;
    if (auto h = c.hazards.find(id); h != c.hazards.end()) return h->second.frame;
    if (auto l = c.leviathans.find(id); l != c.leviathans.end() && l->second.picture)
        return std::max(l->second.wanted, 0);
    if (auto g = c.gorgons.find(id); g != c.gorgons.end() && g->second.picture)
        return std::max(g->second.clock.frame, 0);
    if (auto k = c.castles.find(id); k != c.castles.end()) return std::max(k->second.frame, 0);
    if (auto k = c.chests.find(id); k != c.chests.end()) return std::max(k->second.frame, 0);
    if (auto f = scene.script.house_fades.find(id); f != scene.script.house_fades.end())
        return f->second.frame;
    if (auto s = c.sirens.find(id); s != c.sirens.end()) {
        if (s->second.picture) return std::max(s->second.clock.frame, 0);
        siren_unshown = true;
    }
    return std::nullopt;
}

bool stands_on(const Object& object, CellXY cell) {
    if (position_cell(object) != cell) return false;
    const Ship& ship = *object.ship;
    return !(ship.landing && ship.task && std::holds_alternative<Task::Repair>(ship.task->value));
}

bool enters(const Object& object, CellXY cell) {
    const Ship& ship = *object.ship;
    return ship.between &&
           (ship.move_state == MoveState::Stopping || ship.move_state == MoveState::Entering) &&
           ship.entering == cell;
}

// Whether the ship at index is the first standing on the cell, or with none
// standing there the first entering it.
bool first_on(const std::vector<Object>& objects, std::size_t index, CellXY cell) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ship && stands_on(objects[i], cell)) return i == index;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].ship && enters(objects[i], cell)) return i == index;
    return false;
}

} // namespace

bool holds_cell(const std::vector<Object>& objects, std::size_t index) {
    if (index >= objects.size() || !objects[index].ship) return false;
    const Ship& ship = *objects[index].ship;
    if (ship.closing && ship.closing->contact_wait) return false;
    if (ship.between &&
        (ship.move_state == MoveState::Halting || ship.move_state == MoveState::Stopping ||
         ship.move_state == MoveState::Entering) &&
        !first_on(objects, index, ship.entering))
        return false;
    return first_on(objects, index, position_cell(objects[index]));
}

Frame object_frame(const Scene& scene, const Object& object, std::uint64_t time) {
    if (std::holds_alternative<ObjectKind::FishZone>(object.kind.value)) {
        if (const Frame* f = fish_frame(scene, object, time)) return *f;
    }
    bool siren_unshown = false;
    auto c = state_frame(scene, object.id, siren_unshown);
    if (c && !object.frames.empty()) {
        std::size_t i = *c < 0 ? 0 : static_cast<std::size_t>(*c);
        return object.frames[std::min(i, object.frames.size() - 1)];
    }
    return animation_frame(object, time);
}

std::vector<DrawEntry> object_overlays(const Scene& scene, const Object& object) {
    std::vector<DrawEntry> entries;
    if (!object.ship || !object.ship->hunt) return entries;
    const Hunt& hunt = *object.ship->hunt;
    auto gear = PointXY{static_cast<float>(hunt.gear.first), static_cast<float>(hunt.gear.second)};
    if (hunt.line)
        if (const Frame* f = frame_of(scene.sprites.pair_a[0], *hunt.line))
            entries.push_back({*f, gear.first, gear.second});
    if (hunt.haul)
        if (const Frame* f = frame_of(scene.sprites.pair_a[1], *hunt.haul))
            entries.push_back({*f, gear.first, gear.second});
    if (hunt.net)
        if (const Frame* f =
                frame_of(scene.sprites.grid_marks[hunt.net->facing & 3U], hunt.net->shown))
            entries.push_back({*f, static_cast<float>(hunt.net->at.first),
                               static_cast<float>(hunt.net->at.second)});
    return entries;
}

std::vector<LineSegment> link_lines(const Scene& scene) {
    std::vector<LineSegment> lines;
    for (const SavedShot& shot : scene.combat.shots) {
        if (!shot.rope) continue;
        if (const Object* other = object_by_id(scene.objects, *shot.rope))
            lines.push_back({shot_position(shot), {other->x, other->y}});
    }
    for (const Object& object : scene.objects) {
        if (!object.ship) continue;
        const Ship& ship = *object.ship;
        PointXY at{object.x, object.y};
        if (ship.load_run && ship.load_run->rope) lines.push_back({at, ship.load_run->hook_at});
        if (ship.grapple && ship.grapple->rope)
            if (const Object* with = object_by_id(scene.objects, ship.grapple->with))
                lines.push_back({at, {with->x, with->y}});
    }
    return lines;
}

std::vector<DrawEntry> effect_sprites(const Scene& scene) {
    std::vector<DrawEntry> entries;
    for (const Party& party : scene.combat.parties) {
        auto [x, y] = party.point;
        if (scene.map.fog && scene.has_human()) {
            std::int32_t cx = x / cell_size;
            std::int32_t cy = y / cell_size;
            if (!in_map(scene, cx, cy) || sight_at(scene, cx, cy) != 2) continue;
        }
        const auto& set = scene.sprites.landing[party.dir & 7U][2];
        const Frame* f = frame_of(set, party.frame);
        if (f == nullptr) continue;
        const FramePart& first = f->front();
        float h = first.image ? static_cast<float>(first.image->height) : 0.0F;
        float fy = static_cast<float>(y) - h / 2.0F - static_cast<float>(first.dy);
        entries.push_back({*f, static_cast<float>(x - first.dx), fy, static_cast<float>(y)});
    }
    return entries;
}

std::vector<DrawEntry> attached_sprites(const Scene& scene) {
    std::vector<DrawEntry> entries;
    for (const Object& object : scene.objects) {
        if (!object.ship || !object.ship->landing || !is_object_visible(scene, object)) continue;
        const Landing& landing = *object.ship->landing;
        auto add = [&](const SharedAnimation& set, std::optional<std::int32_t> index,
                       std::uint8_t layer) {
            if (!index) return;
            const Frame* f = frame_of(set, *index);
            if (f == nullptr || !f->front().image) return;
            const FramePart& first = f->front();
            float x = landing.plank_at.first + static_cast<float>(first.image->width) / 2.0F -
                      static_cast<float>(first.dx);
            float y = landing.plank_at.second + static_cast<float>(first.image->height) / 2.0F -
                      static_cast<float>(first.dy);
            entries.push_back({*f, x, y, 0.0F, object.id, layer});
        };
        add(scene.sprites.landing[landing.walk_dir & 7U][0], landing.plank, 0);
        add(scene.sprites.landing[landing.dir & 7U][1], landing.porters, 1);
    }
    return entries;
}

} // namespace saltmarch

/*
 * Keeps the shield pictures shown over protected ships and buildings in scene.combat.shields, one
 * entry per object id with a slot for each protection. A slot is shown while its pictures are set:
 * they are loaded when a protection is found running, looped while it lasts, and dropped after the
 * frames have run on to the end. Ships go through step_ship_shield and buildings through
 * building_shield, which differ in how often they advance and in how they count the end of the
 * loop. Nothing here takes an entry out again, so one stays in the list after both its slots are
 * empty.
 */
#include "game/scene/combat/shields.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/sprites.hpp"

#include <algorithm>
#include <iostream>
#include <variant>

namespace saltmarch {

namespace {

std::pair<std::int32_t, std::int32_t> first_frame_size(const std::vector<Frame>& frames) {
    if (frames.empty() || frames.front().empty() || !frames.front().front().image) return {0, 0};
    const Image& image = *frames.front().front().image;
    return {static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)};
}

// A failed or empty load leaves the slot without pictures, so the callers try again on a later
// step and report a load error again each time.
std::optional<std::vector<Frame>> load_shield(const LoadedAnimations& animations,
                                              const std::string& name) {
    auto frames = load_animation(animations, name);
    if (!frames) {
        std::cerr << "could not load effect " << name << ": " << frames.error().display() << "\n";
        return std::nullopt;
    }
    if (frames->empty()) return std::nullopt;
    return std::move(*frames);
}

bool big_building(std::uint32_t type) {
    return is_settlement(type);
}

} // namespace

ShieldBox shield_box(const Object& o) {
    if (o.frames.empty() || o.frames.front().empty() || !o.frames.front().front().image) return {};
    const FramePart& part = o.frames.front().front();
    const auto w = static_cast<std::int32_t>(part.image->width);
    const auto h = static_cast<std::int32_t>(part.image->height);
    // The picture is centred on the object plus the part's offset, and adding 0.5 before the floor
    // rounds to the nearest pixel: x 100, no offset and width 64 give 68.5, so left is 68.
    return {saturating_floor<std::int32_t>(o.x + static_cast<float>(part.dx) -
                                           static_cast<float>(w) / 2.0F + 0.5F),
            saturating_floor<std::int32_t>(o.y + static_cast<float>(part.dy) -
                                           static_cast<float>(h) / 2.0F + 0.5F),
            w, h};
}

// The reference points into the list and may dangle once another entry is appended, so take it
// after the last append.
ShieldEntry& shield_entry(Scene& scene, ObjectId id) {
    auto& list = scene.combat.shields;
    auto found =
        std::find_if(list.begin(), list.end(), [id](const ShieldEntry& e) { return e.id == id; });
    if (found != list.end()) return *found;
    list.push_back(ShieldEntry{.weapons = {}, .magic = {}, .id = id});
    return list.back();
}

const ShieldEntry* find_shield(const Scene& scene, ObjectId id) {
    const auto& list = scene.combat.shields;
    auto found =
        std::find_if(list.begin(), list.end(), [id](const ShieldEntry& e) { return e.id == id; });
    return found == list.end() ? nullptr : &*found;
}

void add_shield(Scene& scene, std::size_t index, bool weapons) {
    if (index >= scene.objects.size()) return;
    const ShieldBox box = shield_box(scene.objects[index]);
    ShieldEntry& entry = shield_entry(scene, scene.objects[index].id);
    ShieldSlot& slot = weapons ? entry.weapons : entry.magic;
    if (slot.pictures) return;
    auto frames = load_shield(tick_animations(scene), weapons ? "PROTWSPR_64" : "PROTMSPR_64");
    if (!frames) return;
    const auto [sw, sh] = first_frame_size(*frames);
    slot.pictures = std::move(*frames);
    slot.frame = slot.last_step = slot.shown_frame = 0;
    // Centres the shield across the box: a 128 wide shield over a 64 wide box at left 68 starts at
    // 36. Its middle lies a quarter of the box's height below the box's top.
    slot.x = box.left - (sw - box.w) / 2;
    slot.y = box.top - box.h / 4 - (sh - box.h) / 2;
}

std::string building_shield_name(std::uint32_t type, bool weapons) {
    return std::string(weapons ? "PROTWSPR" : "PROTMSPR") + (big_building(type) ? "_128" : "_64");
}

LoopFrames building_shield_loop(std::uint32_t type, bool weapons) {
    if (big_building(type)) return {14, 43};
    return weapons ? LoopFrames{14, 44} : LoopFrames{13, 40};
}

void building_shield(Scene& scene, std::size_t index, bool weapons) {
    if (index >= scene.objects.size()) return;
    const Object& object = scene.objects[index];
    if (!std::holds_alternative<ObjectKind::Building>(object.kind.value) || !object.combat) return;
    const bool present =
        (weapons ? object.combat->weapon_span : object.combat->magic_span).has_value();
    // An unprotected building without an entry stops here and so never gets an empty one; with an
    // entry it goes on, so that a shield still shown can run out.
    if (!present && find_shield(scene, object.id) == nullptr) return;
    const std::uint32_t type = building_type(object).value_or(0);
    if (is_fortress(type) || object.frames.empty()) return;
    const ShieldBox box = shield_box(object);
    ShieldEntry& entry = shield_entry(scene, object.id);
    shield_anim_step(weapons ? entry.weapons : entry.magic, present, scene.tick.ticks, box,
                     building_shield_loop(type, weapons), building_shield_name(type, weapons),
                     tick_animations(scene));
}

void shield_anim_step(ShieldSlot& slot, bool present, std::uint32_t ticks, const ShieldBox& box,
                      LoopFrames loop, const std::string& name,
                      const LoadedAnimations& animations) {
    bool fresh = false;
    if (!present) {
        if (!slot.pictures) return;
        if (slot.frame >= slot.pictures->size()) {
            slot.pictures.reset();
            return;
        }
    } else if (!slot.pictures) {
        auto frames = load_shield(animations, name);
        if (!frames) return;
        slot.pictures = std::move(*frames);
        fresh = true;
    }
    if (!fresh) {
        // After a step at tick 10, tick 11 is refused and 12 goes on. The sum is taken in 64 bits
        // so that the greatest tick plus one does not wrap to 0.
        if (std::uint64_t{ticks} <= std::uint64_t{slot.last_step} + 1) return;
        slot.last_step = ticks;
        slot.frame += 1;
        // Here loop.last still belongs to the loop: with 14 and 43, frame 44 turns into 14. The
        // test of first against last keeps a reversed range from looping for ever.
        while (present && slot.frame > loop.last && loop.first <= loop.last)
            slot.frame = loop.first;
    }
    const auto [sw, sh] = first_frame_size(*slot.pictures);
    slot.x = box.left + box.w / 2 - sw / 2;
    slot.y = box.top + box.h / 4 - sh / 2;
    slot.shown_frame = slot.frame;
}

void advance_shield_frames(ShieldSlot& slot, bool looping, std::uint32_t clock,
                           const ShieldBox& box, std::uint32_t loop_end, std::uint32_t loop_start) {
    if (!slot.pictures || clock == slot.last_step) return;
    slot.last_step = clock;
    const auto [pw, ph] = first_frame_size(*slot.pictures);
    slot.x = box.left - (pw - box.w) / 2;
    slot.y = box.top - box.h / 4 - (ph - box.h) / 2;
    // The frame shown is the one from before the advance, so a shield put up by add_shield begins
    // with frame 0.
    slot.shown_frame = slot.frame;
    slot.frame += 1;
    if (looping) {
        // The loop turns on reaching loop_end: with 42 and 13 it runs over 13 to 41. A protection
        // laid on again while the shield is running out also returns to loop_start here.
        if (slot.frame >= loop_end) slot.frame = loop_start;
    } else if (slot.frame >= slot.pictures->size()) {
        slot.pictures.reset();
    }
}

// The index must be in range, as it is used unchecked.
void step_ship_shield(Scene& scene, std::size_t i) {
    const Object& ship = scene.objects[i];
    if (!ship.combat || !ship.ship) return;
    const bool weapons = ship.combat->weapon_span.has_value();
    const bool magic = ship.combat->magic_span.has_value();
    // Looks the entry up afresh at each call, as add_shield may append to the list and move its
    // entries.
    auto shown = [&](bool w) {
        const ShieldEntry* entry = find_shield(scene, scene.objects[i].id);
        return entry != nullptr && (w ? entry->weapons : entry->magic).pictures.has_value();
    };
    if (weapons && !shown(true)) add_shield(scene, i, true);
    if (magic && !shown(false)) add_shield(scene, i, false);
    if (find_shield(scene, scene.objects[i].id) == nullptr) return;
    const ShieldBox box = shield_box(scene.objects[i]);
    ShieldEntry& entry = shield_entry(scene, scene.objects[i].id);
    // Both slots are stepped even when their protection is over, which is what lets them run out.
    advance_shield_frames(entry.magic, magic, scene.tick.ticks, box, 42, 13);
    advance_shield_frames(entry.weapons, weapons, scene.tick.ticks, box, 45, 14);
}

} // namespace saltmarch

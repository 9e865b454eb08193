/*
 * Works out the figures shown for one object and paints them as a strip. `object_info` picks a
 * branch by the object's kind and fills only the fields that apply to it. `draw_info_strip` then
 * gives each figure present a cell from left to right, so an absent one takes no room, while hero
 * and treasure marks are placed from the right edge. The strip is composed at its background's own
 * size and reaches the canvas in one scaled draw at the end.
 */
#include "game/render/object_info.hpp"

#include "game/render/text.hpp"
#include "game/scene/arms.hpp"
#include "game/scene/combat/attack_orders.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/economy/research.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace saltmarch {

namespace {

// Each arms kind's damage and second value at levels 0 to 2.
struct Arms {
    std::uint64_t damage = 0;
    // Stands in for `damage` in the sums below where that is 0.
    std::uint64_t second = 0;
};

Arms arms_at(std::size_t kind, std::size_t level) {
    // Columns 0 to 2 hold the damage and 3 to 5 the second value: level 1 reads columns 1 and 4.
    // The level must not pass 2.
    return {weapon_damage[kind][level], weapon_damage[kind][3 + level]};
}

// Three kinds in a row share one level: kinds 3, 4 and 5 all read `arms[1]`. Without levels it is
// 0, and a higher one is held to 2 to stay inside the table.
std::size_t level_of(const Levels* levels, std::size_t kind) {
    if (levels == nullptr) return 0;
    return std::min<std::size_t>(levels->arms[kind / 3], 2);
}

// Null when there is no side or the side has no entry, which `level_of` reads as level 0. The
// pointer leads into the scene's own map and is not to be kept.
const Levels* levels_of(const Scene& scene, const std::optional<Side>& side) {
    if (!side) return nullptr;
    const auto found = scene.sides.research_levels.find(*side);
    return found != scene.sides.research_levels.end() ? &found->second : nullptr;
}

std::uint8_t condition_of(const Object& object) {
    // Written as a negation so that a NaN maximum is refused along with zero and negative ones. A
    // hull of 45 out of 60 gives 75.
    if (!object.combat || !(object.combat->max_hull > 0.0F)) return 0;
    const float hull = std::max(object.combat->hull, 0.0F);
    return saturating_cast<std::uint8_t>(std::min(hull * 100.0F / object.combat->max_hull, 100.0F));
}

// One hero gives its own number, several give 9 whoever they are; the strip later picks the mark
// by this number.
std::optional<std::uint8_t> hero_of(const std::vector<std::uint8_t>& heroes) {
    if (heroes.empty()) return std::nullopt;
    if (heroes.size() == 1) return heroes.front();
    return std::uint8_t{9};
}

// Wraps rather than saturates: 70000 gives 4464.
std::uint16_t low16(std::uint64_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFFU);
}

std::uint8_t clamp_u8(std::int64_t value) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

std::optional<std::size_t> index_of(const Scene& scene, const Object& object) {
    const Object* first = scene.objects.data();
    // An object inside the scene's list gives its index by address, without a search; a copy held
    // elsewhere is looked up by its id.
    if (&object >= first && &object < first + scene.objects.size())
        return static_cast<std::size_t>(&object - first);
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (scene.objects[i].id == object.id) return i;
    return std::nullopt;
}

// Needs `object.ship` to be set. Kinds 0 and 1 get a cargo figure and return early; the others get
// fire, boarding and experience instead.
void ship_info(const Scene& scene, const Object& object, ObjectInfo& info) {
    const Ship& ship = *object.ship;
    info.life = condition_of(object);
    info.hero = hero_of(ship.heroes);
    info.treasure = !ship.treasures.empty();
    if (ship.kind == 0 || ship.kind == 1) {
        const std::int64_t capacity = ship.kind == 0 ? 4 : 10;
        // A NaN or negative load counts as none.
        std::int64_t load = std::max<std::int64_t>(
            saturating_cast<std::int64_t>(std::ceil(ship.cargo / 100.0F)), 0);
        // The counters of carried items the weapon room is reckoned with.
        for (std::uint32_t count : ship.crew.squads)
            load += count;
        info.cargo = std::pair{clamp_u8(std::min(load, capacity)), clamp_u8(capacity)};
        return;
    }
    const Levels* levels = levels_of(scene, object.owner);
    const ArmsConditions lists = ship_arms_conditions(object);
    std::uint64_t f1 = 0;
    std::uint64_t f2 = 0;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const std::uint64_t n = lists[k].size();
        if (n == 0) continue;
        std::uint64_t sum = 0;
        for (std::uint8_t c : lists[k])
            sum += c;
        const Arms arms = arms_at(k, level_of(levels, k));
        const std::uint64_t d = arms.damage != 0 ? arms.damage : arms.second;
        // Taking the remainder off makes the sum n times the whole average condition. Four pieces
        // with sum 330 and d = 10: 328 * 150 / 100 = 492, then times n again, 1968. The factor
        // 1500 / 100 goes out again at the end: 1968 * 100 / 1500 = 131.
        std::uint64_t e = (sum - sum % n) * (d * 1500 / 100) / 100;
        // The first figure leaves out kinds 0 to 2; the second takes in every kind, rescaled from
        // damage to the second value. Where damage is 0, `e` already rests on the second value.
        if (k >= 3) f1 += e * n;
        if (arms.damage != 0) e = arms.second * e / arms.damage;
        f2 += e * n;
    }
    std::uint64_t crew = 0;
    // An object that is not in the scene keeps a crew strength of 0.
    if (const auto index = index_of(scene, object)) crew = crew_strength(scene, *index);
    // While `lime` is above zero the fire figures are 0, boarding is halved (a strength of 3000
    // gives 1000, not 2000) and no experience is shown.
    if (object.combat && object.combat->lime > 0.0F) {
        info.fire = std::pair<std::uint16_t, std::uint16_t>{0, 0};
        info.board = low16(crew * 1000 / 3000);
        return;
    }
    info.fire = std::pair{low16(f1 * 100 / 1500), low16(f2 * 100 / 1500)};
    info.board = low16(crew * 1000 / 1500);
    // Experience runs to 100; a saved game's value beyond either end is held
    // to it.
    const std::int64_t hundreds = ship.build ? 0 : ship.experience / 100;
    info.experience = std::pair{
        static_cast<std::uint8_t>(std::clamp<std::int64_t>(hundreds, 0, 100)), std::uint8_t{100}};
}

// Small, medium and great fortresses of the towns and of the barbarians.
std::optional<std::int64_t> fort_size(const Object& object) {
    const auto type = building_type(object);
    if (!type) return std::nullopt;
    const bool barbarian = kind_index(object) == 2;
    // Types 52 to 54, or 63 to 65 for kind 2, become sizes 0 to 2; type 64 of kind 2 gives 1.
    // `fort_info` uses the result as an array index, so it must stay in that range.
    const std::uint32_t first = barbarian ? 63 : 52;
    if (*type < first || *type > first + 2) return std::nullopt;
    return *type - first;
}

void fort_info(const Scene& scene, const Object& object, std::int64_t size, ObjectInfo& info) {
    std::optional<Side> side = object.owner;
    // Without an owner the builder's side supplies the research levels.
    if (!side) side = builder_of(scene, object.id);
    const Levels* levels = levels_of(scene, side);
    const ArmsConditions lists = fort_arms_conditions(object);
    std::uint64_t f1 = 0;
    std::uint64_t f2 = 0;
    std::uint64_t slots = 0;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const std::uint64_t n = lists[k].size();
        if (n == 0) continue;
        const Arms arms = arms_at(k, level_of(levels, k));
        const std::uint64_t d = arms.damage != 0 ? arms.damage : arms.second;
        // Unlike for ships, each piece is rounded down on its own: condition 82 with d = 10 adds
        // 82 * 150 / 100 = 123.
        for (std::uint8_t c : lists[k])
            f1 += c * (d * 1500 / 100) / 100;
        if (arms.damage != 0)
            f2 += (f1 % 65536) * arms.second / arms.damage;
        else
            f2 += f1;
        // Kinds 6 to 8 take two slots a piece, so three of kind 7 fill 6.
        slots += k / 3 == 2 ? 2 * n : n;
    }
    info.fire = std::pair{low16((f1 % 65536) / 15), low16((f2 % 65536) / 15)};
    constexpr std::array<std::uint8_t, 3> capacity{4, 7, 10};
    info.volume =
        std::pair{clamp_u8(static_cast<std::int64_t>(std::min<std::uint64_t>(slots, 255))),
                  capacity[static_cast<std::size_t>(size)]};
}

void building_info(const Scene& scene, const Object& object, ObjectInfo& info) {
    // A site with a construction under way shows life 1 whatever its hull says.
    const bool overridden = std::ranges::any_of(
        scene.economy.constructions, [&](const Construction& c) { return c.site == object.id; });
    info.life = overridden ? std::uint8_t{1} : condition_of(object);
    if (const auto heroes = scene.script.site_heroes.find(object.id);
        heroes != scene.script.site_heroes.end())
        info.hero = hero_of(heroes->second);
    info.treasure = std::ranges::any_of(scene.script.held,
                                        [&](const auto& held) { return held.first == object.id; });
    // Fortresses alone add fire and volume; other buildings stop at life, hero and treasure.
    if (const auto size = fort_size(object)) fort_info(scene, object, *size, info);
}

// Gives 0 both without a deposit and when the deposit has no remaining amount set; `deposit_info`
// tests for the latter itself to fall back on the record.
std::int64_t remaining_of(const Object& object) {
    if (!object.deposit || !object.deposit->remaining) return 0;
    return saturating_cast<std::int64_t>(*object.deposit->remaining);
}

void deposit_info(const Object& object, ObjectInfo& info) {
    std::int64_t amount = 0;
    if (object.deposit) {
        // A live amount wins over the record's. The record's word is widened before `abs`, so even
        // the lowest 32-bit value has a positive counterpart: -30 gives 3000.
        if (object.deposit->remaining)
            amount = remaining_of(object);
        else if (object.record.fields.size() >= 5)
            amount = std::abs(std::int64_t{static_cast<std::int32_t>(object.word(4))}) * 100;
    }
    // Fifty units make one step of the hundred: 3000 shows as 60, and 5000 or more as full.
    info.volume = std::pair{clamp_u8(std::min<std::int64_t>(amount / 50, 100)), std::uint8_t{100}};
}

void whale_info(const Scene& scene, const Object& object, ObjectInfo& info) {
    std::int64_t hp = static_cast<std::int32_t>(object.word(6));
    // The combat state's life replaces the one in the record once there is an entry for this
    // object.
    if (const auto found = scene.combat.leviathans.find(object.id);
        found != scene.combat.leviathans.end())
        hp = found->second.life;
    // Either life or volume is shown, never both: with life left the bar is a percentage (30 of 40
    // gives 75), otherwise it is what remains of the deposit. A full life of 0 or less is raised
    // to 1 so the division holds.
    if (hp >= 1) {
        const std::int64_t full = object.record.fields.size() >= 6
                                      ? std::int64_t{static_cast<std::int32_t>(object.word(5))}
                                      : 1;
        info.life =
            clamp_u8(std::min<std::int64_t>(hp * 100 / std::max<std::int64_t>(1, full), 100));
        return;
    }
    info.volume =
        std::pair{clamp_u8(std::min<std::int64_t>(remaining_of(object), 100)), std::uint8_t{100}};
}

} // namespace

// The first branch that fits decides, so the monster types are asked for last. Only type 503
// returns nothing at all; an object no branch fills still returns an empty info, which draws as a
// bare background.
std::optional<ObjectInfo> object_info(const Scene& scene, const Object& object) {
    ObjectInfo info;
    const std::size_t kind = kind_index(object);
    if (kind == 0) {
        if (object.ship) ship_info(scene, object, info);
    } else if (is_building_like(object)) {
        building_info(scene, object, info);
    } else if (kind == 7 || kind == 8) {
        deposit_info(object, info);
    } else if (kind == 9) {
        whale_info(scene, object, info);
    } else if (const auto type = monster_type(object)) {
        if (*type >= 500 && *type <= 502) {
            // Indexed by type - 500: type 501 uses arms kind 5, at level 1 whatever the research.
            constexpr std::array<std::size_t, 3> weapon{6, 5, 3};
            const Arms arms = arms_at(weapon[*type - 500], 1);
            info.life = condition_of(object);
            info.fire =
                std::pair{low16(arms.damage != 0 ? arms.damage : arms.second), std::uint16_t{0}};
        } else if (*type == 503) {
            return std::nullopt;
        } else if ((*type >= 504 && *type <= 507) || *type == 509) {
            info.life = condition_of(object);
        }
    }
    return info;
}

std::int64_t info_bar_length(std::uint64_t value, std::uint64_t maximum) {
    // An empty range gives no bar instead of a division by zero. Otherwise 35 of 100 gives 2345 /
    // 100 = 23, and values beyond the maximum stop at 67.
    if (maximum == 0) return 0;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(value * 67 / maximum, 67));
}

std::int64_t info_root_length(std::uint64_t value, std::uint64_t cap) {
    // 4489 is 67 squared, so the length grows with the root of the share and small values stay
    // visible: 250 of 1000 gives 1122, whose root is 33, about half the bar. `cap` must not be 0.
    const std::uint64_t square = std::min(value, cap) * 4489 / cap;
    // The exact floor of the square root: a float guess, then corrected.
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(square)));
    while (root * root > square)
        --root;
    while ((root + 1) * (root + 1) <= square)
        ++root;
    return static_cast<std::int64_t>(root);
}

namespace {

// The clipping for all that is painted into the strip: bars, pictures and labels may reach past
// its edges and rely on this test.
void put(Image& strip, std::int64_t x, std::int64_t y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= std::int64_t{strip.width} || y >= std::int64_t{strip.height}) return;
    strip.pixels[static_cast<std::size_t>(y) * strip.width + static_cast<std::size_t>(x)] = colour;
}

// The opaque pixels of the picture with its top left at (x, y), clipped.
void stamp(Image& strip, const Image& picture, std::int64_t x, std::int64_t y) {
    for (std::uint32_t row = 0; row < picture.height; ++row) {
        for (std::uint32_t column = 0; column < picture.width; ++column) {
            const auto& pixel = picture.pixels[std::size_t{row} * picture.width + column];
            if (pixel) put(strip, x + column, y + row, *pixel);
        }
    }
}

void draw_bar(Image& strip, std::int64_t x, std::uint32_t outline, const InfoBar& bar) {
    const std::int64_t r = bar.row;
    const std::int64_t l = bar.length;
    // The outline alone needs two columns, so lengths 0 and 1 draw nothing. A bar of length l
    // covers columns x + 2 to x + l + 1 and four rows, with the fill inside; at l = 2 there is no
    // fill.
    if (l <= 1) return;
    for (std::int64_t c = x + 2; c <= x + l + 1; ++c) {
        put(strip, c, r, outline);
        put(strip, c, r + 3, outline);
    }
    for (std::int64_t row = r; row <= r + 3; ++row) {
        put(strip, x + 2, row, outline);
        put(strip, x + l + 1, row, outline);
    }
    for (std::int64_t c = x + 3; c <= x + l; ++c) {
        put(strip, c, r + 1, bar.fill.first);
        put(strip, c, r + 2, bar.fill.second);
    }
}

// The label is written into a copy of its box, which then goes back: only
// the part of the box inside the strip is read or written.
void draw_label(const TextFont& font, Image& strip, std::int64_t x, std::string_view label) {
    constexpr std::int64_t box_width = 67;
    constexpr std::int64_t box_height = 9;
    // Text is drawn on a canvas while the strip is an image, hence the detour through a box.
    Canvas box = make_canvas(box_width, box_height);
    const auto inside = [&](std::int64_t sx, std::int64_t sy) {
        return sx >= 0 && sy >= 0 && sx < std::int64_t{strip.width} &&
               sy < std::int64_t{strip.height};
    };
    for (std::int64_t by = 0; by < box_height; ++by) {
        for (std::int64_t bx = 0; bx < box_width; ++bx) {
            const std::int64_t sx = x + 2 + bx;
            const std::int64_t sy = 2 + by;
            if (!inside(sx, sy)) continue;
            const auto& pixel = strip.pixels[static_cast<std::size_t>(sy) * strip.width +
                                             static_cast<std::size_t>(sx)];
            box.pixels[static_cast<std::size_t>(by * box_width + bx)] = pixel.value_or(0);
        }
    }
    // Centred in the box: a label 40 wide starts at column 13.
    const std::int64_t left = (box_width - std::int64_t{text_width(font, label)}) / 2;
    const std::int64_t top = (box_height - std::int64_t{text_height(font, label)}) / 2;
    draw_text(font, box, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), 1, label,
              no_right_limit);
    for (std::int64_t by = 0; by < box_height; ++by)
        for (std::int64_t bx = 0; bx < box_width; ++bx)
            if (inside(x + 2 + bx, 2 + by))
                put(strip, x + 2 + bx, 2 + by,
                    box.pixels[static_cast<std::size_t>(by * box_width + bx)]);
}

} // namespace

void draw_info_cell(const InfoPanelPictures& pictures, std::int64_t& x, Image& strip,
                    std::size_t cell, std::span<const InfoBar> bars) {
    // Picture, bars and label are painted in that order, each over the one before.
    if (pictures.object_picture && *pictures.object_picture)
        stamp(strip, **pictures.object_picture, x, 0);
    for (const InfoBar& bar : bars)
        draw_bar(strip, x, pictures.base_colour, bar);
    if (pictures.font && cell < pictures.labels.size())
        draw_label(*pictures.font, strip, x, pictures.labels[cell]);
    // The caller's position moves on even when the cell has no picture or label. The widest bar
    // ends at x + 68, clear of the next cell.
    x += 78;
}

void draw_info_strip(const InfoPanelPictures& pictures, Canvas& canvas, float x, float y,
                     float scale, const ObjectInfo& info, std::uint8_t variant) {
    if (variant >= pictures.backgrounds.size() || !pictures.backgrounds[variant]) return;
    const Image& background = *pictures.backgrounds[variant];
    Image strip{.pixels = {}, .width = background.width, .height = background.height};
    strip.pixels.reserve(background.pixels.size());
    // Transparent background pixels become the value 0, so the strip has a colour everywhere
    // before anything is stamped on it.
    for (const auto& pixel : background.pixels)
        strip.pixels.emplace_back(pixel.value_or(0));

    const auto& c = pictures.colours;
    const std::pair good{c[0], c[1]};
    const std::pair medium{c[2], c[3]};
    const std::pair low{c[4], c[5]};
    std::int64_t running = 0;
    const auto one_bar = [&](std::size_t cell, std::int64_t length,
                             std::pair<std::uint32_t, std::uint32_t> fill) {
        const std::array bars{InfoBar{14, length, fill}};
        draw_info_cell(pictures, running, strip, cell, bars);
    };
    const auto pair_bar = [&](std::size_t cell, const auto& value) {
        if (value) one_bar(cell, info_bar_length(value->first, value->second), good);
    };
    if (info.life) {
        const std::uint64_t m = *info.life;
        // The colour follows the condition, not the length: 49 gives 32 pixels in the medium
        // colours, 50 the good ones, below 25 the low ones.
        one_bar(0, m < 100 ? static_cast<std::int64_t>(m * 67 / 100) : 67,
                m >= 50   ? good
                : m >= 25 ? medium
                          : low);
    }
    if (info.fire) {
        // The bars are four rows high, so at rows 11 and 14 they share row 14 as a common outline.
        const std::array bars{InfoBar{11, info_root_length(info.fire->first, 1550), good},
                              InfoBar{14, info_root_length(info.fire->second, 1000), good}};
        draw_info_cell(pictures, running, strip, 1, bars);
    }
    if (info.board) one_bar(2, info_root_length(*info.board, 1100), good);
    pair_bar(3, info.experience);
    pair_bar(4, info.cargo);
    pair_bar(5, info.volume);

    const std::int64_t right = strip.width;
    const auto indicator = [&](std::size_t n, std::int64_t from_right) {
        if (n < pictures.indicators.size() && pictures.indicators[n])
            stamp(strip, *pictures.indicators[n], right - from_right, 0);
    };
    // Picture 0 is the treasure mark, so heroes start at 1, and the 9 for several heroes takes
    // picture 10. A number without a picture draws nothing.
    if (info.hero) indicator(std::size_t{*info.hero} + 1, 67);
    if (info.treasure) indicator(0, 40);
    draw_image_rect(canvas, strip, whole(strip), x, y, scale);
}

} // namespace saltmarch

#include "game/ui/object_panel.hpp"

#include "game/assets/image.hpp"
#include "game/render/text.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/ui.hpp"

#include <algorithm>
#include <bit>

namespace saltmarch {

namespace {

bool in_scene(const Scene& scene, ObjectId id) {
    return object_by_id(scene.objects, id) != nullptr;
}

std::vector<load_panel::Entry> one_object_entries(const Scene& scene, const Object& o,
                                                  const GroupPanelState& state) {
    using load_panel::Entry;
    if (o.ship) {
        std::vector<Entry> entries = load_panel::load_lists(scene, o.id, std::nullopt);
        if (o.ship->kind == 11) {
            for (Entry& e : entries)
                if (e.cat == 1 && e.sub < 3) e.sub = static_cast<std::uint8_t>(e.sub + 12);
        }
        return entries;
    }
    const auto* building = std::get_if<ObjectKind::Building>(&o.kind.value);
    if (building == nullptr || (building->type != 50 && building->type != 51) ||
        !scene.is_human(o.owner)) {
        return {};
    }
    const OpenHeading& h = state.heading;
    if (h.open && h.cat == 1) {
        std::vector<Entry> entries{
            Entry{.cat = 1, .sub = h.sub, .flags = 0x12, .count = 0, .bar = {}, .cargo = {}}};
        if (h.sub <= 8) {
            const Stock stock = settlement_stock(scene, o.id);
            const auto& pieces = stock[h.sub];
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                entries.push_back(
                    Entry{.cat = 1,
                          .sub = h.sub,
                          .flags = 2,
                          .count = 0,
                          .bar = pieces[i],
                          .cargo = Cargo{Cargo::Unit{
                              h.sub, static_cast<std::uint8_t>(std::min<std::size_t>(i, 255))}}});
            }
        }
        return entries;
    }
    if (h.open) return load_panel::load_lists(scene, o.id, load_panel::FolderKey{h.cat, h.sub});
    std::vector<Entry> entries = load_panel::load_lists(scene, o.id, std::nullopt);
    for (Entry& e : entries) {
        if (e.cat != 1) continue;
        e.flags = static_cast<std::uint8_t>(e.flags | 4U);
        e.bar.reset();
        e.cargo.reset();
    }
    return entries;
}

} // namespace

PanelContent selection_panel(const Scene& scene, std::span<const ObjectId> ids,
                             const GroupPanelState& state) {
    std::vector<ObjectId> kept;
    for (const ObjectId id : ids)
        if (in_scene(scene, id)) kept.push_back(id);
    if (kept.empty()) return NothingSelected{};
    if (kept.size() >= 2) return GroupSelected{std::move(kept)};
    const Object& o = *object_by_id(scene.objects, kept.front());
    return OneSelected{o.id, one_object_entries(scene, o, state)};
}

std::uint32_t slot_icon(const load_panel::Entry& entry, std::uint32_t base) {
    if (std::popcount(entry.cat) != 1) return 0;
    const std::uint32_t t = entry.sub;
    const bool plain = (entry.flags & 1U) == 0;
    switch (entry.cat) {
    case 1:
        if (t <= 2) return plain ? base + t : base + t + 15;
        if (t <= 11) return plain ? t - 2 : t + 13;
        if (t <= 14) return t + 67;
        return 0;
    case 2:
        return plain ? t + 34 : 33;
    case 4:
        return plain ? t + 35 : 37;
    case 8:
        return plain ? 32 : 31;
    case 16:
        return plain ? t + 42 : 41;
    case 32:
        return plain ? t + 48 : 47;
    case 64:
        if (!plain) return 57;
        if (t == 6 || t == 7) return t + 52;
        if (t >= 9 && t <= 16) return t + 51;
        if (t == 17) return 78;
        if (t >= 18 && t <= 27) return t + 50;
        return 58;
    default:
        return plain ? 46 : 45;
    }
}

std::vector<std::uint8_t> slot_marks(std::uint8_t flags) {
    std::vector<std::uint8_t> marks;
    const std::uint8_t extra = (flags & 2U) == 0 ? 1 : 0;
    for (const auto& [bit, mark] : {std::pair{2, 0}, std::pair{4, 2}, std::pair{3, 4}}) {
        if ((flags >> bit) & 1U) marks.push_back(static_cast<std::uint8_t>(mark + extra));
    }
    return marks;
}

std::vector<IconPlace> group_icon_layout(std::uint64_t first, std::uint64_t end,
                                         std::uint64_t columns) {
    std::vector<IconPlace> places;
    const std::uint64_t c = std::max<std::uint64_t>(columns, 1);
    for (std::uint64_t i = first; i < end; ++i) {
        places.push_back({i, 10 + 48 * static_cast<std::int64_t>((i - first) % c),
                          211 + 47 * static_cast<std::int64_t>((i - first) / c)});
    }
    return places;
}

GroupWindow group_window(std::uint64_t n, std::uint64_t first_shown) {
    GroupWindow w;
    w.columns = n < 17 ? 4 : 3;
    const std::uint64_t rows = (n + 2) / 3 * 3;
    w.largest_first = rows >= 12 ? rows - 12 : 0;
    if (n < 17) {
        w.first = 0;
        w.end = n;
        return w;
    }
    w.first = std::min(w.largest_first, first_shown);
    w.end = n - w.first < 12 ? n : w.first + 12;
    return w;
}

void draw_group_icon(const GroupPanelImages& images, Canvas& canvas, const PanelOrigin& bar,
                     std::int64_t x, std::int64_t y, const Image* portrait, std::int64_t life,
                     std::span<const std::uint32_t> colours, bool pressed) {
    const auto fx = [](std::int64_t v) { return static_cast<float>(v); };
    if (images.button_back_small) draw_at(canvas, bar, *images.button_back_small, fx(x), fx(y + 2));
    if (!images.button_frame) return;
    Image icon = *images.button_frame;
    const std::int64_t w = icon.width;
    const std::int64_t h = icon.height;
    const auto set = [&](std::int64_t c, std::int64_t r, std::uint32_t colour) {
        if (c < 0 || r < 0 || c >= w || r >= h) return;
        icon.pixels[static_cast<std::size_t>(r * w + c)] = colour;
    };
    if (portrait != nullptr) {
        for (std::int64_t r = 0; r < portrait->height && r + 1 < h; ++r) {
            for (std::int64_t c = 0; c < portrait->width && c + 1 < w; ++c) {
                const auto& p = portrait->pixels[static_cast<std::size_t>(r * portrait->width + c)];
                if (p) set(c + 1, r + 1, *p);
            }
        }
    }
    // Signed: a frame narrower than 2 has no bar.
    const std::int64_t length = (w - 2) * life / 100;
    const std::size_t pair = life >= 50 ? 0 : life >= 25 ? 2 : 4;
    const std::uint32_t c1 = pair < colours.size() ? colours[pair] : 0;
    const std::uint32_t c2 = pair + 1 < colours.size() ? colours[pair + 1] : 0;
    if (length >= 1 && h >= 5) {
        for (std::int64_t r = h - 5; r <= h - 2; ++r)
            for (std::int64_t c = 1; c <= length; ++c)
                set(c, r, 0);
    }
    if (length >= 3 && h >= 4) {
        for (std::int64_t c = 2; c <= std::max<std::int64_t>(length, 3) - 1; ++c) {
            set(c, h - 4, c1);
            set(c, h - 3, c2);
        }
    }
    draw_at(canvas, bar, icon, fx(pressed ? x : x + 1), fx(pressed ? y + 1 : y));
}

std::int64_t thumb_offset(std::int64_t track, std::int64_t knob, std::uint64_t value,
                          std::uint64_t maximum) {
    const std::int64_t room = std::max<std::int64_t>(track - knob, 0);
    const std::uint64_t m = maximum == 0 ? 1 : maximum;
    const std::uint64_t v = std::min(value, maximum);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(room) * v / m);
}

void draw_panel_scroll_bar(const GroupPanelImages& group, Canvas& canvas, const PanelOrigin& bar,
                           const LoadPanelImages& load, bool for_group, std::uint64_t value,
                           std::uint64_t maximum, std::uint8_t pressed_kind) {
    const std::int64_t top = for_group ? 239 : 238;
    const std::optional<Image>& track = for_group ? group.group_scroll_bar : load.scroll_bars[0];
    if (track) draw_at(canvas, bar, *track, 168.0F, static_cast<float>(top));
    if (load.slider_knob) {
        const std::int64_t t =
            thumb_offset(for_group ? 130 : 96, load.slider_knob->height, value, maximum);
        draw_at(canvas, bar, *load.slider_knob, 172.0F, static_cast<float>(top + t));
    }
    const auto arrow = [&](const std::vector<Image>& run, bool lit, float y) {
        if (run.empty()) return;
        draw_at(canvas, bar, lit && run.size() > 1 ? run[1] : run[0], 172.0F, y);
    };
    arrow(load.slider_up, pressed_kind == 2, for_group ? 217.0F : 216.0F);
    arrow(load.slider_down, pressed_kind == 3, for_group ? 369.0F : 334.0F);
}

std::vector<SlotLine> big_slot_lines(const TextFont& font, std::string_view description) {
    const auto width = [&](std::string_view s) { return std::int64_t{text_width(font, s)}; };
    std::vector<SlotLine> lines;
    const auto close = [&](std::string line) {
        const std::size_t lead = line.find_first_not_of(" \t");
        line.erase(0, lead == std::string::npos ? line.size() : lead);
        const std::int64_t w = width(line);
        lines.push_back({std::move(line), w});
    };
    std::size_t start = 0;
    while (true) {
        const std::size_t hash = description.find('#', start);
        const std::string_view paragraph = description.substr(
            start, hash == std::string_view::npos ? std::string_view::npos : hash - start);
        std::string line;
        std::size_t w0 = 0;
        for (std::size_t i = 0; i <= paragraph.size(); ++i) {
            const bool end = i == paragraph.size();
            const bool breaks =
                !end && std::string_view{" !,.:;?"}.find(paragraph[i]) != std::string_view::npos;
            if (!end && !breaks) continue;
            const std::size_t stop = end ? i : i + 1;
            const std::string_view word = paragraph.substr(w0, stop - w0);
            w0 = stop;
            if (word.empty()) continue;
            if (!line.empty() && width(line) + width(word) + 1 > 80) {
                close(line);
                line.clear();
            }
            line += word;
        }
        std::string spaced = line + " ";
        close(width(spaced) <= 80 ? spaced : line);
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
    return lines;
}

std::optional<Image> compose_big_slot(const GroupPanelImages& images, const Image* picture,
                                      std::string_view description) {
    if (!images.big_slot) return std::nullopt;
    Image image = *images.big_slot;
    const auto paste = [&](const auto& pixel_at, std::int64_t pw, std::int64_t ph, std::int64_t ox,
                           std::int64_t oy) {
        for (std::int64_t r = 0; r < ph; ++r) {
            for (std::int64_t c = 0; c < pw; ++c) {
                const StoredPixel p = pixel_at(c, r);
                const std::int64_t x = c + ox;
                const std::int64_t y = r + oy;
                if (!p || x >= image.width || y >= image.height) continue;
                image.pixels[static_cast<std::size_t>(y * image.width + x)] = *p;
            }
        }
    };
    if (picture != nullptr) {
        paste(
            [&](std::int64_t c, std::int64_t r) {
                return picture->pixels[static_cast<std::size_t>(r * picture->width + c)];
            },
            picture->width, picture->height, 3, 7);
    }
    if (!images.slot_font) return image;
    // The text layer: a value no colour has marks what the text left empty.
    constexpr std::uint32_t empty = 0xFF000000U;
    Canvas layer{std::vector<std::uint32_t>(80 * 120, empty), 80, 120};
    std::int64_t y = 0;
    for (const SlotLine& line : big_slot_lines(*images.slot_font, description)) {
        draw_text(*images.slot_font, layer, static_cast<std::int32_t>((80 - line.width) / 2),
                  static_cast<std::int32_t>(y), 1, line.text, no_right_limit);
        y += std::int64_t{text_height(*images.slot_font, line.text)} - 1;
    }
    paste(
        [&](std::int64_t c, std::int64_t r) -> std::optional<std::uint32_t> {
            const std::uint32_t v = layer.pixels[static_cast<std::size_t>(r * 80 + c)];
            if (v == empty) return std::nullopt;
            return v;
        },
        80, 120, 15, 12);
    return image;
}

} // namespace saltmarch

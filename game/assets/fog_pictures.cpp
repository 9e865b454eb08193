/*
 * Loads the cloud and mask pictures for one mission, and the marker pictures of controlm, into
 * structures the drawing code can read without touching the archives again. The mission supplies
 * only a cloud number; the pictures themselves come from maplib. Masks are decoded first and then
 * repacked into one integer per row, so the row tables must be rebuilt whenever their mask lists
 * change. The large cloud and masks are required, while absent small masks or markers leave their
 * fields empty.
 */
#include "game/assets/fog_pictures.hpp"

#include "formats/anim.hpp"
#include "formats/archive.hpp"
#include "formats/mask_bit.hpp"
#include "formats/try.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

// load_order_markers walks this table from top to bottom, so the row order is the order of its
// result; keep the codes ascending. The length is also fixed in the header's declaration, and a
// new row needs both changed.
const std::array<OrderMarkerName, 10> order_marker_names{{
    {2, "WPAMBER"},
    {3, "WPFISH"},
    {4, "WPWHALE"},
    {5, "WPREPAIR"},
    {6, "WPBOARD"},
    {7, "WPRAM"},
    {8, "WPFIRE"},
    {10, "WPLOAD"},
    {11, "WPTREAS"},
    {255, "WPMOVE"},
}};

namespace {

DataExpected<std::optional<Image>> picture(const GameData& data, const Archive& archive,
                                           const std::string& name) {
    // The result has two layers: a failed load is passed on as an error, while an empty optional
    // is a success without a picture, which lets numbered_cloud try its fallback.
    auto loaded = load_image(data, archive, name, std::nullopt, false);
    if (!loaded) return std::unexpected(DataError(loaded.error()));
    return std::move(*loaded);
}

// The cloud number of the mission's "N_CLOUD" record; 0 when it is missing,
// unreadable or short.
std::uint32_t cloud_number(const Archive& mission) {
    const ArchiveEntry* entry = find_entry(mission, "N_CLOUD", EntryKind::Record);
    if (entry == nullptr) return 0;
    auto bytes = read_entry(mission, *entry);
    if (!bytes || bytes->size() < 4) return 0;
    const auto& b = *bytes;
    // The number is stored low byte first, so the bytes 2, 1, 0, 0 give 258. Each byte is widened
    // to 32 bits unsigned before the shift; otherwise a last byte of 128 or more would be shifted
    // into the sign bit of an int.
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
}

// The numbered picture, else the one of number 0; either may be missing.
DataExpected<std::optional<Image>> numbered_cloud(const GameData& data, std::uint32_t n,
                                                  std::string_view suffix) {
    // For number 3 and suffix "OBL_BIG" this asks for "3OBL_BIG" and then "0OBL_BIG". Both are
    // loaded before the choice is made, so an error while loading the fallback is returned even
    // when the numbered picture is there.
    auto own = picture(data, data.maplib, fmt::format("{}{}", n, suffix));
    if (!own) return std::unexpected(own.error());
    auto fallback = picture(data, data.maplib, fmt::format("0{}", suffix));
    if (!fallback) return std::unexpected(fallback.error());
    return *own ? std::move(*own) : std::move(*fallback);
}

} // namespace

DataExpected<std::vector<MaskImage>> load_mask_series(const GameData& data, std::string_view stem,
                                                      std::uint32_t first, std::uint32_t last) {
    std::vector<MaskImage> masks;
    for (std::uint32_t n = first; n <= last; ++n) {
        // Stem "b_DARK" and number 5 give "b_DARK05". The masks are appended in number order
        // without gaps, so with a first number of 0 the index in the result equals the number in
        // the name.
        const std::string name = fmt::format("{}{:02}", stem, n);
        const ArchiveEntry* entry = find_entry(data.maplib, name, EntryKind::Mask);
        if (entry == nullptr)
            return std::unexpected(DataError(fmt::format("no {} in maplib", name)));
        auto bytes = read_entry(data.maplib, *entry);
        if (!bytes) return std::unexpected(DataError(bytes.error()));
        auto mask = decode_mask(*bytes, entry->param_a, entry->param_b);
        if (!mask) return std::unexpected(DataError(mask.error()));
        masks.push_back(std::move(*mask));
    }
    return masks;
}

std::optional<std::pair<Image, Image>> load_marker_sheets(const GameData& data,
                                                          const Archive& archive) {
    auto general = load_image(data, archive, "LMAP8X8", std::nullopt, false);
    auto town = load_image(data, archive, "LMAP16X16", std::nullopt, false);
    // Each result is tested twice, once for a failed load and once for an empty picture. Errors
    // are dropped here because the sheets are optional, and one sheet alone is not returned.
    if (!general || !*general || !town || !*town) return std::nullopt;
    return std::pair{std::move(**general), std::move(**town)};
}

std::vector<std::uint64_t> mask_rows(const std::vector<MaskImage>& masks) {
    // Row y of mask m lands at m * 64 + y. The table starts at zero, so rows a short mask does not
    // have need no further work.
    std::vector<std::uint64_t> out(std::min<std::size_t>(masks.size(), 256) * 64, 0);
    for (std::size_t m = 0; m * 64 < out.size(); ++m) {
        const MaskImage& mask = masks[m];
        // Rows are padded to whole bytes: a width of 12 takes 2 bytes.
        const std::size_t stride = (std::size_t{mask.width} + 7) / 8;
        for (std::uint32_t y = 0; y < 64 && y < mask.height; ++y) {
            std::uint64_t bits = 0;
            for (std::uint32_t byte = 0; byte < 8 && byte < stride; ++byte) {
                const std::size_t at = y * stride + byte;
                // Bit data that ends early leaves the remaining columns 0 instead of being read
                // past its end.
                if (at >= mask.bits.size()) break;
                for (std::uint32_t b = 0; b < 8; ++b) {
                    // The source keeps its leftmost pixel in the highest bit, the result in the
                    // lowest. Column 9 is byte 1, b = 1: it is read from bit 6 and written to bit
                    // 9. The width test drops the padding bits at the end of a row.
                    if (((mask.bits[at] >> (7 - b)) & 1) != 0 && byte * 8 + b < mask.width)
                        bits |= std::uint64_t{1} << (byte * 8 + b);
                }
            }
            out[m * 64 + y] = bits;
        }
    }
    return out;
}

std::vector<std::uint8_t> small_mask_rows(const std::vector<MaskImage>& masks) {
    std::vector<std::uint8_t> out(std::min<std::size_t>(masks.size(), 256) * 8, 0);
    for (std::size_t m = 0; m * 8 < out.size(); ++m) {
        for (std::uint32_t y = 0; y < 8; ++y) {
            for (std::uint32_t x = 0; x < 8; ++x) {
                // Columns 0 and 2 set in a row give the byte 1 + 4 = 5.
                if (mask_bit(masks[m], masks[m].width, x, y))
                    out[m * 8 + y] |= static_cast<std::uint8_t>(1U << x);
            }
        }
    }
    return out;
}

DataExpected<FogPictures> load_fog_pictures(const GameData& data, const Archive& mission) {
    const std::uint32_t n = cloud_number(mission);
    FogPictures out;
    // A missing cloud becomes an error only at the next check, after the number 0 picture has been
    // tried too.
    SALTMARCH_TRY(std::optional<Image> cloud, numbered_cloud(data, n, "OBL_BIG"));
    if (!cloud) return std::unexpected(DataError(std::string("no OBL_BIG in maplib")));
    out.cloud = std::move(*cloud);
    SALTMARCH_TRY(out.dark, load_mask_series(data, "b_DARK", 0, 15));
    SALTMARCH_TRY(out.fog, load_mask_series(data, "b_FOG", 0, 15));
    out.dark_rows = mask_rows(out.dark);
    out.fog_rows = mask_rows(out.fog);
    SALTMARCH_TRY(out.small_cloud, numbered_cloud(data, n, "OBL_SM"));
    // The overview draws no fog from an empty cloud.
    if (out.small_cloud && (out.small_cloud->width == 0 || out.small_cloud->height == 0)) {
        // Without this an empty picture would count as a present one, since the optional would
        // still hold a value.
        out.small_cloud.reset();
    }
    // A series fails as a whole at its first missing mask, so each small list ends up with all 16
    // masks or none. A failure is ignored, and the row table made from an empty list is empty as
    // well.
    if (auto masks = load_mask_series(data, "s_DARK", 0, 15)) out.small_dark = std::move(*masks);
    if (auto masks = load_mask_series(data, "s_FOG", 0, 15)) out.small_fog = std::move(*masks);
    out.small_dark_rows = small_mask_rows(out.small_dark);
    out.small_fog_rows = small_mask_rows(out.small_fog);
    if (data.controlm) out.marker_sheets = load_marker_sheets(data, *data.controlm);
    return out;
}

std::vector<OrderMarker> load_order_markers(const GameData& data) {
    std::vector<OrderMarker> markers;
    if (!data.controlm) return markers;
    const Archive& archive = *data.controlm;
    for (const OrderMarkerName& row : order_marker_names) {
        const ArchiveEntry* entry = find_entry(archive, row.entry, EntryKind::Composite);
        if (entry == nullptr) continue;
        auto bytes = read_entry(archive, *entry);
        if (!bytes) continue;
        auto composite = decode_composite(*bytes, *entry);
        // Group 0 is asked for below, so a composite without rows is skipped before that.
        if (!composite || composite->rows == 0) continue;
        std::span<const CompositeCell> cells = group_frames(*composite, 0);
        std::vector<std::size_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Indices are sorted instead of the cells, because each part must still report its
        // original place. Greater depth comes first and equal depths keep their stored order:
        // depths 1, 5, 5 give the order 1, 2, 0.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return cells[a].depth() > cells[b].depth();
        });
        OrderMarker marker{.code = row.code, .parts = {}};
        for (std::size_t i : order) {
            const CompositeCell& cell = cells[i];
            if (cell.sprite_name == "$EMPTY$") continue;
            auto image = load_image(data, archive, cell.sprite_name, std::nullopt, false);
            // A part that cannot be loaded is left out while the rest of the marker is kept.
            // Positions can therefore have gaps, and a marker may even end up with no parts.
            if (!image || !*image) continue;
            marker.parts.push_back(OrderMarkerPart{
                .position = i,
                .picture = std::make_shared<const Image>(std::move(**image)),
                .dx = cell.dx(),
                .dy = cell.dy(),
            });
        }
        markers.push_back(std::move(marker));
    }
    return markers;
}

} // namespace saltmarch

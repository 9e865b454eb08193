#pragma once
// The pictures that belong to no object: the clouds and masks the map view
// and the overview paint unexplored and unwatched cells with, and the
// overview's marker sheets.

#include "formats/image.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct FogPictures {
    Image cloud{};
    // By dark code and by fog code.
    std::vector<MaskImage> dark{};
    std::vector<MaskImage> fog{};
    // `dark` and `fog` as `mask_rows` gives them, made once at load: the map
    // view reads them every frame.
    std::vector<std::uint64_t> dark_rows{};
    std::vector<std::uint64_t> fog_rows{};
    std::optional<Image> small_cloud{};
    std::vector<MaskImage> small_dark{};
    std::vector<MaskImage> small_fog{};
    // `small_dark` and `small_fog` as `small_mask_rows` gives them, made once
    // at load: the overview reads them every frame.
    std::vector<std::uint8_t> small_dark_rows{};
    std::vector<std::uint8_t> small_fog_rows{};
    // The general sheet, then the town sheet.
    std::optional<std::pair<Image, Image>> marker_sheets{};
};

// The first 64 rows of each of the first 256 masks as 64 words a mask, bit x
// for column x: a map cell is 64 pixels square, so nothing further is read,
// and bits beyond a mask read 0.
std::vector<std::uint64_t> mask_rows(const std::vector<MaskImage>& masks);

// The same for the overview's masks: the first 8 rows of each of the first
// 256 masks as 8 bytes a mask, bit x for column x; an overview cell is 8
// pixels square.
std::vector<std::uint8_t> small_mask_rows(const std::vector<MaskImage>& masks);

// The masks named by the stem and each number of [first, last] (two digits
// at least) in maplib; the first missing one fails the series.
DataExpected<std::vector<MaskImage>> load_mask_series(const GameData& data, std::string_view stem,
                                                      std::uint32_t first, std::uint32_t last);

// The general and the town sheet of the archive; none when either is
// missing or does not load.
std::optional<std::pair<Image, Image>> load_marker_sheets(const GameData& data,
                                                          const Archive& archive);

// The clouds from the mission's cloud number, the masks, and the marker
// sheets of controlm.
DataExpected<FogPictures> load_fog_pictures(const GameData& data, const Archive& mission);

// The waypoint pictures of one kind of order.
struct OrderMarkerPart {
    // The cell's place in the composite's first group.
    std::uint64_t position = 0;
    SharedImage picture{};
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};
struct OrderMarker {
    std::uint8_t code = 0;
    std::vector<OrderMarkerPart> parts{};
};

// The markers controlm holds, in code order; empty without controlm.
std::vector<OrderMarker> load_order_markers(const GameData& data);

// The composite entry of each marker code.
struct OrderMarkerName {
    std::uint8_t code = 0;
    std::string_view entry{};
};
extern const std::array<OrderMarkerName, 10> order_marker_names;

} // namespace saltmarch

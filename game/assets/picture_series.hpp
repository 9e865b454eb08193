#pragma once
// Pictures named by a common stem and a number, interface pictures kept in a
// variant and a plain form, and the creatures' hit-mask sets. None of these
// fails as a whole: a missing or damaged picture is left out, stored as
// absent or ends its series, as each loader says.
//
// The interface builds its button states, fallback pictures, font sets,
// wind arrows, special buttons and command pictures through these loaders;
// it has no loaders of its own for them. Where the interface's table has its
// sprites read with shadow key 254, the picture series' rule holds for what
// is loaded here: no shadow key and no shades, so that an index 254 in one
// of these pictures is its palette colour.

#include "formats/image.hpp"
#include "game/assets/game_data.hpp"
#include "game/assets/image.hpp"
#include "game/assets/text_font.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

// Only the pictures found, in the order named.
std::vector<Image> load_named_images(const GameData& data, const Archive& archive,
                                     const std::vector<std::string>& names);

// "{c}{name}" from controlg, else the plain name.
std::optional<Image> load_variant_image(char variant, const GameData& data, std::string_view name);

// The Bitmap "{c}{name}", else the plain one (also when the variant cannot
// be read), in its own colours with every pixel opaque: no mask and no
// palette entries. A variant that reads but does not decode is absent.
std::optional<Image> load_opaque_bitmap(char variant, const Archive& archive,
                                        std::string_view name);

// The atlases of one Font entry that load, each with the caller's tag, and
// the caller's extra value: the interface's font sets pass their letter
// spacing as the tag and their line gap as the extra value.
struct VariantFonts {
    std::vector<std::pair<TextFont, std::int32_t>> fonts;
    std::int32_t extra = 0;
};

// The Font entry "{c}{name}" of controlg, else the plain one, in atlases 0
// and 1 in their own colours; none when neither entry exists or no atlas
// loads.
std::optional<VariantFonts> load_variant_fonts(const GameData& data, char variant,
                                               std::string_view name, std::int32_t tag,
                                               std::int32_t extra);

// Numbers first to last inclusive.
struct NumberRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// One entry per number: load_opaque_bitmap of "{stem}{n:02}" from controlg.
std::vector<std::optional<Image>> load_opaque_series(const GameData& data, char variant,
                                                     std::string_view stem, NumberRange range);

// The interface's numbered controlg series: "CIND_HTR_", "GAME_WIND_",
// "CBUT_SPEC_". One entry per number; an error is stored as absent.
std::vector<std::optional<Image>> load_numbered_images(const GameData& data, std::string_view stem,
                                                       NumberRange range);

// The command pictures of controlm: "TAKE_CMD" with two digits at least,
// "VETOBUILD_" in plain decimal. Only those found; none without controlm.
enum class NumberDigits : std::uint8_t { Two, Plain };
std::vector<Image> load_command_pictures(const GameData& data, std::string_view stem,
                                         NumberDigits digits, NumberRange range);

// Every set of the objects archive (raw type 11) into the tables, once, each
// with its masks up to the first that is missing or does not read: the tick
// then only looks them up.
void load_frame_sets(const GameData& data, SpriteTables& sprites);

// A set loaded by load_frame_sets; null when there is none.
FrameSet find_frame_set(const SpriteTables& sprites, std::string_view name);

} // namespace saltmarch

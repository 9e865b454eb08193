/*
 * Archive sequences, composites and pictures become lists of frames here, each frame a list of
 * placed parts. The loaders are templates over a source: ArchiveSource reads through the caches in
 * SpriteTables, TableSource looks things up in a LoadedAnimations table, so both paths build
 * frames by the same rules. load_tick_animations fills that table in one walk over the archive and
 * then derives ready-made frames from it, so the walk has to be finished first. The remaining
 * functions compose the picture names that the loaders are asked for and set the offsets of
 * walkers, flyers and treasures.
 */
#include "game/scene/sprites.hpp"

#include "game/assets/game_data.hpp"
#include "game/assets/picture_series.hpp"
#include "game/scene/fire_mask_names.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/self_checks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>
#include <span>
#include <string_view>

namespace saltmarch {

// A name without a sequence entry gives an empty list, not an error, and that answer is cached as
// well. Read and decode errors return before the emplace, so the next call tries again. The cache
// key is the name exactly as passed, so two spellings of one name take two entries.
Expected<std::shared_ptr<const std::vector<std::string>>>
resolve_sequence(const GameData& data, SpriteTables& sprites, const std::string& name) {
    if (auto found = sprites.sequences.find(name); found != sprites.sequences.end())
        return found->second;
    auto names = std::make_shared<std::vector<std::string>>();
    if (const ArchiveEntry* entry = find_entry(data.objects, name, EntryKind::Sequence)) {
        auto bytes = read_entry(data.objects, *entry);
        if (!bytes) return std::unexpected(bytes.error());
        auto sequence = read_sequence(*bytes, *entry);
        if (!sequence) return std::unexpected(sequence.error());
        *names = sequence_frames(*sequence, data.objects);
    }
    std::shared_ptr<const std::vector<std::string>> shared = std::move(names);
    sprites.sequences.emplace(name, shared);
    return shared;
}

// A successful result can still hold a null pointer, meaning that there is no such composite;
// callers have to test both levels. The null is cached like a real composite, errors are not.
Expected<std::shared_ptr<const CompositeImage>>
resolve_composite(const GameData& data, SpriteTables& sprites, const std::string& name) {
    if (auto found = sprites.composites.find(name); found != sprites.composites.end())
        return found->second;
    std::shared_ptr<const CompositeImage> composite;
    if (const ArchiveEntry* entry = find_entry(data.objects, name, EntryKind::Composite)) {
        auto bytes = read_entry(data.objects, *entry);
        if (!bytes) return std::unexpected(bytes.error());
        auto decoded = decode_composite(*bytes, *entry);
        if (!decoded) return std::unexpected(decoded.error());
        composite = std::make_shared<const CompositeImage>(std::move(*decoded));
    }
    sprites.composites.emplace(name, composite);
    return composite;
}

namespace {

// Where the loaders below find sequences, composites and pictures: the
// archive through the caches, or a table read from it earlier.
struct ArchiveSource {
    // Both members are references, so the source is cheap to pass by value but must not outlive
    // the data and the caches it was made from.
    const GameData& data;
    SpriteTables& sprites;

    Expected<std::shared_ptr<const std::vector<std::string>>> sequence(const std::string& name) {
        return resolve_sequence(data, sprites, name);
    }
    Expected<std::shared_ptr<const CompositeImage>> composite(const std::string& name) {
        return resolve_composite(data, sprites, name);
    }
    Expected<std::optional<SharedImage>> picture(const std::string& name) {
        return cached_sprite(sprites.pictures, data, name);
    }
    Expected<std::vector<Frame>> sprite_set(const std::string& name, bool a, std::uint8_t b,
                                            std::uint8_t c) {
        return load_sprite(data, sprites, name, a, b, c);
    }
};

// b counts only when a is set, just as load_sprite passes b on only then, so calls that differ in
// an unused b share one entry. For a = true, b = 38, c = 0 the key is 0x200 | 0x26 = 0x226.
std::uint32_t sprite_set_key(bool a, std::uint8_t b, std::uint8_t c) {
    return (a ? (0x200U | b) : 0U) | (std::uint32_t{c} * 256U);
}

// A name the table does not hold is one the archive does not hold: the
// table took every entry of the families it serves.
struct TableSource {
    // The table is borrowed and must outlive the source. Lookups return the stored Expected as it
    // is, so a read error met while the table was filled comes out here again.
    const LoadedAnimations& table;

    // Sequences, composites and sprite sets are stored under upper-case names, so the name is
    // converted before the search and its case does not matter.
    Expected<std::shared_ptr<const std::vector<std::string>>> sequence(const std::string& name) {
        auto found = table.sequences.find(ascii_upper(name));
        if (found != table.sequences.end()) return found->second;
        return std::make_shared<const std::vector<std::string>>();
    }
    Expected<std::shared_ptr<const CompositeImage>> composite(const std::string& name) {
        auto found = table.composites.find(ascii_upper(name));
        if (found != table.composites.end()) return found->second;
        return std::shared_ptr<const CompositeImage>{};
    }
    // Pictures are stored under the spelling found in the sequence or composite that uses them.
    // The loaders take the name from that same place, so no change of case is needed.
    Expected<std::optional<SharedImage>> picture(const std::string& name) {
        auto found = table.pictures.find(name);
        if (found != table.pictures.end()) return found->second;
        return std::optional<SharedImage>{};
    }
    Expected<std::vector<Frame>> sprite_set(const std::string& name, bool a, std::uint8_t b,
                                            std::uint8_t c) {
        auto found = table.sprite_sets.find({ascii_upper(name), sprite_set_key(a, b, c)});
        if (found != table.sprite_sets.end()) return found->second;
        return std::vector<Frame>{};
    }
};

// Gives one frame with one part at offset 0, 0 for each picture. A name without a picture is
// skipped, so later frames move up and the result can be shorter than the sequence; a read error
// ends the whole load.
template <typename Source>
Expected<std::vector<Frame>> animation_from(Source source, const std::string& name) {
    auto names = source.sequence(name);
    if (!names) return std::unexpected(names.error());
    std::vector<Frame> frames;
    for (const std::string& frame_name : **names) {
        auto picture = source.picture(frame_name);
        if (!picture) return std::unexpected(picture.error());
        if (*picture) frames.push_back({FramePart{**picture, 0, 0}});
    }
    return frames;
}

} // namespace

Expected<std::vector<Frame>> load_animation(const GameData& data, SpriteTables& sprites,
                                            const std::string& name) {
    return animation_from(ArchiveSource{data, sprites}, name);
}

// The name must already be in upper case, as it is compared with the stored keys directly. The
// pointer leads into the table and is good for as long as the table lives; null means nothing is
// kept and the caller has to build the frames.
const std::vector<Frame>* kept_animation(const LoadedAnimations& table, std::string_view name) {
    if (table.sequence_frames.empty()) return nullptr;
    const auto kept = table.sequence_frames.find(name);
    if (kept == table.sequence_frames.end()) return nullptr;
    // When a self-check is due, the frames are built again from their parts and compared with the
    // kept ones. With NDEBUG defined the whole expression goes, the call of self_check_due
    // included, so nothing else may rely on it.
    assert(!self_check_due() ||
           animation_from(TableSource{table}, std::string{name}) == kept->second);
    return &kept->second;
}

// Kept frames are returned as a copy, so a caller such as flyer_frames_from may change offsets
// without touching the table. A name that is not kept is built from its parts, which also brings
// back any stored read error.
Expected<std::vector<Frame>> load_animation(const LoadedAnimations& table,
                                            const std::string& name) {
    if (const std::vector<Frame>* kept = kept_animation(table, ascii_upper(name))) return *kept;
    return animation_from(TableSource{table}, name);
}

// Unlike load_animation, this loads each picture afresh with the options given by a, b and c and
// does not go through sprites.pictures, where a lookup passes nothing but the name. The finished
// set is cached under the name and the packed options; errors are not cached.
Expected<std::vector<Frame>> load_sprite(const GameData& data, SpriteTables& sprites,
                                         const std::string& name, bool a, std::uint8_t b,
                                         std::uint8_t c) {
    std::uint32_t key = sprite_set_key(a, b, c);
    if (auto found = sprites.sprite_sets.find({name, key}); found != sprites.sprite_sets.end())
        return found->second;
    auto names = resolve_sequence(data, sprites, name);
    if (!names) return std::unexpected(names.error());
    std::vector<Frame> frames;
    for (const std::string& frame_name : **names) {
        auto image = load_image(data, data.objects, frame_name,
                                a ? std::optional<std::uint8_t>(b) : std::nullopt, c != 0);
        if (!image) return std::unexpected(image.error());
        if (*image)
            frames.push_back({FramePart{std::make_shared<const Image>(std::move(**image)), 0, 0}});
    }
    sprites.sprite_sets.emplace(std::pair{name, key}, frames);
    return frames;
}

// Returns positions in the order the parts are to be drawn, leaving the cells where they are.
// Depths 3, -2, 0, -5 give the positions 1, 3, 2, 0. The sort is stable, so parts of equal depth
// keep their stored order.
std::vector<std::size_t> drawing_order(std::span<const CompositeCell> cells) {
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Negative numbers first by growing magnitude, then 0 and up.
    auto rank = [&](std::size_t i) {
        // In 64 bits even the smallest 32-bit depth can be negated without overflow.
        std::int64_t d = cells[i].depth();
        return d < 0 ? std::pair<int, std::int64_t>{0, -d} : std::pair<int, std::int64_t>{1, d};
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    return order;
}

namespace {

// A composite's frame is one row of its grid; its parts are the cells of that
// row and a part's position is its column.
std::vector<CompositeCell> composite_frame(const CompositeImage& composite, std::size_t row) {
    auto cells = group_frames(composite, row);
    return {cells.begin(), cells.end()};
}

// Drawing sorts a frame's parts by depth, Stored leaves them in column order. The choice affects
// the order of the parts in the result, not which of them the filter lets through.
enum class PartOrder : std::uint8_t { Drawing, Stored };

// Loads every frame of a composite, keeping the parts whose position passes
// the filter; "$EMPTY$" and parts without a picture are left out.
template <typename Source, typename Keep>
Expected<std::vector<Frame>> frames_of_composite(Source source, const std::string& name,
                                                 PartOrder order, Keep keep) {
    auto composite = source.composite(name);
    if (!composite) return std::unexpected(composite.error());
    std::vector<Frame> frames;
    // A composite that does not exist gives an empty list and no error, so callers can't tell it
    // from one without rows.
    if (!*composite) return frames;
    for (std::size_t row = 0; row < (*composite)->rows; ++row) {
        auto cells = composite_frame(**composite, row);
        std::vector<std::size_t> positions;
        if (order == PartOrder::Drawing) {
            positions = drawing_order(cells);
        } else {
            positions.resize(cells.size());
            std::iota(positions.begin(), positions.end(), std::size_t{0});
        }
        Frame frame;
        for (std::size_t p : positions) {
            const CompositeCell& cell = cells[p];
            // The filter is given the part's column, not its place in the drawing order, so a mask
            // bit stands for the same part whatever the depths are.
            if (!keep(p) || cell.sprite_name == "$EMPTY$") continue;
            auto picture = source.picture(cell.sprite_name);
            if (!picture) return std::unexpected(picture.error());
            if (*picture) frame.push_back({**picture, cell.dx(), cell.dy()});
        }
        // A row is added even when none of its parts were kept, so frame numbers always match row
        // numbers and differently masked loads of one composite have the same length.
        frames.push_back(std::move(frame));
    }
    return frames;
}

template <typename Keep>
Expected<std::vector<Frame>> composite_frames(const GameData& data, SpriteTables& sprites,
                                              const std::string& name, PartOrder order, Keep keep) {
    return frames_of_composite(ArchiveSource{data, sprites}, name, order, keep);
}

// 0 gives A and 24 gives Y; 25 and everything above share Z, so the letter never runs past the
// alphabet.
char class_letter(std::uint32_t ship_class) {
    return ship_class >= 25 ? 'Z' : static_cast<char>('A' + ship_class);
}

template <typename Source>
Expected<std::vector<Frame>> all_frames_from(Source source, const std::string& name) {
    return frames_of_composite(source, name, PartOrder::Drawing, [](std::size_t) { return true; });
}

template <typename Source>
Expected<std::vector<Frame>> masked_frames_from(Source source, const std::string& name,
                                                std::uint32_t mask) {
    // Bit p of the mask lets the part in column p through. Columns from 32 on are left out before
    // the shift, because shifting a 32-bit value by 32 or more is undefined.
    return frames_of_composite(source, name, PartOrder::Drawing,
                               [&](std::size_t p) { return p < 32 && ((mask >> p) & 1U) != 0; });
}

template <typename Source>
Expected<std::vector<Frame>> ship_animation_from(Source source, std::uint32_t ship_class,
                                                 std::uint32_t n, bool alternative) {
    // Takes the parts in columns 0, 1 and 7, or 0, 1 and 9 for the alternative look: the same
    // columns that ship_layer_mask gives for stage 1 without ram or armour. Class 2 with n = 1
    // reads SHIP_C1002.
    std::size_t last = alternative ? 9 : 7;
    return frames_of_composite(source, fmt::format("SHIP_{}{}002", class_letter(ship_class), n),
                               PartOrder::Drawing,
                               [&](std::size_t p) { return p == 0 || p == 1 || p == last; });
}

} // namespace

Expected<std::vector<Frame>> load_frames(const GameData& data, SpriteTables& sprites,
                                         const std::string& name) {
    return all_frames_from(ArchiveSource{data, sprites}, name);
}

// Buildings have their frames ready in the table, and the caller gets a copy. Any other composite,
// or a building whose frames failed to build, is put together from the table's parts on each call.
Expected<std::vector<Frame>> load_frames(const LoadedAnimations& table, const std::string& name) {
    if (!table.building_frames.empty()) {
        const auto kept = table.building_frames.find(ascii_upper(name));
        if (kept != table.building_frames.end()) {
            assert(!self_check_due() || all_frames_from(TableSource{table}, name) == kept->second);
            return kept->second;
        }
    }
    return all_frames_from(TableSource{table}, name);
}

// The flags hold the alternative look in bit 0, the stage in bits 8 to 15, the ram in bits 16 to
// 23 and the armour in bits 24 to 31. Each bit of the result is a composite column for
// load_composite_masked. Flags 0x01020200 mean stage 2, ram 2 and armour 1: 0x103 | 0x10 | 0x20 =
// 0x133, columns 0, 1, 4, 5 and 8.
std::uint32_t ship_layer_mask(std::uint32_t flags) {
    bool alternative = (flags & 1U) != 0;
    std::uint32_t stage = (flags >> 8) & 0xFFU;
    std::uint32_t ram = (flags >> 16) & 0xFFU;
    std::uint32_t armour = (flags >> 24) & 0xFFU;
    // Stage 1 uses columns 0, 1 and 7, stage 2 uses 0, 1 and 8, and any other value, 0 included,
    // uses 0, 2 and 8. The alternative look replaces column 7 with 9 and 8 with 10.
    std::uint32_t mask = stage == 1   ? (alternative ? 0x203U : 0x83U)
                         : stage == 2 ? (alternative ? 0x403U : 0x103U)
                                      : (alternative ? 0x405U : 0x105U);
    // Ram and armour values other than 1 and 2 add no column.
    if (ram == 1) mask |= 0x8U;
    if (ram == 2) mask |= 0x10U;
    if (armour == 1) mask |= 0x20U;
    if (armour == 2) mask |= 0x40U;
    return mask;
}

// The nation is written twice: class 0, nation 1 and player 2 give SHIP_A1120.
std::string ship_sprite_name(std::uint32_t ship_class, std::uint32_t nation, std::uint32_t player) {
    return fmt::format("SHIP_{}{}{}{}0", class_letter(ship_class), nation, nation, player);
}

Expected<std::vector<Frame>> load_ship_frames(const GameData& data, SpriteTables& sprites,
                                              std::uint32_t ship_class, std::uint32_t nation,
                                              std::uint32_t player, std::uint32_t flags) {
    return load_composite_masked(data, sprites, ship_sprite_name(ship_class, nation, player),
                                 ship_layer_mask(flags));
}

Expected<std::vector<Frame>> load_ship_frames(const LoadedAnimations& table,
                                              std::uint32_t ship_class, std::uint32_t nation,
                                              std::uint32_t player, std::uint32_t flags) {
    const std::uint32_t mask = ship_layer_mask(flags);
    // The key holds the mask and not the raw flags, so flags that lead to the same columns share
    // one entry. Stages 0 and 3, for example, are one set of frames.
    const std::array<std::uint32_t, 4> key{ship_class, nation, player, mask};
    if (const auto kept = table.ship_frames.find(key); kept != table.ship_frames.end()) {
        assert(!self_check_due() ||
               load_composite_masked(table, ship_sprite_name(ship_class, nation, player), mask) ==
                   kept->second);
        return kept->second;
    }
    auto frames = load_composite_masked(table, ship_sprite_name(ship_class, nation, player), mask);
    // Ship frames are not built with the table but added at the first request for each
    // combination, which is why this map grows although the table is const here. Errors are not
    // added, so a failed load is tried again.
    if (frames) table.ship_frames.emplace(key, *frames);
    return frames;
}

Expected<std::vector<Frame>> load_ship_animation(const GameData& data, SpriteTables& sprites,
                                                 std::uint32_t ship_class, std::uint32_t n,
                                                 bool alternative) {
    return ship_animation_from(ArchiveSource{data, sprites}, ship_class, n, alternative);
}

Expected<std::vector<Frame>> load_ship_animation(const LoadedAnimations& table,
                                                 std::uint32_t ship_class, std::uint32_t n,
                                                 bool alternative) {
    return ship_animation_from(TableSource{table}, ship_class, n, alternative);
}

// At most one part per frame can match the position, so the parts need no sorting by depth. Rows
// whose part is missing still give an empty frame.
Expected<std::vector<Frame>> load_composite_layer(const GameData& data, SpriteTables& sprites,
                                                  const std::string& name, std::uint32_t position) {
    return composite_frames(data, sprites, name, PartOrder::Stored,
                            [&](std::size_t p) { return p == position; });
}

Expected<std::vector<Frame>> load_composite_masked(const GameData& data, SpriteTables& sprites,
                                                   const std::string& name, std::uint32_t mask) {
    return masked_frames_from(ArchiveSource{data, sprites}, name, mask);
}

Expected<std::vector<Frame>> load_composite_layer(const LoadedAnimations& table,
                                                  const std::string& name, std::uint32_t position) {
    return frames_of_composite(TableSource{table}, name, PartOrder::Stored,
                               [&](std::size_t p) { return p == position; });
}

Expected<std::vector<Frame>> load_composite_masked(const LoadedAnimations& table,
                                                   const std::string& name, std::uint32_t mask) {
    return masked_frames_from(TableSource{table}, name, mask);
}

namespace {

// The families of names the tick changes pictures to or starts effects
// with: castles, sinkings, plank fights, hazards, sea monsters, shields,
// shots and their impacts, waterspouts, walkers and leviathans; and the
// looks of every kind of object the tick makes (ships, nests, flyers, the
// gorgon and the siren, amber, fish, lava, treasures, sheep and chests).
constexpr std::array<std::string_view, 28> tick_sequence_families{
    "CSTLSEASPR_", "CSTLWARSPR_", "SHIP_",     "ABORD_",      "WHIRLSPR_", "BREEF",   "MREEF",
    "UMON",        "PROTWSPR_",   "PROTMSPR_", "BOMB",        "TRNDSPR",   "AMZSPR_", "CLPSPR_",
    "MNTSPR_",     "WHALE_",      "DNIDSPR",   "HNIDSPR",     "DRGSPR_",   "HRPSPR_", "GORG",
    "SIRENA",      "AMBER_",      "FISH_",     "VOLCANOLAVA", "TREAS",     "SHEEP_",  "SKARB"};
// Shots, leviathans, ships, lairs, hero houses and flags; and every
// building's prefix.
constexpr std::array<std::string_view, 8> tick_composite_families{
    "BOMB", "WHALE_", "SHIP_", "CLPFSPR_", "MNTFSPR_", "AMZFSPR_", "HHOUSE", "FLAGSPR_"};

// Some building types share a prefix, so the list has repeats; in_families asks whether any prefix
// fits, and a repeat changes nothing. The views point at constants and stay good after the return.
std::vector<std::string_view> composite_families() {
    std::vector<std::string_view> families(tick_composite_families.begin(),
                                           tick_composite_families.end());
    for (std::uint32_t type = 50; type <= 65; ++type)
        if (auto prefix = building_sprite_prefix(type)) families.push_back(*prefix);
    return families;
}

// The sets read with load options of their own: a flyer's shadows.
struct ShadedFamily {
    // The fields a, b and c are passed to load_sprite as they are. They have to equal the values
    // flyer_frames_from asks for, since they are part of the table key; with others the lookup
    // would find nothing and the flyers would lose their shadows.
    std::string_view prefix;
    bool a;
    std::uint8_t b;
    std::uint8_t c;
};
constexpr std::array<ShadedFamily, 2> tick_shaded_families{
    {{"DRGSPR_", true, 38, 0}, {"HRPSPR_", true, 38, 0}}};

// The comparison respects case, so the name has to be converted to upper case before the call.
bool in_families(std::string_view upper, std::span<const std::string_view> families) {
    return std::any_of(families.begin(), families.end(),
                       [&](std::string_view family) { return upper.starts_with(family); });
}

// The result is stored whatever it is: a picture, the note that there is none, or a read error.
// The error has to be in the table for holds_an_error to see it.
void keep_picture(LoadedAnimations& table, const GameData& data, SpriteTables& sprites,
                  const std::string& name) {
    if (table.pictures.contains(name)) return;
    table.pictures.emplace(name, cached_sprite(sprites.pictures, data, name));
}

void keep_sequence(LoadedAnimations& table, const GameData& data, SpriteTables& sprites,
                   const ArchiveEntry& entry, std::string upper) {
    for (const ShadedFamily& family : tick_shaded_families) {
        // A shadow set has its flyer's name with an S added, such as DRGSPR_31S. It is stored here
        // as a sprite set and further down also as a plain sequence.
        if (!upper.starts_with(family.prefix) || !upper.ends_with('S')) continue;
        std::pair key{upper, sprite_set_key(family.a, family.b, family.c)};
        if (!table.sprite_sets.contains(key))
            table.sprite_sets.emplace(std::move(key), load_sprite(data, sprites, entry.name,
                                                                  family.a, family.b, family.c));
    }
    // When two entries differ only in case, the first in walk order is kept.
    if (table.sequences.contains(upper)) return;
    auto names = resolve_sequence(data, sprites, entry.name);
    if (names)
        for (const std::string& frame_name : **names)
            keep_picture(table, data, sprites, frame_name);
    // Comes last because the move empties the name. A sequence that could not be read is stored as
    // its error, without pictures.
    table.sequences.emplace(std::move(upper), std::move(names));
}

void keep_composite(LoadedAnimations& table, const GameData& data, SpriteTables& sprites,
                    const ArchiveEntry& entry, std::string upper) {
    if (table.composites.contains(upper)) return;
    auto composite = resolve_composite(data, sprites, entry.name);
    // The pictures of all cells are taken, whatever columns a later mask may pick, since
    // TableSource has no way to fetch one afterwards. The $EMPTY$ cells are passed over here as
    // they are in frames_of_composite.
    if (composite && *composite)
        for (const CompositeCell& cell : (*composite)->cells)
            if (cell.sprite_name != "$EMPTY$") keep_picture(table, data, sprites, cell.sprite_name);
    table.composites.emplace(std::move(upper), std::move(composite));
}

// Of two masks of one name the first in walk order is the one found, also
// when it does not decode.
void keep_mask(LoadedAnimations& table, const Archive& objects, const ArchiveEntry& entry,
               std::string upper) {
    if (table.masks.contains(upper)) return;
    // A mask that can't be read or decoded stays nullopt and is stored so. holds_an_error does not
    // look at the masks, so such a mask does not stop the table from being reused.
    std::optional<MaskImage> mask;
    if (auto bytes = read_entry(objects, entry))
        if (auto decoded = decode_mask(*bytes, entry.param_a, entry.param_b))
            mask = std::move(*decoded);
    table.masks.emplace(std::move(upper), std::move(mask));
}

// Expects map values of type Expected. A good result that holds nothing, such as a picture the
// archive does not have, is not an error.
template <typename Map>
bool any_error(const Map& map) {
    return std::any_of(map.begin(), map.end(),
                       [](const auto& entry) { return !entry.second.has_value(); });
}

// A read error is not kept beyond the scene that met it, as the caches keep
// none: the next scene reads again.
bool holds_an_error(const LoadedAnimations& table) {
    return any_error(table.sequences) || any_error(table.composites) || any_error(table.pictures) ||
           any_error(table.sprite_sets);
}

// Once every sequence, composite and picture is in the table.
void keep_table_frames(LoadedAnimations& table) {
    std::vector<std::string_view> prefixes;
    // Building composites alone get their frames here. Ships have many combinations of nation,
    // player and mask, and theirs are added by load_ship_frames when asked for.
    for (std::uint32_t type = 50; type <= 65; ++type)
        if (auto prefix = building_sprite_prefix(type)) prefixes.push_back(*prefix);
    for (const auto& [name, composite] : table.composites) {
        if (!composite || !*composite || !in_families(name, prefixes)) continue;
        auto frames = all_frames_from(TableSource{table}, name);
        // Frames that fail to build are left out; load_frames then finds none and builds them
        // again from the parts, which gives its caller the error. Adding to building_frames does
        // not disturb the loop, which runs over another map.
        if (frames) table.building_frames.emplace(name, std::move(*frames));
    }
    for (const auto& [name, sequence] : table.sequences) {
        if (!sequence) continue;
        auto frames = animation_from(TableSource{table}, name);
        if (frames) table.sequence_frames.emplace(name, std::move(*frames));
    }
}

} // namespace

std::shared_ptr<const LoadedAnimations> load_tick_animations(const GameData& data,
                                                             SpriteTables& sprites) {
    // The finished table is shared: later calls return the same one without walking the archive
    // again.
    if (sprites.tick_table) return sprites.tick_table;
    auto table = std::make_shared<LoadedAnimations>();
    // The views in mask_families point into these strings, so the list has to live until the walk
    // is over.
    const std::vector<std::string> masks = fire_mask_families();
    const std::vector<std::string_view> mask_families(masks.begin(), masks.end());
    const std::vector<std::string_view> composites = composite_families();
    for (const ArchiveEntry& entry : data.objects.entries()) {
        std::string upper = ascii_upper(entry.name);
        if (entry.kind == EntryKind::Sequence) {
            if (in_families(upper, tick_sequence_families))
                keep_sequence(*table, data, sprites, entry, std::move(upper));
        } else if (entry.kind == EntryKind::Composite) {
            if (in_families(upper, composites))
                keep_composite(*table, data, sprites, entry, std::move(upper));
        } else if (entry.kind == EntryKind::Mask) {
            if (in_families(upper, mask_families))
                keep_mask(*table, data.objects, entry, std::move(upper));
        }
    }
    // Has to wait for the end of the walk. TableSource takes a picture that is not in the table
    // for one that does not exist, so an earlier call would silently drop parts and whole frames.
    keep_table_frames(*table);
    load_frame_sets(data, sprites);
    table->frame_sets.insert(sprites.frame_sets.begin(), sprites.frame_sets.end());
    // A table with an error in it still goes to this caller, but the next call builds a new one.
    if (!holds_an_error(*table)) sprites.tick_table = table;
    return table;
}

// A scene without loaded sprites gets an empty table in which every lookup finds nothing, so
// callers need no null check. It is static, so the reference stays good; a loaded table lasts as
// long as something holds it.
const LoadedAnimations& tick_animations(const Scene& scene) {
    static const LoadedAnimations none{};
    return scene.sprites.loaded ? *scene.sprites.loaded : none;
}

namespace {

// Places the body pictures first, then puts the matching shadow frame in front of each body frame.
// The offsets come from half the picture size: a dragon picture of 100 by 80 gets dx = 50 - 67 =
// -17 and dy = 40 - 146 = -106 as a body, but dy = 40 - 213 = -173 as a shadow. For other flyers
// both use 120, so body and shadow of one size coincide.
template <typename Source>
Expected<std::vector<Frame>> flyer_frames_from(Source source, const std::string& name) {
    auto frames = animation_from(source, name);
    if (!frames) return frames;
    bool dragon = name.starts_with("DRG");
    std::int32_t e = dragon ? 67 : 40;
    std::int32_t f = dragon ? 213 : 120;
    std::int32_t g = dragon ? -146 : -120;
    auto half = [](std::uint32_t v) { return static_cast<std::int32_t>(v / 2); };
    for (Frame& frame : *frames)
        for (FramePart& part : frame) {
            if (!part.image) continue;
            part.dx = half(part.image->width) - e;
            part.dy = half(part.image->height) + g;
        }
    auto shadows = source.sprite_set(name + "S", true, 38, 0);
    // A shadow set that fails to load is not passed on as an error; the flyer is returned without
    // shadows.
    if (!shadows) return frames;
    // Body frames beyond the last shadow frame stay as they are, and surplus shadow frames are
    // dropped.
    std::size_t n = std::min(frames->size(), shadows->size());
    for (std::size_t i = 0; i < n; ++i) {
        Frame joined;
        for (FramePart part : (*shadows)[i]) {
            if (part.image) {
                part.dx = half(part.image->width) - e;
                part.dy = half(part.image->height) - f;
            }
            joined.push_back(std::move(part));
        }
        // Shadow parts come first in the joined frame and the body's parts follow them.
        joined.insert(joined.end(), (*frames)[i].begin(), (*frames)[i].end());
        (*frames)[i] = std::move(joined);
    }
    return frames;
}

template <typename Source>
std::vector<Frame> treasure_from(Source source, std::uint32_t variant, std::uint8_t flag) {
    // The flag is printed as a number, not as a character: variant 3 with flag 1 reads SKARB31. A
    // failed load gives an empty list, as the return type has no room for an error.
    auto frames = animation_from(source, fmt::format("SKARB{}{}", variant, flag));
    if (!frames) return {};
    if (frames->empty() || frames->front().empty() || !frames->front().front().image)
        return *frames;
    std::int32_t d = static_cast<std::int32_t>(frames->front().front().image->width);
    // The width of the first picture sets one shift for both axes and all frames. A width of 100
    // gives 36 / -2 - 32 = -50, so a picture of 100 by 80 gets dx = 50 - 50 = 0 and dy = 40 - 50 =
    // -10.
    std::int32_t m = (d - 64) / -2 - 32;
    for (Frame& frame : *frames)
        for (FramePart& part : frame) {
            if (!part.image) continue;
            part.dx = static_cast<std::int32_t>(part.image->width / 2) + m;
            part.dy = static_cast<std::int32_t>(part.image->height / 2) + m;
        }
    return *frames;
}

// There are three outcomes: an error when something can't be read, nullopt when the composite does
// not exist, and otherwise the list of pictures, which may be empty.
template <typename Source>
Expected<std::optional<std::vector<SharedImage>>> flag_pictures_from(Source source,
                                                                     const std::string& name) {
    auto composite = source.composite(name);
    if (!composite) return std::unexpected(composite.error());
    if (!*composite) return std::nullopt;
    std::vector<SharedImage> pictures;
    const CompositeImage& flag = **composite;
    for (std::size_t row = 0; row < flag.rows; ++row) {
        auto cells = group_frames(flag, row);
        // Only the first cell of a row is used. Rows without cells or without a picture add
        // nothing, so a place in the list need not equal the row number.
        if (cells.empty()) continue;
        auto picture = source.picture(cells.front().sprite_name);
        if (!picture) return std::unexpected(picture.error());
        if (*picture) pictures.push_back(**picture);
    }
    return pictures;
}

} // namespace

Expected<std::optional<std::vector<SharedImage>>>
load_flag_pictures(const GameData& data, SpriteTables& sprites, const std::string& name) {
    return flag_pictures_from(ArchiveSource{data, sprites}, name);
}

Expected<std::optional<std::vector<SharedImage>>> load_flag_pictures(const LoadedAnimations& table,
                                                                     const std::string& name) {
    return flag_pictures_from(TableSource{table}, name);
}

Expected<std::vector<Frame>> load_flyer_frames(const GameData& data, SpriteTables& sprites,
                                               const std::string& name) {
    return flyer_frames_from(ArchiveSource{data, sprites}, name);
}

Expected<std::vector<Frame>> load_flyer_frames(const LoadedAnimations& table,
                                               const std::string& name) {
    return flyer_frames_from(TableSource{table}, name);
}

std::vector<Frame> treasure_sprite(const GameData& data, SpriteTables& sprites,
                                   std::uint32_t variant, std::uint8_t flag) {
    return treasure_from(ArchiveSource{data, sprites}, variant, flag);
}

std::vector<Frame> treasure_sprite(const LoadedAnimations& table, std::uint32_t variant,
                                   std::uint8_t flag) {
    return treasure_from(TableSource{table}, variant, flag);
}

// The answer is the same nullopt for a mask that is not in the table and for one that failed to
// decode.
std::optional<MaskImage> loaded_mask(const LoadedAnimations& table, std::string_view name) {
    auto found = table.masks.find(ascii_upper(name));
    return found == table.masks.end() ? std::nullopt : found->second;
}

// Null means that the table has no set of that name, so the result has to be tested before use.
FrameSet find_frame_set(const LoadedAnimations& table, std::string_view name) {
    auto found = table.frame_sets.find(ascii_upper(name));
    return found == table.frame_sets.end() ? nullptr : found->second;
}

// The result has one entry per number in the same order, and a failed load leaves an empty one, so
// sets[i] always belongs to numbers[i]. Fish with prefix 2 and number 3 read FISH_23; the SLIGHT
// names do not use the prefix.
std::vector<std::vector<Frame>> numbered_animations(const GameData& data, SpriteTables& sprites,
                                                    NumberedFamily family,
                                                    const std::vector<std::uint32_t>& numbers,
                                                    std::uint32_t prefix) {
    std::vector<std::vector<Frame>> sets;
    for (std::uint32_t n : numbers) {
        std::string name = family == NumberedFamily::Fish    ? fmt::format("FISH_{}{}", prefix, n)
                           : family == NumberedFamily::Sheep ? fmt::format("SHEEP_{}{}", prefix, n)
                                                             : fmt::format("SLIGHT{}", n);
        auto frames = load_animation(data, sprites, name);
        sets.push_back(frames ? std::move(*frames) : std::vector<Frame>{});
    }
    return sets;
}

// Types other than 500 and 501 all get the AMZSPR pictures. State 6 has one picture set for all
// directions; in the other states directions above 7 are taken as 7, so type 500 in state 2 with
// direction 9 reads CLPSPR_27.
std::string walker_sprite_name(std::uint32_t type, std::uint8_t state, std::uint32_t direction) {
    std::string_view base = type == 500 ? "CLPSPR" : type == 501 ? "MNTSPR" : "AMZSPR";
    if (state == 6) return fmt::format("{}_6", base);
    return fmt::format("{}_{}{}", base, state, std::min<std::uint32_t>(direction, 7));
}

// Changes the offsets of the given frames in place and returns the horizontal anchor it used. Each
// offset is half the picture's size less the anchor, so for type 500 a picture of 60 by 96 gets 0,
// 0.
std::int32_t anchor_walker_frames(std::uint32_t type, std::vector<Frame>& frames) {
    std::int32_t ax = type == 500 ? 30 : 31;
    std::int32_t ay = type == 500 ? 48 : type == 501 ? 53 : 47;
    for (Frame& frame : frames)
        for (FramePart& part : frame) {
            if (!part.image) continue;
            // The conversion to signed comes before the subtraction, so a narrow picture gets a
            // negative offset: width 20 with anchor 30 gives -20.
            part.dx = static_cast<std::int32_t>(part.image->width / 2) - ax;
            part.dy = static_cast<std::int32_t>(part.image->height / 2) - ay;
        }
    return ax;
}

// Every type but 505 gets the second name. flyer_frames_from picks its offsets by the DRG at the
// start and adds an S for the shadows, so a new name here has to suit both that test and
// tick_shaded_families.
std::string flyer_sprite_name(std::uint32_t type) {
    return type == 505 ? "DRGSPR_31" : "HRPSPR_01";
}

namespace {

// Says how building_sprite composes a name: t puts the building type after the nation, l puts the
// level after the mode.
struct BuildingSpriteRow {
    std::string_view prefix;
    bool t;
    bool l;
};

// By building type from 50.
constexpr std::array<BuildingSpriteRow, 16> building_sprite_rows{{
    {"TSPR_", true, false},
    {"TSPR_", true, false},
    {"FORTSSPR_", false, false},
    {"FORTSPR_", false, false},
    {"FORTBSPR_", false, false},
    {"STSPR_", false, false},
    {"SMSPR_", false, false},
    {"PTSPR_", true, true},
    {"DKSPR_", true, true},
    {"DKSPR_", true, true},
    {"SLSPR_", false, false},
    {"TSSPR_", false, false},
    {"TWSPR_", false, false},
    {"BARBSSPR_", false, false},
    {"BARBSPR_", true, true},
    {"BARBBSPR_", false, false},
}};

} // namespace

std::optional<std::string_view> building_sprite_prefix(std::uint32_t type) {
    // The table has 16 rows, for types 50 to 65; a type below 50 would wrap round in the
    // subtraction and index far outside it.
    if (type < 50 || type > 65) return std::nullopt;
    return building_sprite_rows[type - 50].prefix;
}

// The name is the prefix, nation, type if the row has t, mode, level if it has l, and a final
// stage digit. Type 57 of nation 2 at level 3 in mode 1 and stage 2 reads PTSPR_257132.
std::optional<std::string> building_sprite(std::uint32_t type, std::uint32_t nation,
                                           std::uint32_t level, std::uint32_t mode,
                                           std::uint32_t stage) {
    if (type < 50 || type > 65) return std::nullopt;
    const BuildingSpriteRow& row = building_sprite_rows[type - 50];
    // Mode 0 always ends in 3. Mode 1 ends in the stage, with 3 as the highest, and a stage of 0
    // counts as 1; all other modes end in 1.
    std::uint32_t d = mode == 0                   ? 3
                      : (mode == 1 && stage != 0) ? std::min<std::uint32_t>(stage, 3)
                                                  : 1;
    std::string name = fmt::format("{}{}", row.prefix, nation);
    // Types 50 and 51 share a prefix, as do 58 and 59, so the type number is what tells their
    // pictures apart.
    if (row.t) name += fmt::format("{:2}", type);
    name += fmt::format("{}", mode);
    if (row.l) name += fmt::format("{}", level);
    name += fmt::format("{}", d);
    return name;
}

std::string_view treasure_name(std::uint8_t kind) {
    static constexpr std::array<std::string_view, 28> names{
        "Barrel of amber",
        "Barrel of amber",
        "Barrel of amber",
        "Barrel of fish",
        "Barrel of fish",
        "Barrel of fish",
        "Goods for your settlement",
        "Weapons for your settlement",
        "Gift of Poseidon",
        "Disposable magic",
        "Torch of Ares (protection from fire)",
        "Armour of Ares",
        "Feather of Boreas (speed and ram)",
        "Magic wood (no boarding)",
        "Mirror shield of Athena (protection from Gorgon)",
        "Cup of Asclepius (heals crews)",
        "Golden Fleece",
        "Gorgon's head",
        "Magic oar for Jason",
        "Ariadne's clew for Theseus",
        "Magic harp for Orpheus",
        "Magic horn for Zetes",
        "Magic sword for Hercules",
        "Hammer for Argus",
        "Magic bow for Atalanta",
        "Golden statuette for Odysseus",
        "Mirror shield for Perseus",
        "Scroll of knowledge",
    };
    // Kinds above 27 take the last name, so any value of the byte stays inside the list.
    return names[std::min<std::size_t>(kind, 27)];
}

} // namespace saltmarch

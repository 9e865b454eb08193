/*
 * Turns the object records of a mission into scene objects with a picture, place, owner, label and
 * the parts their kind needs, such as ship, combat or deposit. Both new_object overloads run the
 * one template object_from, which filters the record, asks look_of for frames, cell words and
 * placement, and then fills in the rest from the record's words. The source of the sprites is a
 * template parameter, so loading from the archive and from the scene's table follow the same
 * rules. An empty optional means the record makes no object, while an unexpected value means a
 * sprite failed to load. The steps are ordered: kind and record come before the look, and the ship
 * before its combat values.
 */
#include "game/scene/objects.hpp"

#include "game/assets/game_data.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_arming.hpp"
#include "game/scene/ship_class.hpp"
#include "game/scene/sprites.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <variant>

namespace saltmarch {

namespace {

// The position is the hero number, and hero_name caps it at 8, so names must stay in this order
// and number nine.
constexpr std::array<std::string_view, 9> hero_names{
    "Jason", "Theseus", "Orpheus", "Zetes", "Hercules", "Argus", "Atalanta", "Odysseus", "Perseus"};

// The hull of buildings and lairs by class id 50 to 73, in fifteenths.
constexpr std::array<std::uint32_t, 24> building_hull{
    160000, 220000, 180000, 180000, 180000, 100000, 130000, 130000, 100000, 140000, 81500, 67500,
    110000, 180000, 180000, 180000, 300000, 300000, 350000, 280000, 100000, 80000,  60000, 40000};

// The hull of fighting monsters by type 500 to 509.
constexpr std::array<float, 10> monster_hull{2000.0F,    1066.6666F, 800.0F,   2000.0F,
                                             13333.333F, 16666.666F, 10000.0F, 3333.3333F,
                                             2000.0F,    6666.6665F};

// The standard arms of each class, marine squads (0 to 2) and weapons: what
// a new ship of the class is built with.
std::span<const std::uint8_t> standard_arms(std::uint32_t ship_class) {
    // The cap keeps a class number past the table on its last usable row, the same cap make_ship
    // puts on the class.
    return ship_classes[std::min<std::uint32_t>(ship_class, 11)].required;
}

// The flag offsets by building type (row) and nation 0 to 3.
constexpr std::array<std::array<std::pair<std::int32_t, std::int32_t>, 4>, 13> flag_offsets{{
    {{{37, 33}, {37, 33}, {37, 33}, {37, 33}}},
    {{{37, 33}, {37, 33}, {37, 33}, {37, 33}}},
    {{{36, -16}, {35, -9}, {37, -22}, {35, 1}}},
    {{{36, -16}, {32, -23}, {37, -22}, {34, 2}}},
    {{{36, -16}, {41, -23}, {37, -22}, {35, -22}}},
    {{{37, -15}, {44, 3}, {52, -20}, {49, -20}}},
    {{{35, -17}, {48, -16}, {52, -3}, {49, -20}}},
    {{{20, -15}, {20, -15}, {20, -15}, {20, -15}}},
    {{{36, -19}, {36, -19}, {36, -19}, {36, -19}}},
    {{{36, -19}, {36, -19}, {36, -19}, {36, -19}}},
    {{{38, -21}, {37, -11}, {38, -22}, {34, -12}}},
    {{{42, -13}, {41, -13}, {45, -26}, {41, -14}}},
    {{{56, -16}, {48, -21}, {37, -23}, {42, -14}}},
}};

// One place per sheep around the flock's position. flock_frames indexes this by sheep number and
// caps the flock at eight, so the cap and this length must change together.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> sheep_offsets{
    {{-14, -6}, {8, -12}, {16, 6}, {-4, 10}, {-20, 14}, {4, -2}, {22, -8}, {-10, -18}}};

// Shares `base` out over the frames in steps of 40, so longer animations get shorter periods. The
// division rounds down and is held at 1 or more: base 75 with 20 frames gives 3, a period of 120,
// and 100 frames give 0, raised to 1, a period of 40. An empty animation uses the base itself,
// which avoids dividing by zero.
std::uint64_t period_for(std::uint64_t base, std::size_t n) {
    std::uint64_t ratio = n == 0 ? base : base / n;
    return 40 * std::max<std::uint64_t>(1, ratio);
}

// The default also serves the labels of records too short to name a side, which pass nation 0.
std::string_view nation_name(std::uint32_t nation) {
    switch (nation) {
    case 1:
        return "Greek";
    case 3:
        return "Persian";
    case 4:
        return "Barbarian";
    default:
        return "Neutral";
    }
}

// The picture of the first frame that has one.
const Image* first_picture(const std::vector<Frame>& frames) {
    // The result is borrowed from the frame's shared image and lives only as long as some owner of
    // that image does.
    for (const Frame& frame : frames)
        for (const FramePart& part : frame)
            if (part.image) return part.image.get();
    // object_from takes null to mean that the record makes no object.
    return nullptr;
}

// Centre puts the object in the middle of its cell. Offset lines the picture's top left corner up
// with the cell's corner, shifted by dx and dy, and the object's position is then the picture's
// middle.
enum class Placement : std::uint8_t { Centre, Offset };

// What look_of settles for a kind before the object has a position. object_from turns it into
// coordinates, because Offset placement needs the size of the first picture.
struct Look {
    std::vector<Frame> frames;
    std::uint64_t period = 100;
    // These are word numbers in the record, not coordinates: 5 and 6 mean that the cell is read
    // from words 5 and 6. They are ignored when `cell` is set.
    std::size_t cell_x = 0;
    std::size_t cell_y = 0;
    Placement placement = Placement::Centre;
    // Subtracted from the cell's corner under Offset placement, so positive values move the
    // picture left and up. Centre placement ignores them.
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    // A cell that is not read from two words (the fish zone's middle).
    std::optional<std::pair<std::uint32_t, std::uint32_t>> cell;
};

// Where an object's look is read: the archive through the caches when a
// scene is made, the scene's table when the tick makes an object.
struct ArchiveLooks {
    // Held by reference, as are the sprite tables: a value of this type must not outlive the call
    // it is made for.
    const GameData& data;
    SpriteTables& sprites;

    Expected<std::vector<Frame>> animation(const std::string& name) const {
        return load_animation(data, sprites, name);
    }
    Expected<std::vector<Frame>> frames(const std::string& name) const {
        return load_frames(data, sprites, name);
    }
    Expected<std::optional<std::vector<SharedImage>>> flag(const std::string& name) const {
        return load_flag_pictures(data, sprites, name);
    }
    Expected<std::vector<Frame>> ship(std::uint32_t ship_class, std::uint32_t nation,
                                      std::uint32_t player, std::uint32_t flags) const {
        return load_ship_frames(data, sprites, ship_class, nation, player, flags);
    }
    Expected<std::vector<Frame>> flyer(const std::string& name) const {
        return load_flyer_frames(data, sprites, name);
    }
    std::vector<Frame> treasure(std::uint32_t variant, std::uint8_t flag) const {
        return treasure_sprite(data, sprites, variant, flag);
    }
};

// Has the same member names and results as ArchiveLooks, which is all that look_of, flock_frames
// and add_flag rely on. A member added to one is needed in the other, or one of the two
// instantiations stops compiling.
struct TableLooks {
    const LoadedAnimations& table;

    Expected<std::vector<Frame>> animation(const std::string& name) const {
        return load_animation(table, name);
    }
    Expected<std::vector<Frame>> frames(const std::string& name) const {
        return load_frames(table, name);
    }
    Expected<std::optional<std::vector<SharedImage>>> flag(const std::string& name) const {
        return load_flag_pictures(table, name);
    }
    Expected<std::vector<Frame>> ship(std::uint32_t ship_class, std::uint32_t nation,
                                      std::uint32_t player, std::uint32_t flags) const {
        return load_ship_frames(table, ship_class, nation, player, flags);
    }
    Expected<std::vector<Frame>> flyer(const std::string& name) const {
        return load_flyer_frames(table, name);
    }
    std::vector<Frame> treasure(std::uint32_t variant, std::uint8_t flag) const {
        return treasure_sprite(table, variant, flag);
    }
};

// Builds one animation out of several sheep. Each sheep's pictures are loaded first, and frame j
// is then put together from picture j of every sheep that has one.
template <typename Looks>
Expected<std::vector<Frame>> flock_frames(const Looks& looks, const Object& object) {
    // At least one sheep is drawn even for a count of 0, and at most eight, the number of offsets.
    std::uint32_t count = std::clamp<std::uint32_t>(object.word(7), 1, 8);
    std::vector<std::vector<FramePart>> sheep;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The sheep take turns among four animations, so the fifth looks like the first but stands
        // at another offset.
        auto frames = looks.animation(fmt::format("SHEEP_{}1", i % 4));
        if (!frames) return std::unexpected(frames.error());
        std::vector<FramePart> pictures;
        // Only the first part of a frame is used, and its own offset is replaced by the sheep's.
        for (const Frame& frame : *frames)
            pictures.push_back(
                {frame.front().image, sheep_offsets[i].first, sheep_offsets[i].second});
        sheep.push_back(std::move(pictures));
    }
    std::size_t longest = 0;
    for (const auto& s : sheep)
        longest = std::max(longest, s.size());
    std::vector<Frame> frames(longest);
    // Shorter animations are not repeated: with sheep of 4 and 6 frames, the last two frames show
    // just the second sheep.
    for (std::size_t j = 0; j < longest; ++j)
        for (const auto& s : sheep)
            if (j < s.size()) frames[j].push_back(s[j]);
    return frames;
}

// Keeps frames first to min(last, n - 1) when there are more than `first`.
void keep_frames(std::vector<Frame>& frames, std::size_t first, std::size_t last) {
    // An animation too short to reach `first` stays whole, so the object still has a picture.
    if (frames.size() <= first) return;
    // One past the last frame kept. For 12 frames and the range 8 to 22 this is min(22, 11) + 1 =
    // 12, which keeps the four frames 8 to 11.
    std::size_t end = std::min(last, frames.size() - 1) + 1;
    frames = std::vector<Frame>(frames.begin() + static_cast<std::ptrdiff_t>(first),
                                frames.begin() + static_cast<std::ptrdiff_t>(end));
}

// Packs the ship's fittings into the one word the ship sprites are chosen by: bit 8 always set,
// the ram from bit 16 and the armour from bit 24. Word 14 at 5 and word 15 at 1 give 0x01020100. A
// record that ends before a fitting's word counts as having none.
std::uint32_t ship_flags(const Object& object) {
    std::uint32_t ram = 0;
    if (object.record.fields.size() >= 15)
        ram = object.word(14) == 4 ? 1 : object.word(14) == 5 ? 2 : 0;
    std::uint32_t armour = 0;
    if (object.record.fields.size() >= 16)
        armour = object.word(15) == 1 ? 1 : object.word(15) >= 2 ? 2 : 0;
    return (1U << 8) | (ram << 16) | (armour << 24);
}

// The animation, period, cell words and placement of the object's kind;
// none when the kind makes no object.
template <typename Looks>
Expected<std::optional<Look>> look_of(const Looks& looks, const Object& object) {
    // Starts from the defaults of Look, so a case sets just what differs: period 100, Centre
    // placement and no shift.
    Look look{};
    const auto& kind = object.kind.value;
    auto fail = [](const Expected<std::vector<Frame>>& frames) {
        return std::unexpected(frames.error());
    };
    // Finishes a case by adding the frames or passing their error on. It moves `look` out, so
    // everything else must be set before the call.
    auto with = [&](Expected<std::vector<Frame>> frames) -> Expected<std::optional<Look>> {
        if (!frames) return fail(frames);
        look.frames = std::move(*frames);
        return std::optional<Look>(std::move(look));
    };
    // Whirlpools and reefs share their timing, cell words and placement.
    auto hazard = [&](Expected<std::vector<Frame>> frames) -> Expected<std::optional<Look>> {
        // The period depends on the number of frames, so it is worked out before they are moved
        // away below.
        if (frames) look.period = period_for(60, frames->size());
        look.cell_x = 5;
        look.cell_y = 6;
        look.placement = Placement::Offset;
        return with(std::move(frames));
    };
    // The case numbers are positions in the ObjectKind variant, as they are in makes_object,
    // make_label and object_from. Reordering its alternatives or inserting one means renumbering
    // all of these.
    switch (kind.index()) {
    case 0: { // Ship
        look.period = 120;
        look.cell_x = 9;
        look.cell_y = 10;
        return with(looks.ship(object.word(7), object.word(5), object.word(6), ship_flags(object)));
    }
    case 1:
    case 2: { // Building, Barbarian
        // Read without a check: both kinds handled here must have a building type.
        std::uint32_t type = *building_type(object);
        auto name = building_sprite(type, object.word(2), object.word(10), 1,
                                    building_stage(object.record));
        // A building without a sprite name makes no object, which is not an error.
        if (!name) return std::optional<Look>{};
        auto frames = looks.frames(*name);
        if (!frames) return fail(frames);
        // Must be computed before the frames are moved out on the next line.
        look.period = period_for(75, frames->size());
        look.frames = std::move(*frames);
        look.cell_x = 5;
        look.cell_y = 6;
        if (is_settlement(type)) {
            look.placement = Placement::Offset;
        } else if (is_fortress(type)) {
            // The look is rebuilt from its own frames and period, with cell words 5 and 6 and a
            // shift of 4 and 12. The two branches below do the same with other shifts, and a type
            // matching no branch stays centred in its cell.
            look = Look{std::move(look.frames), look.period, 5, 6, Placement::Offset, 4, 12, {}};
        } else if (is_type(type, BuildingType::Workshop) || is_type(type, BuildingType::Smithy) ||
                   is_type(type, BuildingType::SageSchool) || is_temple(type)) {
            look = Look{std::move(look.frames), look.period, 5, 6, Placement::Offset, 4, 4, {}};
        } else if (is_waterside(type)) {
            look = Look{std::move(look.frames), look.period, 5, 6, Placement::Offset, 0, 7, {}};
        }
        return std::optional<Look>(std::move(look));
    }
    case 3: { // Castle
        std::uint32_t type = std::get<ObjectKind::Castle>(kind).type;
        // Type 66 asks for CSTLSEASPR_13 and any other castle for CSTLWARSPR_13.
        auto frames =
            looks.animation(fmt::format("{}SPR_{}3", type == 66 ? "CSTLSEA" : "CSTLWAR", 1));
        if (!frames) return fail(frames);
        look.period = period_for(20, frames->size());
        look.frames = std::move(*frames);
        look.cell_x = 5;
        look.cell_y = 6;
        look.placement = Placement::Offset;
        look.dx = type == 66 ? 6 : 4;
        look.dy = type == 66 ? 12 : 13;
        return std::optional<Look>(std::move(look));
    }
    case 4: { // HarpyNest
        auto frames = looks.animation(object.kind.class_id == 68 ? "DNIDSPR" : "HNIDSPR");
        if (!frames) return fail(frames);
        // Nests stand still, so only the first frame is kept and the default period has nothing to
        // step through.
        if (frames->size() > 1) frames->resize(1);
        look.cell_x = 4;
        look.cell_y = 5;
        look.frames = std::move(*frames);
        return std::optional<Look>(std::move(look));
    }
    case 5: { // CreatureSpawn
        std::uint32_t c = object.kind.class_id;
        std::string_view base = c == 70 ? "CLPF" : c == 71 ? "MNTF" : "AMZF";
        auto frames = looks.frames(fmt::format("{}SPR_413", base));
        if (!frames) return fail(frames);
        look.period = period_for(75, frames->size());
        look.frames = std::move(*frames);
        look.cell_x = 4;
        look.cell_y = 5;
        return std::optional<Look>(std::move(look));
    }
    case 6: { // HeroHouse
        // Word 22 is the hero number, capped at 8 as it is for the label, so house and name agree.
        // Hero 2 asks for HHOUSE2SPR_013.
        auto frames = looks.frames(
            fmt::format("HHOUSE{}SPR_0{}3", std::min<std::uint32_t>(object.word(22), 8), 1));
        if (!frames) return fail(frames);
        look.period = period_for(75, frames->size());
        look.frames = std::move(*frames);
        look.cell_x = 5;
        look.cell_y = 6;
        return std::optional<Look>(std::move(look));
    }
    case 7: // Amber
        look.cell_x = 6;
        look.cell_y = 7;
        look.placement = Placement::Offset;
        return with(looks.animation("AMBER_"));
    case 8: // FishZone
        look.placement = Placement::Offset;
        // The middle of the zone, from its corner in words 6 and 7 and its size in words 8 and 9.
        // Halves round down: a corner at 10 with a width of 5 gives cell 12.
        look.cell = {object.word(6) + object.word(8) / 2, object.word(7) + object.word(9) / 2};
        return with(looks.animation("FISH_12"));
    case 9: // WhaleZone
        look.cell_x = 7;
        look.cell_y = 8;
        return with(looks.frames("WHALE_00"));
    case 10: { // Monster
        std::uint32_t type = std::get<ObjectKind::Monster>(kind).type;
        look.cell_x = 4;
        look.cell_y = 5;
        if (type <= 502) {
            look.period = 40;
            auto frames = looks.animation(walker_sprite_name(type, 0, 0));
            if (!frames) return fail(frames);
            // The frames are anchored for the walker's type while they are still in the local,
            // before the look takes them.
            anchor_walker_frames(type, *frames);
            look.frames = std::move(*frames);
            return std::optional<Look>(std::move(look));
        }
        if (type == 504 || type == 505) {
            look.period = 40;
            return with(looks.flyer(flyer_sprite_name(type)));
        }
        if (type == 506) {
            look.cell_x = 5;
            look.cell_y = 6;
            return with(looks.animation("GORG1"));
        }
        if (type == 507) {
            look.cell_x = 7;
            look.cell_y = 8;
            // Numbers past 3 fall back to the first look, so the name asked for is one of UMON010
            // to UMON310.
            std::uint32_t look_kind = object.word(10) < 4 ? object.word(10) : 0;
            return with(looks.animation(fmt::format("UMON{}10", look_kind)));
        }
        if (type == 509) {
            look.cell_x = 5;
            look.cell_y = 6;
            return with(looks.animation("SIRENA"));
        }
        // Reached by types 503 and 508, which makes_object has already turned away.
        return std::optional<Look>{};
    }
    case 11: // Whirlpool
        return hazard(looks.animation(fmt::format("WHIRLSPR_{}", 1)));
    case 12: { // Reef
        std::uint32_t type = std::get<ObjectKind::Reef>(kind).type;
        // Limits the variant to 1 to 3: type 601 with word 7 at 0 asks for BREEF1SPR_1.
        std::uint32_t variant = std::clamp<std::uint32_t>(object.word(7), 1, 3);
        return hazard(
            looks.animation(fmt::format("{}REEF{}SPR_{}", type == 601 ? "B" : "M", variant, 1)));
    }
    case 14: // Lava
        look.period = 120;
        look.cell_x = 6;
        look.cell_y = 7;
        look.placement = Placement::Offset;
        // The number is padded to two digits, so 3 asks for VOLCANOLAVA03.
        return with(looks.animation(fmt::format("VOLCANOLAVA{:02}", object.word(4))));
    case 15: { // Treasure
        // The same cap at 27 is applied in make_label and object_from, so picture, name and stored
        // treasure stay the same kind.
        std::uint32_t k = std::min<std::uint32_t>(object.word(4), 27);
        auto frames = looks.animation(fmt::format("TREAS{:02}", k));
        if (!frames) return fail(frames);
        bool fleece = k == 16 || k == 27;
        // Only a stretch of the treasure animation is shown: frames 30 to 59 for kinds 16 and 27,
        // frames 8 to 22 for the others. The period is fixed here and does not follow from the
        // frame count.
        if (fleece) {
            keep_frames(*frames, 30, 59);
        } else {
            keep_frames(*frames, 8, 22);
        }
        look.period = fleece ? 80 : 120;
        look.frames = std::move(*frames);
        look.cell_x = 9;
        look.cell_y = 10;
        return std::optional<Look>(std::move(look));
    }
    case 16: { // Sheep
        look.period = 200;
        look.cell_x = 4;
        look.cell_y = 5;
        return with(flock_frames(looks, object));
    }
    case 17: { // Other 705
        look.period = 80;
        look.cell_x = 4;
        look.cell_y = 5;
        // Words 6 and 7 are used only when the record reaches both; a shorter one is drawn as
        // variant 0 with flag 0.
        bool full = object.record.fields.size() >= 8;
        look.frames =
            looks.treasure(full ? object.word(6) : 0, full && object.word(7) == 1 ? 1 : 0);
        return std::optional<Look>(std::move(look));
    }
    default:
        return std::optional<Look>{};
    }
}

// Turns records away before a sprite is looked up, so a record that makes no object cannot fail
// the load over its pictures.
bool makes_object(const ObjectRecord& record, const ObjectKind& kind) {
    switch (kind.value.index()) {
    case 13:
        return false; // Weather
    case 10: {
        std::uint32_t type = std::get<ObjectKind::Monster>(kind.value).type;
        return type != 503 && type != 508;
    }
    case 15:
        // The length test comes first because the field is read directly. Treasure becomes an
        // object only when its sixth field has all bits set.
        return record.fields.size() >= 6 && record.fields[5] == 0xFFFFFFFFU;
    case 17:
        return kind.class_id == 705;
    default:
        return true;
    }
}

// Needs only the kind and the record, so it can run before the ship and combat parts exist.
std::string make_label(const Object& object) {
    const auto& kind = object.kind.value;
    // Adds the side to a name, with the player read from the word after the nation. A record
    // shorter than `min_words` counts as nation 0 and player 0, so a short ship record reads "Boat
    // (Neutral, player 1)".
    auto sided = [&](std::string_view name, std::size_t nation_word, std::size_t min_words) {
        bool known = object.record.fields.size() >= min_words;
        std::uint32_t nation = known ? object.word(nation_word) : 0;
        std::uint32_t player = known ? object.word(nation_word + 1) : 0;
        return fmt::format("{} ({})", name, side_text(nation, player));
    };
    switch (kind.index()) {
    case 0: {
        // The two tests before the table look-up keep its index below 12.
        std::string_view name = object.record.fields.size() < 8 ? "Boat"
                                : object.word(7) >= 12          ? "Ship"
                                                       : ship_class_table[object.word(7)].name;
        return sided(name, 5, 6);
    }
    case 1:
        return sided(building_type_name(*building_type(object)), 2, 3);
    case 2:
        return "Barbarian stronghold";
    case 3:
        return object.kind.class_id == 66 ? "Sea castle" : "War castle";
    case 4:
        return object.kind.class_id == 68 ? "Dragon nest" : "Harpy nest";
    case 5: {
        std::uint32_t c = object.kind.class_id;
        return c == 70 ? "Cyclops lair" : c == 71 ? "Minotaur lair" : "Amazon village";
    }
    case 6:
        return fmt::format("House of {}", hero_name(std::min<std::uint32_t>(object.word(22), 8)));
    case 7:
        return "Amber";
    case 8:
        return "Fish";
    case 9:
        return "Leviathan";
    case 10: {
        switch (std::get<ObjectKind::Monster>(kind).type) {
        case 500:
            return "Cyclops";
        case 501:
            return "Minotaur";
        case 502:
            return "Amazon";
        case 504:
            return "Harpy";
        case 505:
            return "Dragon";
        case 506:
            return "Medusa";
        case 507:
            return "Sea monster";
        case 509:
            return "Siren";
        default:
            return object.kind.debug();
        }
    }
    case 11:
        return "Whirlpool";
    case 12:
        return "Reef";
    case 14:
        return "Volcano";
    case 15:
        return std::string(
            treasure_name(static_cast<std::uint8_t>(std::min<std::uint32_t>(object.word(4), 27))));
    case 16:
        return "Sheep";
    default:
        return object.kind.debug();
    }
}

// Decides both who gets combat values and which monsters are given side 99. The monster types
// accepted are the ones look_of draws, so a type added there has to be considered here too.
bool fights(const Object& object) {
    std::size_t k = kind_index(object);
    if (k <= 5) return true;
    if (auto type = monster_type(object))
        return *type <= 502 || *type == 504 || *type == 505 || *type == 506 || *type == 507 ||
               *type == 509;
    return false;
}

// Builds the ship part from the record, falling back to class standards where the record ends
// early. The result feeds make_combat, which reads the class from it.
Ship make_ship(const Object& object) {
    Ship ship{};
    std::size_t words = object.record.fields.size();
    // Both forms of the class are needed: `c` is capped and indexes the tables, while `raw` still
    // shows that a class was beyond them, which the speed depends on.
    std::uint32_t raw = object.word(7);
    std::uint32_t c = std::min<std::uint32_t>(raw, 11);
    ship.kind = static_cast<std::uint8_t>(c);
    // Keeps the low three bits, so the heading is 0 to 7 and a word of 13 gives 5.
    ship.heading = object.word(11) & 7U;
    constexpr float third = 1.6666667F;
    // Table speeds are scaled by five thirds, so 120 becomes about 200. The fixed values stand in
    // for a record without a class word and for a class past the table.
    ship.speed = words < 8   ? 250.00002F
                 : raw >= 12 ? 166.66667F
                             : static_cast<float>(ship_class_table[c].speed) * third;
    ship.caps = 0;
    // One bit is cleared from the record's word: the attack command for classes 0 and 1, bit 8 for
    // the rest. A record without the word leaves no bits set.
    if (words >= 9) ship.caps = object.word(8) & ~(c <= 1 ? std::uint32_t{command_attack} : 0x100U);
    // Only the low byte counts, so the result lies between 0 and 25500.
    ship.experience = static_cast<std::int32_t>((object.word(13) & 255U) * 100U);
    std::uint32_t w14 = object.word(14);
    // Words 3, 4 and 5 become rams 0, 1 and 2, and anything else becomes 0. This matches
    // ship_flags, so the ram drawn is the ram the ship has.
    ship.ram = words >= 15 && w14 >= 3 && w14 <= 5 ? static_cast<std::uint8_t>(w14 - 3) : 0;
    ship.armour =
        words >= 16 ? static_cast<std::uint8_t>(std::min<std::uint32_t>(object.word(15), 2)) : 0;
    // Words 18 to 20 hold the three squad counts, so the record must have at least 21. Each count
    // is capped at the marines the class allows.
    if (words >= 21) {
        for (std::size_t k = 0; k < 3; ++k)
            ship.crew.squads[k] = std::min(object.word(18 + k), ship_class_table[c].marines);
    } else {
        // In a class's standard arms the entries 0 to 2 are squads, counted one by one. Entries
        // from 3 up are weapons and are picked out by make_combat, so a list of 0, 0, 3 gives two
        // squads of kind 0 and one weapon.
        for (std::uint8_t a : standard_arms(c))
            if (a <= 2) ship.crew.squads[a] += 1;
    }
    // Taken from the ram, so it must follow the line that sets it.
    ship.crew.class_ = ship.ram;
    for (std::size_t k = 0; k < 9; ++k) {
        // Nine groups of eight words start at word 29, and group k ends at word 36 + 8k. A group
        // the record does not fully reach stays empty: the first needs 37 words and the last 101.
        // Conditions are capped at 100.
        if (words <= 36 + 8 * k) continue;
        for (std::size_t i = 0; i < 8; ++i)
            ship.conditions[k].push_back(static_cast<std::uint8_t>(
                std::min<std::uint32_t>(object.word(29 + 8 * k + i), 100)));
    }
    // The starting orders do not come from the record. Only `ram` and `board` depend on the class,
    // and they use the capped one, so classes past the table board as class 11 does.
    ship.behaviour = Behaviour{};
    ship.behaviour.players = all_bits;
    ship.behaviour.classes = all_bits;
    ship.behaviour.positions = 255;
    ship.behaviour.fire_state = FireState::AimedOnSwitch;
    ship.behaviour.guard = true;
    ship.behaviour.ram = c == 5 || c == 10;
    ship.behaviour.board = c == 4 || c >= 11;
    ship.priority = 0;
    ship.patience = 5;
    return ship;
}

// Works out full hull, present hull and weapons by trying ship, building and monster in turn. The
// ship part must already be in place, or a ship would fall through to the later branches.
Combatant make_combat(const Object& object) {
    Combatant combat{};
    combat.fire.at_will = true;
    float max_hull = 0.0F;
    std::uint32_t p = 100;
    std::size_t words = object.record.fields.size();
    // The table holds fifteenths, so class 50 has 160000 / 15, about 10667. Ids outside 50 to 73
    // use 100000, about 6667.
    auto building_max = [](std::uint32_t class_id) {
        std::uint32_t h = class_id >= 50 && class_id - 50 < building_hull.size()
                              ? building_hull[class_id - 50]
                              : 100000;
        return static_cast<float>(h) / 15.0F;
    };
    if (object.ship) {
        std::uint32_t c = object.ship->kind;
        // A class hull of 100 gives 100 * 650 / 15, about 4333.
        max_hull = static_cast<float>(ship_class_table[c].hull * 650) / 15.0F;
        p = words < 13 ? 100 : object.word(12);
        // Classes 0 and 1 have a fixed single weapon whatever the record says, and so does a
        // record too short to give a class. Other classes take their standard arms unless the
        // record reaches word 26, the last of its weapon counts.
        if (words < 8 || c == 0) {
            combat.weapons = {3};
        } else if (c == 1) {
            combat.weapons = {4};
        } else if (words < 27) {
            for (std::uint8_t a : standard_arms(c))
                if (a >= 3) combat.weapons.push_back(a);
        } else {
            // Words 21 to 26 count the weapons of kinds 3 to 8; words 18 to
            // 20 are the marine squads the crew holds.
            for (std::uint8_t k = 3; k <= 8; ++k)
                combat.weapons.insert(combat.weapons.end(),
                                      std::min<std::uint32_t>(object.word(18 + k), 8), k);
        }
        // Classes 8, 9 and 10 get this extra weapon after the others, whether those came from the
        // record or from the standard arms.
        if (c == 8) combat.weapons.push_back(9);
        if (c == 9) combat.weapons.push_back(10);
        if (c == 10) combat.weapons.push_back(11);
    } else if (auto type = building_type(object)) {
        max_hull = building_max(*type);
        p = kind_index(object) == 1 ? (words < 8 ? 0 : object.word(7)) : 100;
        // Words 22 to 30 count the weapons of kinds 0 to 8, hence the 31 words. With word 22 at 2
        // and word 24 at 1 the list is 0, 0, 2.
        if (is_fort_type(*type) && words >= 31) {
            for (std::uint8_t k = 0; k <= 8; ++k)
                combat.weapons.insert(combat.weapons.end(),
                                      std::min<std::uint32_t>(object.word(22 + k), 16), k);
            // One condition per weapon, in the order of the finished list, read from word 34 on.
            // Weapons past the record's end start at 100, so both lists have the same length.
            for (std::size_t i = 0; i < combat.weapons.size(); ++i)
                combat.conditions.push_back(static_cast<std::uint8_t>(
                    34 + i < words ? std::min<std::uint32_t>(object.word(34 + i), 100) : 100));
        }
    } else if (auto monster = monster_type(object)) {
        // Indexed without a test, so monster types must lie within 500 to 509. Types other than
        // 500 to 502 get no weapons here.
        max_hull = monster_hull[*monster - 500];
        if (*monster == 500) combat.weapons = {6};
        if (*monster == 501) combat.weapons = {5};
        if (*monster == 502) combat.weapons = {3};
    } else {
        // What is left is rated by its class id through the building table: 66 gives 300000 / 15 =
        // 20000.
        max_hull = building_max(object.kind.class_id);
    }
    combat.max_hull = max_hull;
    // `p` is a percentage, capped so that a larger word cannot lift the hull above its maximum.
    combat.hull = max_hull * static_cast<float>(std::min<std::uint32_t>(p, 100)) / 100.0F;
    return combat;
}

// Gives a settlement building the flag of its nation and player. Buildings that fly none, and
// flags without pictures, leave the object unchanged and are not errors.
template <typename Looks>
Expected<void> add_flag(const Looks& looks, Object& object) {
    std::uint32_t nation = object.word(2);
    std::uint32_t type = *building_type(object);
    // The nation test also keeps the column of flag_offsets in range. The row relies on
    // is_settlement_building accepting only types 50 to 62, the 13 rows of the table.
    if (nation >= 4 || !is_settlement_building(type)) return {};
    auto pictures = looks.flag(fmt::format("FLAGSPR_{}{}", nation, object.word(3)));
    if (!pictures) return std::unexpected(pictures.error());
    if (!*pictures) return {};
    auto [dx, dy] = flag_offsets[type - 50][nation];
    // The pictures go into a shared vector, so copies of the object share them.
    object.flag = FlagAnimation{
        std::make_shared<std::vector<std::shared_ptr<const Image>>>(std::move(**pictures)), dx, dy};
    return {};
}

} // namespace

// The lower bound is tested first because the subtraction is unsigned and would wrap for types
// below 50.
std::string_view building_type_name(std::uint32_t type) {
    return type >= 50 && type - 50 < building_names.size() ? building_names[type - 50] : "Building";
}

std::string_view hero_name(std::uint32_t hero) {
    return hero_names[std::min<std::uint32_t>(hero, 8)];
}

std::string side_text(std::uint32_t nation, std::uint32_t player) {
    // Players are shown counting from 1. The sum is made in 64 bits so that the largest player
    // number does not wrap to 0.
    return fmt::format("{}, player {}", nation_name(nation), std::uint64_t{player} + 1);
}

// Turns the condition in percent into a stage from 1 to 3, as two thirds of a hundred rounded up:
// 0 to 33 give 1, 34 to 67 give 2 and 68 upward give 3. At 34 this is (68 + 66) / 67 = 2, and at 0
// the clamp lifts 0 to 1. A record without the word counts as finished.
std::uint32_t building_stage(const ObjectRecord& record) {
    if (record.fields.size() < 8) return 3;
    std::uint32_t condition = std::min<std::uint32_t>(record.fields[7], 100);
    std::uint32_t stage = (2 * condition + 66) / 67;
    return std::clamp<std::uint32_t>(stage, 1, 3);
}

namespace {

// Does the work of both new_object overloads. Kind and record are set first because look_of and
// the helpers after it read the object through them.
template <typename Looks>
Expected<std::optional<Object>> object_from(const Looks& looks, const ObjectRecord& record) {
    Object object{};
    object.kind = object_kind_of(record.class_id);
    if (!makes_object(record, object.kind)) return std::optional<Object>{};
    object.id = ObjectId{record.id};
    object.record = record;

    auto look = look_of(looks, object);
    if (!look) return std::unexpected(look.error());
    if (!*look) return std::optional<Object>{};
    // The first picture serves to measure the object under Offset placement. Finding one also
    // proves there is a first frame, which the depth below reads without a test.
    const Image* picture = first_picture((*look)->frames);
    if (picture == nullptr) return std::optional<Object>{};

    std::uint32_t cx = (*look)->cell ? (*look)->cell->first : object.word((*look)->cell_x);
    std::uint32_t cy = (*look)->cell ? (*look)->cell->second : object.word((*look)->cell_y);
    object.cell = {static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)};
    if ((*look)->placement == Placement::Centre) {
        // A cell is 64 units wide, so cell 3 centres at 224.
        object.x = static_cast<float>(cx) * 64.0F + 32.0F;
        object.y = static_cast<float>(cy) * 64.0F + 32.0F;
    } else {
        // With cell 3, a dx of 4 and a picture 100 wide, the left edge is at 188 and x is 238.
        object.x = static_cast<float>(cx) * 64.0F - static_cast<float>((*look)->dx) +
                   static_cast<float>(picture->width) * 0.5F;
        object.y = static_cast<float>(cy) * 64.0F - static_cast<float>((*look)->dy) +
                   static_cast<float>(picture->height) * 0.5F;
    }
    object.frames = std::move((*look)->frames);
    object.frame_period = (*look)->period;

    std::size_t k = kind_index(object);
    // Ships keep nation and player in words 5 and 6, buildings in words 2 and 3. The kinds 3 to 5
    // and the fighting monsters have no side in the record and get 99; the remaining kinds keep
    // the default owner.
    if (k == 0) object.owner = Side{object.word(5), object.word(6)};
    if (k == 1 || k == 2) object.owner = Side{object.word(2), object.word(3)};
    if (k >= 3 && k <= 5) object.owner = Side{99, 0};
    if (k == 10 && fights(object)) object.owner = Side{99, 0};
    object.label = make_label(object);

    if (k == 15) {
        object.treasure =
            Treasure{static_cast<std::uint8_t>(std::min<std::uint32_t>(object.word(4), 27)),
                     object.word(7), object.word(8)};
    }
    if (k == 1 && object.word(4) == 3) object.asleep = 0.0F;
    // Fixes a depth from where the picture meets the ground, so an object further down the map
    // gets a smaller number. The floor of 10000 also keeps the value positive for the unsigned
    // cast.
    if (k == 1 || k == 2 || k == 3 || k == 5 || k == 6) {
        std::uint32_t depth = 0;
        const Frame& first = object.frames.front();
        if (!first.empty() && first.front().image) {
            const FramePart& part = first.front();
            float h = static_cast<float>(part.image->height);
            // The bottom edge of the first part: its rounded top plus its height. With y at 500,
            // no shift and a height of 100 the top is 450, the bottom 550 and the depth 19450.
            std::int64_t b = saturating_floor<std::int64_t>(object.y + static_cast<float>(part.dy) -
                                                            h / 2.0F + 0.5F) +
                             part.image->height;
            depth = static_cast<std::uint32_t>(std::max<std::int64_t>(10000, 20000 - b));
        } else {
            // Without a picture in the first frame the object's own y takes the place of the
            // bottom edge.
            std::int64_t b = saturating_cast<std::int64_t>(object.y);
            depth = static_cast<std::uint32_t>(std::max<std::int64_t>(10000, 20000 - b));
        }
        object.made_depth = depth;
    }
    object.built = k >= 1 && k <= 6;
    if (k == 1) {
        auto flagged = add_flag(looks, object);
        if (!flagged) return std::unexpected(flagged.error());
    }
    // Must come before the combat values, which look for the ship part.
    if (k == 0) object.ship = make_ship(object);
    if (fights(object)) object.combat = make_combat(object);

    if (k == 7) {
        // Read as signed, since the sign picks the state: 5 makes a deposit of 500, while -5 makes
        // a dormant one that holds 0 now and has 500 as its refill. Zero counts as dormant.
        auto a = static_cast<std::int32_t>(object.word(4));
        float regrow_amount = static_cast<float>(a) * 100.0F;
        if (a >= 1) {
            object.deposit = Deposit{Resource::Amber, regrow_amount, object.word(9), regrow_amount};
        } else {
            // Widened before abs because the lowest 32-bit number has no positive counterpart.
            float refill = static_cast<float>(std::abs(std::int64_t{a})) * 100.0F;
            object.dormant =
                std::pair{Deposit{Resource::Amber, 0.0F, object.word(9), refill}, 0.0F};
        }
    }
    if (k == 8) {
        auto w = static_cast<std::int32_t>(object.word(4));
        std::optional<float> remaining;
        // A negative word leaves the amount unset, which differs from a zone holding 0.
        if (w >= 0) remaining = static_cast<float>(w) * 100.0F;
        object.deposit = Deposit{Resource::Fish, remaining, 0, 0.0F};
    }
    if (k == 9) {
        float amount = static_cast<float>(object.word(4)) * 100.0F;
        object.deposit = Deposit{Resource::Leviathan, amount, 0, amount};
    }
    return std::optional<Object>(std::move(object));
}

} // namespace

Expected<std::optional<Object>> new_object(const GameData& data, SpriteTables& sprites,
                                           const ObjectRecord& record) {
    // The looks are a temporary of two references, used only during this call.
    return object_from(ArchiveLooks{data, sprites}, record);
}

Expected<std::optional<Object>> new_object(const LoadedAnimations& animations,
                                           const ObjectRecord& record) {
    return object_from(TableLooks{animations}, record);
}

// Makes the whole map's objects in record order and sorts them once at the end. The first record
// that fails to load ends the work, and nothing made so far is returned.
Expected<MapObjects> new_map_objects(const GameData& data, SpriteTables& sprites,
                                     const Archive& mission) {
    auto records = object_records(mission);
    if (!records) return std::unexpected(records.error());
    MapObjects result;
    for (const ObjectRecord& record : *records) {
        auto made = new_object(data, sprites, record);
        if (!made) return std::unexpected(made.error());
        if (*made) {
            result.objects.push_back(std::move(**made));
        } else {
            // Records that make no object are counted by class id, so the caller can tell what was
            // left out.
            result.undrawn[record.class_id] += 1;
        }
    }
    sort_objects(result.objects);
    return result;
}

} // namespace saltmarch

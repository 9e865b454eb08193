/*
 * Turns one entry of the front end's mission list into a small map picture with its description,
 * start view and objects, and works out the seats of a custom set-up. load_mission_preview waits
 * until the request is due, reads the archive through read_preview, refreshes the seats on the
 * custom-missions screen and then has build_preview_overlay draw the markers. That order matters,
 * because the overlay reads the seats and header that load_mission_seats stores in FrontEnd. The
 * plain picture and the palette stay in the preview, so the markers can be rebuilt without opening
 * the archive again.
 */
#include "game/app/mission_preview.hpp"

#include "formats/image.hpp"
#include "formats/mission.hpp"
#include "game/app/front_end.hpp"
#include "game/app/game_session.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/status.hpp"
#include "game/app/window_state.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/terrain_picture.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

// Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: red 1, green 2, blue 3 gives
// 0x010203.
std::uint32_t rgb(const Rgb& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// The shift binds tighter than the mask, so 0x123456 with shift 8 yields 0x34.
std::uint32_t channel(std::uint32_t colour, int shift) {
    return colour >> shift & 0xFFU;
}

// The squared distance over the three channels. No root is taken because the results are only
// compared with one another. The largest value is 3 * 255 * 255 = 195075, far inside 32 bits, and
// the top byte plays no part.
std::uint32_t distance(std::uint32_t a, std::uint32_t b) {
    std::uint32_t sum = 0;
    for (const int shift : {16, 8, 0}) {
        const auto d = static_cast<std::int32_t>(channel(a, shift)) -
                       static_cast<std::int32_t>(channel(b, shift));
        sum += static_cast<std::uint32_t>(d * d);
    }
    return sum;
}

// Gives every pixel a value, black included, since an Image can also hold empty pixels. The mask
// drops whatever the top byte carries.
Image opaque_image(const Picture& picture) {
    Image image;
    image.width = picture.width;
    image.height = picture.height;
    image.pixels.reserve(picture.pixels.size());
    for (const std::uint32_t pixel : picture.pixels)
        image.pixels.emplace_back(pixel & 0xFFFFFFU);
    return image;
}

// The mission's preview, or the error's text.
std::expected<MissionPreview, std::string> read_preview(const FrontEnd& front,
                                                        const GameSession& game,
                                                        const GameData* data, std::size_t mission) {
    // An index past the list fails here with an empty text, before the list is read.
    if (!data || !game.sprite_caches || mission >= front.missions.size())
        return std::unexpected(std::string{});
    const std::string& name = front.missions[mission];
    const auto archive = open_mission(*data, name);
    if (!archive) return std::unexpected(ErrorChain(archive.error()).joined());
    const auto grid = load_terrain_map(*archive, name);
    if (!grid) return std::unexpected(ErrorChain(grid.error()).joined());
    // These colours serve twice: they draw the terrain here, and they are kept in the preview so
    // that the markers go through the same mapping.
    std::array<std::uint32_t, 256> colours = still_palette(*data);
    // Only the colours of the background "0M_BKGND_01" show in the preview.
    if (front.menus && front.menus->background_palettes[1])
        colours = menu_mapped_colours(colours, *front.menus->background_palettes[1]);
    auto picture = build_small_terrain(*data, *grid, *game.sprite_caches, colours);
    if (!picture) return std::unexpected(ErrorChain(picture.error()).joined());
    MissionPreview preview;
    preview.mission = mission;
    preview.picture = std::make_shared<const Image>(opaque_image(*picture));
    preview.map_width = grid->width;
    preview.map_height = grid->height;
    // From here on a failure no longer loses the preview. Without descriptors, a descriptor of
    // state 0 or a view for its side, the start stays unset; without description lines the text
    // stays as it was made.
    if (auto descriptors = mission_descriptors(*archive)) {
        const auto used =
            std::ranges::find(*descriptors, std::uint8_t{0}, &MissionDescriptor::state);
        if (used != descriptors->end())
            if (auto view = win_view(*archive, used->nation, used->player))
                preview.start = std::pair<std::uint32_t, std::uint32_t>{view->first, view->second};
    }
    if (auto lines = description_lines(*archive)) preview.lines = std::move(*lines);
    for (const ListedObject& listed : listed_objects(*archive))
        preview.objects.push_back(preview_object(listed));
    // The markers are stored as palette indices, so put_marker needs this table whenever the
    // overlay is rebuilt.
    preview.palette = colours;
    return preview;
}

// A marker sheet of the menu archive: a column of square frames in palette
// indices.
std::optional<BitmapImage> marker_sheet(const GameData* data, std::string_view name) {
    // Each failure ends in an empty result, which build_preview_overlay answers by skipping the
    // markers of that size.
    if (!data || !data->controlm) return std::nullopt;
    const Archive& archive = *data->controlm;
    const ArchiveEntry* entry = find_entry(archive, name, EntryKind::Bitmap);
    if (entry == nullptr) return std::nullopt;
    auto bytes = read_entry(archive, *entry);
    if (!bytes) return std::nullopt;
    auto bitmap = decode_bitmap(*bytes);
    if (!bitmap) return std::nullopt;
    return std::move(*bitmap);
}

// Copies frame `frame` of a sheet of `side`-pixel frames onto the picture
// with its top-left corner at (x, y), leaving out the key colour; a frame
// past the sheet's end, and what falls off the picture, are left out.
void put_marker(Image& overlay, const std::array<std::uint32_t, 256>& palette,
                const BitmapImage& sheet, std::uint32_t side, std::uint64_t frame,
                std::uint32_t key, std::int64_t x, std::int64_t y) {
    // The frames are stacked downwards: frame 3 of an 8-pixel sheet covers rows 24 to 31, so the
    // sheet must be at least 32 rows high.
    const std::uint64_t top = frame * side;
    if (top + side > sheet.height) return;
    // A sheet narrower than its frame is read only to its own width; otherwise the index would run
    // on into the next row.
    const std::uint32_t columns = std::min(side, sheet.width);
    for (std::uint32_t row = 0; row < side; ++row) {
        // Only the bottom and right edges are tested, so x and y must not be negative. The
        // caller's corner function sees to that.
        const std::int64_t py = y + row;
        if (py >= overlay.height) break;
        for (std::uint32_t column = 0; column < columns; ++column) {
            const std::int64_t px = x + column;
            if (px >= overlay.width) break;
            const std::uint8_t index =
                sheet.pixels[static_cast<std::size_t>((top + row) * sheet.width + column)];
            // The key is compared as a palette index, before the colour lookup, so another index
            // with the same colour is still drawn.
            if (index == key) continue;
            overlay.pixels[static_cast<std::size_t>(py * overlay.width + px)] = palette[index];
        }
    }
}

// Numbers the sides with four players to a nation: nation 1, player 2 is slot 6. Slots are
// distinct only while player is below 4. The third header word in load_mission_seats uses the same
// numbering.
std::uint64_t slot_of(std::uint64_t nation, std::uint64_t player) {
    return nation * 4 + player;
}

} // namespace

std::array<std::uint32_t, 256> still_palette(const GameData& data) {
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = rgb(data.palette[i]);
    // Runs after the plain copy so that the cycles' first colours replace the base ones. An empty
    // cycle leaves the base colour, and of two cycles on one index the later wins.
    for (const PaletteCycle& cycle : data.cycles)
        if (!cycle.colours.empty()) colours[cycle.palette_index] = rgb(cycle.colours.front());
    return colours;
}

// The result is still indexed by game colour, so picture and marker indices need no translation.
// The search tries all 256 menu entries for each of the 256 game colours, and the strict
// comparison is what keeps the lowest index on a tie.
std::array<std::uint32_t, 256> menu_mapped_colours(const std::array<std::uint32_t, 256>& game,
                                                   const std::array<std::uint32_t, 256>& menu) {
    std::array<std::uint32_t, 256> out{};
    for (std::size_t i = 0; i < game.size(); ++i) {
        std::size_t best = 0;
        for (std::size_t j = 1; j < menu.size(); ++j)
            if (distance(game[i], menu[j]) < distance(game[i], menu[best])) best = j;
        out[i] = menu[best] & 0xFFFFFFU;
    }
    return out;
}

void load_mission_preview(FrontEnd& front, GameSession& game, const WindowState& win,
                          const GameData* data) {
    // A request due at 500 is left waiting at 499 and loaded at 500.
    if (!front.preview_request || front.preview_request->due_ms > win.now_ms) return;
    const std::size_t mission = front.preview_request->mission;
    // The request is cleared before the read, so a mission that fails is not tried again on the
    // next call. The index had to be copied out first.
    front.preview_request.reset();
    auto preview = read_preview(front, game, data, mission);
    if (preview) {
        front.preview = std::move(*preview);
    } else {
        set_status(game, win, std::move(preview.error()));
    }
    // Must come before the overlay is built, which marks sides according to these seats.
    if (front.screen.screen == MenuScreen::MissionList && front.screen.flag == 1)
        load_mission_seats(front, game, data, mission);
    build_preview_overlay(front, game, data);
}

// Apart from class_id, build_preview_overlay uses every one of these fields to choose, place or
// draw a marker.
PreviewObject preview_object(const ListedObject& listed) {
    return PreviewObject{.class_id = listed.word_32,
                         .key = listed.key,
                         .x = listed.word_38,
                         .y = listed.word_40,
                         .nation = listed.word_42,
                         .player = listed.word_44,
                         .type = listed.word_46,
                         .size = listed.word_48,
                         .visible = listed.flag};
}

void build_preview_overlay(FrontEnd& front, const GameSession& game, const GameData* data) {
    if (!front.preview) return;
    MissionPreview& preview = *front.preview;
    // Dropped before the checks below, so switching the markers off also removes the old overlay.
    preview.overlay.reset();
    if (!game.panels.map_tick || !preview.picture) return;
    const bool with_seats =
        front.screen.screen == MenuScreen::MissionList && front.screen.flag == 1;
    // Twenty slots are five nations of four players. A seat outside them is ignored, and a seat of
    // kind 0 does not count as present.
    std::array<bool, 20> present{};
    for (const SetupSeat& seat : front.seats) {
        const std::uint64_t slot = slot_of(seat.nation, seat.player);
        if (seat.kind != 0 && slot < present.size()) present[slot] = true;
    }
    // A fixed Human seat: only its side is marked.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> only;
    if (with_seats && front.mission_header[0] != 0 && front.mission_header[1] == 0) {
        // Without a Human seat no side is marked.
        only = std::pair{UINT32_MAX, UINT32_MAX};
        const auto human = std::ranges::find(front.seats, std::uint8_t{2}, &SetupSeat::kind);
        if (human != front.seats.end()) only = std::pair{human->nation, human->player};
    }
    const std::optional<BitmapImage> small = marker_sheet(data, "LMAP8X8");
    const std::optional<BitmapImage> large = marker_sheet(data, "LMAP16X16");
    // Works on a copy, so the plain picture stays free of markers for the next build.
    Image overlay = *preview.picture;
    for (const PreviewObject& object : preview.objects) {
        if (object.type != 1 || !object.visible) continue;
        const std::uint64_t slot = slot_of(object.nation, object.player);
        // Off the custom-missions screen the seats are not consulted and objects of every side may
        // be marked.
        if (with_seats && (slot >= present.size() || !present[slot])) continue;
        if (only && std::pair{object.nation, object.player} != *only) continue;
        const bool big = object.size == 4;
        const std::optional<BitmapImage>& sheet = big ? large : small;
        if (!sheet) continue;
        // Nation 4 uses frame 16 whatever the player; the others use their slot, so nation 2,
        // player 3 takes frame 11.
        const std::uint64_t frame = object.nation == 4 ? 16 : slot;
        // One picture pixel stands for eight units of position: 100 becomes 12. Anything below 8,
        // negatives included, becomes 0, which put_marker relies on.
        const auto corner = [](std::int32_t v) { return v / 8 < 1 ? 0 : std::int64_t{v / 8}; };
        put_marker(overlay, preview.palette, *sheet, big ? 16 : 8, frame, object.key,
                   corner(object.x), corner(object.y));
    }
    for (auto& pixel : overlay.pixels)
        if (!pixel) pixel = 0U;
    preview.overlay = std::make_shared<const Image>(std::move(overlay));
}

void load_mission_seats(FrontEnd& front, GameSession& game, const GameData* data,
                        std::size_t mission) {
    // A mission that cannot be opened keeps this default header and no descriptors, so the old
    // seats are still replaced, by an empty list.
    CustomHeader header{};
    std::vector<MissionDescriptor> descriptors;
    if (data && mission < front.missions.size()) {
        if (auto archive = open_mission(*data, front.missions[mission])) {
            header = custom_header(*archive);
            if (auto read = mission_descriptors(*archive)) descriptors = std::move(*read);
        }
    }
    std::vector<SetupSeat> seats;
    for (const MissionDescriptor& d : descriptors) {
        // Descriptors of nation 4 or state 2 get no seat at all, so they cannot become the Human
        // seat either.
        if (d.nation == 4 || d.state == 2) continue;
        // The descriptor's level byte: 1 a medium, 2 a strong computer.
        const std::uint8_t kind = d.byte_2 == 1 ? 4 : d.byte_2 == 2 ? 5 : 3;
        seats.push_back({.name = {}, .nation = d.nation, .player = d.player, .kind = kind});
    }
    // With a zero first header word the first seat is the Human one; otherwise it is the seat
    // whose slot equals the third word, so 6 picks nation 1, player 2. The pointer refers into
    // seats and must be used before the list is moved away.
    const auto human = [&]() -> SetupSeat* {
        if (header.first == 0) return seats.empty() ? nullptr : &seats.front();
        for (SetupSeat& seat : seats)
            if (std::uint64_t{seat.nation} * 4 + seat.player == header.third) return &seat;
        return nullptr;
    }();
    if (human != nullptr) {
        // Kind 2 replaces the computer kind set above. The overlay and human_start_view find the
        // Human seat by this value.
        human->kind = 2;
        human->name = front.name_field;
    }
    front.seats = std::move(seats);
    front.mission_header = {header.first, header.second, header.third};
    // human_start_view opens the mission by this index, so it has to match the seats just stored.
    game.mission_index = mission;
}

void human_start_view(FrontEnd& front, const GameSession& game, const GameData* data) {
    const auto human = std::ranges::find(front.seats, std::uint8_t{2}, &SetupSeat::kind);
    if (human == front.seats.end() || !game.mission_index || !data ||
        *game.mission_index >= front.missions.size())
        return;
    const auto archive = open_mission(*data, front.missions[*game.mission_index]);
    if (!archive) return;
    if (auto view = win_view(*archive, human->nation, human->player))
        front.start_view = std::pair<std::uint32_t, std::uint32_t>{view->first, view->second};
}

} // namespace saltmarch

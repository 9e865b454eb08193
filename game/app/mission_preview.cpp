#include "game/app/mission_preview.hpp"

#include "formats/mission.hpp"
#include "game/app/app.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/status.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/render/terrain_picture.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

std::uint32_t rgb(const Rgb& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

std::uint32_t channel(std::uint32_t colour, int shift) {
    return colour >> shift & 0xFFU;
}

std::uint32_t distance(std::uint32_t a, std::uint32_t b) {
    std::uint32_t sum = 0;
    for (const int shift : {16, 8, 0}) {
        const auto d = static_cast<std::int32_t>(channel(a, shift)) -
                       static_cast<std::int32_t>(channel(b, shift));
        sum += static_cast<std::uint32_t>(d * d);
    }
    return sum;
}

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
std::expected<MissionPreview, std::string> read_preview(App& app, std::size_t mission) {
    if (!app.game_data || !app.sprite_caches || mission >= app.missions.size())
        return std::unexpected(std::string{});
    const std::string& name = app.missions[mission];
    const auto archive = open_mission(*app.game_data, name);
    if (!archive) return std::unexpected(ErrorChain(archive.error()).joined());
    const auto grid = load_terrain_map(*archive, name);
    if (!grid) return std::unexpected(ErrorChain(grid.error()).joined());
    std::array<std::uint32_t, 256> colours = still_palette(*app.game_data);
    if (app.menus && app.menus->background_palettes[0])
        colours = menu_mapped_colours(colours, *app.menus->background_palettes[0]);
    auto picture = build_small_terrain(*app.game_data, *grid, *app.sprite_caches, colours);
    if (!picture) return std::unexpected(ErrorChain(picture.error()).joined());
    MissionPreview preview;
    preview.mission = mission;
    preview.picture = std::make_shared<const Image>(opaque_image(*picture));
    preview.map_width = grid->width;
    preview.map_height = grid->height;
    if (auto descriptors = mission_descriptors(*archive)) {
        const auto used =
            std::ranges::find(*descriptors, std::uint8_t{0}, &MissionDescriptor::state);
        if (used != descriptors->end())
            if (auto view = win_view(*archive, used->nation, used->player))
                preview.start = std::pair<std::uint32_t, std::uint32_t>{view->first, view->second};
    }
    if (auto lines = description_lines(*archive)) preview.lines = std::move(*lines);
    return preview;
}

} // namespace

std::array<std::uint32_t, 256> still_palette(const GameData& data) {
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = rgb(data.palette[i]);
    for (const PaletteCycle& cycle : data.cycles)
        if (!cycle.colours.empty()) colours[cycle.palette_index] = rgb(cycle.colours.front());
    return colours;
}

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

void load_mission_preview(App& app) {
    if (!app.preview_request || app.preview_request->due_ms > app.now_ms) return;
    const std::size_t mission = app.preview_request->mission;
    app.preview_request.reset();
    auto preview = read_preview(app, mission);
    if (preview) {
        app.preview = std::move(*preview);
    } else {
        set_status(app, std::move(preview.error()));
    }
    if (app.screen.screen == MenuScreen::MissionList && app.screen.flag == 1)
        load_mission_seats(app, mission);
}

void load_mission_seats(App& app, std::size_t mission) {
    CustomHeader header{};
    std::vector<MissionDescriptor> descriptors;
    if (app.game_data && mission < app.missions.size()) {
        if (auto archive = open_mission(*app.game_data, app.missions[mission])) {
            header = custom_header(*archive);
            if (auto read = mission_descriptors(*archive)) descriptors = std::move(*read);
        }
    }
    std::vector<SetupSeat> seats;
    for (const MissionDescriptor& d : descriptors) {
        if (d.nation == 4 || d.state == 2) continue;
        // The descriptor's level byte: 1 a medium, 2 a strong computer.
        const std::uint8_t kind = d.byte_2 == 1 ? 4 : d.byte_2 == 2 ? 5 : 3;
        seats.push_back({.name = {}, .nation = d.nation, .player = d.player, .kind = kind});
    }
    const auto human = [&]() -> SetupSeat* {
        if (header.first == 0) return seats.empty() ? nullptr : &seats.front();
        for (SetupSeat& seat : seats)
            if (std::uint64_t{seat.nation} * 4 + seat.player == header.third) return &seat;
        return nullptr;
    }();
    if (human != nullptr) {
        human->kind = 2;
        human->name = app.name_field;
    }
    app.seats = std::move(seats);
    app.mission_header = {header.first, header.second, header.third};
    app.mission_index = mission;
}

void human_start_view(App& app) {
    const auto human = std::ranges::find(app.seats, std::uint8_t{2}, &SetupSeat::kind);
    if (human == app.seats.end() || !app.mission_index || !app.game_data ||
        *app.mission_index >= app.missions.size())
        return;
    const auto archive = open_mission(*app.game_data, app.missions[*app.mission_index]);
    if (!archive) return;
    if (auto view = win_view(*archive, human->nation, human->player))
        app.start_view = std::pair<std::uint32_t, std::uint32_t>{view->first, view->second};
}

} // namespace saltmarch

// The synthetic world's first two campaign missions and a custom mission:
// small maps a front-end test can start and list.

#include "tests/support/image_writer.hpp"
#include "tests/support/synthetic_world.hpp"

namespace saltmarch::test {

namespace {

// The campaign's first mission: 24 × 24 cells of sea, the human town T on
// land in the north, barbarian warships B and their merchant M, the human
// fleet 4, 5 and b, amber A.
MissionText first_campaign() {
    std::vector<std::string> map(24, std::string(24, kSea));
    for (std::size_t y = 0; y <= 2; ++y)
        for (std::size_t x = 18; x <= 21; ++x)
            map[y][x] = y == 2 ? kShore : kLand;
    map[0][19] = 'T';
    map[21][9] = 'B', map[13][6] = 'B';
    map[18][11] = 'M';
    map[14][12] = 'A';
    map[4][14] = '4', map[4][15] = '5', map[5][16] = 'b';
    return {.map = map,
            .things = {{'B', ship(4, {4, 0})},
                       {'M', ship(1, {4, 0})},
                       {'A', amber(20)},
                       {'T', building(51, {1, 0})},
                       {'4', ship(4, {1, 0})},
                       {'5', ship(5, {1, 0})},
                       {'b', ship(0, {1, 0})}},
            .sides = {human_side({1, 0}, 500, 50), computer_side({4, 0})},
            // Row 1 for the Greek side: the fleet and the town in view.
            .views = {{}, {{{12, 0}, {0, 0}, {0, 0}, {0, 0}}}},
            .briefing = {"\"The first voyage\"",
                         "@Barbarian raiders have come down on the Greek town in the north-east "
                         "of the bay; its fleet of four ships lies at sea below it, and amber "
                         "waits in the open water.",
                         "@   ", "@Sink the raiders."}};
}

// The second: 30 × 20 cells, barbarian camps C on land in the north-east
// with their ships B, a hero's house H of hero 0 and the human town T in the
// west.
MissionText second_campaign() {
    std::vector<std::string> map(20, std::string(30, kSea));
    for (std::size_t y = 0; y <= 4; ++y)
        for (std::size_t x = 25; x <= 29; ++x)
            map[y][x] = kLand;
    for (std::size_t y = 1; y <= 4; ++y)
        for (std::size_t x = 0; x <= 2; ++x)
            map[y][x] = kLand;
    map[1][25] = 'C', map[3][27] = 'C';
    map[4][23] = 'B', map[7][23] = 'B';
    map[10][10] = 'H';
    map[2][0] = 'T';
    return {.map = map,
            .things = {{'B', ship(6, {4, 0})},
                       {'C', building(64, {4, 0})},
                       {'H', thing(73, {{22, 0}}, 25)},
                       {'T', building(51, {1, 0})}},
            .sides = {human_side({1, 0}, 500, 50), computer_side({4, 0}, 5000, 500)},
            .views = {{}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
            .briefing = {"\"The second voyage\"",
                         "@Barbarian camps stand on the land in the north-east, guarded by two "
                         "of their ships; the Greek town lies on the western shore, and a "
                         "hero's house stands alone in the middle of the sea.",
                         "@   ", "@Burn the camps."}};
}

// The custom mission's object list: the two towns (large markers), the
// Greek boat (its marker without palette index 1), a Persian boat of type 0
// and a hidden object of nation 2.
std::vector<ListedObjectSpec> single_listed() {
    const auto item = [](std::uint32_t key, std::uint16_t cx, std::uint16_t cy,
                         std::uint16_t nation, std::uint16_t type, std::uint16_t size,
                         std::uint8_t shown) {
        return ListedObjectSpec{.word_28 = static_cast<std::uint16_t>(key >> 16),
                                .word_30 = static_cast<std::uint16_t>(key & 0xFFFF),
                                .word_32 = 200,
                                .word_38 = static_cast<std::uint16_t>(cx * 64 + 32),
                                .word_40 = static_cast<std::uint16_t>(cy * 64 + 32),
                                .word_42 = nation,
                                .word_44 = 0,
                                .word_46 = type,
                                .word_48 = size,
                                .flag = shown};
    };
    return {item(0xFFFFFFFF, 3, 2, 1, 1, 4, 1), item(1, 8, 3, 1, 1, 1, 1),
            item(0xFFFFFFFF, 20, 2, 3, 1, 4, 1), item(0xFFFFFFFF, 15, 3, 3, 0, 1, 1),
            item(0xFFFFFFFF, 11, 5, 2, 1, 1, 0)};
}

// A building of a settlement, placed on the settlement's cell words.
Thing of_settlement(Thing outbuilding, std::uint32_t x, std::uint32_t y) {
    outbuilding.words[8] = x;
    outbuilding.words[9] = y;
    return outbuilding;
}

// A settlement with pieces of its first two stock items (words 14 and 15).
Thing stocked(Thing settlement, std::uint32_t first, std::uint32_t second) {
    settlement.words[14] = first;
    settlement.words[15] = second;
    return settlement;
}

// A custom mission of three sides whose Human seat is fixed at the Greek
// side (header 1, 0, 4), its title in quotes. The Greek boat lies beside
// the port of its stocked settlement, where it loads.
MissionText single_mission() {
    return {
        .map = {"~~~~~~~~~~~~~~~~~~~~~~~~", "~------~~~~~~~~~~------~", "~-.T..-~~~~~~~~~~-..t.-~",
                "~-....P~B~~~~~~b~p....-~", "~------~~~~~~~~~~------~", "~~~~~~~~~~~A~~~~~~~~~~~~",
                "~~~~~~~~~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~~~~~~~~~"},
        .things = {{'T', stocked(building(50, {1, 0}), 4, 2)},
                   {'P', of_settlement(building(57, {1, 0}, 0), 3, 2)},
                   {'B', ship(0, {1, 0})},
                   {'t', building(50, {3, 0})},
                   {'p', building(57, {3, 0}, 4)},
                   {'b', ship(0, {3, 0})},
                   {'A', amber(20)}},
        .sides = {human_side({1, 0}, 1000, 200), computer_side({3, 0}, 1000, 200),
                  computer_side({2, 0}, 500, 100)},
        .views = {{}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, {}, {{{15, 0}, {0, 0}, {0, 0}, {0, 0}}}},
        .briefing = {"\"A lone voyage\"",
                     "@Two islands face each other across a strait: the Greek one in the west "
                     "with a town, a port and a boat, the Persian one in the east the same, "
                     "and amber between them.",
                     "@   ", "@Hold your island."},
        .custom_header = {1, 0, 4},
        .listed = single_listed(),
    };
}

} // namespace

std::map<std::string, MissionText> front_end_missions() {
    return {{"miss000", first_campaign()},
            {"miss001", second_campaign()},
            {"single01", single_mission()}};
}

std::uint8_t marker_index(std::uint32_t side, std::uint32_t frame, std::uint32_t x,
                          std::uint32_t y) {
    const bool border = x == 0 || y == 0 || x + 1 == side || y + 1 == side;
    return static_cast<std::uint8_t>(border ? 1 : 20 + frame);
}

std::vector<EntryData> world_marker_sheets() {
    std::vector<EntryData> sheets;
    for (const std::uint32_t side : {8U, 16U}) {
        BitmapSpec sheet;
        sheet.width = static_cast<std::int32_t>(side);
        sheet.height = -static_cast<std::int32_t>(side * kMarkerFrames);
        // The game's colours, every one different: an export of the sheet
        // tells its indices.
        for (unsigned i = 0; i < 256; ++i)
            sheet.colours.push_back(world_colour(static_cast<std::uint8_t>(i)));
        for (std::uint32_t frame = 0; frame < kMarkerFrames; ++frame)
            for (std::uint32_t y = 0; y < side; ++y)
                for (std::uint32_t x = 0; x < side; ++x)
                    sheet.pixels.push_back(marker_index(side, frame, x, y));
        sheets.push_back(bitmap_entry(side == 8 ? "LMAP8X8" : "LMAP16X16", sheet));
    }
    return sheets;
}

} // namespace saltmarch::test

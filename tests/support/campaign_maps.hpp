#pragma once
// The synthetic campaign's maps, miss000 to miss013: each a map of the
// mission's name with its script's places filled, the sides it names and a
// human side to play against it. The scripts' scenarios and the campaign
// soak play them; the world ships those of its campaign it has no other
// map for.

#include "game/scene/geometry.hpp"
#include "tests/support/synthetic_world.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch::test {

// Land over the cells x0..x1, y0..y1 of a map of rows.
inline void land(std::vector<std::string>& map, std::size_t x0, std::size_t x1, std::size_t y0,
                 std::size_t y1) {
    for (std::size_t y = y0; y <= y1; ++y)
        for (std::size_t x = x0; x <= x1; ++x)
            map[y][x] = '.';
}

// 24 × 24 cells of sea, land under the human town at (19, 0). Barbarian
// ships B, their merchant M, human warships of classes 4 and 5 (4, 5) and a
// human boat b.
inline MissionText miss000_text() {
    std::vector<std::string> map(24, std::string(24, '~'));
    for (std::size_t y = 0; y <= 2; ++y)
        for (std::size_t x = 18; x <= 21; ++x)
            map[y][x] = '.';
    map[0][19] = 'T';
    for (Cell c : {Cell{9, 21}, Cell{10, 22}, Cell{6, 13}, Cell{6, 14}})
        map[c.y][c.x] = 'B';
    map[18][11] = 'M';
    map[14][12] = 'A';
    map[4][14] = '4';
    map[4][15] = '5';
    map[5][16] = 'b';
    return {.map = map,
            .things = {{'B', test::ship(4, {4, 0})},
                       {'M', test::ship(1, {4, 0})},
                       {'A', test::amber(20)},
                       {'T', test::building(51, {1, 0})},
                       {'4', test::ship(4, {1, 0})},
                       {'5', test::ship(5, {1, 0})},
                       {'b', test::ship(0, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0})}};
}

// 30 × 20 cells of sea: barbarian camps C on land in the north-east, their
// ships B, a hero's house H of hero 0, the human town T at (0, 2).
inline MissionText miss001_text() {
    std::vector<std::string> map(20, std::string(30, '~'));
    for (std::size_t y = 0; y <= 4; ++y)
        for (std::size_t x = 25; x <= 29; ++x)
            map[y][x] = '.';
    for (std::size_t y = 1; y <= 4; ++y)
        for (std::size_t x = 0; x <= 2; ++x)
            map[y][x] = '.';
    map[1][25] = 'C';
    map[3][27] = 'C';
    map[4][23] = 'B';
    map[7][23] = 'B';
    map[10][10] = '.';
    map[10][10] = 'H';
    map[2][0] = 'T';
    return {.map = map,
            .things = {{'B', test::ship(6, {4, 0})},
                       {'C', test::building(64, {4, 0})},
                       {'H', test::thing(73, {{22, 0}}, 25)},
                       {'T', test::building(51, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500)}};
}

// 45 × 45 cells of sea: the barbarian camp C and its ships B, the Persian
// home P with two Persian ships Q near (34, 19), hero 5's house H, the human
// town T at (0, 2) and its Royal Ship R.
inline MissionText miss002_text() {
    std::vector<std::string> map(45, std::string(45, '~'));
    test::land(map, 32, 36, 1, 3);
    test::land(map, 33, 37, 28, 31);
    test::land(map, 0, 2, 1, 4);
    test::land(map, 10, 11, 40, 41);
    map[3][33] = 'C';
    map[5][30] = 'B';
    map[5][31] = 'B';
    map[29][34] = 'P';
    map[19][33] = 'Q';
    map[20][34] = 'Q';
    map[40][10] = 'H';
    map[2][0] = 'T';
    map[6][4] = 'R';
    return {.map = map,
            .things = {{'B', test::ship(5, {4, 0})},
                       {'C', test::building(64, {4, 0})},
                       {'P', test::building(51, {3, 3})},
                       {'Q', test::ship(2, {3, 3})},
                       {'H', test::thing(73, {{22, 5}}, 25)},
                       {'T', test::building(51, {1, 0})},
                       {'R', test::ship(2, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500)}};
}

// 60 × 48 cells of sea: the Persian home P with guards G, war fleet W, spare
// ships Q and the south-eastern patrol S; the barbarian camp C, merchants M
// and guards B; lava L; the human towns T and the Royal Ship R.
inline MissionText miss003_text() {
    std::vector<std::string> map(48, std::string(60, '~'));
    test::land(map, 56, 59, 0, 3);
    test::land(map, 15, 17, 30, 32);
    test::land(map, 27, 33, 33, 38);
    test::land(map, 34, 37, 19, 22);
    test::land(map, 0, 3, 41, 44);
    for (Cell c : {Cell{53, 24}, Cell{48, 26}, Cell{55, 30}, Cell{46, 14}, Cell{52, 14}})
        map[c.y][c.x] = '.';
    map[1][58] = 'P';
    map[4][55] = 'G';
    map[0][51] = 'W';
    map[1][52] = 'W';
    for (std::size_t x = 54; x <= 56; ++x)
        map[8][x] = 'Q';
    map[41][53] = 'S';
    map[31][16] = 'C';
    map[21][11] = 'M';
    map[20][11] = 'M';
    for (std::size_t x = 12; x <= 14; ++x)
        map[23][x] = 'B';
    map[34][28] = 'L';
    map[34][32] = 'L';
    map[37][30] = 'L';
    map[20][35] = 'T';
    map[42][1] = 'T';
    map[25][30] = 'R';
    map[26][31] = 'r';
    return {.map = map,
            .things = {{'P', test::building(51, {3, 3})},
                       {'G', test::ship(2, {3, 3})},
                       {'W', test::ship(4, {3, 3})},
                       {'Q', test::ship(4, {3, 3})},
                       {'S', test::ship(2, {3, 3})},
                       {'C', test::building(64, {4, 0})},
                       {'M', test::ship(1, {4, 0})},
                       {'B', test::ship(5, {4, 0})},
                       {'L', test::thing(606)},
                       {'T', test::building(51, {1, 0})},
                       {'R', test::ship(2, {1, 0})},
                       {'r', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({3, 3}, 5000, 500),
                      test::computer_side({4, 0}, 5000, 500)}};
}

// 48 × 36 cells of sea: the (3, 3) home P and Royal Ships G, the barbarian
// camp C, merchant M and patrol B, the (3, 2) home Q, the human town T and
// an armed human ship h.
inline MissionText miss004_text() {
    std::vector<std::string> map(36, std::string(48, '~'));
    test::land(map, 0, 3, 7, 10);
    test::land(map, 29, 31, 33, 35);
    test::land(map, 0, 2, 28, 31);
    test::land(map, 24, 28, 4, 8);
    map[8][1] = 'P';
    map[12][8] = 'G';
    map[12][9] = 'G';
    map[34][30] = 'C';
    map[29][26] = 'M';
    map[30][36] = 'B';
    map[30][37] = 'B';
    map[31][36] = 'B';
    map[29][0] = 'Q';
    map[5][25] = 'T';
    map[20][40] = 'h';
    return {.map = map,
            .things = {{'P', test::building(51, {3, 3})},
                       {'G', test::ship(2, {3, 3})},
                       {'C', test::building(64, {4, 0})},
                       {'M', test::ship(1, {4, 0})},
                       {'B', test::ship(5, {4, 0})},
                       {'Q', test::building(51, {3, 2})},
                       {'T', test::building(51, {1, 0})},
                       {'h', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({3, 3}, 5000, 500),
                      test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 2}, 5000, 500)}};
}

// 36 × 36 cells of sea: the barbarian camp C and its Royal Ships B, the
// (3, 3) home P and its ships S (two Rammers and a Royal Ship), the
// landmarks L, the human fortress F in box 1, the human town T at (0, 0)
// with the Royal Ship R, a second human town U, and the house of hero 7.
inline MissionText miss005_text() {
    std::vector<std::string> map(36, std::string(36, '~'));
    test::land(map, 2, 4, 28, 30);
    test::land(map, 7, 10, 10, 13);
    test::land(map, 22, 27, 18, 21);
    test::land(map, 14, 16, 26, 28);
    test::land(map, 0, 2, 0, 2);
    test::land(map, 29, 32, 2, 5);
    map[3][30] = 'U';
    map[29][3] = 'C';
    map[26][5] = 'B';
    map[26][6] = 'B';
    map[26][7] = 'B';
    map[11][8] = 'P';
    map[14][12] = 'S';
    map[14][13] = 'S';
    map[15][12] = 'Q';
    map[20][23] = 'L';
    map[19][26] = 'L';
    map[27][15] = 'F';
    map[0][0] = 'T';
    map[4][4] = 'R';
    map[33][33] = 'H';
    return {.map = map,
            .things = {{'C', test::building(64, {4, 0})},
                       {'B', test::ship(2, {4, 0})},
                       {'P', test::building(51, {3, 3})},
                       {'S', test::ship(5, {3, 3})},
                       {'Q', test::ship(2, {3, 3})},
                       {'L', test::building(63, {4, 0})},
                       {'F', test::building(53, {1, 0})},
                       {'T', test::building(51, {1, 0})},
                       {'U', test::building(51, {1, 0})},
                       {'R', test::ship(2, {1, 0})},
                       {'H', test::thing(73, {{22, 7}}, 25)}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500)}};
}

// 56 × 70 cells of sea: the barbarian camp C at (1, 50); the (3, 3) home P
// at (21, 68) and its Temple of the Sea S; the (3, 2) home Q at (14, 17)
// and its Royal Ships G on the seven guard cells; the human town T with
// the Royal Ship R, a second human town U; four human Rammers h far off; the houses of heroes 3
// and 2.
inline MissionText miss006_text() {
    std::vector<std::string> map(70, std::string(56, '~'));
    test::land(map, 0, 2, 49, 51);
    test::land(map, 18, 25, 67, 69);
    test::land(map, 12, 16, 15, 19);
    test::land(map, 2, 6, 2, 5);
    test::land(map, 38, 41, 4, 7);
    map[5][39] = 'U';
    map[50][1] = 'C';
    map[68][21] = 'P';
    map[68][24] = 'S';
    map[17][14] = 'Q';
    for (Cell c : {Cell{49, 15}, Cell{50, 14}, Cell{51, 16}, Cell{51, 17}, Cell{49, 18},
                   Cell{52, 18}, Cell{50, 19}})
        map[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] = 'G';
    map[3][4] = 'T';
    map[7][8] = 'R';
    for (std::size_t x = 40; x < 44; ++x)
        map[40][x] = 'h';
    map[30][5] = 'H';
    map[30][7] = 'I';
    return {.map = map,
            .things = {{'C', test::building(64, {4, 0})},
                       {'P', test::building(51, {3, 3})},
                       {'S', test::building(61, {3, 3})},
                       {'Q', test::building(51, {3, 2})},
                       {'G', test::ship(2, {3, 2})},
                       {'T', test::building(51, {1, 0})},
                       {'U', test::building(51, {1, 0})},
                       {'R', test::ship(2, {1, 0})},
                       {'h', test::ship(5, {1, 0})},
                       {'H', test::thing(73, {{22, 3}}, 25)},
                       {'I', test::thing(73, {{22, 2}}, 25)}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500),
                      test::computer_side({3, 2}, 5000, 500)}};
}

// 56 × 76 cells of sea: barbarian buildings C on the twelve cells of the
// buildings' and camps' steps, castles K in the south, the item's guard B;
// the (3, 3) home P; the human Big Fortress F at (15, 26), towns T (52, 1)
// and U (30, 10), the Royal Ship R and a Rammer h; the houses of heroes 4
// and 6.
inline MissionText miss007_text() {
    std::vector<std::string> map(76, std::string(56, '~'));
    const std::vector<Cell> camps{{36, 26}, {34, 31}, {27, 37}, {22, 51}, {38, 50}, {7, 53},
                                  {29, 71}, {45, 30}, {6, 40},  {11, 40}, {15, 68}, {51, 74}};
    for (Cell c : camps) {
        test::land(map, static_cast<std::size_t>(c.x), static_cast<std::size_t>(c.x),
                   static_cast<std::size_t>(c.y), static_cast<std::size_t>(c.y));
        map[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] = 'C';
    }
    map[70][20] = 'K';
    map[66][40] = 'K';
    map[25][16] = 'B';
    map[25][17] = 'B';
    test::land(map, 8, 11, 0, 3);
    map[1][9] = 'P';
    test::land(map, 14, 16, 25, 27);
    map[26][15] = 'F';
    test::land(map, 51, 54, 0, 3);
    map[1][52] = 'T';
    test::land(map, 29, 32, 9, 12);
    map[10][30] = 'U';
    map[6][48] = 'R';
    map[8][46] = 'h';
    map[5][40] = 'H';
    map[5][42] = 'I';
    return {.map = map,
            .things = {{'C', test::building(64, {4, 0})},
                       {'K', test::building(66, {4, 0})},
                       {'B', test::ship(2, {4, 0})},
                       {'P', test::building(51, {3, 3})},
                       {'F', test::building(54, {1, 0})},
                       {'T', test::building(51, {1, 0})},
                       {'U', test::building(51, {1, 0})},
                       {'R', test::ship(2, {1, 0})},
                       {'h', test::ship(5, {1, 0})},
                       {'H', test::thing(73, {{22, 4}}, 25)},
                       {'I', test::thing(73, {{22, 6}}, 25)}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500)}};
}

// 62 × 44 cells of sea: the barbarian buildings b and camps C, the Persian
// buildings p and homes P with spare warships W, the human towns T at (0, 30)
// and (56, 1), the Argo A and an armed human ship h.
inline MissionText miss008_text() {
    std::vector<std::string> map(44, std::string(62, '~'));
    test::land(map, 0, 2, 29, 32);
    test::land(map, 54, 59, 0, 2);
    test::land(map, 54, 57, 37, 40);
    test::land(map, 57, 60, 22, 25);
    for (Cell c : {Cell{12, 17}, Cell{18, 14}, Cell{20, 9}})
        map[c.y][c.x] = 'b';
    for (Cell c : {Cell{10, 9}, Cell{14, 8}, Cell{3, 2}})
        map[c.y][c.x] = 'C';
    for (Cell c : {Cell{47, 10}, Cell{53, 8}, Cell{53, 14}, Cell{51, 18}, Cell{43, 17},
                   Cell{46, 27}, Cell{53, 27}, Cell{53, 31}, Cell{46, 37}})
        map[c.y][c.x] = 'p';
    map[38][55] = 'P';
    map[23][58] = 'P';
    for (std::size_t x = 36; x <= 40; ++x)
        map[20][x] = 'W';
    map[30][0] = 'T';
    map[1][56] = 'T';
    map[30][30] = 'A';
    map[35][25] = 'h';
    return {.map = map,
            .things = {{'b', test::building(63, {4, 0})},
                       {'C', test::building(64, {4, 0})},
                       {'p', test::building(56, {3, 3})},
                       {'P', test::building(51, {3, 3})},
                       {'W', test::ship(2, {3, 3})},
                       {'T', test::building(51, {1, 0})},
                       {'A', test::ship(2, {1, 0})},
                       {'h', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500)}};
}

inline constexpr Cell miss009_volcano_places[] = {{16, 7},  {21, 8},  {18, 14}, {22, 16},
                                                  {27, 13}, {24, 24}, {29, 27}, {36, 18},
                                                  {39, 14}, {43, 11}, {33, 9},  {37, 5}};

// 70 × 46 cells of sea: the barbarian buildings b, camps C, the western
// war fleet's ships W and the guard's G; the Persian home P, patrol ships Q
// and guard ships R; lava L on the volcano places; the human temple t, the
// human town T in the north-east, the Argo A and an armed human ship h.
inline MissionText miss009_text() {
    std::vector<std::string> map(46, std::string(70, '~'));
    test::land(map, 0, 1, 8, 10);
    test::land(map, 57, 60, 42, 45);
    test::land(map, 61, 64, 1, 4);
    test::land(map, 19, 21, 1, 3);
    test::land(map, 28, 32, 0, 2);
    for (Cell c : {Cell{0, 9}, Cell{8, 7}, Cell{13, 5}})
        map[c.y][c.x] = 'b';
    for (Cell c : {Cell{8, 3}, Cell{17, 20}, Cell{37, 40}})
        map[c.y][c.x] = 'C';
    map[3][10] = 'W';
    map[3][11] = 'V';
    map[40][43] = 'G';
    map[43][58] = 'P';
    map[36][56] = 'Q';
    map[36][57] = 'Q';
    map[2][60] = 'R';
    for (Cell c : miss009_volcano_places)
        map[c.y][c.x] = 'L';
    map[2][20] = 't';
    map[2][62] = 'T';
    map[10][66] = 'A';
    map[44][5] = 'h';
    for (std::size_t x = 50; x <= 55; ++x)
        map[25][x] = 'S';
    return {.map = map,
            .things = {{'b', test::building(63, {4, 0})},
                       {'C', test::building(64, {4, 0})},
                       {'W', test::ship(2, {4, 0})},
                       {'V', test::ship(3, {4, 0})},
                       {'G', test::ship(5, {4, 0})},
                       {'S', test::ship(2, {4, 0})},
                       {'P', test::building(51, {3, 2})},
                       {'Q', test::ship(2, {3, 2})},
                       {'R', test::ship(4, {3, 2})},
                       {'L', test::thing(606)},
                       {'t', test::building(62, {1, 0})},
                       {'T', test::building(51, {1, 0})},
                       {'A', test::ship(2, {1, 0})},
                       {'h', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 2}, 5000, 500)}};
}

// 65 × 43 cells of sea: the barbarian buildings b, towns C and ships W;
// the Persian fortress F, towns P and patrol ships Q, the Persian building
// o on (60, 4); lava L; the human town T in the north-east, the Argo A, a
// human hero ship H and spare barbarian warships S.
inline MissionText miss010_text() {
    std::vector<std::string> map(43, std::string(65, '~'));
    test::land(map, 25, 28, 29, 32);
    test::land(map, 23, 26, 13, 16);
    test::land(map, 51, 54, 5, 8);
    for (Cell c : {Cell{5, 9}, Cell{11, 4}, Cell{51, 19}, Cell{58, 29}, Cell{56, 33}})
        map[c.y][c.x] = 'b';
    for (Cell c : {Cell{4, 6}, Cell{53, 30}, Cell{60, 32}})
        map[c.y][c.x] = 'C';
    map[1][2] = 'W';
    map[1][3] = 'V';
    map[24][23] = 'F';
    map[30][26] = 'P';
    map[14][24] = 'P';
    map[8][20] = 'Q';
    map[8][21] = 'Q';
    map[4][60] = 'o';
    for (Cell c : {Cell{57, 4}, Cell{58, 5}, Cell{63, 4}})
        map[c.y][c.x] = 'L';
    map[6][52] = 'T';
    map[38][40] = 'A';
    map[36][45] = 'H';
    for (std::size_t x = 40; x <= 43; ++x)
        map[20][x] = 'S';
    return {.map = map,
            .things = {{'b', test::building(63, {4, 0})},
                       {'C', test::building(64, {4, 0})},
                       {'W', test::ship(2, {4, 0})},
                       {'V', test::ship(3, {4, 0})},
                       {'S', test::ship(3, {4, 0})},
                       {'F', test::building(52, {3, 3})},
                       {'P', test::building(51, {3, 3})},
                       {'Q', test::ship(2, {3, 3})},
                       {'o', test::building(56, {3, 3})},
                       {'L', test::thing(606)},
                       {'T', test::building(51, {1, 0})},
                       {'A', test::ship(2, {1, 0})},
                       {'H', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 5000, 500)}};
}

// 64 × 36 cells of sea: the barbarian settlements C, merchant M, guard
// ships G and lookouts K; the Persian town P, lookout and strike ships Q,
// Temple of War W and buildings o on (38, 14) and (30, 23); the human towns
// T at (2, 1) and U near the temple, the Argo A.
inline MissionText miss011_text() {
    std::vector<std::string> map(36, std::string(64, '~'));
    test::land(map, 53, 55, 10, 12);
    test::land(map, 7, 9, 30, 32);
    test::land(map, 31, 34, 16, 19);
    test::land(map, 29, 31, 13, 15);
    test::land(map, 37, 39, 13, 15);
    test::land(map, 29, 31, 22, 24);
    test::land(map, 1, 4, 0, 3);
    test::land(map, 40, 42, 7, 9);
    map[11][54] = 'C';
    map[31][8] = 'C';
    map[29][6] = 'M';
    map[15][55] = 'G';
    map[15][56] = 'R';
    for (Cell c : {Cell{0, 4}, Cell{0, 10}, Cell{1, 18}, Cell{1, 23}})
        map[c.y][c.x] = 'K';
    map[17][32] = 'P';
    map[21][32] = 'Q';
    map[17][36] = 'Q';
    map[20][38] = 'Q';
    map[14][30] = 'W';
    map[14][38] = 'o';
    map[23][30] = 'o';
    map[1][2] = 'T';
    map[8][40] = 'U';
    map[30][60] = 'A';
    return {.map = map,
            .things = {{'C', test::building(64, {4, 0})},
                       {'M', test::ship(1, {4, 0})},
                       {'G', test::ship(2, {4, 0})},
                       {'R', test::ship(5, {4, 0})},
                       {'K', test::ship(2, {4, 0})},
                       {'P', test::building(51, {3, 2})},
                       {'Q', test::ship(2, {3, 2})},
                       {'W', test::building(62, {3, 2})},
                       {'o', test::building(56, {3, 2})},
                       {'T', test::building(51, {1, 0})},
                       {'U', test::building(51, {1, 0})},
                       {'A', test::ship(2, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 2}, 5000, 500)}};
}

// 56 × 72 cells of sea: the barbarian camp C and ships B; the northern
// Persian town N, ships Q and Temple of War V; the southern town S, ships R
// and Temple of War W; the human towns T (x 2 to 8, y 48 to 52, near the
// southern temple) and U near the northern one; the Argo A.
inline MissionText miss012_text() {
    std::vector<std::string> map(72, std::string(56, '~'));
    test::land(map, 49, 51, 31, 33);
    test::land(map, 14, 17, 11, 14);
    test::land(map, 3, 6, 49, 52);
    test::land(map, 7, 9, 47, 48);
    test::land(map, 19, 21, 19, 21);
    test::land(map, 17, 19, 55, 57);
    test::land(map, 24, 26, 25, 27);
    test::land(map, 6, 8, 60, 62);
    map[32][50] = 'C';
    map[27][50] = 'B';
    map[31][48] = 'B';
    map[26][53] = 'B';
    map[12][15] = 'N';
    map[10][10] = 'Q';
    map[10][11] = 'Q';
    map[10][12] = 'Q';
    map[12][22] = 'Q';
    map[15][19] = 'Q';
    map[20][20] = 'V';
    map[50][4] = 'S';
    map[46][1] = 'R';
    map[49][10] = 'R';
    map[56][18] = 'W';
    map[48][8] = 'T';
    map[26][25] = 'U';
    map[66][40] = 'A';
    return {.map = map,
            .things = {{'C', test::building(64, {4, 0})},
                       {'B', test::ship(2, {4, 0})},
                       {'N', test::building(51, {3, 3})},
                       {'Q', test::ship(2, {3, 3})},
                       {'V', test::building(62, {3, 3})},
                       {'S', test::building(51, {3, 2})},
                       {'R', test::ship(2, {3, 2})},
                       {'W', test::building(62, {3, 2})},
                       {'T', test::building(51, {1, 0})},
                       {'U', test::building(51, {1, 0})},
                       {'A', test::ship(2, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 1000, 500),
                      test::computer_side({3, 2}, 1000, 500)}};
}

// 50 × 72 cells of sea: the barbarian camp C and ships B in the north-west;
// the western Persian town N, ships Q and Temple of War V; the southern town
// S, ships R and Temple of War W; the human towns T (x 0 to 2, y 58 to 60,
// near the southern temple) and U near the western one; the Argo A in the
// north and an armed human ship h further south, in the southern rows.
inline MissionText miss013_text() {
    std::vector<std::string> map(72, std::string(50, '~'));
    test::land(map, 1, 3, 3, 5);
    test::land(map, 13, 16, 27, 30);
    test::land(map, 43, 46, 58, 61);
    test::land(map, 0, 2, 57, 61);
    test::land(map, 21, 23, 33, 35);
    test::land(map, 7, 9, 61, 63);
    test::land(map, 25, 27, 29, 31);
    map[4][2] = 'C';
    map[11][6] = 'B';
    map[7][8] = 'B';
    map[8][9] = 'B';
    map[28][14] = 'N';
    map[26][20] = 'Q';
    map[26][21] = 'Q';
    map[20][17] = 'Q';
    map[21][18] = 'Q';
    map[34][22] = 'V';
    map[59][44] = 'S';
    map[56][39] = 'R';
    map[61][38] = 'R';
    map[65][38] = 'R';
    map[62][8] = 'W';
    map[59][1] = 'T';
    map[30][26] = 'U';
    map[10][30] = 'A';
    map[46][46] = 'h';
    return {.map = map,
            .things = {{'C', test::building(64, {4, 0})},
                       {'B', test::ship(2, {4, 0})},
                       {'N', test::building(51, {3, 3})},
                       {'Q', test::ship(2, {3, 3})},
                       {'V', test::building(62, {3, 3})},
                       {'S', test::building(51, {3, 2})},
                       {'R', test::ship(2, {3, 2})},
                       {'W', test::building(62, {3, 2})},
                       {'T', test::building(51, {1, 0})},
                       {'U', test::building(51, {1, 0})},
                       {'A', test::ship(2, {1, 0})},
                       {'h', test::ship(4, {1, 0})}},
            .sides = {test::human_side({1, 0}, 500, 50), test::computer_side({4, 0}, 5000, 500),
                      test::computer_side({3, 3}, 1000, 500),
                      test::computer_side({3, 2}, 1000, 500)}};
}

// The synthetic mission of campaign mission `number`, 0 to 13.
inline MissionText campaign_text(std::uint32_t number) {
    using Text = MissionText (*)();
    constexpr Text texts[] = {miss000_text, miss001_text, miss002_text, miss003_text, miss004_text,
                              miss005_text, miss006_text, miss007_text, miss008_text, miss009_text,
                              miss010_text, miss011_text, miss012_text, miss013_text};
    return texts[number]();
}

} // namespace saltmarch::test

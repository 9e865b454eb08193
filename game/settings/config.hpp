#pragma once
// What the game remembers from one run to the next: the data folder, the
// mouse mode, the settings panel, key overrides, the best players and the
// player's name. One plain value; every reading of the file makes a new one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace saltmarch {

enum class Music : std::uint8_t { None, Cd, Midi, Fx };

struct PanelSettings {
    // Index into the frame step's speed table: 5 normal, 1 fastest, 9 slowest.
    std::uint8_t game_speed = 5;
    // Slowness of scrolling with the mouse and with the keys.
    std::uint32_t mouse_scroll = 59;
    std::uint32_t key_scroll = 14;
    bool message_popup = true;
    std::uint8_t chat_speed = 5;
    std::uint8_t chat_lines = 10;
    bool bar_left = false;
    bool button_animation = true;
    bool help_string = true;
    bool graphic_trails = true;
    bool lighting = true;
    bool pack_saves = true;
    Music music = Music::Cd;
    bool unit_report = true;
    bool battle_sounds = true;
    bool ambient_sounds = true;
    // Levels 0 to 4000; 3398 gives the music half gain.
    std::uint16_t music_volume = 3398;
    std::uint16_t effects_volume = 4000;
    std::uint16_t wave_volume = 4000;
    std::uint16_t master_volume = 4000;
    bool map_tick = true;

    bool operator==(const PanelSettings&) const = default;
};

struct Row {
    std::string name;
    std::int32_t score = 0;
    // The number of the game the result came from.
    std::uint32_t id = 0;
    bool operator==(const Row&) const = default;
};

inline constexpr std::size_t table_kinds = 4;
inline constexpr std::size_t table_rows = 7;

struct Table {
    std::array<std::array<Row, table_rows>, table_kinds> types{};
    bool operator==(const Table&) const = default;
};

struct Config {
    std::optional<std::filesystem::path> data;
    bool modern_mouse = false;
    PanelSettings panels;
    // Binding slot to key name, ordered byte-wise.
    std::map<std::string, std::string> hotkeys;
    Table best;
    std::string player_name;

    bool operator==(const Config&) const = default;
};

} // namespace saltmarch

#pragma once
// The settings file's text: read leniently member by member, written in one
// exact pretty-printed form.

#include "game/settings/config.hpp"

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace saltmarch {

Config default_config();

// The whole text or nothing; the error's wording is shown nowhere but logs.
std::expected<Config, std::string> parse_config(std::span<const std::uint8_t> bytes);
std::expected<Config, std::string> parse_config(std::string_view text);

// Two-space indentation, members in declaration order, no final line feed;
// `hotkeys` left out when empty. Fails only for a data path that is not
// valid Unicode.
std::expected<std::string, std::string> config_json(const Config& config);

// Lays out a compact JSON text as the settings file writes it.
std::string pretty_json(std::string_view compact);

} // namespace saltmarch

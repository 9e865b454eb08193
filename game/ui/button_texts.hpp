#pragma once
// What the command panel shows for a button id: the face pictures, the
// caption under the face, the tooltip of the status line and the short name
// the status line gives after an order.

#include "formats/exe_strings.hpp"
#include "game/ui/command_codes.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saltmarch {

// The base name of the button's face series for the human side's nation
// (1 when there is none); none for the ids without a face.
std::optional<std::string> button_image_name(std::uint8_t id, std::uint8_t nation);

// The text number of the caption drawn under the face.
std::uint32_t button_text_id(std::uint8_t id);

std::string button_name(std::uint8_t id);

// `shortcut` is the slot's key text, appended as it is.
std::string button_tooltip(std::uint8_t id, bool cancel, std::uint32_t amber, std::uint32_t fish,
                           std::string_view shortcut, const ExeStrings& texts);

// The research names of the study buttons; `fallback` stands when the button
// is no research.
std::string research_label_improve_the(const std::optional<ResearchButton>& research,
                                       std::string_view fallback);
std::string research_label_study(const std::optional<ResearchButton>& research,
                                 std::string_view fallback);
std::string research_label_improve(const std::optional<ResearchButton>& research,
                                   std::string_view fallback);

} // namespace saltmarch

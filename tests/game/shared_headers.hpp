#pragma once
// The headers that nearly every simulation and saved-game test includes,
// parsed once for all of them when the build precompiles (SALTMARCH_PCH).
// Each test still includes what it uses: this list only saves the parsing.

#include "game/assets/game_data.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/sprites.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

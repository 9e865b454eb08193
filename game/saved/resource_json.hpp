#pragma once
// The saved form of the resources: their variant names, declared with the
// other small enumerations.

#include "game/saved/kinds_json.hpp"

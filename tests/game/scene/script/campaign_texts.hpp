#pragma once
// The synthetic campaign missions the scripts' scenarios and the campaign
// soak play, with the runner that plays them.

#include "tests/game/scene/script/mission_run.hpp"
#include "tests/support/campaign_maps.hpp"

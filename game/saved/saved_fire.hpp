#pragma once
// The record lives with the scene, which holds it.

#include "game/scene/combat/ship_fire.hpp"

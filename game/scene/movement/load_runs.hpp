#pragma once
// Loading runs: a ship whose hook holds a ship or building is pulled
// alongside, furls, lowers its plank, stays linked while goods pass, raises
// the plank and goes back to where it lay.

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;

void step_load_runs(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch

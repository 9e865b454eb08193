#pragma once
// Ships on their way to take a treasure or a hero: sailing to the landing
// cell, asking for the way ashore and running the landing.

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;

void step_take_tasks(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch

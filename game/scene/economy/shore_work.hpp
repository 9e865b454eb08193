#pragma once
// The tick's landing work: founding ships land their parties and the parties
// walk to their sites; gathering ships carry amber aboard from a deposit; and
// gatherers back at their port carry their goods ashore.

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;

void land_founders(Scene& scene, const GameData& data, SpriteTables& sprites);
void walk_parties(Scene& scene, const GameData& data, SpriteTables& sprites);
void gather_amber(Scene& scene, const GameData& data, SpriteTables& sprites);
void unload_at_ports(Scene& scene, const GameData& data, SpriteTables& sprites);
// The two, one after the other, with the ships of both listed in one walk.
void gather_amber_then_unload(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch

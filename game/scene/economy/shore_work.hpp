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
// Two works of the gatherers, one after the other, with the ships of both
// (and the deposits) listed in one walk over the list:
//  1. amber gatherers (on their way to a bank or at it, not hunting) sail to
//     the water beside the bank, land and carry amber aboard until the hold
//     is full or the bank is taken whole; one whose bank is gone picks
//     another in its zone or stops;
//  2. gatherers taking their catch to port berth at the port's quay, carry
//     their goods ashore, slide back and step aside.
// The tick's gathering step runs it, and nothing else does either.
void gather_amber_then_unload(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
